// The stock consultation: the stock on hand per warehouse and the figures of
// one material, the chart button following the list, the material search
// behind F3, company 0 listing every company, and the stock chart with its
// landscape print.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>

#include "framework/C_PesquisaGlobal2.h"
#include "framework/NumEdit.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/DBText.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/EstoqueFixture.h"
#include "requisitions/U_Consulta_Estoque.h"
#include "requisitions/U_Grafico_Distribuicao_Estoque.h"
#include "suite/DayNumber.h"

namespace {

class ConsultaEstoque : public EstoqueTest {
protected:
    void SetUp() override {
        EstoqueTest::SetUp();
        janela = framework::CreateForm<TF_Consulta_Estoque>();
    }
    void TearDown() override {
        // The runner is static and a test may leave in it a lambda that refers to its own locals,
        // so it is cleared before another test could call it.
        report::Report::previewRunner = nullptr;
        // The window goes before the base class takes its set-up down, in the reverse order of
        // SetUp.
        delete janela;
        EstoqueTest::TearDown();
    }
    // What the detail window's stock button does: a code, then the exit.
    void consulta(double codigo) {
        janela->NumEdit1->setValue(codigo);
        // Setting the value alone does not start the consultation; the exit handler does, so it is
        // called by hand.
        janela->NumEdit1Exit();
    }
    // The warehouse codes of Q_Almoxarifado, in its order.
    QStringList almoxarifados() const {
        QStringList codigos;
        db::Query& q = *janela->Q_Almoxarifado;
        // A query that was never opened gives an empty list, the same result as one without rows.
        for (int i = 0; q.isActive() && i < q.recordCount(); ++i) {
            // linha is not read, but it has to live until the field has been fetched: while it
            // exists the query's fields show row i, and the current record of the list stays where
            // it was.
            auto linha = q.viewRow(i);
            codigos << q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asString();
        }
        return codigos;
    }
    // The text a figure of GroupBox1 shows.
    QString figura(const char* nome) const {
        auto* t = janela->findChild<ui::DBText*>(QString::fromLatin1(nome));
        return t ? t->text() : QStringLiteral("<none>");
    }

    TF_Consulta_Estoque* janela = nullptr;
};

TEST_F(ConsultaEstoque, ShowsStockPerWarehouseAndTheFigures) {
    consulta(100);
    EXPECT_EQ(janela->Label15->text(), QStringLiteral("Papel A4"));
    // Stock on hand of every stock record of the company, the inactive one too.
    EXPECT_EQ(almoxarifados(), (QStringList{"10", "11", "12"}));
    db::Query& q = *janela->Q_Almoxarifado;
    // The fields below are those of the current record, so the list has to stand on warehouse 10
    // first.
    ASSERT_TRUE(q.locate(QStringLiteral("CODIGO_ALMOXARIFADO"), 10));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Estoque")).displayText(), QStringLiteral("38,00"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Rua A - Prateleira 3"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString(), QStringLiteral("UN"));
    // 48 on hand (38 + 7 + 3) at an average cost of 10, 12 issued in 12 weeks.
    EXPECT_EQ(figura("DBText1"), QStringLiteral("10,000000"));
    EXPECT_EQ(figura("DBText2"), QStringLiteral("48,00"));
    EXPECT_EQ(figura("DBText3"), QStringLiteral("1,00"));
    // 12 issued in 12 weeks is 1 a week, and 48 / 1 gives a coverage of 48 weeks.
    EXPECT_EQ(janela->Q_Informacoes->fieldByName(QStringLiteral("cobertura")).asFloat(), 48);
    EXPECT_EQ(figura("DBText5"), QStringLiteral("X"));
    EXPECT_EQ(figura("DBText6"), QStringLiteral("M"));
    EXPECT_EQ(figura("DBText7"), QStringLiteral("Consumo"));
    EXPECT_EQ(figura("DBText8"), QStringLiteral("Material de Escritório"));
    EXPECT_EQ(figura("DBText9"), QStringLiteral("Papelaria"));
    EXPECT_TRUE(janela->SpeedButton2->isEnabled());
}

TEST_F(ConsultaEstoque, CodesThatAreNoMaterialAndCodeZero) {
    EXPECT_FALSE(janela->SpeedButton2->isEnabled()) << "disabled at start";
    consulta(100);
    // 0 after a material: the name clears, the lists keep that material.
    consulta(0);
    EXPECT_EQ(janela->Label15->text(), QString());
    EXPECT_EQ(almoxarifados(), (QStringList{"10", "11", "12"}));
    EXPECT_TRUE(janela->SpeedButton2->isEnabled()) << "as the list allows";
    // A code that is no material: blank name, empty lists and figures.
    consulta(999);
    EXPECT_EQ(janela->Label15->text(), QString());
    EXPECT_EQ(almoxarifados(), QStringList());
    EXPECT_TRUE(janela->Q_Informacoes->isEmpty());
    EXPECT_EQ(figura("DBText2"), QString());
    EXPECT_FALSE(janela->SpeedButton2->isEnabled());
    // A material kept nowhere reads the same way.
    consulta(102);
    // This material exists, so its name is shown, but it has no stock record. The chart button
    // follows the list and not the name, so it stays disabled.
    EXPECT_EQ(janela->Label15->text(), QStringLiteral("Grampeador"));
    EXPECT_EQ(almoxarifados(), QStringList());
    EXPECT_FALSE(janela->SpeedButton2->isEnabled());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ConsultaEstoque, ZeroConsumptionGivesCoverageZero) {
    consulta(101);
    EXPECT_EQ(figura("DBText2"), QStringLiteral("5,90"));
    EXPECT_EQ(figura("DBText3"), QStringLiteral("0,00"));
    // With nothing issued the weekly average is 0 and 5.90 / 0 has no value, so coverage is given
    // as 0, without an error message.
    EXPECT_EQ(janela->Q_Informacoes->fieldByName(QStringLiteral("cobertura")).asFloat(), 0);
    EXPECT_EQ(figura("DBText4"), QStringLiteral("0,00"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Coverage is written as the figures it comes from, with two decimals.
TEST_F(ConsultaEstoque, CoverageIsWrittenAsTheOtherFigures) {
    consulta(100);
    EXPECT_EQ(figura("DBText4"), QStringLiteral("48,00"));
    // One more issued: 47 on hand over 13 in 12 weeks.
    exec(QStringLiteral("INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
                        " DATA_SALDO, ESPECIE, OPERACAO, QUANTIDADE, VALOR) VALUES (100, 10, %1, 'REQ', 'S', 1, 0);")
             .arg(suite::dayNumberFromDate(hoje().addDays(-5)), 0, 'f', 0));
    // The figures are read during a consultation, so the new row shows only after the code is
    // consulted again.
    consulta(100);
    EXPECT_EQ(figura("DBText3"), QStringLiteral("1,08"));
    // 13 / 12 is 1.0833 a week, and 47 / 1.0833 is 43.38. Dividing by the displayed 1.08 would
    // give 43.52, so coverage has to be worked out from the unrounded average.
    EXPECT_EQ(figura("DBText4"), QStringLiteral("43,38"));
}

TEST_F(ConsultaEstoque, CompanyZeroListsEveryCompany) {
    // The company is changed before the consultation, as the list keeps its rows until the next
    // one. Company 0 adds warehouse 20, which company 2 lists alone.
    empresaCorrente(0);
    consulta(100);
    EXPECT_EQ(almoxarifados(), (QStringList{"10", "11", "12", "20"}));
    empresaCorrente(2);
    consulta(100);
    EXPECT_EQ(almoxarifados(), (QStringList{"20"}));
}

TEST_F(ConsultaEstoque, F3SearchesTheMaterial) {
    consulta(100);
    // Cancelled: nothing changes.
    modal.setDriver([](QWidget*) { return int(ui::mrCancel); });
    // F3 is sent to the field as a key press, while the second half of the test starts the same
    // search through SpeedButton1, so both ways in are covered.
    janela->NumEdit1->setFocus();
    QTest::keyClick(janela->NumEdit1, Qt::Key_F3);
    EXPECT_EQ(modal.shown(), QStringList{"F_PesquisaGlobal2"});
    EXPECT_EQ(janela->NumEdit1->Value(), 100);
    EXPECT_EQ(janela->Label15->text(), QStringLiteral("Papel A4"));
    // Chosen: the code goes into the field and is read.
    modal.setDriver([](QWidget* w) {
        EXPECT_TRUE(F_PesquisaGlobal2->Query->locate(QStringLiteral("Código"), 101));
        F_PesquisaGlobal2->B_OK->click();
        return ui::ModalRunner::result(w);
    });
    janela->SpeedButton1->click();
    EXPECT_EQ(janela->NumEdit1->Value(), 101);
    // The name and the list follow the chosen code at once, without the field being left.
    EXPECT_EQ(janela->Label15->text(), QStringLiteral("Caneta Azul"));
    EXPECT_EQ(almoxarifados(), (QStringList{"10", "11"}));
}

TEST_F(ConsultaEstoque, ChartIsAPieOfWarehouseAgainstQuantity) {
    consulta(100);
    // Filled by the driver while the chart is open and compared after the click returns, when the
    // modal window has closed.
    QStringList rotulos, legenda;
    QList<double> valores;
    QString titulo;
    modal.setDriver([&](QWidget* w) {
        auto* grafico = qobject_cast<TF_Grafico_Distribuicao_Estoque*>(w);
        EXPECT_NE(grafico, nullptr);
        if (!grafico) return int(ui::mrCancel);
        titulo = grafico->DBChart1->chart()->title();
        for (QPieSlice* s : grafico->Series1->slices()) {
            rotulos << s->label();
            valores << s->value();
            EXPECT_FALSE(s->isLabelVisible());
        }
        for (QLegendMarker* m : grafico->DBChart1->chart()->legend()->markers())
            if (m->isVisible()) legenda << m->label();
        grafico->Toolbutton1->click();
        return ui::ModalRunner::result(w);
    });
    janela->SpeedButton2->click();
    EXPECT_EQ(modal.shown(), QStringList{"F_Grafico_Distribuicao_Estoque"});
    EXPECT_EQ(titulo, QStringLiteral("Estoque"));
    EXPECT_EQ(rotulos, (QStringList{"Almoxarifado Central", "Almoxarifado Oficina", "Almoxarifado Desativado"}));
    EXPECT_EQ(valores, (QList<double>{38, 7, 3}));
    EXPECT_EQ(legenda, rotulos) << "one entry per warehouse, no \"Other\"";
    // The chart reads the same query the consultation displays, so it has to go through the rows
    // without moving the current record.
    EXPECT_EQ(janela->Q_Almoxarifado->recNo(), 1) << "the consultation's list does not move";
}

// Esc closes the chart, as it closes the consultation.
TEST_F(ConsultaEstoque, EscClosesTheChart) {
    consulta(100);
    bool fechou = false;
    modal.setDriver([&](QWidget* w) {
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        // The key goes to the focused control, as a real one would, so Esc must also work from a
        // child of the window. The window itself is used when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
        fechou = !w->isVisible();
        return ui::ModalRunner::result(w);
    });
    janela->SpeedButton2->click();
    EXPECT_EQ(modal.shown(), QStringList{"F_Grafico_Distribuicao_Estoque"});
    EXPECT_TRUE(fechou);
}

TEST_F(ConsultaEstoque, ChartLeavesOutStockBelowZero) {
    // Material 100 issued beyond what warehouse 11 holds (7 - 10), and
    // emptied in warehouse 12 (3 - 3).
    exec(QStringLiteral("INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
                        " DATA_SALDO, ESPECIE, OPERACAO, QUANTIDADE, VALOR) VALUES"
                        " (100, 11, %1, 'REQ', 'S', 10, 0), (100, 12, %1, 'REQ', 'S', 3, 0);")
             .arg(suite::dayNumberFromDate(hoje().addDays(-1)), 0, 'f', 0));
    // Consulted after the insert, so the list already holds 38, 7 - 10 = -3 and 3 - 3 = 0 when the
    // chart is built from it.
    consulta(100);
    EXPECT_EQ(almoxarifados(), (QStringList{"10", "11", "12"}));
    TF_Grafico_Distribuicao_Estoque grafico(janela->Q_Almoxarifado);
    QStringList rotulos;
    QList<double> valores;
    for (QPieSlice* s : grafico.Series1->slices()) {
        rotulos << s->label();
        valores << s->value();
    }
    EXPECT_EQ(rotulos, (QStringList{"Almoxarifado Central", "Almoxarifado Desativado"}));
    // Only a balance below zero is left out, as a pie cannot show a negative share; the 0 of
    // warehouse 12 keeps its slice. The list above still shows all three warehouses.
    EXPECT_EQ(valores, (QList<double>{38, 0}));
}

TEST_F(ConsultaEstoque, ChartPrintsInLandscape) {
    consulta(100);
    TF_Grafico_Distribuicao_Estoque grafico(janela->Q_Almoxarifado);
    // The form is built directly and not through CreateForm, and Created() is called by hand
    // before the print button is used.
    grafico.Created();
    // Starts as the opposite of what is expected, so the test fails if the print button never
    // reaches the preview.
    report::Orientation orientacao = report::Orientation::Portrait;
    int paginas = 0;
    QImage figura;
    // Takes the place of the preview window and inspects the report's layout. It writes to this
    // test's locals, which is why TearDown removes it.
    report::Report::previewRunner = [&](report::Report& r) {
        orientacao = r.orientation();
        const report::Layout l = r.layout();
        paginas = l.pageCount();
        EXPECT_GT(l.pageSize.width(), l.pageSize.height()) << "a lying page";
        // A report without pages has no first page to search, so the count is checked before
        // first() is called.
        if (paginas > 0)
            if (const report::PlacedElement* e = l.pages.first().find(QStringLiteral("QRImageGrafico"))) figura = e->image;
    };
    grafico.ToolButton3->click();
    EXPECT_EQ(orientacao, report::Orientation::Landscape);
    EXPECT_EQ(paginas, 1);
    // Also fails when the page has no element of that name, since figura then stays null.
    ASSERT_FALSE(figura.isNull());
    EXPECT_GT(figura.width(), figura.height()) << "the chart lies on the page";
}

TEST_F(ConsultaEstoque, CaptionsFollowTheLanguage) {
    consulta(100);
    ui::LanguageDispatcher* idiomas = ui::LanguageDispatcher::main();
    ASSERT_NE(idiomas, nullptr);
    idiomas->setActiveLanguage(3);
    // Built after the switch, so it must take its captions in the active language from the start,
    // while janela was open before and has to be translated in place.
    TF_Grafico_Distribuicao_Estoque grafico(janela->Q_Almoxarifado);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Stock Inquiry"));
    EXPECT_EQ(janela->SpeedButton2->text(), QStringLiteral("&Chart"));
    EXPECT_EQ(grafico.DBChart1->chart()->title(), QStringLiteral("Stock"));
    // Switches back with both windows open, so the chart is now translated in place as well. It
    // also returns the shared dispatcher to language 1, whose captions the other tests expect.
    idiomas->setActiveLanguage(1);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Consulta de Estoque"));
    EXPECT_EQ(grafico.DBChart1->chart()->title(), QStringLiteral("Estoque"));
}

}  // namespace
