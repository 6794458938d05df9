// TF_PesquisaGlobal (the caller's own statement with a :WordSearch
// parameter), the ways of cancelling the search dialogs, and the title sort
// OrdenaGridPorTitulo.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "SearchFixture.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

namespace {

// The column is compared in upper case, so the bound text has to be upper case too or nothing with
// letters would match.
const QString kComParametro =
    QStringLiteral("SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE WHERE UPPER(NOME) LIKE :WordSearch");
const QString kTabela = QStringLiteral("SELECT CODIGO, NOME, ATIVO FROM ORBEX_MAT.TESTE");

// Runs each of the three dialogs through each of the four ways, twelve uses in all, on the same
// three objects. A use that left something behind would therefore disturb the next one.
TEST_F(SearchTest, EveryWayOfCancellingReturnsNull) {
    TF_PesquisaGlobal global;
    global.Query->setSql({kComParametro});
    global.WordSearch = true;
    TF_PesquisaGlobal2 global2;
    TF_PesquisaGlobal5 global5;
    // The Open methods take different arguments, so each one is wrapped in a function without any,
    // while the base pointer gives the checks a common way to the query.
    struct Dialog {
        const char* name;
        TF_PesquisaBase* dialog;
        std::function<QVariant()> open;
    } dialogs[] = {
        {"PesquisaGlobal", &global, [&] { return global.Open(); }},
        {"PesquisaGlobal2", &global2, [&] { return global2.Open(kTabela, 1, 2, 1, pgWordSearch); }},
        {"PesquisaGlobal5", &global5, [&] { return global5.Open(kTabela, 1, 2, 1, pgWordSearch); }},
    };
    // Each way works on the window the driver receives and finds its control by object name or
    // type, so one entry serves all three dialogs.
    struct Way {
        const char* name;
        std::function<void(QWidget*)> cancel;
    } ways[] = {
        {"B_Cancela", [](QWidget* w) { w->findChild<ui::SpeedButton*>(QStringLiteral("B_Cancela"))->click(); }},
        {"Esc in Word_Search",
         [](QWidget* w) { QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("Word_Search")), Qt::Key_Escape); }},
        {"Esc in the grid", [](QWidget* w) { QTest::keyClick(w->findChild<ui::DBGrid*>(), Qt::Key_Escape); }},
        {"close box", [](QWidget* w) { w->close(); }},
    };
    for (const Dialog& d : dialogs) {
        for (const Way& way : ways) {
            // Open would also return null if the dialog never came up. This flag tells a real
            // cancellation from that.
            bool shown = false;
            modal.setDriver([&](QWidget* w) {
                shown = true;
                // Rows are listed before the cancellation, so the null result cannot be explained
                // by an empty list.
                EXPECT_GT(d.dialog->Query->recordCount(), 0) << d.name;
                way.cancel(w);
                // The action itself has to close the window; the driver only passes on the result
                // the window was left with.
                EXPECT_FALSE(w->isVisible()) << d.name << ", " << way.name;
                return leftWith(w);
            });
            EXPECT_TRUE(d.open().isNull()) << d.name << ", " << way.name;
            EXPECT_TRUE(shown) << d.name;
            EXPECT_FALSE(d.dialog->Query->isActive()) << d.name << ": the list is closed after every use";
        }
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Each search dialog shows its list readably: a search box that holds a
// word, every column whole within the dialog, and names that differ only at
// their end told apart, also when a name is too long for its column.
TEST_F(SearchTest, TheDialogsShowTheirListReadably) {
    // A shared beginning of 62 characters, so that the names of the first two rows differ only in
    // their last word.
    const QString inicio = QStringLiteral("Almoxarifado de Materiais de Manutenção Industrial da Unidade ");
    // Put in front of the shared beginning in rows 3 and 4, it makes names of 138 characters,
    // meant to be too long for their column while still differing only at the end.
    const QString muitoLongo = QString(70, QLatin1Char('x'));
    // %1 becomes the shared beginning and %2 the run of x. The text goes out as UTF-8 because it
    // holds accented letters, and the temporary byte array lives until the call is over.
    folder.execRaw(QStringLiteral("CREATE TABLE ORBEX_MAT.LONGO (CODIGO NUMBER, NOME VARCHAR2(200));"
                                  "INSERT INTO ORBEX_MAT.LONGO VALUES (1, '%1Norte');"
                                  "INSERT INTO ORBEX_MAT.LONGO VALUES (2, '%1Sul');"
                                  "INSERT INTO ORBEX_MAT.LONGO VALUES (3, '%2 %1Leste');"
                                  "INSERT INTO ORBEX_MAT.LONGO VALUES (4, '%2 %1Oeste');")
                       .arg(inicio, muitoLongo)
                       .toUtf8()
                       .constData());
    // The quoted aliases become the field names, which is why the column is looked up as "Nome"
    // below and not as NOME.
    const QString sql = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\" FROM ORBEX_MAT.LONGO");
    TF_PesquisaGlobal global;
    // Only this dialog needs the condition in the statement. The other two receive the plain
    // statement and build their own condition when searching.
    global.Query->setSql({sql + QStringLiteral(" WHERE UPPER(NOME) LIKE :WordSearch")});
    global.WordSearch = true;
    TF_PesquisaGlobal2 global2;
    TF_PesquisaGlobal5 global5;
    struct Dialog {
        const char* name;
        TF_PesquisaBase* dialog;
        std::function<QVariant()> open;
    } dialogs[] = {
        {"PesquisaGlobal", &global, [&] { return global.Open(); }},
        {"PesquisaGlobal2", &global2, [&] { return global2.Open(sql, 1, 2, 1, pgWordSearch); }},
        {"PesquisaGlobal5", &global5, [&] { return global5.Open(sql, 1, 2, 1, pgWordSearch); }},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        bool shown = false;
        modal.setDriver([&](QWidget* w) {
            shown = true;
            // Lets pending layout and resize events run first, since the widths measured below are
            // only final after them.
            QApplication::processEvents();
            ui::DBGrid* grid = d.dialog->DBGrid1;
            auto* palavra = w->findChild<QLineEdit*>(QStringLiteral("Word_Search"));
            const QFontMetrics fm = palavra->fontMetrics();
            // The box is measured with its own font, so the check holds whatever font or scaling
            // is in use; 8 pixels are left for the frame and margins.
            EXPECT_GE(palavra->width(), fm.horizontalAdvance(QStringLiteral("PARAFUSO SEXTAVADO")) + 8);
            EXPECT_LE(grid->contentsWidth(), grid->width()) << "every column whole";
            EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
            const int nome = grid->columnOfField(QStringLiteral("Nome"));
            // Takes 12 pixels off the column width as room for cell margins, so that the shortened
            // text is not judged more generously than the cell would show it.
            const int largura = grid->columnWidth(nome) - 12;
            QStringList mostrados;
            // Repeats the shortening the grid applies, with the grid's own font and elide mode. If
            // the end of the names were cut, rows 1 and 2 or rows 3 and 4 could come out equal.
            for (int r = 0; r < 4; ++r)
                mostrados << grid->fontMetrics().elidedText(grid->model()->index(r, nome).data().toString(),
                                                            grid->textElideMode(), largura);
            // Equal texts collapse into one, so fewer than four remaining means two rows could not
            // be told apart. The first occurrence is kept, so index 0 still belongs to the first
            // row.
            mostrados.removeDuplicates();
            EXPECT_EQ(mostrados.size(), 4) << mostrados.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(mostrados[0].endsWith(QStringLiteral("Norte"))) << mostrados[0].toStdString();
            return int(ui::mrCancel);
        });
        // The returned value does not matter here, as the driver cancels each dialog after
        // measuring it.
        d.open();
        EXPECT_TRUE(shown);
    }
}

// The typed text reaches the statement only as :WordSearch, upper case and
// trimmed, opened at the side(s) the search mode leaves open.
TEST_F(SearchTest, PesquisaGlobalBindsTheTypedTextByMode) {
    // A sixth row without a name. LIKE is not true for NULL, so even the pattern %% finds five
    // rows and not six.
    folder.execRaw("INSERT INTO ORBEX_MAT.TESTE VALUES (6, NULL, 1);");
    TF_PesquisaGlobal dlg;
    dlg.Query->setSql({kComParametro});
    dlg.WordSearch = true;
    // The mode is the object name of a radio button: the first opens the pattern on both sides,
    // the second at the end, the third at the start. For example "  lima " in the first mode is
    // bound as %LIMA%.
    struct Case {
        const char* mode;
        QString typed;
        QString bound;
        int rows;
    } cases[] = {
        {"RadioButton1", QString(), QStringLiteral("%%"), 5},  // every row whose name is not null
        {"RadioButton1", QStringLiteral("  lima "), QStringLiteral("%LIMA%"), 1},
        {"RadioButton2", QStringLiteral("ana"), QStringLiteral("ANA%"), 1},
        {"RadioButton3", QStringLiteral("dias"), QStringLiteral("%DIAS"), 1},
        {"RadioButton2", QStringLiteral("d'ávila"), QStringLiteral("D'ÁVILA%"), 1},
        {"RadioButton1", QStringLiteral("x' OR 1=1 --"), QStringLiteral("%X' OR 1=1 --%"), 0},
        {"RadioButton1", QStringLiteral("'; DELETE FROM ORBEX_MAT.TESTE; --"),
         QStringLiteral("%'; DELETE FROM ORBEX_MAT.TESTE; --%"), 0},
    };
    for (const Case& c : cases) {
        modal.setDriver([&](QWidget* w) {
            EXPECT_TRUE(dlg.Panel1->isVisibleTo(&dlg));
            // The dialog object is reused for every case, so this also shows that the text typed
            // in the previous case is gone.
            EXPECT_EQ(dlg.Word_Search->text(), QString()) << "each use starts with an empty text";
            dlg.findChild<QRadioButton*>(QString::fromLatin1(c.mode))->setChecked(true);
            dlg.Word_Search->setText(c.typed);
            dlg.B_Pesquisa->click();
            // Quotes stay single in the bound value: as a parameter it is not part of the
            // statement text, so nothing has to be doubled.
            EXPECT_EQ(dlg.Query->paramByName(QStringLiteral("WordSearch")).asString(), c.bound) << c.typed.toStdString();
            EXPECT_EQ(dlg.Query->recordCount(), c.rows) << c.typed.toStdString();
            return int(ui::mrCancel);
        });
        dlg.Open();
    }
    // Five original rows and the one inserted above; the DELETE that was typed is only a text to
    // look for.
    EXPECT_EQ(tableRows(), 6);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(SearchTest, PesquisaGlobalReturnsTheChosenColumnAndKeepsTheRow) {
    TF_PesquisaGlobal dlg;
    // This statement has no :WordSearch parameter and WordSearch is left alone, so the dialog has
    // to work as a plain list without its search panel.
    dlg.Query->setSql({QStringLiteral("SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE ORDER BY CODIGO")});
    dlg.ResultField = 2;
    modal.setDriver([&](QWidget* w) {
        EXPECT_FALSE(dlg.Panel1->isVisibleTo(&dlg)) << "no word search asked for";
        EXPECT_FALSE(dlg.Pesquisar1->isEnabled());
        // Picks a row other than the first, so a dialog that went back to the top before reading
        // its result would return another name.
        dlg.Query->setRecNo(3);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);  // OK1
        return leftWith(w);
    });
    EXPECT_EQ(dlg.Open(), QVariant(QStringLiteral("D'Ávila Costa")));
    // Results holds every field of the chosen row, not just the result field. The code compares as
    // 3.0 because the number arrives as a double.
    EXPECT_EQ(dlg.Results, (QVariantList{3.0, QStringLiteral("D'Ávila Costa")}));
    // GetResults counts from 1, so 1 is the code and 3, past the two fields of the row, gives null
    // instead of failing.
    EXPECT_EQ(dlg.GetResults(1), QVariant(3.0));
    EXPECT_TRUE(dlg.GetResults(3).isNull());
    // The values above were read after the query was closed, so they come from the dialog's own
    // copy and not from the list.
    EXPECT_FALSE(dlg.Query->isActive());
}

TEST_F(SearchTest, PesquisaGlobalEnterInTheSearchPanelSearches) {
    TF_PesquisaGlobal dlg;
    dlg.Query->setSql({kComParametro});
    dlg.WordSearch = true;
    modal.setDriver([&](QWidget* w) {
        dlg.Word_Search->setText(QStringLiteral("souza"));
        // Return must be taken by the search while the focus is in the text box. If it confirmed
        // instead, the window would be gone at the next check.
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);  // Pesquisar2, not OK1
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(dlg.Query->recordCount(), 1);
        // One row is left but this dialog still waits for a confirmation, unlike
        // TF_PesquisaGlobal5, which closes on a single match.
        dlg.B_OK->click();
        return leftWith(w);
    });
    EXPECT_EQ(dlg.Open(), QVariant(5.0));
}

// ---- OrdenaGridPorTitulo ---------------------------------------------------

// A grid on its own query, as other windows hold them.
class TitleSort : public SearchTest {
protected:
    // The fixture of the base class is set up first; then the chain from grid to source to query
    // is joined, which has to be in place before a title can be sorted.
    void SetUp() override {
        SearchTest::SetUp();
        source.setDataSet(&query);
        grid.setDataSource(&source);
    }
    // Unhooks the grid while source and query still exist, since TearDown runs before the members
    // are destroyed.
    void TearDown() override { grid.setDataSource(nullptr); }
    void openWith(const QString& sql) {
        query.setSql({sql});
        query.open();
    }
    // Walks the query to its end, so the current row is past the last one afterwards; the next
    // sort or walk starts again from the first.
    QStringList names() {
        QStringList out;
        for (query.first(); !query.eof(); query.next()) out << query.fieldByName(QStringLiteral("NOME")).asString();
        return out;
    }
    int column(const char* field) const { return grid.columnOfField(QString::fromLatin1(field)); }

    // Members are destroyed in reverse order, so the grid goes before the source and the source
    // before the query it points to. Keep this order when adding members.
    db::Query query;
    db::DataSource source;
    ui::DBGrid grid;
};

TEST_F(TitleSort, ClicksOnOneColumnAlternateAndKeepTheConditionAndParameters) {
    query.setSql({QStringLiteral("SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE WHERE ATIVO = :ATIVO")});
    // The value is given once, before the first open. The sorts below change the statement text
    // and must still find it.
    query.paramByName(QStringLiteral("ATIVO")).setAsInteger(1);
    query.open();

    OrdenaGridPorTitulo(&grid, column("NOME"));
    // The exact text matters: WHERE is cut out and put back in lower case, with an extra space
    // before it and one after the condition. The comment at the end records the direction.
    EXPECT_EQ(query.sql(), QStringList{QStringLiteral("SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE  where ATIVO = :ATIVO "
                                                      "order by \"NOME\" ASC /* ORDER ASC */")});
    // Four names and not five: the condition still applies with the bound value 1, which leaves
    // out the inactive row.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ana Souza"), QStringLiteral("Bruno Lima"),
                                    QStringLiteral("D'Ávila Costa"), QStringLiteral("Eduardo Reis")}));
    OrdenaGridPorTitulo(&grid, column("NOME"));
    EXPECT_TRUE(query.sqlText().endsWith(QStringLiteral("order by \"NOME\" DESC /* ORDER DESC */")));
    EXPECT_EQ(names().first(), QStringLiteral("Eduardo Reis"));
    // The third click on the same column returns to ascending, so the direction alternates and
    // does not stay descending.
    OrdenaGridPorTitulo(&grid, column("NOME"));
    EXPECT_EQ(names().first(), QStringLiteral("Ana Souza"));
    // Another column starts ascending again, with one sort clause.
    OrdenaGridPorTitulo(&grid, column("CODIGO"));
    // Counts in any letter case, so an old sort clause left beside the new one would be found
    // however it was written.
    EXPECT_EQ(query.sqlText().count(QStringLiteral("order by"), Qt::CaseInsensitive), 1);
    EXPECT_TRUE(query.sqlText().endsWith(QStringLiteral("order by \"CODIGO\" ASC /* ORDER ASC */")));
    EXPECT_EQ(query.recordCount(), 4);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(TitleSort, SplitsAtTheFirstWhereEvenInsideASubquery) {
    // The only WHERE sits inside the parentheses. The rest of the text, including the closing
    // parenthesis and X, travels with the condition, so the sort clause lands outside the subquery
    // and the statement still runs.
    openWith(QStringLiteral("SELECT * FROM (SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE WHERE ATIVO = 1) X"));
    OrdenaGridPorTitulo(&grid, column("NOME"));
    EXPECT_EQ(query.sqlText(), QStringLiteral("SELECT * FROM (SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE  where ATIVO = "
                                              "1) X order by \"NOME\" ASC /* ORDER ASC */"));
    EXPECT_EQ(names().first(), QStringLiteral("Ana Souza"));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(TitleSort, AStatementThatNoLongerRunsBringsThePreviousListBack) {
    // The ORDER BY is inside the subquery, ahead of the closing parenthesis, and the rewritten
    // statement cannot be opened. The text is given in two lines so that the comparison below also
    // covers the line breaks.
    const QStringList before{QStringLiteral("SELECT * FROM (SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE"),
                             QStringLiteral("WHERE ATIVO = 1 ORDER BY CODIGO) X")};
    query.setSql(before);
    query.open();
    OrdenaGridPorTitulo(&grid, column("NOME"));
    // The next lines index the first message, so the test stops here if none was given.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Erro no filtro!"));
    // The statement comes back line by line as it was set, not joined into one, and the list is
    // open again with its four active rows.
    EXPECT_EQ(query.sql(), before);
    EXPECT_TRUE(query.isActive());
    EXPECT_EQ(query.recordCount(), 4);
}

TEST_F(SearchTest, PesquisaGlobalTitleClickSortsItsList) {
    TF_PesquisaGlobal dlg;
    dlg.Query->setSql({QStringLiteral("SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE")});
    modal.setDriver([&](QWidget* w) {
        QHeaderView* header = dlg.DBGrid1->horizontalHeader();
        const int nome = dlg.DBGrid1->columnOfField(QStringLiteral("NOME"));
        // A real click on the header, 4 pixels inside the left edge of the NOME section, so the
        // wiring from the header to the sort is tested too and not only the function.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(nome) + 4, header->height() / 2));
        dlg.Query->first();
        EXPECT_EQ(dlg.Query->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Ana Souza"));
        // The sorted list starts with Ana Souza, whose code is 5, so the confirmed value shows
        // that the result follows the new row order.
        dlg.B_OK->click();
        return leftWith(w);
    });
    EXPECT_EQ(dlg.Open(), QVariant(5.0));
}

}  // namespace
