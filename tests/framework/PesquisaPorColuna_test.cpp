// The word search of TF_PesquisaGlobal2 and TF_PesquisaGlobal5: the
// predicate, the condition line that each search replaces, the column and
// the typed value that never change what the statement does, the title
// sort, and TF_PesquisaGlobal5's single match, sort column and ROWID.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "SearchFixture.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

namespace {

const QString kTabela = QStringLiteral("SELECT CODIGO, NOME, ATIVO FROM ORBEX_MAT.TESTE");

// The operator names are the texts of the combo box. Every predicate ends in a space, the value is
// trimmed first, and numbers are quoted as well, so 10 becomes '10'.
TEST(Predicado, EveryOperatorQuotesTheTrimmedValue) {
    struct Case {
        const char* op;
        QString value;
        QString predicate;
    } cases[] = {
        {"Contendo", QStringLiteral(" abc "), QStringLiteral("LIKE '%abc%' ")},
        {"Iniciado", QStringLiteral("abc"), QStringLiteral("LIKE 'abc%' ")},
        {"Finalizado", QStringLiteral("abc"), QStringLiteral("LIKE '%abc' ")},
        {"=", QStringLiteral("abc"), QStringLiteral("= 'abc' ")},
        {"<", QStringLiteral("10"), QStringLiteral("< '10' ")},
        {"<=", QStringLiteral("10"), QStringLiteral("<= '10' ")},
        {">", QStringLiteral("10"), QStringLiteral("> '10' ")},
        {">=", QStringLiteral("10"), QStringLiteral(">= '10' ")},
        {"<>", QStringLiteral("10"), QStringLiteral("<> '10' ")},
        {"Contendo", QStringLiteral("D'Ávila"), QStringLiteral("LIKE '%D''Ávila%' ")},
        {"=", QStringLiteral("x' OR 1=1 --"), QStringLiteral("= 'x'' OR 1=1 --' ")},
        {"Contendo", QString(), QStringLiteral("LIKE '%%' ")},
    };
    // Each dialog class has its own Predicado, so the same table is run against both to keep them
    // alike.
    for (const Case& c : cases) {
        EXPECT_EQ(TF_PesquisaGlobal2::Predicado(QString::fromLatin1(c.op), c.value), c.predicate) << c.op;
        EXPECT_EQ(TF_PesquisaGlobal5::Predicado(QString::fromLatin1(c.op), c.value), c.predicate) << c.op;
    }
}

TEST(Predicado, IdentifiersAndLiteralsDoubleTheirQuotes) {
    // The two quotes inside the name become four, and one more pair goes around the whole.
    EXPECT_EQ(IdentificadorSql(QStringLiteral("Nome \"X\"")), QStringLiteral("\"Nome \"\"X\"\"\""));
    // Quotes that already stand in pairs are doubled again: the single one becomes two and the
    // pair becomes four. The function must be given the raw value, never one already quoted.
    EXPECT_EQ(LiteralSql(QStringLiteral("a'b''c")), QStringLiteral("'a''b''''c'"));
}

// Counts lines and not occurrences, so a line that holds the text twice still counts once.
int linesContaining(const QStringList& sql, const QString& text) {
    int n = 0;
    for (const QString& line : sql) n += line.contains(text) ? 1 : 0;
    return n;
}

TEST_F(SearchTest, EachSearchReplacesTheConditionAndKeepsTheSort) {
    TF_PesquisaGlobal2 dlg;
    modal.setDriver([&](QWidget* w) {
        // The second number given to Open, 2, selects NOME as the search column, and the third, 1,
        // selects "Contendo" as the operator.
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("NOME"));
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("Contendo"));
        // Every one of the five names has an A once letter case is set aside, so this first search
        // adds a condition without dropping any row.
        dlg.Word_Search->setText(QStringLiteral("a"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);  // Localizar1
        EXPECT_EQ(dlg.Query->recordCount(), 5);
        // Sorts between two searches, so the searches that follow have to replace the condition
        // without losing the sort line below it.
        dlg.DBGrid1->titleClick(dlg.DBGrid1->columnOfField(QStringLiteral("CODIGO")), QStringLiteral("CODIGO"));
        dlg.Word_Search->setText(QStringLiteral("li"));
        dlg.B_Pesquisa->click();
        dlg.Word_Search->setText(QStringLiteral("s"));
        dlg.B_Pesquisa->click();
        const QStringList sql = dlg.Query->sql();
        // Three searches were made, yet marker and condition each appear once. A condition that
        // was added instead of replaced would be counted here.
        EXPECT_EQ(linesContaining(sql, QStringLiteral("/* Clausula WHERE */")), 1) << sql.join(u'\n').toStdString();
        EXPECT_EQ(linesContaining(sql, QStringLiteral("WHERE UPPER(")), 1);
        EXPECT_EQ(sql.last(), QStringLiteral("ORDER BY \"CODIGO\"")) << "the sort stays";
        QStringList codes;
        for (dlg.Query->first(); !dlg.Query->eof(); dlg.Query->next())
            codes << dlg.Query->fieldByName(QStringLiteral("CODIGO")).asString();
        // Only the last text, "s", counts: it is in Reis, Costa, Dias and Souza but not in Bruno
        // Lima. If "li" were still applied as well, no row would be left.
        EXPECT_EQ(codes, (QStringList{"1", "3", "4", "5"}));
        // A later title click replaces the sort; the condition stays.
        dlg.DBGrid1->titleClick(dlg.DBGrid1->columnOfField(QStringLiteral("NOME")), QStringLiteral("NOME"));
        EXPECT_EQ(dlg.Query->sql().last(), QStringLiteral("ORDER BY \"NOME\""));
        // The marker line contains the words too, hence 2. A third line would mean that the former
        // sort by CODIGO was kept.
        EXPECT_EQ(linesContaining(dlg.Query->sql(), QStringLiteral("ORDER BY")), 2);  // marker and clause
        EXPECT_EQ(dlg.Query->recordCount(), 4);
        dlg.B_OK->click();
        return leftWith(w);
    });
    // The last sort is by NOME, so the list starts with Ana Souza; the first number given to Open,
    // 2, returns her name instead of her code.
    EXPECT_EQ(dlg.Open(kTabela, 2, 2, 1, pgWordSearch), QVariant(QStringLiteral("Ana Souza")));
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Whatever is typed, in every case mode, is only ever compared: it finds
// the rows holding that text and nothing else, and changes nothing.
TEST_F(SearchTest, TypedValuesAreComparedNeverRun) {
    // The case mode is a radio button's object name. The first two modes ignore letter case, so
    // d'ávila finds its row in either; the third compares the text exactly and finds it only as
    // D'Ávila.
    struct Case {
        const char* caseMode;
        QString typed;
        int rows;
    } cases[] = {
        {"RadioMaiuscula", QStringLiteral("d'ávila"), 1},
        {"RadioMinuscula", QStringLiteral("D'ÁVILA"), 1},
        {"RadioIdentico", QStringLiteral("D'Ávila"), 1},
        {"RadioIdentico", QStringLiteral("d'ávila"), 0},
        {"RadioMaiuscula", QStringLiteral("x' OR 1=1 --"), 0},
        {"RadioIdentico", QStringLiteral("x' OR '1'='1"), 0},
        {"RadioMaiuscula", QStringLiteral("'; DELETE FROM ORBEX_MAT.TESTE; --"), 0},
        {"RadioMinuscula", QStringLiteral("') UNION SELECT 1, 'x', 1 FROM DUAL --"), 0},
    };
    TF_PesquisaGlobal2 dlg;
    for (const Case& c : cases) {
        modal.setDriver([&](QWidget* w) {
            dlg.findChild<QRadioButton*>(QString::fromLatin1(c.caseMode))->setChecked(true);
            dlg.Word_Search->setText(c.typed);
            dlg.B_Pesquisa->click();
            // An active query shows that the statement still ran with the quotes typed. A row
            // count of 0 then means that nothing matched, not that the statement failed.
            EXPECT_TRUE(dlg.Query->isActive()) << c.typed.toStdString();
            EXPECT_EQ(dlg.Query->recordCount(), c.rows) << c.caseMode << " " << c.typed.toStdString();
            // A count of 1 could also be some other row, so the name is checked to be the one with
            // the apostrophe.
            if (c.rows == 1) {
                EXPECT_EQ(dlg.Query->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("D'Ávila Costa"));
            }
            return int(ui::mrCancel);
        });
        dlg.Open(kTabela, 1, 2, 1, pgWordSearch);
    }
    EXPECT_EQ(tableRows(), 5);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// A column whose name holds a double quote is still one quoted name.
TEST_F(SearchTest, TheChosenColumnIsAQuotedName) {
    TF_PesquisaGlobal2 dlg;
    modal.setDriver([&](QWidget* w) {
        // The combo box shows the name with its quotes as they are. When the search uses the
        // column in its condition, they have to be doubled again to stay one name.
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("Nome \"Apelido\""));
        dlg.Word_Search->setText(QStringLiteral("souza"));
        dlg.B_Pesquisa->click();
        EXPECT_EQ(dlg.Query->recordCount(), 1);
        dlg.B_OK->click();
        return leftWith(w);
    });
    // In the statement each inner quote is doubled, so the field that arrives is called Nome
    // "Apelido".
    const QVariant code = dlg.Open(QStringLiteral("SELECT CODIGO, NOME \"Nome \"\"Apelido\"\"\" FROM ORBEX_MAT.TESTE"),
                                   1, 2, 1, pgWordSearch);
    EXPECT_EQ(code, QVariant(5.0));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

TEST_F(SearchTest, SingleStyleListsWithoutTheSearch) {
    TF_PesquisaGlobal2 dlg;
    modal.setDriver([&](QWidget* w) {
        // With pgSingle the panel, the button and the menu action must all be off; the action left
        // enabled would still let its shortcut start a search.
        EXPECT_FALSE(dlg.Panel1->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.B_Pesquisa->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.Pesquisar1->isEnabled());
        EXPECT_EQ(dlg.Query->recordCount(), 5);
        // Without a search the rows stay in table order, so the last one is code 5, Ana Souza, and
        // result field 2 returns her name.
        dlg.Query->last();
        dlg.B_OK->click();
        return leftWith(w);
    });
    EXPECT_EQ(dlg.Open(kTabela, 2, 2, 1, pgSingle), QVariant(QStringLiteral("Ana Souza")));
}

TEST_F(SearchTest, PesquisaGlobal5ClosesAtOnceOnASingleMatch) {
    TF_PesquisaGlobal5 dlg;
    modal.setDriver([&](QWidget* w) {
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("Contendo")) << "operator 3 of this dialog";
        EXPECT_FALSE(dlg.B_Localiza->isEnabled()) << "nothing typed yet";
        // Sends real key presses, as a user would, so that the button is enabled by the change of
        // text.
        QTest::keyClicks(dlg.Word_Search, QStringLiteral("i"));
        EXPECT_TRUE(dlg.B_Localiza->isEnabled());
        dlg.B_Localiza->click();  // Eduardo Reis, Bruno Lima, D'Ávila, Carla Dias
        EXPECT_TRUE(w->isVisible()) << "several rows: the dialog stays";
        // The search leaves the list on its first row, so a confirmation right after it returns a
        // defined row.
        EXPECT_EQ(dlg.Query->recNo(), 1);
        dlg.Word_Search->setText(QStringLiteral("d'ávila"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);  // Localizar1
        EXPECT_FALSE(w->isVisible()) << "a single row confirms at once";
        return leftWith(w);
    });
    // Operator 3 means "Contendo" here, while in TF_PesquisaGlobal2 it is operator 1. The numbers
    // are not interchangeable between the two dialogs.
    EXPECT_EQ(dlg.Open(kTabela, 1, 2, 3, pgWordSearch), QVariant(3.0));
    EXPECT_EQ(dlg.Word_Search->text(), QStringLiteral("d'ávila")) << "the text stays for the next use";
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(SearchTest, PesquisaGlobal5KeepsRowIdOutOfSightAndSortsByTheOrderField) {
    TF_PesquisaGlobal5 dlg;
    modal.setDriver([&](QWidget* w) {
        // The statement has three fields, but ROWID is left out of the search columns, so two
        // entries remain.
        EXPECT_EQ(dlg.ComboBox1->count(), 2);
        EXPECT_EQ(dlg.ComboBox1->findText(QStringLiteral("ROWID"), Qt::MatchFixedString), -1);
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("NOME")) << "entry 3 counted with ROWID";
        const int rowIdColumn = dlg.DBGrid1->columnOfField(QStringLiteral("ROWID"));
        // Two outcomes are accepted: the grid has no such column, or it has one that is hidden.
        EXPECT_TRUE(rowIdColumn < 0 || !dlg.DBGrid1->isColumnVisible(rowIdColumn));
        EXPECT_NE(dlg.Query->findField(QStringLiteral("ROWID")), nullptr) << "its values stay in the rows";
        // The order field is passed as " NOME " with spaces around it, and the list still starts
        // with the first name in that order.
        EXPECT_EQ(dlg.Query->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Ana Souza"));
        // After a search the column stays hidden.
        dlg.ComboBox2->setCurrentText(QStringLiteral("Contendo"));
        dlg.Word_Search->setText(QStringLiteral("a"));
        dlg.B_Localiza->click();
        // The column is looked up again because a search reopens the query, and an index taken
        // before it may no longer apply.
        const int after = dlg.DBGrid1->columnOfField(QStringLiteral("ROWID"));
        EXPECT_TRUE(after < 0 || !dlg.DBGrid1->isColumnVisible(after));
        dlg.B_OK->click();
        return leftWith(w);
    });
    // Both field numbers count ROWID as 1: the result field 2 is CODIGO and the search field 3 is
    // NOME.
    const QVariant code = dlg.Open(QStringLiteral("SELECT ROWID, CODIGO, NOME FROM ORBEX_MAT.TESTE"), 2, 3, 1,
                                   pgWordSearch, QStringLiteral(" NOME "));
    EXPECT_EQ(code, QVariant(5.0));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

}  // namespace
