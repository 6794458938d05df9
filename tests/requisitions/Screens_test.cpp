// Pictures of the requisition windows for review, rendered offscreen on the
// demo database. Written only when ORBEX_SCREENS_DIR names a folder
// (docs/screens holds the committed ones).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include "framework/C_Global_Form.h"
#include "framework/U_Listagem.h"
#include "platform/report/Label.h"
#include "module/ModuleFixture.h"
#include "requisitions/DemoScreensFixture.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/U_Login_Confirmacao.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"
#include "suite/DemoData.h"
#include "suite/ServerClock.h"

namespace {

class ScreensRequisicoes : public DemoScreensTest {
protected:


    // Saves the detail window as it is shown and leaves it without saving.
    std::function<int(QWidget*)> fotografa(const QString& nome) {
        return [this, nome](QWidget* w) {
            QApplication::processEvents();
            EXPECT_TRUE(w->grab().save(arquivo(nome)));
            return int(ui::mrCancel);
        };
    }

    // A number of the list's current requisition, read by a statement.
    static double daAtual(db::Query& lista, const QStringList& sql) {
        db::Query q;
        q.setSql(sql);
        for (const char* campo : {"ANO_REQUISICAO", "NUMERO_REQUISICAO", "CODIGO_TIPO_MOVIMENTACAO"}) {
            const QString nome = QString::fromLatin1(campo);
            if (q.params().findParam(nome)) q.paramByName(nome).setAsFloat(lista.fieldByName(nome).asFloat());
        }
        q.open();
        return q.eof() ? 0 : q.field(0).asFloat();
    }

    // Moves the list to its first requisition with items whose movement type
    // is (or is not) a transfer; false when there is none.
    static bool vaiPara(db::Query& lista, bool transferencia) {
        const QStringList itens = {
            QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO"),
            QStringLiteral(" WHERE ANO_REQUISICAO = :ANO_REQUISICAO AND NUMERO_REQUISICAO = :NUMERO_REQUISICAO")};
        const QStringList ehTransferencia = {
            QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.TIPO_MOVIMENTACAO"),
            QStringLiteral(" WHERE CODIGO_TIPO_MOVIMENTACAO = :CODIGO_TIPO_MOVIMENTACAO AND CLASSIFICACAO = 'T'")};
        for (lista.first(); !lista.eof(); lista.next())
            if ((daAtual(lista, ehTransferencia) > 0) == transferencia && daAtual(lista, itens) > 0) return true;
        return false;
    }

};

// The list, the detail of an ordinary requisition and of a transfer, and
// the warehouse lookup of the transfer, in each of the three languages
// (Portuguese without a suffix, "_es" Spanish, "_en" English).
TEST_F(ScreensRequisicoes, ListDetailAndLookupInEachLanguage) {
    ui::LanguageDispatcher* idiomas = ui::LanguageDispatcher::main();
    ASSERT_NE(idiomas, nullptr);
    const std::pair<int, const char*> linguas[] = {{1, ""}, {2, "_es"}, {3, "_en"}};
    for (const auto& [idioma, sufixo] : linguas) {
        SCOPED_TRACE(idioma);
        idiomas->setActiveLanguage(idioma);
        const QString s = QString::fromLatin1(sufixo);
        auto* lista = framework::CreateForm<TF_Requisicao_Novo>();
        lista->resize(1100, 620);
        lista->show();
        QApplication::processEvents();
        EXPECT_TRUE(lista->grab().save(arquivo(QStringLiteral("requisicoes") + s)));
        EXPECT_GT(lista->Q_Requisicao->recordCount(), 0) << "the demo's open requisitions are listed";
        {
            // The list as it prints: the first page of its listing.
            TF_Listagem listagem;
            listagem.CriaRelatorio(lista->DBGrid1);
            listagem.QRLabel1->setCaption(QStringLiteral("Listagem ") + lista->windowTitle());
            QImage pagina(listagem.pageSize(), QImage::Format_RGB32);
            pagina.fill(Qt::white);
            QPainter pintor(&pagina);
            pintor.setRenderHint(QPainter::TextAntialiasing);
            listagem.render(pintor, 0);
            pintor.end();
            EXPECT_TRUE(pagina.save(arquivo(QStringLiteral("listagem_requisicoes") + s)));
        }

        if (vaiPara(*lista->Q_Requisicao, false)) {
            modal.setDriver(fotografa(QStringLiteral("requisicao_detalhe") + s));
            lista->F_Requisicao_Novo_Detalhe->AlteraRegistro(lista->Q_Requisicao);
        } else {
            ADD_FAILURE() << "no requisition with items in the list";
        }

        // The demo's transfers are served already: list every situation.
        lista->CheckAtendidas->setChecked(true);
        lista->CheckCanceladas->setChecked(true);
        lista->localiza();
        QApplication::processEvents();
        if (vaiPara(*lista->Q_Requisicao, true)) {
            TF_Requisicao_Novo_Detalhe* detalhe = lista->F_Requisicao_Novo_Detalhe;
            modal.setDriver([&](QWidget* w) {
                if (w != detalhe) {
                    // The warehouse lookup, with a word typed.
                    QApplication::processEvents();
                    if (auto* palavra = w->findChild<QLineEdit*>(QStringLiteral("Word_Search")))
                        palavra->setText(QStringLiteral("almox"));
                    QApplication::processEvents();
                    EXPECT_TRUE(w->grab().save(arquivo(QStringLiteral("pesquisa_almoxarifado") + s)));
                    return int(ui::mrCancel);
                }
                QApplication::processEvents();
                EXPECT_TRUE(w->grab().save(arquivo(QStringLiteral("requisicao_detalhe_transferencia") + s)));
                detalhe->b_almoxarifadoOrigem->click();
                return int(ui::mrCancel);
            });
            detalhe->AlteraRegistro(lista->Q_Requisicao);
        } else {
            ADD_FAILURE() << "no transfer with items in the list";
        }
        EXPECT_EQ(messages.texts(), QStringList()) << "no message on the way";

        lista->close();
        lista->Free();
    }
    idiomas->setActiveLanguage(1);
}

TEST_F(ScreensRequisicoes, LoginDialog) {
    TF_Login_Confirmacao dlg;
    modal.setDriver([&](QWidget* w) {
        w->activateWindow();
        QApplication::processEvents();
        dlg.Senha->setText(QStringLiteral("demo"));
        EXPECT_TRUE(w->grab().save(arquivo(QStringLiteral("login_confirmacao"))));
        return int(ui::mrCancel);
    });
    ui::ModalRunner::exec(&dlg);
}

}  // namespace
