// TF_PesquisaGlobal5Report: ticked rows come back in row order, a single
// row comes back unticked, the situation filter and its boxes, the
// parameters that go back to their defaults, and statements with more
// fields than the grid can show.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "SearchFixture.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

namespace {

// The literal 0 selected as SEL gives each row an unticked value for the check box column; CODIGO
// and NOME follow it as the data fields.
const QString kSelecao = QStringLiteral("SELECT 0 SEL, CODIGO, NOME FROM ORBEX_MAT.TESTE");
// Adds ATIVO to the same list, which is what brings up the situation filter in the tests that use
// it.
const QString kSituacao = QStringLiteral("SELECT 0 SEL, CODIGO, NOME, ATIVO FROM ORBEX_MAT.TESTE");

// Compares field by field, so a field added to TParametrosPesquisa has to be added here as well,
// or the test of the defaults would not notice that it kept its value.
bool sameParameters(const TParametrosPesquisa& a, const TParametrosPesquisa& b) {
    return a.Sql == b.Sql && a.ResultField == b.ResultField && a.DefaultField == b.DefaultField &&
           a.DefaultOperator == b.DefaultOperator && a.nomeCampoAtivo == b.nomeCampoAtivo && a.Style == b.Style &&
           a.utilizaMultiplasSelecao == b.utilizaMultiplasSelecao;
}

class MultiSelectSearch : public SearchTest {
protected:
    // Sets only the statement and the multiple selection flag and leaves the other parameters as
    // they are. It has to run before each Open, since Open puts the parameters back to their
    // defaults when it ends.
    void multiple(const QString& sql) {
        dlg.parametrosPesquisa.Sql = sql;
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = true;
    }
    // Reads the codes by walking the dialog's own query, so the current row is left past the last
    // one. A driver that depends on the current row has to set it again afterwards.
    QStringList codes() {
        QStringList out;
        for (dlg.Query->first(); !dlg.Query->eof(); dlg.Query->next())
            out << dlg.Query->fieldByName(QStringLiteral("CODIGO")).asString();
        return out;
    }
    TF_PesquisaGlobal5Report dlg;
};

TEST_F(MultiSelectSearch, TickedRowsComeBackInRowOrder) {
    multiple(kSelecao);
    modal.setDriver([&](QWidget* w) {
        EXPECT_TRUE(dlg.pnlMultiplasSelecao->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.pnlAtivo->isVisibleTo(&dlg)) << "no ATIVO in the statement";
        EXPECT_EQ(dlg.Query->recordCount(), 5);
        EXPECT_EQ(dlg.cxGrid1->column(0).fieldName, QStringLiteral("SEL"));
        EXPECT_TRUE(dlg.cxGrid1->column(0).checkBox);
        // Rows count from 0 here, so this ticks code 4 and the next line code 2. Ticking the later
        // row first makes the expected result, 2 before 4, prove row order and not click order.
        dlg.cxGrid1->toggleCheck(3, 0);
        dlg.cxGrid1->toggleCheck(1, 0);
        dlg.B_OK->click();
        return leftWith(w);
    });
    EXPECT_EQ(dlg.Open(), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    // The ticks live in the list only; the table still has its five rows.
    EXPECT_EQ(tableRows(), 5);
}

TEST_F(MultiSelectSearch, SelectionButtonsAndDoubleClickTickRows) {
    multiple(kSelecao);
    // SEL is not counted as a result: with SEL, CODIGO, NOME the value 2 picks NOME, so the test
    // expects names instead of codes.
    dlg.parametrosPesquisa.ResultField = 2;
    modal.setDriver([&](QWidget* w) {
        // Puts the current row in the middle of the list, so that a button that walks all rows and
        // stays at either end would be noticed.
        dlg.Query->setRecNo(3);
        dlg.b_SelecionarTodos->click();
        EXPECT_EQ(dlg.Query->recNo(), 3) << "the current row comes back";
        dlg.b_DesmarcarTodos->click();
        // Ticks only the first row after everything was cleared. The inversion then leaves rows 1
        // to 4 ticked, and toggling 1, 2 and 3 leaves row 4 alone, which is Ana Souza.
        dlg.cxGrid1->toggleCheck(0, 0);
        dlg.b_InverterSelecao->click();  // every row but the first
        for (int row : {1, 2, 3}) dlg.cxGrid1->toggleCheck(row, 0);  // leaves the last
        // A double-click ticks its row and confirms.
        ui::DBGrid* grid = dlg.cxGrid1;
        // The top of the second row plus half its height, in viewport coordinates, because the
        // event is sent to the viewport and not to the grid itself.
        const QPoint second(grid->viewport()->width() / 2, grid->rowViewportPosition(1) + grid->rowHeight(1) / 2);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, second);
        EXPECT_FALSE(w->isVisible());
        return leftWith(w);
    });
    // Bruno Lima was ticked last, by the double-click, yet comes first because his row precedes
    // that of Ana Souza.
    EXPECT_EQ(dlg.Open(), (QStringList{QStringLiteral("Bruno Lima"), QStringLiteral("Ana Souza")}));
}

TEST_F(MultiSelectSearch, ASingleListedRowComesBackUnticked) {
    multiple(kSelecao);
    // The text is set before Open and no driver is installed, since the dialog is expected to
    // finish without being shown. Only Ana Souza matches, so her code 5 comes back although nobody
    // ticked her row.
    dlg.Word_Search->setText(QStringLiteral("souza"));  // left from an earlier use
    EXPECT_EQ(dlg.Open(), QStringList{QStringLiteral("5")});
    EXPECT_TRUE(modal.shown().isEmpty()) << "the search on show found one row and confirmed at once";
}

TEST_F(MultiSelectSearch, SituationBoxesFilterTheList) {
    multiple(kSituacao);
    modal.setDriver([&](QWidget* w) {
        EXPECT_TRUE(dlg.pnlAtivo->isVisibleTo(&dlg));
        // The constant is used as the index of the column that ATIVO gets. The column exists,
        // since the colours and the filter need its value, but it is not visible.
        EXPECT_EQ(dlg.cxGrid1->column(TF_PesquisaGlobal5Report::kColunasVinculaveis).fieldName, QStringLiteral("ATIVO"));
        EXPECT_FALSE(dlg.cxGrid1->column(TF_PesquisaGlobal5Report::kColunasVinculaveis).visible);
        EXPECT_EQ(dlg.ComboBox1->count(), 2) << "neither SEL nor ATIVO is a search column";
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("NOME"));
        // Code 4 is the only inactive row of the table, so it is the one absent from the first
        // list.
        EXPECT_EQ(codes(), (QStringList{"1", "2", "3", "5"})) << "the show lists the active rows";

        // "Ativos" is already checked when the dialog shows, so this click adds the inactive row
        // to the list instead of replacing it.
        dlg.chkInativos->click();  // both
        EXPECT_EQ(codes(), (QStringList{"1", "2", "3", "4", "5"}));
        // With all five rows listed, row index 3 is code 4, the inactive one, and row index 2 is
        // code 3, an active one.
        const QColor inactive = dlg.cxGrid1->gridDelegate()->colorsFor(3, 2, false).foreground;
        const QColor active = dlg.cxGrid1->gridDelegate()->colorsFor(2, 2, false).foreground;
        EXPECT_EQ(inactive, QColor(Qt::red));
        EXPECT_EQ(active, QColor(Qt::black));

        dlg.chkAtivos->click();  // only the inactive one: it is chosen at once
        EXPECT_FALSE(w->isVisible());
        return leftWith(w);
    });
    // The row was never ticked: a list reduced to one row is confirmed with that row.
    EXPECT_EQ(dlg.Open(), QStringList{QStringLiteral("4")});
}

TEST_F(MultiSelectSearch, NeitherSituationAsksForOneAndLeavesTheList) {
    multiple(kSituacao);
    modal.setDriver([&](QWidget* w) {
        // The statement and the codes are taken before the click, so the checks below show that
        // the refused filter neither rewrote nor reloaded the list differently.
        const QStringList sql = dlg.Query->sql();
        const QStringList before = codes();
        dlg.chkAtivos->click();  // "Inativos" was already unchecked
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
        EXPECT_EQ(messages.messages().value(0).kind, ui::MsgKind::Information);
        EXPECT_EQ(dlg.Query->sql(), sql);
        EXPECT_EQ(codes(), before);
        EXPECT_TRUE(w->isVisible());
        // The dialog is still open after the message, so the driver ends it with a cancel, which
        // Open reports as no value.
        return int(ui::mrCancel);
    });
    EXPECT_EQ(dlg.Open(), std::nullopt);
}

// Multiple selection stays off here, so the filter is shown to depend on the statement alone and
// not on the ticking mode.
TEST_F(MultiSelectSearch, AtivoAnywhereInTheStatementTurnsTheFilterOn) {
    dlg.parametrosPesquisa.Sql =
        QStringLiteral("SELECT CODIGO, NOME, ATIVO FROM ORBEX_MAT.TESTE WHERE ATIVO IN (0, 1)");
    modal.setDriver([&](QWidget* w) {
        EXPECT_TRUE(dlg.pnlAtivo->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.pnlMultiplasSelecao->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.cxGrid1->isColumnVisible(0)) << "no check box column without multiple selection";
        // The check box column is hidden but keeps index 0, so the data fields start at index 1
        // with or without multiple selection.
        EXPECT_EQ(dlg.cxGrid1->column(1).fieldName, QStringLiteral("CODIGO"));
        dlg.Query->setRecNo(2);
        dlg.B_OK->click();
        return leftWith(w);
    });
    EXPECT_EQ(dlg.Open(), QStringList{QStringLiteral("2")});
}

// Whatever the outcome, the next caller starts from the defaults.
TEST_F(MultiSelectSearch, ParametersGoBackToTheirDefaults) {
    // The expected value separates two outcomes: no value when the dialog was cancelled or could
    // not list, and an empty list when it was confirmed with no row ticked.
    struct Case {
        const char* name;
        QString sql;
        int result;
        std::optional<QStringList> expected;
    } cases[] = {
        {"cancel", kSituacao, int(ui::mrCancel), std::nullopt},
        {"close box", kSituacao, int(ui::mrNone), std::nullopt},
        {"confirmed, nothing ticked", kSituacao, int(ui::mrOk), QStringList()},
        {"failing statement", QStringLiteral("SELECT 0 SEL, NAO_EXISTE FROM ORBEX_MAT.TESTE"), int(ui::mrOk),
         std::nullopt},
    };
    for (const Case& c : cases) {
        // All parameters are set again for every case, because the previous Open has already put
        // them back.
        dlg.parametrosPesquisa.Sql = c.sql;
        dlg.parametrosPesquisa.ResultField = 1;
        dlg.parametrosPesquisa.DefaultField = 1;
        dlg.parametrosPesquisa.DefaultOperator = 1;
        dlg.parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        dlg.parametrosPesquisa.Style = pgSingle;
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = true;
        dlg.Word_Search->clear();
        modal.setDriver([&](QWidget* w) {
            // mrNone marks the close box case: the window is closed directly, without a result
            // being given to the runner.
            if (c.result == ui::mrNone) w->close();
            else ui::ModalRunner::finish(w, c.result);
            return leftWith(w);
        });
        // For the failing statement no value is expected even though its case carries mrOk, as a
        // confirmation cannot make up for a list that never opened.
        EXPECT_EQ(dlg.Open(), c.expected) << c.name;
        EXPECT_TRUE(sameParameters(dlg.parametrosPesquisa, TParametrosPesquisa())) << c.name;
        EXPECT_FALSE(dlg.Query->isActive()) << c.name;
    }
    EXPECT_TRUE(messages.messages().isEmpty()) << "failures inside Open are not shown";
}

// Unlike a statement that fails inside Open, which stays silent, too many fields are reported with
// a message that gives the count and the limit.
TEST_F(MultiSelectSearch, MoreFieldsThanColumnsIsRefusedClearly) {
    // Two table columns and seven literals, each with its own alias, so the number of fields can
    // be read from the last alias.
    const QString nine = QStringLiteral("CODIGO C1, NOME C2, 3 C3, 4 C4, 5 C5, 6 C6, 7 C7, 8 C8, 9 C9");
    struct Case {
        bool multiple;
        QString fields;
        bool fits;
        const char* message;
    } cases[] = {
        {false, nine, true, ""},
        {false, nine + QStringLiteral(", 10 C10"), false,
         "A pesquisa tem 10 colunas, mas esta janela mostra no máximo 9."},
        {true, QStringLiteral("0 SEL, ") + nine, true, ""},
        {true, QStringLiteral("0 SEL, ") + nine + QStringLiteral(", 10 C10"), false,
         "A pesquisa tem 11 colunas, contando a coluna de seleção SEL, mas esta janela mostra no máximo 10."},
    };
    for (const Case& c : cases) {
        // Messages pile up in the fixture, so they are cleared for each case to let the count
        // below refer to this one only.
        messages.clear();
        bool shown = false;
        modal.setDriver([&](QWidget* w) {
            shown = true;
            // Confirming gives a value in both modes, so a missing value can only come from the
            // refusal.
            ui::ModalRunner::finish(w, ui::mrOk);
            return leftWith(w);
        });
        // With multiple selection SEL counts towards the limit: SEL plus nine fields makes 10 and
        // fits, SEL plus ten makes 11 and is refused. Without it the limit is nine.
        dlg.parametrosPesquisa.Sql = QStringLiteral("SELECT ") + c.fields + QStringLiteral(" FROM ORBEX_MAT.TESTE");
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = c.multiple;
        const std::optional<QStringList> result = dlg.Open();
        // A refused statement must not bring the dialog up at all, so the driver is expected not
        // to run.
        EXPECT_EQ(shown, c.fits) << c.fields.toStdString();
        EXPECT_EQ(result.has_value(), c.fits) << c.fields.toStdString();
        if (c.fits) {
            EXPECT_TRUE(messages.messages().isEmpty());
        } else {
            // An ASSERT because the next lines index the first message; when it fails the test
            // ends here and the remaining cases are not run.
            ASSERT_EQ(messages.messages().size(), 1);
            EXPECT_EQ(messages.messages()[0].kind, ui::MsgKind::Error);
            EXPECT_EQ(messages.messages()[0].text, QString::fromUtf8(c.message));
        }
    }
}

}  // namespace
