// Pictures of the purchase request detail for review, rendered offscreen on
// the demo database: a request raised from a requisition item (without the
// unified chart of accounts), a direct-application request under the
// unified chart, and the attachments of the demo's toner request. Written
// only when ORBEX_SCREENS_DIR names a folder (docs/screens holds the
// committed ones).
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "database/U_Rotinas.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "purchase_requests/U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/U_Solicitacao_Compra_Usuario.h"
#include "requisitions/DemoScreensFixture.h"

namespace {

using Detalhe = TF_Detalhe_Solicitacao_Compra_Usuario;

// Opens the purchase request detail from the list form, fills in or turns to what each picture
// needs, and saves a grab of the window. Each test hands fotografa two steps, one that opens the
// detail and one that runs while it is open. The modal driver ties them together: it is called
// with the open window, runs the second step, takes the picture and cancels. The list's MainTable
// is the shared state: the detail is opened on it, and poe writes the field values to it.
class ScreensDetalheSolicitacao : public DemoScreensTest {
protected:
    void SetUp() override {
        DemoScreensTest::SetUp();
        // With no output folder the forms are not created, so lista stays null and TearDown has to
        // test it.
        if (dir.isEmpty()) return;
        lista = framework::CreateForm<TF_Solicitacao_Compra_Usuario>();
        detalhe = F_Detalhe_Solicitacao_Compra_Usuario;
        lista->Q_Empresa->open();
    }
    void TearDown() override {
        if (lista) lista->Free();
        DemoScreensTest::TearDown();
    }

    // Shows the detail through `abre`, runs `fn` on it and photographs it
    // as `nome`; the request is left unsaved.
    void fotografa(const QString& nome, const std::function<void()>& abre, const std::function<void()>& fn) {
        bool mostrada = false;
        // Must be installed before abre runs, since it acts while the detail is open. Any other
        // window is cancelled at once and leaves mostrada false.
        modal.setDriver([&](QWidget* w) {
            if (w != detalhe) return int(ui::mrCancel);
            mostrada = true;
            QApplication::setActiveWindow(w);
            w->activateWindow();
            QTest::qWaitForWindowActive(w);
            ui::guarded(fn);
            QApplication::processEvents();
            EXPECT_TRUE(w->grab().save(arquivo(nome)));
            // Set before mrCancel is returned, so the answer is already there if closing the
            // detail asks a question.
            messages.answer(ui::MsgButton::No);
            return int(ui::mrCancel);
        });
        abre();
        // Catches a detail that did not open; without it the test could pass with no picture
        // saved.
        EXPECT_TRUE(mostrada);
    }
    void cria(double material, double quantidade, double objetoCusto) {
        const double funcionario =
            BuscaCampo(QStringLiteral("ORBEX_RH.FUNCIONARIO"), QStringLiteral("CODIGO_FUNCIONARIO"),
                       QStringLiteral("USERNAME"), QString(), QStringLiteral("ANA"))
                .toDouble();
        detalhe->CriaSolicitacao(lista->MainTable, material, quantidade, objetoCusto, funcionario);
    }
    void poe(const char* nome, const QVariant& v) {
        db::Query* q = lista->MainTable;
        // Only a browsing record is switched to edit, so a request being inserted stays an insert
        // and successive calls add to the same pending record.
        if (q->state() == db::DataSetState::Browse) q->edit();
        q->fieldByName(QString::fromLatin1(nome)).setValue(v);
    }

    TF_Solicitacao_Compra_Usuario* lista = nullptr;
    Detalhe* detalhe = nullptr;
};

TEST_F(ScreensDetalheSolicitacao, RaisedRequest) {
    fotografa(
        QStringLiteral("solicitacao_compra_detalhe"), [&] { cria(101, 20, 1001); },
        [&] {
            poe("CODIGO_ALMOXARIFADO", 1);
            // poe writes to the dataset without moving the focus, so the exit handlers that
            // leaving the controls would run are called by hand.
            detalhe->DBEdit13Exit();
            detalhe->DBEdit2Exit();
            poe("MARCA", QStringLiteral("Qualquer marca"));
            poe("OBSERVACAO", QStringLiteral("Estoque do almoxarifado não cobre a requisição"));
            poe("PREVISAO_ENTREGA", QDateTime(agora().date().addDays(10), QTime(0, 0)));
        });
}

TEST_F(ScreensDetalheSolicitacao, DirectApplicationUnderUnifiedChart) {
    // Runs before the detail is opened, so the form comes up with the setting already changed.
    folder.execRaw("UPDATE ORBEX.CONFIG_ORBEX SET PLANO_CONTAS_UNIFICADO = 1");
    fotografa(
        QStringLiteral("solicitacao_compra_detalhe_conta"), [&] { cria(212, 6, 1002); },
        [&] {
            poe("CODIGO_ALMOXARIFADO", 1);
            detalhe->DBEdit13Exit();
            detalhe->AdrockDBRadioGroup1->button(1)->click();
            // An account configured for the material's group, with its cost object.
            auto conta = AbreConsulta({QStringLiteral(
                "SELECT G.CODIGO_EMPENHO FROM ORBEX_MAT.GRUPO_OBJETO_EMPENHO G, ORBEX_MAT.MATERIAL M WHERE "
                "G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO AND M.CODIGO_MATERIAL = 212 "
                "ORDER BY CASE WHEN G.CODIGO_OBJETO_CUSTO = 1002 THEN 0 ELSE 1 END")});
            // The query sorts a row for cost object 1002 first (0 before 1), so its account is
            // taken when there is one, otherwise another account of the material's group.
            poe("CODIGO_EMPENHO", conta->field(0).value());
            detalhe->DBEdit14Exit();
            poe("CODIGO_OBJETO_CUSTO_ORCAMENTO", 1002);
            detalhe->DBEdit12Exit();
        });
}

TEST_F(ScreensDetalheSolicitacao, Attachments) {
    lista->edtDataInicial->setValue(agora().date().addDays(-30));
    lista->edtDataFinal->setValue(agora().date());
    lista->B_LocalizaClick();
    // AlteraRegistro gets the table on its current row, so the test stops here if the search did
    // not bring the request.
    ASSERT_TRUE(lista->MainTable->locate(QStringLiteral("CODIGO_MATERIAL"), 111));
    fotografa(
        QStringLiteral("solicitacao_compra_anexos"), [&] { detalhe->AlteraRegistro(lista->MainTable); },
        [&] { detalhe->PageControl1->setCurrentIndex(1); });
}

}  // namespace
