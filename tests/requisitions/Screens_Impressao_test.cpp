// A picture of a printed requisition for review: the first page of the
// print of an employee requisition of the demo (a material requisition when
// the demo lists none), drawn as its PDF is drawn. Written only when
// ORBEX_SCREENS_DIR names a folder (docs/screens holds the committed one).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>

#include "framework/C_Global_Form.h"
#include "module/ModuleFixture.h"
#include "requisitions/DemoScreensFixture.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/U_Imprime_Requisicao.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"
#include "suite/DemoData.h"
#include "suite/ServerClock.h"

namespace {

class ScreensImpressao : public DemoScreensTest {
protected:
    void TearDown() override {
        if (!dir.isEmpty()) report::Report::previewRunner = nullptr;
        DemoScreensTest::TearDown();
    }

    // Moves the list to the requisition with the most items (at least two
    // when there is one); false when no requisition listed has items.
    static bool vaiParaAMaisLonga(db::Query& lista) {
        const QStringList itens = {
            QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO"),
            QStringLiteral(" WHERE ANO_REQUISICAO = :ANO_REQUISICAO AND NUMERO_REQUISICAO = :NUMERO_REQUISICAO")};
        double melhor = 0;
        QVariant ano, numero;
        for (lista.first(); !lista.eof(); lista.next()) {
            db::Query q;
            q.setSql(itens);
            for (const char* campo : {"ANO_REQUISICAO", "NUMERO_REQUISICAO"})
                q.paramByName(QString::fromLatin1(campo)).setAsFloat(lista.fieldByName(QString::fromLatin1(campo)).asFloat());
            q.open();
            if (q.field(0).asFloat() > melhor) {
                melhor = q.field(0).asFloat();
                ano = lista.fieldByName(QStringLiteral("ANO_REQUISICAO")).value();
                numero = lista.fieldByName(QStringLiteral("NUMERO_REQUISICAO")).value();
            }
        }
        return melhor > 0 && lista.locate(QStringLiteral("NUMERO_REQUISICAO"), numero);
    }

};

TEST_F(ScreensImpressao, PrintedRequisition) {
    auto* lista = framework::CreateForm<TF_Requisicao_Novo>();
    lista->show();
    lista->CheckAtendidas->setChecked(true);
    lista->CheckCanceladas->setChecked(true);
    lista->rbReqMatFunc->setChecked(true);
    lista->localiza();
    if (!vaiParaAMaisLonga(*lista->Q_Requisicao)) {
        lista->rbReqMat->setChecked(true);
        lista->localiza();
        ASSERT_TRUE(vaiParaAMaisLonga(*lista->Q_Requisicao)) << "no requisition with items in the demo";
    }
    TF_Requisicao_Novo_Detalhe* detalhe = lista->F_Requisicao_Novo_Detalhe;

    QTemporaryDir temporaria;
    const QString pdf = temporaria.filePath(QStringLiteral("requisicao.pdf"));
    bool previsto = false;
    report::Report::previewRunner = [&](report::Report& r) {
        previsto = true;
        r.setPrintTime(agora());
        EXPECT_TRUE(r.exportPdf(pdf));
        // The page as the PDF draws it, at twice the screen's scale.
        QImage pagina(r.pageSize() * 2, QImage::Format_RGB32);
        pagina.fill(Qt::white);
        QPainter pintor(&pagina);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        pintor.scale(2, 2);
        r.render(pintor, 0);
        pintor.end();
        EXPECT_TRUE(pagina.save(QDir(dir).filePath(QStringLiteral("impressao_requisicao.png"))));
    };
    modal.setDriver([&](QWidget* w) {
        if (w == detalhe) detalhe->B_Print->click();
        return int(ui::mrCancel);
    });
    detalhe->AlteraRegistro(lista->Q_Requisicao);
    EXPECT_TRUE(previsto);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    lista->Free();
}

}  // namespace
