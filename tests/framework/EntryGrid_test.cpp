// The list-and-maintain bases: rights and button states, the filter dialogs
// as the lists drive them, the column-title sorts, the printed listing, the
// reread of one row, and the criteria a grid-suite list keeps.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "framework/C_EntryGrid2.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_FiltroGlobal.h"
#include "framework/C_FiltroGlobal2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SpeedButton.h"
#include "suite/Session.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

namespace {

// Lista2 opens with exactly this text, and the tests compare sqlText() and GetSQLPrincipal() with
// it to show that a list is unfiltered. It carries its own ORDER BY but no marker, so the first
// title sort has to wrap it instead of cutting it.
const QString kLista = QStringLiteral("SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE ORDER BY CODIGO");
// The text at which OrdenaSqlEntryGrid cuts a statement before it adds the new order. The tests
// count one occurrence after repeated sorts, which shows that a new order replaces the previous
// one instead of piling up behind it.
const QString kMarcador = QStringLiteral("/* Clausula ORDER BY */");

// A plain-grid list as a derived window builds it: its own main query with
// cached updates and an update object, and a grid on it.
class Lista2 : public TF_EntryGrid2 {
public:
    // Runs the base's FormCreate first, then builds the query, update object, data source and grid
    // as children of the window. The query is not opened here; the tests find it active once the
    // window has been shown.
    void FormCreate() override {
        TF_EntryGrid2::FormCreate();
        setWindowTitle(QStringLiteral("Pessoas"));
        Q_Pessoa = new db::Query(this);
        Q_Pessoa->setObjectName(QStringLiteral("Q_Pessoa"));
        Q_Pessoa->setSql({kLista});
        Q_Pessoa->setCachedUpdates(true);
        upd = new db::UpdateSql(this);
        // Writes NOME alone and finds the row by the code it had when it was read.
        // AtualizaValueFields must hand this statement back unchanged, after a success as well as
        // after a failure, and its test compares it with a copy taken beforehand.
        upd->setModifySql({QStringLiteral("UPDATE ORBEX_MAT.TESTE SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO")});
        Q_Pessoa->setUpdateObject(upd);
        // Counts openings, so a test can tell a list that was left alone from one reopened with
        // the same statement. The show already opens the query, so tests take the count afterwards
        // and compare against that.
        Q_Pessoa->afterOpen = [this](db::Query&) { ++aberturas; };
        ds = new db::DataSource(this);
        ds->setDataSet(Q_Pessoa);
        grade = new ui::DBGrid(this);
        grade->setObjectName(QStringLiteral("DBGrid1"));
        grade->setDataSource(ds);
        clientLayout()->addWidget(grade);
        // The base works on the list through this pointer: rights, filter, sorts and reread reach
        // Q_Pessoa by way of MainTable, so it has to be set before the window is shown.
        MainTable = Q_Pessoa;
    }
    db::Query* Q_Pessoa = nullptr;
    db::UpdateSql* upd = nullptr;
    db::DataSource* ds = nullptr;
    ui::DBGrid* grade = nullptr;
    int aberturas = 0;
};

// A grid-suite list: the base's MainTable with a statement the criteria
// dialog can extend.
class Lista5 : public TF_EntryGrid5 {
public:
    // MainTable, UPD_MainTable and DS_MainTable already exist when this body runs, so the
    // statement can be set here instead of in FormCreate. The parameter lets a test pass a select
    // without rows; the two markers and the order are added to whichever statement is given.
    explicit Lista5(const QString& sql = QStringLiteral("SELECT * FROM (SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE) T")) {
        setWindowTitle(QStringLiteral("Pessoas"));
        // Each part is a line of its own: select, WHERE marker, ORDER BY marker, order. A title
        // sort changes the last line, which the tests read with sql().last(), and must keep the
        // WHERE marker so that criteria can still be put in afterwards.
        MainTable->setSql({sql, QStringLiteral("/* Clausula WHERE */"), kMarcador, QStringLiteral("ORDER BY \"CODIGO\"")});
        UPD_MainTable->setInsertSql({QStringLiteral("INSERT INTO ORBEX_MAT.TESTE (CODIGO, NOME) VALUES (:CODIGO, :NOME)")});
        grade = new ui::DBGrid(this);
        grade->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
        grade->setDataSource(DS_MainTable);
        clientLayout()->addWidget(grade);
    }
    ui::DBGrid* grade = nullptr;
};

// Gives each test its own database folder with four rows, the owner's session and scripted answers
// for messages and modal windows. The names are chosen so that their alphabetical order, codes 4,
// 2, 3, 1, differs from the code order and from its reverse; a sort by the wrong column therefore
// shows up.
class EntryGrid : public ::testing::Test {
protected:
    // The order matters: the table is created first, then the session is opened and its handle
    // given to the database, and last programa() runs a query that needs that connection.
    void SetUp() override {
        folder.execRaw(
            "CREATE TABLE ORBEX_MAT.TESTE (CODIGO NUMBER, NOME VARCHAR2(40));"
            "INSERT INTO ORBEX_MAT.TESTE VALUES (1, 'Eduardo Reis');"
            "INSERT INTO ORBEX_MAT.TESTE VALUES (2, 'Bruno Lima');"
            "INSERT INTO ORBEX_MAT.TESTE VALUES (3, 'Carla Dias');"
            "INSERT INTO ORBEX_MAT.TESTE VALUES (4, 'Ana Souza');");
        session = folder.ownerSession(QStringLiteral("ANA"));
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(session.get());
        // With no hook installed, an exception caught by ui::guarded is expected to end up as a
        // message, which ScriptedMessages records. A hook left in place by another test would take
        // it away from there.
        ui::ExceptionHook::set({});
        programa(QStringLiteral("2054"));
    }
    // previewRunner is static, and the print tests store lambdas in it that refer to their local
    // variables. It is cleared after each test so that no later print calls into variables that
    // are gone.
    void TearDown() override { report::Report::previewRunner = nullptr; }

    // Sets the program for which rights are looked up, through the package and with a bound
    // parameter. An open window does not notice the change until its FormShow runs again.
    static void programa(const QString& p) {
        db::Query q;
        q.setSql({QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_PROGRAMA(:p); END;")});
        q.paramByName(QStringLiteral("p")).setAsString(p);
        q.execSql();
    }
    // Leaves exactly one rights row, always for program 2054; 1 denies and 0 grants. Because the
    // program is fixed, switching with programa() to another one makes the row irrelevant. Call it
    // before abre(), or call FormShow afterwards, since rights are read at the show.
    void direitos(int noInsert, int noUpdate, int noDelete) {
        folder.execRaw(QStringLiteral("DELETE FROM ORBEX.DIREITO_PROGRAMA; INSERT INTO ORBEX.DIREITO_PROGRAMA "
                                      "(USUARIO, PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('ANA', '2054', %1, %2, %3);")
                           .arg(noInsert)
                           .arg(noUpdate)
                           .arg(noDelete)
                           .toUtf8()
                           .constData());
    }
    // Returns the codes in the order the query delivers them. The walk leaves the query at its
    // end, so a test that needs a current row afterwards has to locate it again.
    static QList<int> codigos(db::Query& q) {
        QList<int> out;
        for (q.first(); !q.eof(); q.next()) out << static_cast<int>(q.fieldByName(QStringLiteral("CODIGO")).asInteger());
        return out;
    }
    // The table as the database holds it.
    static QString tabela() {
        // Joins the row count and the contents into one string, such as "4/1=...|2=...", so that a
        // single comparison before and after shows an added, deleted or changed row. It reads
        // through a query of its own and leaves the cursor and cache of the list under test alone.
        db::Query q;
        q.setSql({QStringLiteral("SELECT COUNT(*) N, GROUP_CONCAT(CODIGO || '=' || NOME, '|') G FROM ORBEX_MAT.TESTE")});
        q.open();
        return q.field(0).asString() + u'/' + q.field(1).asString();
    }
    // The window goes into janelas before it is shown, so it is released even if the show throws.
    // The returned pointer does not own it: do not delete it. In a test that loops over cases, the
    // windows of earlier cases stay alive until the fixture is destroyed.
    template <class T, class... A>
    T* abre(A&&... a) {
        T* w = framework::CreateForm<T>(std::forward<A>(a)...);
        janelas.emplace_back(w);
        w->show();
        return w;
    }
    // Drives the filter dialog of a plain-grid list: `acao` acts on it while
    // it is open and presses a button.
    void dirigeFiltro(const std::function<void(TF_FiltroGlobal&)>& acao) {
        // The action is copied into the driver because the driver runs later, when the list opens
        // its dialog. The modal result is taken from the dialog itself, so the button the action
        // clicks decides between confirm and cancel. If another window appears, the expectation
        // fails and the action is skipped rather than called on a null pointer.
        modal.setDriver([acao](QWidget* w) {
            auto* dlg = qobject_cast<TF_FiltroGlobal*>(w);
            EXPECT_NE(dlg, nullptr);
            if (dlg) acao(*dlg);
            return ui::ModalRunner::result(w);
        });
    }

    testsupport::TempSuiteFolder folder;
    std::unique_ptr<suite::Session> session;
    db::Database database;
    testsupport::ScriptedMessages messages;
    testsupport::ScriptedModal modal;
    // Declared last so that it is destroyed first: the windows go while the modal driver, the
    // messages, the database and the session still exist. In the same way the database goes before
    // the session whose handle it adopted.
    std::vector<std::unique_ptr<QWidget>> janelas;
};

// ---- TF_EntryGrid2: rights and buttons ----------------------------------------------

TEST_F(EntryGrid, EntryGrid2ButtonsFollowTheRights) {
    // A noInsert of -1 means that no rights row is written at all. That case expects the same
    // buttons as a row of zeros: a missing row denies nothing. Without the update right B_Altera
    // stays enabled and only its caption changes.
    struct Caso {
        const char* nome;
        int noInsert, noUpdate, noDelete;
        bool novo;
        const char* altera;
        bool exclui;
    } casos[] = {
        {"no rights row", -1, -1, -1, true, "&Altera", true},
        {"all granted", 0, 0, 0, true, "&Altera", true},
        {"no insert", 1, 0, 0, false, "&Altera", true},
        {"no update", 0, 1, 0, true, "&Visualiza", true},
        {"no delete", 0, 0, 1, true, "&Altera", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so the row of the previous case is removed first;
        // otherwise a case without a row would inherit it. The loop opens a new window per case
        // because rights are read at the show.
        folder.execRaw("DELETE FROM ORBEX.DIREITO_PROGRAMA;");
        if (c.noInsert >= 0) direitos(c.noInsert, c.noUpdate, c.noDelete);
        auto* w = abre<Lista2>();
        EXPECT_EQ(w->B_Novo->isEnabled(), c.novo);
        EXPECT_EQ(w->Novo1->isEnabled(), c.novo);
        EXPECT_EQ(w->B_Altera->caption(), QString::fromLatin1(c.altera));
        EXPECT_TRUE(w->B_Altera->isEnabled()) << "without the right to change, the row is still viewed";
        EXPECT_TRUE(w->Altera1->isEnabled());
        EXPECT_EQ(w->B_Exclui->isEnabled(), c.exclui);
        EXPECT_EQ(w->Exclui1->isEnabled(), c.exclui);
        EXPECT_FALSE(w->B_Print->isEnabled()) << "the derived window enables printing";
        EXPECT_TRUE(w->MainTable->isActive());
        EXPECT_EQ(w->MainTableFiltro, w->MainTable);
        EXPECT_EQ(w->GetSQLPrincipal(), kLista);

        // Counts the clicks that reach B_Novo when the menu command is triggered, which shows that
        // Novo1 works through the button. With noInsert at 1 the count must stay 0.
        int novos = 0;
        QObject::connect(w->B_Novo, &QAbstractButton::clicked, [&] { ++novos; });
        w->Novo1->trigger();
        EXPECT_EQ(novos, c.novo ? 1 : 0) << "Ins clicks B_Novo only when it is enabled";
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

// The row denies everything, but for 2054 while 2076 is current, so the first show leaves B_Novo
// enabled. After the switch back, FormShow is called directly to read the rights again on the same
// open window.
TEST_F(EntryGrid, EntryGrid2RightsAreReadAgainAtEachShowAndOnlyForTheCurrentProgram) {
    direitos(1, 1, 1);
    programa(QStringLiteral("2076"));
    auto* w = abre<Lista2>();
    EXPECT_TRUE(w->B_Novo->isEnabled()) << "the row is for another program";
    programa(QStringLiteral("2054"));
    w->FormShow();
    EXPECT_FALSE(w->B_Novo->isEnabled());
    EXPECT_FALSE(w->B_Exclui->isEnabled());
    EXPECT_EQ(w->B_Altera->caption(), QStringLiteral("&Visualiza"));
}

// FormDestroy is called by hand instead of deleting the window. The query is a child of the window
// and would be deleted with it, leaving nothing on which to check that it was closed.
TEST_F(EntryGrid, EntryGrid2DestroyClosesTheMainTable) {
    auto* w = abre<Lista2>();
    QPointer<db::Query> q = w->MainTable;
    ASSERT_TRUE(q->isActive());
    w->FormDestroy();
    EXPECT_FALSE(q->isActive());
}

// ---- TF_EntryGrid2: filter ----------------------------------------------------------

TEST_F(EntryGrid, EntryGrid2FilterCancelledOrUnchangedLeavesTheListAlone) {
    auto* w = abre<Lista2>();
    const int aberturas = w->aberturas;

    // The criterion is typed before the cancel, so the checks below show that typed text is
    // dropped: statement, number of openings and remembered criterion stay as they were.
    dirigeFiltro([](TF_FiltroGlobal& dlg) {
        dlg.MemoWhere->setPlainText(QStringLiteral("CODIGO > 2"));
        dlg.B_Cancela->click();
    });
    w->B_Filtro->click();
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("F_FiltroGlobal")});
    EXPECT_EQ(w->MainTable->sqlText(), kLista);
    EXPECT_EQ(w->aberturas, aberturas) << "no reopen";
    EXPECT_TRUE(w->GetCriterioFiltro().isEmpty());

    // Confirmed: the list runs the new statement, read-only.
    dirigeFiltro([](TF_FiltroGlobal& dlg) {
        EXPECT_EQ(dlg.SQL_MAINTABLE, kLista);
        dlg.MemoWhere->setPlainText(QStringLiteral("CODIGO > 2"));
        dlg.B_OK->click();
    });
    w->Filtro1->trigger();
    EXPECT_EQ(codigos(*w->MainTable), (QList<int>{3, 4}));
    EXPECT_EQ(w->GetCriterioFiltro(), QStringLiteral("CODIGO > 2"));
    EXPECT_EQ(w->MainTable->execMode(), db::ExecMode::ReadOnly);
    // The base statement must stay the one from the show. Were it replaced by the filtered text,
    // the next filter would be wrapped around the previous one and could only narrow the list
    // further.
    EXPECT_EQ(w->GetSQLPrincipal(), kLista) << "every filter is built on the statement of the show";
    // The filtered statement and its opening count are the reference for the next step. There the
    // same criterion in small letters must leave both alone, and the remembered criterion keeps
    // its capitals.
    const QString filtrado = w->MainTable->sqlText();
    const int depois = w->aberturas;

    // The same criterion in other letters gives the same statement: no reopen.
    dirigeFiltro([](TF_FiltroGlobal& dlg) {
        EXPECT_EQ(dlg.MemoWhere->toPlainText(), QStringLiteral("CODIGO > 2")) << "the dialog opens with the last criterion";
        dlg.MemoWhere->setPlainText(QStringLiteral("codigo > 2"));
        dlg.B_OK->click();
    });
    w->B_Filtro->click();
    EXPECT_EQ(w->aberturas, depois);
    EXPECT_EQ(w->MainTable->sqlText(), filtrado);
    EXPECT_EQ(w->GetCriterioFiltro(), QStringLiteral("CODIGO > 2")) << "nothing changed, nothing remembered";
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(EntryGrid, EntryGrid2CriterionThatTriesToWriteIsRefusedAndChangesNothing) {
    auto* w = abre<Lista2>();
    const QString antes = tabela();
    // Two ways to write from a criterion: a second statement after a semicolon, and a function
    // with a side effect called inside a subselect. The first would empty the table, which
    // tabela() would show; the second would change the current program, which the rights check at
    // the end would show.
    const char* criterios[] = {
        "CODIGO > 0; DELETE FROM ORBEX_MAT.TESTE",
        "CODIGO IN (SELECT ORBEX.PKG_ORBEX.SET_PROGRAMA('9999'))",
    };
    for (const char* criterio : criterios) {
        SCOPED_TRACE(criterio);
        messages.clear();
        dirigeFiltro([criterio](TF_FiltroGlobal& dlg) {
            dlg.MemoWhere->setPlainText(QString::fromLatin1(criterio));
            dlg.B_OK->click();  // refused: the dialog stays open
            EXPECT_TRUE(dlg.isVisible());
            // A refused B_OK leaves the dialog open, so the action has to close it with B_Cancela
            // to end the modal run with a cancel.
            dlg.B_Cancela->click();
        });
        w->B_Filtro->click();
        EXPECT_FALSE(messages.messages().isEmpty()) << "the dialog says why";
        EXPECT_EQ(w->MainTable->sqlText(), kLista);
        EXPECT_EQ(codigos(*w->MainTable), (QList<int>{1, 2, 3, 4}));
        EXPECT_TRUE(w->GetCriterioFiltro().isEmpty());
    }
    EXPECT_EQ(tabela(), antes);
    // The program the rights are read for is still the list's.
    direitos(1, 0, 0);
    // The rights row is for 2054. Had the criterion switched the program to 9999, the row would
    // not match and B_Novo would be enabled, so a disabled button proves that the function did not
    // run.
    w->FormShow();
    EXPECT_FALSE(w->B_Novo->isEnabled());
}

TEST_F(EntryGrid, EntryGrid2AplicaFiltroReappliesTheLastCriterionWithAnExtraCondition) {
    auto* w = abre<Lista2>();
    dirigeFiltro([](TF_FiltroGlobal& dlg) {
        dlg.MemoWhere->setPlainText(QStringLiteral("CODIGO > 1"));
        dlg.B_OK->click();
    });
    w->B_Filtro->click();
    ASSERT_EQ(codigos(*w->MainTable), (QList<int>{2, 3, 4}));
    // AplicaFiltro goes through the filter again without showing the dialog. The list of shown
    // windows is kept to prove that, and the remembered CODIGO > 1 combined with CODIGO < 4 leaves
    // codes 2 and 3.
    const QStringList mostrados = modal.shown();

    w->AplicaFiltro(QStringLiteral("CODIGO < 4"));
    EXPECT_EQ(modal.shown(), mostrados) << "hidden: no dialog shown";
    EXPECT_EQ(codigos(*w->MainTable), (QList<int>{2, 3}));
    // The extra condition is remembered apart from the user's criterion, which stays CODIGO > 1.
    // It is updated only when the filter succeeds: after the refused call below it still reads
    // CODIGO < 4.
    EXPECT_EQ(w->ULTIMA_CONDICAO_EXTRA, QStringLiteral("CODIGO < 4"));
    EXPECT_EQ(w->GetCriterioFiltro(), QStringLiteral("CODIGO > 1"));

    // An extra condition that tries to write: the filter error, nothing run.
    const QString antes = tabela();
    const QString sql = w->MainTable->sqlText();
    messages.clear();
    // ui::guarded stands in for the event handler around a real call: it turns the exception into
    // a message, and the test goes on to check that table, statement and last condition are
    // unchanged.
    ui::guarded([&] { w->AplicaFiltro(QStringLiteral("1 = 1; DELETE FROM ORBEX_MAT.TESTE")); });
    EXPECT_FALSE(messages.messages().isEmpty());
    EXPECT_EQ(tabela(), antes);
    EXPECT_EQ(w->MainTable->sqlText(), sql);
    EXPECT_EQ(w->ULTIMA_CONDICAO_EXTRA, QStringLiteral("CODIGO < 4"));
}

// ---- TF_EntryGrid2: title sorts -------------------------------------------------------

TEST(OrdenaSqlEntryGrid, CutsAtTheFirstMarkerOrWrapsTheStatement) {
    struct Caso {
        const char* nome;
        QString sql;
        QStringList esperado;
    } casos[] = {
        {"no marker: wrapped, own ORDER BY included", kLista,
         {QStringLiteral("SELECT * FROM (") + kLista + QStringLiteral(") X"), kMarcador, QStringLiteral("ORDER BY \"NOME\"")}},
        {"marker on its own line", QStringLiteral("SELECT 1 A\n/* Clausula ORDER BY */\nORDER BY \"A\""),
         {QStringLiteral("SELECT 1 A"), kMarcador, QStringLiteral("ORDER BY \"NOME\"")}},
        {"marker inside a line (filter)",
         QStringLiteral("SELECT * FROM ( S) X where A = 1/* Clausula ORDER BY */ order by B"),
         {QStringLiteral("SELECT * FROM ( S) X where A = 1"), kMarcador, QStringLiteral("ORDER BY \"NOME\"")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(OrdenaSqlEntryGrid(c.sql, QStringLiteral("ORDER BY \"NOME\"")), c.esperado);
    }
}

TEST_F(EntryGrid, EntryGrid2TitleClicksToggleAndTheFilterOffersTheColumn) {
    auto* w = abre<Lista2>();
    const int nome = w->grade->columnOfField(QStringLiteral("NOME"));
    ASSERT_GE(nome, 0);
    // Three clicks on the same title, so that the toggle is seen going back to ascending. The
    // codes follow the names: 4, 2, 3, 1 ascending and 1, 3, 2, 4 descending.
    struct Passo {
        const char* ultimaLinha;
        QList<int> codigos;
    } passos[] = {
        {"ORDER BY \"NOME\" ASC /* ORDER ASC */", {4, 2, 3, 1}},
        {"ORDER BY \"NOME\" DESC /* ORDER DESC */", {1, 3, 2, 4}},
        {"ORDER BY \"NOME\" ASC /* ORDER ASC */", {4, 2, 3, 1}},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.ultimaLinha);
        w->OnCliqueTitulo(w->grade, nome);
        // The first click finds no marker and wraps the statement in X; later clicks cut at the
        // marker. One marker and an unchanged beginning show that the wrapping happens once,
        // however often a title is clicked.
        const QString sql = w->MainTable->sqlText();
        EXPECT_EQ(w->MainTable->sql().last(), QString::fromLatin1(p.ultimaLinha));
        EXPECT_EQ(sql.count(kMarcador), 1);
        EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT * FROM (") + kLista + QStringLiteral(") X")));
        EXPECT_EQ(codigos(*w->MainTable), p.codigos);
    }
    // What is kept for the filter dialog is the quoted column alone, without direction or comment,
    // although the last click sorted ascending with both.
    EXPECT_EQ(w->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"NOME\""));

    // Another column starts ascending; OrdenaPorColuna is always ascending.
    const int codigo = w->grade->columnOfField(QStringLiteral("CODIGO"));
    w->OnCliqueTitulo(w->grade, codigo);
    EXPECT_EQ(w->MainTable->sql().last(), QStringLiteral("ORDER BY \"CODIGO\" ASC /* ORDER ASC */"));
    // Runs twice because a toggle would look right the first time and turn descending the second.
    for (int i = 0; i < 2; ++i) {
        OrdenaPorColuna(w->grade, nome);
        EXPECT_EQ(w->MainTable->sql().last(), QStringLiteral("ORDER BY \"NOME\""));
        EXPECT_EQ(w->MainTable->sqlText().count(kMarcador), 1);
        EXPECT_EQ(codigos(*w->MainTable), (QList<int>{4, 2, 3, 1}));
    }

    QString ordem;
    dirigeFiltro([&](TF_FiltroGlobal& dlg) {
        // The texts of the list are joined and searched for the column name, so the check depends
        // neither on the item's position nor on what else its text holds.
        for (int i = 0; i < dlg.ListFieldOrderSelect->count(); ++i) ordem += dlg.ListFieldOrderSelect->item(i)->text();
        dlg.B_Cancela->click();
    });
    w->B_Filtro->click();
    EXPECT_TRUE(ordem.contains(QStringLiteral("NOME"))) << ordem.toStdString();
}

TEST_F(EntryGrid, EntryGrid2TitleSortOfAQueryOutsideTheListRemembersNothing) {
    auto* w = abre<Lista2>();
    // Has the window as its parent but is not its MainTable, so sorting it must not touch what the
    // list remembers. As a local it is destroyed before the fixture deletes the window, and Qt
    // takes it off its parent's list by then.
    db::Query outra(w);
    outra.setSql({kLista});
    db::DataSource ds;
    ds.setDataSet(&outra);
    ui::DBGrid grade;
    grade.setDataSource(&ds);
    outra.open();
    OrdenaPorColuna(&grade, grade.columnOfField(QStringLiteral("NOME")));
    EXPECT_EQ(codigos(outra), (QList<int>{4, 2, 3, 1}));
    EXPECT_TRUE(w->ULTIMO_ORDER_BY_Filtro.isEmpty());
    EXPECT_EQ(w->MainTable->sqlText(), kLista);
}

// ---- TF_EntryGrid2: print and reread ---------------------------------------------------

TEST_F(EntryGrid, EntryGrid2PrintsTheFirstGridSetOrNothing) {
    auto* w = abre<Lista2>();
    int previas = 0;
    QString titulo, classe;
    // Takes the place of the preview window and records which report class was built and its
    // title. It refers to local variables, which is why TearDown clears it.
    report::Report::previewRunner = [&](report::Report& r) {
        ++previas;
        classe = QString::fromLatin1(r.metaObject()->className());
        titulo = r.find<report::Label>(QStringLiteral("QRLabel1"))->caption();
    };
    // B_PrintClick is called directly because B_Print starts disabled in this list, and a click on
    // a disabled button does nothing.
    w->B_PrintClick();
    EXPECT_EQ(previas, 0) << "no grid set: nothing happens";

    w->cxGridBandTV = w->grade;
    w->B_PrintClick();
    EXPECT_EQ(classe, QStringLiteral("TF_Listagem5"));
    // cxGridBandTV is still set at this point, so the change of class from TF_Listagem5 to
    // TF_Listagem shows that Grid takes precedence.
    w->Grid = w->grade;
    w->B_Print->setEnabled(true);
    w->Imprime1->trigger();
    EXPECT_EQ(previas, 2);
    EXPECT_EQ(classe, QStringLiteral("TF_Listagem"));
    EXPECT_EQ(titulo, QStringLiteral("Listagem Pessoas"));
}

TEST_F(EntryGrid, EntryGrid2AtualizaValueFieldsRereadsTheCurrentRowOnly) {
    auto* w = abre<Lista2>();
    db::Query& q = *w->MainTable;
    ASSERT_TRUE(q.locate(QStringLiteral("CODIGO"), 3));
    // Rows 3 and 2 change behind the open list. Only row 3 is current, so its new name must appear
    // while row 2 keeps the name read at opening.
    folder.execRaw("UPDATE ORBEX_MAT.TESTE SET NOME = 'Carla Dias Neto' WHERE CODIGO = 3;"
                   "UPDATE ORBEX_MAT.TESTE SET NOME = 'Bruno Lima Filho' WHERE CODIGO = 2;");
    const QString antes = tabela();
    const int aberturas = w->aberturas;
    const QStringList modify = w->upd->modifySql();

    w->AtualizaValueFields(QStringLiteral("CODIGO"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Carla Dias Neto"));
    EXPECT_EQ(q.recNo(), 3);
    // The reread copies the new value into the row through an edit and a post. With cached updates
    // that would normally leave a pending change, so the test checks that none remains to be
    // written back later.
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
    EXPECT_EQ(w->aberturas, aberturas) << "the list is not reopened";
    EXPECT_EQ(w->upd->modifySql(), modify);
    EXPECT_EQ(tabela(), antes) << "nothing written";
    ASSERT_TRUE(q.locate(QStringLiteral("CODIGO"), 2));
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Bruno Lima")) << "other rows untouched";

    // Pending changes of the list would be lost with the reread: refused.
    q.edit();
    // With cached updates the post keeps the change in memory, so updatesPending() is true. The
    // refusal has to come before anything is altered: the pending name must still be there after
    // the exception. cancelUpdates then clears it for the next step.
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Outro"));
    q.post();
    EXPECT_THROW(w->AtualizaValueFields(QStringLiteral("CODIGO")), std::exception);
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Outro"));
    q.cancelUpdates();

    // A failing copy leaves the row as it was and the statement restored.
    ASSERT_TRUE(q.locate(QStringLiteral("CODIGO"), 1));
    // The exception is raised when the reread posts the copied row, after editing has begun.
    // Browse state, the old name and the old update statement afterwards show that the edit was
    // cancelled and the statement restored on the error path.
    q.beforePost = [](db::Query&) { throw std::runtime_error("recusado"); };
    EXPECT_THROW(w->AtualizaValueFields(QStringLiteral("CODIGO")), std::runtime_error);
    q.beforePost = nullptr;
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Eduardo Reis"));
    EXPECT_EQ(w->upd->modifySql(), modify);
}

// ---- TF_EntryGrid5 ------------------------------------------------------------------

TEST_F(EntryGrid, EntryGrid5ButtonsFollowRightsAndEmptiness) {
    // Unlike the plain-grid list, the buttons here also depend on whether there are rows: change,
    // print and delete need one, while insert does not. Delete needs both a row and the right,
    // hence the two cases without the delete right.
    struct Caso {
        const char* nome;
        int noInsert, noUpdate, noDelete;
        bool vazia;
    } casos[] = {
        {"granted, rows", 0, 0, 0, false}, {"granted, empty", 0, 0, 0, true}, {"no insert", 1, 0, 0, false},
        {"no update", 0, 1, 0, false},     {"no delete, rows", 0, 0, 1, false}, {"no delete, empty", 0, 0, 1, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        direitos(c.noInsert, c.noUpdate, c.noDelete);
        auto* w = abre<Lista5>(c.vazia ? QStringLiteral("SELECT * FROM (SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE WHERE 1 = 0) T")
                                        : QStringLiteral("SELECT * FROM (SELECT CODIGO, NOME FROM ORBEX_MAT.TESTE) T"));
        auto estado = [&](bool linhas) {
            EXPECT_EQ(w->B_Novo->isEnabled(), c.noInsert == 0);
            EXPECT_EQ(w->Novo1->isEnabled(), c.noInsert == 0);
            EXPECT_EQ(w->B_Altera->isEnabled(), linhas);
            EXPECT_EQ(w->Altera1->isEnabled(), linhas);
            EXPECT_EQ(w->B_Print->isEnabled(), linhas);
            EXPECT_EQ(w->Imprime1->isEnabled(), linhas);
            EXPECT_EQ(w->B_Exclui->isEnabled(), linhas && c.noDelete == 0);
            EXPECT_EQ(w->Exclui1->isEnabled(), linhas && c.noDelete == 0);
            // Holds for the case without the update right too: this base does not switch the
            // caption to a viewing one, and the button stays enabled as long as there is a row.
            EXPECT_EQ(w->B_Altera->caption(), QStringLiteral("&Altera"));
        };
        estado(!c.vazia);
        if (c.vazia) {
            // The statement has WHERE 1 = 0 and could never return this row, so it exists in the
            // data set alone. Posting it must refresh the buttons at once, without another
            // FormShow or a reopening; the same checks then run as for a list with rows.
            w->MainTable->append();
            w->MainTable->fieldByName(QStringLiteral("CODIGO")).setAsInteger(9);
            w->MainTable->post();
            SCOPED_TRACE("after the first row is posted");
            estado(true);
        }
        EXPECT_FALSE(w->B_Pesquisa_Principal->isVisible());
    }
}

TEST_F(EntryGrid, EntryGrid5KeepsConfirmedCriteriaUntilTheWindowCloses) {
    auto* w = abre<Lista5>();
    // The counterpart of dirigeFiltro for the criteria dialog of this base: the same null check,
    // and the result again comes from the button pressed.
    auto driver = [&](const std::function<void(TF_FiltroGlobal2&)>& acao) {
        modal.setDriver([acao](QWidget* dlg) {
            auto* f = qobject_cast<TF_FiltroGlobal2*>(dlg);
            EXPECT_NE(f, nullptr);
            if (f) acao(*f);
            return ui::ModalRunner::result(dlg);
        });
    };
    // Gives one "field value" string per criterion, for example "CODIGO 2"; the operator is left
    // out. It moves the cursor to the end, so the dialog actions call first() before they edit or
    // remove a row.
    auto linhas = [](db::Query& q) {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("campo")).asString().trimmed() + u' ' +
                       q.fieldByName(QStringLiteral("valor1")).asString().trimmed();
        return out;
    };
    driver([&](TF_FiltroGlobal2& dlg) {
        EXPECT_TRUE(dlg.Q_Criterio->isEmpty());
        db::Query& q = *dlg.Q_Criterio;
        q.append();
        q.fieldByName(QStringLiteral("campo")).setAsString(QStringLiteral("CODIGO"));
        q.fieldByName(QStringLiteral("operador")).setAsString(QStringLiteral("MAIOR"));
        q.fieldByName(QStringLiteral("valor1")).setAsString(QStringLiteral("2"));
        q.post();
        dlg.B_OK->click();
    });
    w->B_Filtro->click();
    EXPECT_EQ(codigos(*w->MainTable), (QList<int>{3, 4}));
    // The confirmed criteria are copied into the window's own query before the dialog is released.
    // The next check finds the pointer null, so anything to be kept must live in
    // Q_Criterio_Filtro2.
    EXPECT_EQ(linhas(*w->Q_Criterio_Filtro2), QStringList{QStringLiteral("CODIGO 2")});
    EXPECT_EQ(w->F_FiltroGlobal2, nullptr) << "released";

    // The second dialog starts from them; cancelling keeps them.
    driver([&](TF_FiltroGlobal2& dlg) {
        EXPECT_EQ(linhas(*dlg.Q_Criterio), QStringList{QStringLiteral("CODIGO 2")});
        dlg.Q_Criterio->first();
        // Removes the row from the dialog's copy alone. Since cancelling copies nothing back, the
        // window still holds the criterion and the list still shows codes 3 and 4.
        dlg.Q_Criterio->remove();
        dlg.B_Cancela->click();
    });
    w->Filtro1->trigger();
    EXPECT_EQ(linhas(*w->Q_Criterio_Filtro2), QStringList{QStringLiteral("CODIGO 2")});
    EXPECT_EQ(codigos(*w->MainTable), (QList<int>{3, 4}));

    // A value the field cannot hold: the dialog says so, is released, and
    // neither the list nor the criteria change.
    const QString antes = tabela();
    driver([&](TF_FiltroGlobal2& dlg) {
        db::Query& q = *dlg.Q_Criterio;
        q.first();
        q.edit();
        q.fieldByName(QStringLiteral("valor1")).setAsString(QStringLiteral("2); DELETE FROM ORBEX_MAT.TESTE --"));
        q.post();
        dlg.B_OK->click();
    });
    messages.clear();
    w->B_Filtro->click();
    EXPECT_FALSE(messages.messages().isEmpty());
    EXPECT_EQ(w->F_FiltroGlobal2, nullptr);
    EXPECT_EQ(linhas(*w->Q_Criterio_Filtro2), QStringList{QStringLiteral("CODIGO 2")});
    EXPECT_EQ(codigos(*w->MainTable), (QList<int>{3, 4}));
    EXPECT_EQ(tabela(), antes);

    // Closing forgets them; the next show starts with none.
    w->close();
    w->show();
    // The query must be open as well as empty, because rows are appended to it without opening it
    // first, as the CopiaRegistros test does.
    EXPECT_TRUE(w->Q_Criterio_Filtro2->isActive());
    EXPECT_TRUE(w->Q_Criterio_Filtro2->isEmpty());
}

TEST_F(EntryGrid, EntryGrid5CopiaRegistrosReplacesTheDestinationRows) {
    auto* w = abre<Lista5>();
    TF_FiltroGlobal2 dlg;
    db::Query& origem = *dlg.Q_Criterio;
    // The dialog is created directly and never shown, so its criteria query has to be opened by
    // hand before rows can be appended.
    origem.open();
    for (const char* v : {"1", "2", "3"}) {
        origem.append();
        origem.fieldByName(QStringLiteral("campo")).setAsString(QStringLiteral("CODIGO"));
        origem.fieldByName(QStringLiteral("valor1")).setAsString(QString::fromLatin1(v));
        origem.post();
    }
    db::Query& destino = *w->Q_Criterio_Filtro2;
    destino.append();
    // A row that is not in the source, so the comparison after the copy fails if the old rows are
    // kept and the new ones merely added.
    destino.fieldByName(QStringLiteral("campo")).setAsString(QStringLiteral("NOME"));
    destino.post();

    TF_EntryGrid5::CopiaRegistros(destino, origem);
    QStringList copiados;
    for (destino.first(); !destino.eof(); destino.next())
        copiados << destino.fieldByName(QStringLiteral("campo")).asString().trimmed() + u'=' +
                        destino.fieldByName(QStringLiteral("valor1")).asString().trimmed();
    EXPECT_EQ(copiados, (QStringList{"CODIGO=1", "CODIGO=2", "CODIGO=3"}));
    EXPECT_EQ(origem.recordCount(), 3);

    // An empty source empties the destination.
    origem.close();
    // Closing and opening again discards the three appended rows, which gives an empty source with
    // the same fields. Copying it must still clear the destination rather than do nothing.
    origem.open();
    TF_EntryGrid5::CopiaRegistros(destino, origem);
    EXPECT_TRUE(destino.isEmpty());
}

TEST_F(EntryGrid, EntryGrid5TitleSortsAndTheSortToggleOfAView) {
    auto* w = abre<Lista5>();
    const int nome = w->grade->columnOfField(QStringLiteral("NOME"));
    w->CliqueTitulo(w->grade, nome);
    EXPECT_EQ(w->MainTable->sql().last(), QStringLiteral("ORDER BY \"NOME\""));
    // Sorting must keep the WHERE marker exactly once: if it were cut away, the criteria dialog
    // would have no place to extend the sorted statement.
    EXPECT_EQ(w->MainTable->sqlText().count(QStringLiteral("/* Clausula WHERE */")), 1);
    EXPECT_EQ(codigos(*w->MainTable), (QList<int>{4, 2, 3, 1}));

    // CliqueTituloCxGrid takes no column and sorts by the grid's selected one, so it is chosen
    // here. The list is already ordered by NOME without a direction, and the first toggle must
    // give ASC, not DESC.
    w->grade->setSelectedIndex(nome);
    const char* esperado[] = {"ORDER BY \"NOME\" ASC", "ORDER BY \"NOME\" DESC", "ORDER BY \"NOME\" ASC"};
    for (const char* e : esperado) {
        SCOPED_TRACE(e);
        w->CliqueTituloCxGrid(w->grade);
        EXPECT_EQ(w->MainTable->sql().last(), QString::fromLatin1(e));
        EXPECT_EQ(w->MainTable->sqlText().count(kMarcador), 1);
    }
    EXPECT_EQ(codigos(*w->MainTable), (QList<int>{4, 2, 3, 1}));
}

TEST_F(EntryGrid, EntryGrid5CaptionsAndPrintTitleFollowTheLanguage) {
    ui::LanguageDispatcher idiomas({QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")});
    ui::LanguageDispatcher::setMain(&idiomas);
    struct Restaura {
        // Takes the dispatcher out of the global slot when the test ends, also through an
        // exception. It is declared after idiomas and so destroyed before it, which keeps the slot
        // from pointing at a dispatcher that is gone.
        ~Restaura() { ui::LanguageDispatcher::setMain(nullptr); }
    } restaura;
    struct Caso {
        int idioma;
        const char* novo;
        const char* sair;
        const char* titulo;
    } casos[] = {
        {1, "&Novo", "&Sair", "Listagem Pessoas"},
        {2, "&Nuevo", "&Salir", "ListadoPessoas"},
        {3, "&New", "E&xit", "ReportPessoas"},
    };
    auto* w = abre<Lista5>();
    QString titulo;
    int previas = 0;
    report::Report::previewRunner = [&](report::Report& r) {
        ++previas;
        titulo = r.find<report::Label>(QStringLiteral("QRLabel1"))->caption();
    };
    w->B_PrintClick();
    EXPECT_EQ(previas, 0) << "no grid set: nothing happens";
    w->cxGridTV = w->grade;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        // The language changes while the window is open, and the captions must follow without
        // another show. The numbers start at 1, in the order of the names given to the dispatcher.
        idiomas.setActiveLanguage(c.idioma);
        EXPECT_EQ(w->B_Novo->caption(), QString::fromUtf8(c.novo));
        EXPECT_EQ(w->Novo1->text(), QString::fromUtf8(c.novo));
        EXPECT_EQ(w->Sair1->text(), QString::fromUtf8(c.sair));
        w->B_Print->click();
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
    }
    // One preview per language. Without this count, a print that did nothing would leave the title
    // of the previous case in titulo.
    EXPECT_EQ(previas, 3);
}

}  // namespace
