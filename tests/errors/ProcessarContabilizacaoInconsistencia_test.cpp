// The inconsistency list's report: header texts read at creation, column
// headings over the recorded rows (the full description), and the footer;
// printing goes through the window's print runner, here a layout.
#include "errors/ErrosFixture.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/C_Global_Form.h"
#include "platform/report/Report.h"
#include "platform/ui/SpeedButton.h"
#include "suite/ServerClock.h"

namespace {

// Catches a report at the moment of printing: the window's static printRunner is replaced by one
// that counts the call and keeps the layout, so the test clicks B_Imprime and then reads the
// placed elements by name. The runner and the server clock are shared by the whole process, so
// SetUp changes both and TearDown puts them back. The test records rows, stores them, creates the
// window, opens its query, and only then prints.
class RelatorioInconsistencias : public Erros {
protected:
    void SetUp() override {
        Erros::SetUp();
        suite::ServerClock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
        // The old runner is saved before it is replaced. The new one captures this fixture, so
        // leaving it installed would let a later print call into a destroyed object.
        saved_ = TF_ProcessarContabilizacaoInconsistencia::printRunner;
        TF_ProcessarContabilizacaoInconsistencia::printRunner = [this](report::Report& r) {
            ++printed_;
            layout_ = r.layout();
        };
    }
    void TearDown() override {
        TF_ProcessarContabilizacaoInconsistencia::printRunner = saved_;
        suite::ServerClock::reset();
        Erros::TearDown();
    }
    // The texts of the elements of that name on the first page, top to bottom.
    QStringList texts(const QString& name) const {
        QStringList out;
        for (const report::PlacedElement* e : layout_.pages.value(0).findAll(name)) out << e->text;
        return out;
    }

    std::function<void(report::Report&)> saved_;
    report::Layout layout_;
    int printed_ = 0;
};

TEST_F(RelatorioInconsistencias, ImprimePrintsTheListWithItsHeaderAndFooter) {
    // 263 characters ending in "fim": a description cut anywhere along the way would lose that
    // ending and fail the comparison.
    const QString longText = QString(260, u'd') + QStringLiteral("fim");
    // The later date and key are recorded first, so rows printed in insertion order would fail the
    // checks below.
    record(1, QDate(2026, 12, 15), QStringLiteral("K-2"), QStringLiteral("REQ"), QStringLiteral("12"), longText);
    record(1, QDate(2026, 12, 14), QStringLiteral("K-1"), QStringLiteral("NFE"), QStringLiteral("11"),
           QStringLiteral("Conta inexistente"));
    db::Query grava;
    grava.setSql({QStringLiteral("BEGIN ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;")});
    grava.execSql();

    // The custom deleter hands the window to Free() instead of delete, and runs even when an
    // ASSERT leaves the test early.
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia, void (*)(TF_ProcessarContabilizacaoInconsistencia*)>
        w(framework::CreateForm<TF_ProcessarContabilizacaoInconsistencia>(),
          [](TF_ProcessarContabilizacaoInconsistencia* x) { x->Free(); });
    // Both header texts are read before the query is opened. The company's name comes out in
    // capitals, accented letters included. The period runs from the 15th to the 15th although one
    // row is dated the 14th, so it does not follow the rows.
    EXPECT_EQ(w->sEmpresaContabil, QStringLiteral("METALÚRGICA AÇÃO LTDA"));
    EXPECT_EQ(w->sPeriodoContabil, QStringLiteral("15/12/2026 a 15/12/2026"));
    w->Q_Inconsistencia->open();
    w->Relatorio->setPrintTime(QDateTime(QDate(2026, 12, 15), QTime(10, 31, 5)));

    w->B_Imprime->click();

    // These two must stop the test: the code below indexes page 0 directly, and texts() looks at
    // the first page alone.
    ASSERT_EQ(printed_, 1);
    ASSERT_EQ(layout_.pageCount(), 1);
    EXPECT_EQ(texts(QStringLiteral("L_Titulo")), QStringList{QStringLiteral("Relação Inconsistências Contabilização")});
    EXPECT_EQ(texts(QStringLiteral("L_EmpresaRotulo")), QStringList{QStringLiteral("Empresa:")});
    EXPECT_EQ(texts(QStringLiteral("L_Empresa")), QStringList{QStringLiteral("METALÚRGICA AÇÃO LTDA")});
    EXPECT_EQ(texts(QStringLiteral("L_PeriodoRotulo")), QStringList{QStringLiteral("Período:")});
    EXPECT_EQ(texts(QStringLiteral("L_Periodo")), QStringList{QStringLiteral("15/12/2026 a 15/12/2026")});

    // Headings left to right, each over its field.
    const QStringList fields{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("ESPECIE"), QStringLiteral("DATA"),
                             QStringLiteral("CHAVE"),          QStringLiteral("DOCUMENTO"), QStringLiteral("DESCRICAO_ERRO")};
    // Paired with `fields` by position, so a column added or moved in one list needs the same
    // change in the other.
    const QStringList headings{QStringLiteral("Empresa"), QStringLiteral("Espécie"),   QStringLiteral("Data"),
                               QStringLiteral("Chave"),   QStringLiteral("Documento"), QStringLiteral("Descrição")};
    const report::LayoutPage& page = layout_.pages.at(0);
    int previousRight = 0;
    for (int i = 0; i < fields.size(); ++i) {
        const report::PlacedElement* heading = page.find(QStringLiteral("H_") + fields[i]);
        const report::PlacedElement* value = page.find(QStringLiteral("D_") + fields[i]);
        ASSERT_TRUE(heading && value) << fields[i].toStdString();
        EXPECT_EQ(heading->text, headings[i]);
        EXPECT_EQ(heading->x, value->x) << fields[i].toStdString();
        // A heading may touch the one before it but not overlap it: after a right edge of 100, x =
        // 100 passes and x = 99 fails. The first may start at 0.
        EXPECT_GT(heading->x, previousRight - 1) << fields[i].toStdString();
        previousRight = heading->right();
    }
    EXPECT_EQ(texts(QStringLiteral("D_CHAVE")), (QStringList{QStringLiteral("K-1"), QStringLiteral("K-2")}));
    EXPECT_EQ(texts(QStringLiteral("D_DATA")), (QStringList{QStringLiteral("14/12/2026"), QStringLiteral("15/12/2026")}));
    EXPECT_EQ(texts(QStringLiteral("D_DESCRICAO_ERRO")), (QStringList{QStringLiteral("Conta inexistente"), longText}))
        << "the report prints the whole description";

    EXPECT_EQ(texts(QStringLiteral("L_Emissao")), QStringList{QStringLiteral("Emissão:")});
    // The time given to setPrintTime, 10:31:05, and not the server clock's 10:30.
    EXPECT_EQ(texts(QStringLiteral("S_Emissao")), QStringList{QStringLiteral("15/12/2026 10:31:05")});
    EXPECT_EQ(texts(QStringLiteral("L_Pagina")), QStringList{QStringLiteral("Pag.:")});
    EXPECT_EQ(texts(QStringLiteral("S_Pagina")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(texts(QStringLiteral("L_Sistema")), QStringList{QStringLiteral("Orbex")});
}

}  // namespace
