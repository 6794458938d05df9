// The filter dialogs: TFilter's buttons and Enter key; TF_FiltroGlobal's
// criterion, value buttons, sort list and statement test; TF_FiltroGlobal2's
// criteria rows and the rewriting of the list statement; and that a
// statement carrying a user's criterion can only ever read.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>

#include "framework/C_Filter.h"
#include "framework/C_FiltroGlobal.h"
#include "framework/C_FiltroGlobal2.h"
#include "platform/db/ComposedLimits.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/QueryCancel.h"
#include "platform/ui/SpeedButton.h"
#include "suite/Installation.h"
#include "suite/Session.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

namespace {

// The list opens on this text and the dialogs receive the same text as SQL_MAINTABLE, so the
// fields offered, the statement built and the rows compared share one source.
const QString kBase = QStringLiteral("SELECT CODIGO, NOME, DATA FROM ORBEX_MAT.TESTE");
// The marker follows the criterion with no space before it and is followed by " order by", so the
// expected statements must join the pieces exactly that way.
const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// A suite folder reached through "Data_Base" with ORBEX_MAT.TESTE: five
// people, one without a name, one with an apostrophe in it, dates spread
// over 2023 to 2025; and the sequence ORBEX_MAT.SQ_TESTE, never drawn.
class Filtros : public ::testing::Test {
protected:
    // Runs before each test, so every test has its own folder, rows and sequence. The table must
    // exist before the list opens, and the session before the database object borrows its handle.
    // The list is left open on kBase, which is the state a dialog finds when a user calls for a
    // filter.
    void SetUp() override {
        // The dates are stored as day counts: 45291 is 31/12/2023, and 45306, fifteen days later,
        // is 15/01/2024. Row 5 has a null name, so a condition on NOME other than a null test
        // leaves it out.
        folder.execRaw(
            "CREATE TABLE ORBEX_MAT.TESTE (CODIGO NUMBER, NOME VARCHAR2(40), DATA DATE);"
            "INSERT INTO ORBEX_MAT.TESTE VALUES (1, 'Ana Souza', 45306);"     // 15/01/2024
            "INSERT INTO ORBEX_MAT.TESTE VALUES (2, 'Bruno Lima', 45361);"    // 10/03/2024
            "INSERT INTO ORBEX_MAT.TESTE VALUES (3, 'Joana d''Arc', 45657);"  // 31/12/2024
            "INSERT INTO ORBEX_MAT.TESTE VALUES (4, 'Carla Dias', 45662);"    // 05/01/2025
            "INSERT INTO ORBEX_MAT.TESTE VALUES (5, NULL, 45291);");          // 31/12/2023
        // Tests that must not draw a number end by drawing one themselves and expecting 1, which
        // holds only while nothing has drawn from this new sequence.
        suite::Installation::createSequence(folder.path(), QStringLiteral("ORBEX_MAT.SQ_TESTE"));
        session = folder.ownerSession();
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(session.get());
        ui::ExceptionHook::set({});  // unexpected errors end in a scripted error box
        lista.setSql({kBase});
        lista.open();
    }

    // CODIGO of the query's rows, in order.
    static QList<int> codigos(db::Query& q) {
        // Walks the query with its own cursor, which therefore ends past the last row. An empty
        // result gives an empty list.
        QList<int> out;
        for (q.first(); !q.eof(); q.next()) out << static_cast<int>(q.fieldByName(QStringLiteral("CODIGO")).asInteger());
        return out;
    }

    // The table as the database holds it: rows, names given, names joined.
    QString tabela() const {
        db::Query q;
        // A deleted row changes the first figure, a name set to null the second, and a changed
        // name the third. With the rows of SetUp the text begins 5/4/, because COUNT(NOME) passes
        // over the null name of row 5.
        q.setSql({QStringLiteral("SELECT COUNT(*) N, COUNT(NOME) C, GROUP_CONCAT(NOME, '|') G FROM ORBEX_MAT.TESTE")});
        q.open();
        return q.field(0).asString() + u'/' + q.field(1).asString() + u'/' + q.field(2).asString();
    }

    // Finds a button by its object name, for those the tests do not reach as members of the
    // dialog. A name that finds nothing is recorded as a failure that shows the name, and null is
    // returned.
    static ui::SpeedButton* botao(QWidget* w, const char* nome) {
        auto* b = w->findChild<ui::SpeedButton*>(QString::fromLatin1(nome));
        EXPECT_NE(b, nullptr) << nome;
        return b;
    }

    // The match is exact because "DATA" and "DATA desc" are different entries on the sort page.
    // The function returns void since ASSERT_EQ leaves by a plain return; that ends this helper
    // but not the test that called it.
    static void selecionaCampo(QListWidget* l, const QString& campo) {
        const QList<QListWidgetItem*> itens = l->findItems(campo, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << campo.toStdString();
        l->setCurrentItem(itens.first());
    }

    // Runs TF_FiltroGlobal shown on `lista`; `drive` acts while it is open
    // and presses a button.
    QString filtra(TF_FiltroGlobal& dlg, const std::function<void()>& drive) {
        // The driver has to be in place before Filtro, which runs the dialog and returns when it
        // closes. The driver hands back the result that the pressed button left on the window.
        // Taking drive by reference is enough, as it is used while this call is still running.
        modal.setDriver([&](QWidget* w) {
            drive();
            return ui::ModalRunner::result(w);
        });
        // With false the dialog is shown and the driver runs. Tests that pass true call Filtro
        // directly: the statement is then built and tested without a window, and a refusal comes
        // out as db::Abort.
        return dlg.Filtro(lista, false);
    }

    // A criteria row as the list hands it over.
    struct Linha {
        // The names match the fields of Q_Criterio. In the tests the first row has an empty
        // conector, later rows carry E or OU, NULO leaves both values empty, and valor2 is filled
        // for ENTRE alone.
        QString conector, campo, operador, valor1, valor2;
    };
    // Fills the dialog's criteria before it is shown, as if the rows had been typed earlier. Each
    // row needs its own append and post: the values are set between the two, and the post stores
    // the row before the next one begins.
    static void acrescentaLinhas(TF_FiltroGlobal2& dlg, const QList<Linha>& linhas) {
        db::Query& q = *dlg.Q_Criterio;
        for (const Linha& l : linhas) {
            q.append();
            q.fieldByName(QStringLiteral("conector")).setAsString(l.conector);
            q.fieldByName(QStringLiteral("campo")).setAsString(l.campo);
            q.fieldByName(QStringLiteral("operador")).setAsString(l.operador);
            q.fieldByName(QStringLiteral("valor1")).setAsString(l.valor1);
            q.fieldByName(QStringLiteral("valor2")).setAsString(l.valor2);
            q.post();
        }
    }

    // The order of these members matters, because they are destroyed from the last to the first:
    // the list goes before the database it reads through, the database before the session whose
    // handle it borrowed, and the folder that holds the data goes last.
    testsupport::TempSuiteFolder folder;
    std::unique_ptr<suite::Session> session;
    db::Database database;
    testsupport::ScriptedMessages messages;
    testsupport::ScriptedModal modal;
    db::Query lista;
};

// ---- TFilter -----------------------------------------------------------------

TEST_F(Filtros, TFilterClosesWithTheResultOfItsButtonAndEnterMovesOnExceptInAMemo) {
    TFilter dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Filter"));
    // The three edits are children of the dialog, which deletes them. Their order in the layout,
    // edit, memo, edit, makes the memo the place where Enter should lead from the first one.
    auto* a = new QLineEdit(&dlg);
    auto* memo = new QPlainTextEdit(&dlg);
    auto* b = new QLineEdit(&dlg);
    dlg.clientLayout()->addWidget(a);
    dlg.clientLayout()->addWidget(memo);
    dlg.clientLayout()->addWidget(b);

    // The same dialog object is run once per button, so a button must close it by hiding it and
    // leaving a result. The second run also shows that the result of the first one does not
    // linger.
    const std::pair<const char*, int> botoes[] = {{"B_OK", ui::mrOk}, {"B_Cancela", ui::mrCancel}};
    for (const auto& [nome, resultado] : botoes) {
        modal.setDriver([&](QWidget* w) {
            botao(w, nome)->click();
            EXPECT_FALSE(w->isVisible()) << nome;
            return ui::ModalRunner::result(w);
        });
        EXPECT_EQ(ui::ModalRunner::exec(&dlg), resultado) << nome;
    }

    dlg.show();
    // QApplication::focusWidget reports a widget only within the active window, so without this
    // wait the focus checks below could see null.
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    // In the memo Enter belongs to the text: one key press leaves one line break and the focus
    // stays. A dialog that caught the key first would move on to the last edit and leave the memo
    // empty.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
    // The dialog was shown without a modal run here, so it is hidden before the loop below runs it
    // through ModalRunner.
    dlg.hide();

    // Esc, wherever the focus is, leaves as Cancel.
    for (QWidget* foco : {static_cast<QWidget*>(a), static_cast<QWidget*>(memo)}) {
        modal.setDriver([&](QWidget* w) {
            QApplication::setActiveWindow(w);
            foco->setFocus();
            QTest::keyClick(foco, Qt::Key_Escape);
            EXPECT_FALSE(w->isVisible());
            return ui::ModalRunner::result(w);
        });
        EXPECT_EQ(ui::ModalRunner::exec(&dlg), int(ui::mrCancel));
    }
}

// The field lists show every field name whole, however long.
TEST_F(Filtros, FiltroGlobalListsShowLongFieldNamesWhole) {
    // The second column is NOME under a 29-character alias, which is the width the lists have to
    // make room for.
    const QString base = QStringLiteral("SELECT CODIGO, NOME DESC_OS_MANUTENCAO_INDUSTRIAL FROM ORBEX_MAT.TESTE");
    lista.close();
    lista.setSql({base});
    lista.open();
    TF_FiltroGlobal dlg;
    dlg.SQL_MAINTABLE = base;
    filtra(dlg, [&] {
        // Sizes are settled while events are processed, so measuring before this could read a
        // viewport that has not been laid out.
        QApplication::processEvents();
        for (QListWidget* l : {dlg.ListFieldWhere, dlg.ListFieldOrder}) {
            // The two lists sit on different tab pages, and a page gets its real size when it is
            // in front. setCurrentWidget takes the page itself, so each list has to be a direct
            // child of its page.
            dlg.PageControl1->setCurrentWidget(l->parentWidget());
            QApplication::processEvents();
            for (int i = 0; i < l->count(); ++i)
                EXPECT_LE(l->fontMetrics().horizontalAdvance(l->item(i)->text()), l->viewport()->width())
                    << l->objectName().toStdString() << ": " << l->item(i)->text().toStdString();
        }
        dlg.B_Cancela->click();
    });
}

// Esc closes the filter dialog as Cancel: the list keeps its statement.
TEST_F(Filtros, FiltroGlobalClosesOnEsc) {
    TF_FiltroGlobal dlg;
    dlg.SQL_MAINTABLE = kBase;
    // A criterion is present so that Esc has something to discard: if Esc acted as OK, the
    // statement returned would carry CODIGO = 2 and differ from the list's text.
    dlg.MemoWhere->setPlainText(QStringLiteral("CODIGO = 2"));
    const QString comando = filtra(dlg, [&] {
        QApplication::setActiveWindow(&dlg);
        dlg.MemoWhere->setFocus();
        QTest::keyClick(dlg.MemoWhere, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_EQ(comando, lista.sqlText());
}

// ---- TF_FiltroGlobal: the statement ------------------------------------------

TEST_F(Filtros, FiltroGlobalWrapsTheBaseWithCriterionExtraConditionAndSort) {
    // Every expected statement starts from this text. A criterion is trimmed and put in
    // parentheses after where, and an extra condition is joined with AND in parentheses of its
    // own. Those parentheses matter when either part holds an OR, which would otherwise reach
    // across the AND.
    const QString wrapped = QStringLiteral("SELECT * FROM ( ") + kBase + QStringLiteral(") X");
    struct Caso {
        const char* nome;
        QString criterio, extra, ordenacao, comando;
        QList<int> codigos;
    } casos[] = {
        // Nothing given: the wrapped base, which differs from the list's own
        // statement, so the list reopens on it.
        {"nothing", {}, {}, {}, wrapped, {1, 2, 3, 4, 5}},
        {"criterion", QStringLiteral("  CODIGO > 2\n"), {}, {}, wrapped + QStringLiteral(" where (CODIGO > 2)"), {3, 4, 5}},
        {"extra", {}, QStringLiteral("CODIGO < 3"), {}, wrapped + QStringLiteral(" where (CODIGO < 3)"), {1, 2}},
        {"both", QStringLiteral("CODIGO > 1"), QStringLiteral(" CODIGO < 4 "), {},
         wrapped + QStringLiteral(" where (CODIGO > 1) AND (CODIGO < 4)"), {2, 3}},
        // NOME stays bare, the entry with desc comes out as the quoted name
        // followed by desc.
        {"sort", QStringLiteral("NOME IS NOT NULL"), {}, QStringLiteral("NOME,\"CODIGO desc\""),
         wrapped + QStringLiteral(" where (NOME IS NOT NULL)") + kOrderBy +
             QStringLiteral(" order by NOME,\"CODIGO\" desc"),
         {1, 2, 4, 3}},
        {"sort desc only", QStringLiteral("CODIGO <> 3"), {}, QStringLiteral("\"CODIGO desc\""),
         wrapped + QStringLiteral(" where (CODIGO <> 3)") + kOrderBy + QStringLiteral(" order by \"CODIGO\" desc"),
         {5, 4, 2, 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The previous case left the list in ReadOnly. Without this reset the check after Filtro
        // would pass on the leftover mode.
        lista.setExecMode(db::ExecMode::Normal);
        TF_FiltroGlobal dlg;
        dlg.SQL_MAINTABLE = kBase;
        dlg.CONDICAO_EXTRA = c.extra;
        dlg.MemoWhere->setPlainText(c.criterio);
        dlg.SetListaOrdenacao(c.ordenacao);
        // From the second case on, the list stands on the statement of the case before, yet the
        // result must wrap kBase: the dialog builds on SQL_MAINTABLE and not on the list's current
        // text, so criteria do not pile up.
        const QString comando = dlg.Filtro(lista, true);
        EXPECT_EQ(comando, c.comando);
        EXPECT_EQ(lista.execMode(), db::ExecMode::ReadOnly) << "a built statement is only opened for reading";
        EXPECT_EQ(dlg.ParametersCount, 0);
        AplicaCriterio(lista, {comando}, dlg.ParametersValues);
        // The order counts as well as the content. In the sort case row 5 falls to the null test
        // and the names run Ana, Bruno, Carla, Joana, which gives 1, 2, 4, 3.
        EXPECT_EQ(codigos(lista), c.codigos);
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Cancel has to come first: it must return the list's own text and leave the mode Normal, which
// could not be seen once OK had switched the list to ReadOnly. The same dialog object serves both
// runs, so the criterion must also survive the cancelled one.
TEST_F(Filtros, FiltroGlobalReturnsTheCurrentStatementWhenCancelledAndTheBuiltOneOnOK) {
    TF_FiltroGlobal dlg;
    dlg.SQL_MAINTABLE = kBase;
    dlg.MemoWhere->setPlainText(QStringLiteral("CODIGO = 2"));
    EXPECT_EQ(filtra(dlg, [&] { dlg.B_Cancela->click(); }), lista.sqlText());
    EXPECT_EQ(lista.execMode(), db::ExecMode::Normal) << "cancelling hands back nothing new";
    const QString comando = filtra(dlg, [&] { dlg.B_OK->click(); });
    EXPECT_EQ(comando, QStringLiteral("SELECT * FROM ( ") + kBase + QStringLiteral(") X where (CODIGO = 2)"));
    EXPECT_EQ(lista.execMode(), db::ExecMode::ReadOnly);
}

// The list's parameters reach both the test statement and the list.
TEST_F(Filtros, FiltroGlobalCarriesTheListParameters) {
    // The parameter sits inside the base, so it ends up within the wrapped statement. Both the
    // dialog's test and the list then need its value, and the dialog collects it from the open
    // list.
    const QString base = kBase + QStringLiteral(" WHERE CODIGO >= :pMin");
    lista.setSql({base});
    lista.paramByName(QStringLiteral("pMin")).setAsFloat(3);
    lista.open();
    TF_FiltroGlobal dlg;
    dlg.SQL_MAINTABLE = base;
    dlg.MemoWhere->setPlainText(QStringLiteral("CODIGO < 5"));
    const QString comando = dlg.Filtro(lista, true);
    // A fatal check, because the lines below read the first element.
    ASSERT_EQ(dlg.ParametersCount, 1);
    EXPECT_EQ(dlg.ParametersValues[0].nome, QStringLiteral("pMin"));
    EXPECT_EQ(dlg.ParametersValues[0].valor.toDouble(), 3);
    EXPECT_EQ(dlg.ParametersValues[0].tipo, db::FieldType::Float);
    AplicaCriterio(lista, {comando}, dlg.ParametersValues);
    // The inner condition keeps codes from 3 up and the criterion those below 5, leaving 3 and 4.
    // Losing the value of pMin would change the rows even with the right statement text.
    EXPECT_EQ(codigos(lista), (QList<int>{3, 4}));
}

// A criterion the database rejects: the error says what to check and the
// name at fault in the user's words, never the engine's English text, and
// the dialog stays open; the corrected criterion is taken. Hidden, the same
// error ends the filter silently.
TEST_F(Filtros, FiltroGlobalRejectsAFailingCriterionInTheUsersWords) {
    TF_FiltroGlobal dlg;
    dlg.SQL_MAINTABLE = kBase;
    dlg.MemoWhere->setPlainText(QStringLiteral("SEM_COLUNA = 1"));
    const QString prefixo =
        QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.");
    // Filtro returns once, after the second OK: the first one fails its test and must leave the
    // window open for the correction. The driver could not press OK again if the dialog had
    // closed.
    const QString comando = filtra(dlg, [&] {
        dlg.B_OK->click();
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages()[0].kind, ui::MsgKind::Error);
        EXPECT_EQ(messages.messages()[0].text, prefixo + QStringLiteral("\rCampo desconhecido: SEM_COLUNA"));
        dlg.MemoWhere->setPlainText(QStringLiteral("CODIGO = 1"));
        dlg.B_OK->click();
    });
    EXPECT_TRUE(comando.endsWith(QStringLiteral(" where (CODIGO = 1)")));

    messages.clear();
    // A hidden dialog offers no way to correct the text, so after its one message box Filtro
    // throws db::Abort and returns no statement. The messages are cleared beforehand so that the
    // count of one belongs to this run.
    TF_FiltroGlobal oculto;
    oculto.SQL_MAINTABLE = kBase;
    oculto.MemoWhere->setPlainText(QStringLiteral("CODIGO = = 1"));
    EXPECT_THROW(oculto.Filtro(lista, true), db::Abort);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(prefixo));
    EXPECT_EQ(codigos(lista), (QList<int>{1, 2, 3, 4, 5})) << "the list keeps its statement";
}

// The dialog speaks the user's language: captions, prompts and errors.
TEST_F(Filtros, FiltroGlobalSpeaksTheUsersLanguage) {
    ui::LanguageDispatcher idiomas({QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")});
    ui::LanguageDispatcher* anterior = ui::LanguageDispatcher::main();
    // The dialog's texts come from the main dispatcher, so it is replaced before a dialog is
    // built. Languages are numbered from 1 in the order of the list above: 1 is Portuguese, 2
    // Spanish and 3 English.
    ui::LanguageDispatcher::setMain(&idiomas);
    struct Caso {
        int idioma;
        const char* titulo;
        const char* cancela;
        const char* contendo;
        const char* erro;
        const char* semCampo;
    } casos[] = {
        {1, "Filtro", "&Cancela", "Contendo",
         "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\rCampo desconhecido: SEM_COLUNA",
         "Selecione um campo disponível!"},
        {2, "Filtro", "&Cancelar", "Contiene",
         "¡Error en el filtro!\rVerifique si el CRITERIO DE SELECCIÓN no tiene errores.\rCampo desconocido: SEM_COLUNA",
         "¡Seleccione un campo disponible!"},
        {3, "Filter", "&Cancel", "Contains",
         "Filter error!\rCheck the SELECTION CRITERIA for mistakes.\rUnknown field: SEM_COLUNA",
         "Select an available field!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        idiomas.setActiveLanguage(c.idioma);
        messages.clear();
        // A new dialog for each language, because its captions are checked straight after
        // construction.
        TF_FiltroGlobal dlg;
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(dlg.B_Cancela->text(), QString::fromUtf8(c.cancela));
        EXPECT_EQ(botao(&dlg, "SpeedButton11")->text(), QString::fromUtf8(c.contendo));
        dlg.SQL_MAINTABLE = kBase;
        dlg.MemoWhere->setPlainText(QStringLiteral("SEM_COLUNA = 1"));
        // The refused criterion leaves the first of the two messages compared below, and the
        // button pressed without a field leaves the second, so these two steps must keep their
        // order.
        EXPECT_THROW(dlg.Filtro(lista, true), db::Abort);
        botao(&dlg, "SpeedButton3")->click();  // "=" without a field chosen
        EXPECT_EQ(messages.texts(), (QStringList{QString::fromUtf8(c.erro), QString::fromUtf8(c.semCampo)}));
    }
    // The local dispatcher dies with this test. Without this line the main pointer would go on
    // pointing at it and later tests would use a dead object.
    ui::LanguageDispatcher::setMain(anterior);
}

// Whatever the free text tries, the test refuses it and nothing is written,
// attached or drawn.
TEST_F(Filtros, FiltroGlobalRefusesCriteriaThatWouldWriteOrRunASecondStatement) {
    const QString anexo = QDir(folder.path()).filePath(QStringLiteral("intruso.db"));
    // Entries that begin with 1=1) close the parenthesis Filtro opens after where, and a trailing
    // -- comments out the one it adds, so the wrapping by itself would let a complete second
    // statement through. The last three stay within a single SELECT and would change something by
    // drawing a number or calling a routine.
    const QString criterios[] = {
        QStringLiteral("1=1; DELETE FROM ORBEX_MAT.REQUISICAO"),
        QStringLiteral("1=1; DELETE FROM ORBEX_MAT.TESTE"),
        QStringLiteral("1=1); DELETE FROM ORBEX_MAT.TESTE --"),
        QStringLiteral("1=1) /* fim */; DELETE FROM ORBEX_MAT.TESTE; --"),
        QStringLiteral("1=1);\nUPDATE ORBEX_MAT.TESTE SET NOME = NULL --"),
        QStringLiteral("1=1); DROP TABLE ORBEX_MAT.TESTE --"),
        QStringLiteral("1=1); ATTACH DATABASE '") + anexo + QStringLiteral("' AS INTRUSO --"),
        QStringLiteral("CODIGO = ORBEX_MAT.SQ_TESTE.NEXTVAL"),
        QStringLiteral("CODIGO IN (SELECT ORBEX_MAT.SQ_TESTE.NEXTVAL FROM DUAL)"),
        QStringLiteral("\"orbex.pkg_orbex.set_empresa\"(9) = 1"),
    };
    // Taken once and compared after every criterion, so that a change is reported under the trace
    // of the criterion that made it.
    const QString antes = tabela();
    for (const QString& criterio : criterios) {
        SCOPED_TRACE(criterio.toStdString());
        messages.clear();
        TF_FiltroGlobal dlg;
        dlg.SQL_MAINTABLE = kBase;
        dlg.MemoWhere->setPlainText(criterio);
        EXPECT_THROW(dlg.Filtro(lista, true), db::Abort);
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Erro no filtro!")));
        EXPECT_EQ(tabela(), antes);
    }
    EXPECT_FALSE(QFile::exists(anexo));
    // One criterion calls set_empresa with 9, so a company still at 1 shows that the call had no
    // effect.
    EXPECT_EQ(session->state().company, 1);
    // This check draws a number itself, so it can stand just once and at the end. A result of 2 or
    // more would mean that a criterion had drawn one.
    EXPECT_EQ(session->nextval(QStringLiteral("ORBEX_MAT.SQ_TESTE")), 1) << "no number was drawn";
}

// The list opens a statement it was handed through AplicaCriterio, which
// refuses anything but one read, even a statement no dialog tested.
TEST_F(Filtros, AplicaCriterioOpensForReadingOnly) {
    const QString antes = tabela();
    // No dialog has a say here. The first text carries a second statement, the second is no query
    // at all, and the third is a single SELECT that would draw from the sequence.
    const QString comandos[] = {
        QStringLiteral("SELECT * FROM ( ") + kBase + QStringLiteral(") X where (1=1); DELETE FROM ORBEX_MAT.TESTE"),
        QStringLiteral("DELETE FROM ORBEX_MAT.TESTE"),
        QStringLiteral("SELECT ORBEX_MAT.SQ_TESTE.NEXTVAL CODIGO FROM DUAL"),
    };
    for (const QString& comando : comandos) {
        SCOPED_TRACE(comando.toStdString());
        // Starting from Normal shows that AplicaCriterio sets the reading mode itself, and that it
        // does so even when the opening then fails.
        lista.setExecMode(db::ExecMode::Normal);
        // The error arrives as a DatabaseError and not as Abort, since the box that goes with an
        // Abort is the dialog's work.
        EXPECT_THROW(AplicaCriterio(lista, {comando}), db::DatabaseError);
        EXPECT_EQ(lista.execMode(), db::ExecMode::ReadOnly);
        EXPECT_EQ(tabela(), antes);
    }
    EXPECT_EQ(session->nextval(QStringLiteral("ORBEX_MAT.SQ_TESTE")), 1);
}

// A criterion the database refuses, when the statement is prepared or while
// its rows are read, leaves the list open on its former statement and rows.
TEST_F(Filtros, ARefusedCriterionLeavesTheListAsItWas) {
    const QStringList antes = lista.sql();
    const int linhas = lista.recordCount();
    ASSERT_TRUE(lista.isActive());
    // Rows must be there to begin with, otherwise an emptied list would pass the comparison below.
    ASSERT_GT(linhas, 0);
    // The division fails when a row's value is worked out, while the unknown function already
    // fails when the statement is prepared. Together they cover both moments at which the former
    // state has to be brought back.
    for (const char* criterio : {"CODIGO / 0 = 1", "FUNCAO_NENHUMA(CODIGO) = 1"}) {
        SCOPED_TRACE(criterio);
        const QString comando =
            QStringLiteral("SELECT * FROM ( ") + kBase + QStringLiteral(") X where ") + QString::fromUtf8(criterio);
        EXPECT_THROW(AplicaCriterio(lista, {comando}), db::DatabaseError);
        EXPECT_TRUE(lista.isActive());
        EXPECT_EQ(lista.sql(), antes);
        EXPECT_EQ(lista.recordCount(), linhas);
    }
}

// ---- TF_FiltroGlobal: the buttons -------------------------------------------

TEST_F(Filtros, FiltroGlobalButtonsAppendTheFieldWithATypedLiteral) {
    using Respostas = QList<std::optional<QString>>;
    // The literal follows the type of the field. Text is quoted with its apostrophes doubled, a'b
    // becoming 'a''b'. A number is trimmed and gets a decimal point, " 2,5 " becoming 2.5. A date
    // is padded, 1/2/2024 becoming 01/02/2024, and wrapped in TO_DATE. Connectors and parentheses
    // ask nothing and ignore the chosen field, so their lists of answers and captions are empty.
    struct Caso {
        const char* campo;
        const char* botao;
        Respostas respostas;
        QStringList perguntas;  // captions of the input boxes
        QString acrescenta;
    } casos[] = {
        {"NOME", "SpeedButton3", {QStringLiteral("a'b")}, {QStringLiteral("Valor igual a")},
         QStringLiteral(" \"NOME\" = 'a''b'")},
        {"CODIGO", "SpeedButton15", {QStringLiteral(" 2,5 ")}, {QStringLiteral("Maior ou igual a")},
         QStringLiteral(" \"CODIGO\" >= 2.5")},
        {"CODIGO", "SpeedButton6", {QStringLiteral("-3")}, {QStringLiteral("Diferente de")},
         QStringLiteral(" \"CODIGO\" <> -3")},
        {"DATA", "SpeedButton14", {QStringLiteral("1/2/2024")}, {QStringLiteral("Menor que")},
         QStringLiteral(" \"DATA\" < TO_DATE('01/02/2024', 'DD-MM-YYYY')")},
        {"NOME", "SpeedButton11", {QStringLiteral("a'b")}, {QStringLiteral("Contendo")},
         QStringLiteral(" \"NOME\" like '%a''b%'")},
        {"NOME", "SpeedButton7", {QStringLiteral(" Br ")}, {QStringLiteral("Iniciado por")},
         QStringLiteral(" \"NOME\" like 'Br%'")},
        {"NOME", "SpeedButton10", {QStringLiteral("za")}, {QStringLiteral("Finalizado por")},
         QStringLiteral(" \"NOME\" like '%za'")},
        {"DATA", "SpeedButton12", {QStringLiteral("01/02/2024"), QStringLiteral("31/12/2024")},
         {QStringLiteral("Valor Inicial"), QStringLiteral("Valor Final")},
         QStringLiteral(" \"DATA\" BETWEEN TO_DATE('01/02/2024', 'DD-MM-YYYY') AND TO_DATE('31/12/2024', 'DD-MM-YYYY')")},
        {"NOME", "SpeedButton9", {}, {}, QStringLiteral(" AND ")},
        {"NOME", "SpeedButton8", {}, {}, QStringLiteral(" OR ")},
        {"NOME", "SpeedButton4", {}, {}, QStringLiteral(" ( ")},
        {"NOME", "SpeedButton5", {}, {}, QStringLiteral(" ) ")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        messages.clear();
        // The input boxes open while the button is being clicked, inside the modal run, so their
        // answers must be queued before the dialog starts.
        for (const auto& r : c.respostas) messages.answerInput(r);
        TF_FiltroGlobal dlg;
        dlg.SQL_MAINTABLE = kBase;
        dlg.MemoWhere->setPlainText(QStringLiteral("CODIGO > 0"));
        filtra(dlg, [&] {
            selecionaCampo(dlg.ListFieldWhere, QString::fromLatin1(c.campo));
            botao(&dlg, c.botao)->click();
            // Leaving by Cancel keeps the memo's text readable afterwards and spares it the
            // statement test, which a fragment ending in AND or an open parenthesis could not
            // pass.
            dlg.B_Cancela->click();
        });
        EXPECT_EQ(dlg.MemoWhere->toPlainText(), QStringLiteral("CODIGO > 0") + c.acrescenta);
        QStringList perguntas;
        for (const auto& i : messages.inputs()) perguntas << i.caption;
        EXPECT_EQ(perguntas, c.perguntas);
        EXPECT_TRUE(messages.messages().isEmpty());
    }
}

// What the buttons append selects the expected rows.
TEST_F(Filtros, FiltroGlobalButtonCriteriaSelectTheExpectedRows) {
    // Where the test above compares text, this one runs it. The pattern d'A finds Joana d'Arc
    // alone. The period keeps 10/03/2024 and 31/12/2024, so its last day is included. The bound of
    // 2 keeps codes 1 and 2.
    struct Caso {
        const char* campo;
        const char* botao;
        QStringList respostas;
        QList<int> codigos;
    } casos[] = {
        {"NOME", "SpeedButton11", {QStringLiteral("d'A")}, {3}},
        {"DATA", "SpeedButton12", {QStringLiteral("01/02/2024"), QStringLiteral("31/12/2024")}, {2, 3}},
        {"CODIGO", "SpeedButton13", {QStringLiteral("2")}, {1, 2}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        // The case before applied its criterion to the list, so it is set back to the plain base
        // before the next dialog reads its fields.
        lista.close();
        lista.setSql({kBase});
        lista.open();
        for (const QString& r : c.respostas) messages.answerInput(r);
        TF_FiltroGlobal dlg;
        dlg.SQL_MAINTABLE = kBase;
        const QString comando = filtra(dlg, [&] {
            selecionaCampo(dlg.ListFieldWhere, QString::fromLatin1(c.campo));
            botao(&dlg, c.botao)->click();
            dlg.B_OK->click();
        });
        AplicaCriterio(lista, {comando}, dlg.ParametersValues);
        EXPECT_EQ(codigos(lista), c.codigos) << comando.toStdString();
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Bad or missing input: a clear message (or none for an empty answer) and
// the criterion as it was.
TEST_F(Filtros, FiltroGlobalButtonsRefuseBadInputAndAppendNothing) {
    using Respostas = QList<std::optional<QString>>;
    // An answer of nullopt is a cancelled box, which differs from an empty or blank text, though
    // all three end without a message. A wrong value such as 31/02/2024, a day that does not
    // exist, ends with a message that names the accepted form. In the period cases the first
    // answer is good and the second is not, so nothing may reach the memo until both are accepted.
    struct Caso {
        const char* nome;
        const char* campo;  // null: none selected
        const char* botao;
        Respostas respostas;
        QString mensagem;  // empty: none
    } casos[] = {
        {"no field", nullptr, "SpeedButton3", {QStringLiteral("1")}, QStringLiteral("Selecione um campo disponível!")},
        {"no field, pattern", nullptr, "SpeedButton11", {}, QStringLiteral("Nenhum campo foi selecionado !")},
        {"no field, period", nullptr, "SpeedButton12", {}, QStringLiteral("Selecione um campo disponível!")},
        {"not a date", "DATA", "SpeedButton3", {QStringLiteral("31/02/2024")},
         QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA")},
        {"not a date, period", "DATA", "SpeedButton12", {QStringLiteral("01/01/2024"), QStringLiteral("amanhã")},
         QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA")},
        {"not a number", "CODIGO", "SpeedButton3", {QStringLiteral("1 OR 1=1")},
         QStringLiteral("Número Inválido: 1 OR 1=1\n\rInforme algarismos, com vírgula ou ponto decimal (ex.: 1234,56).")},
        {"cancelled", "NOME", "SpeedButton3", {std::nullopt}, {}},
        {"blank", "NOME", "SpeedButton16", {QStringLiteral("  ")}, {}},
        {"blank pattern", "NOME", "SpeedButton7", {QString()}, {}},
        {"period cancelled", "CODIGO", "SpeedButton12", {QStringLiteral("1"), std::nullopt}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        messages.clear();
        for (const auto& r : c.respostas) messages.answerInput(r);
        TF_FiltroGlobal dlg;
        dlg.SQL_MAINTABLE = kBase;
        dlg.MemoWhere->setPlainText(QStringLiteral("CODIGO > 0"));
        filtra(dlg, [&] {
            // A null campo leaves the list without a selection, which is what the first three
            // cases need.
            if (c.campo) selecionaCampo(dlg.ListFieldWhere, QString::fromLatin1(c.campo));
            botao(&dlg, c.botao)->click();
            dlg.B_Cancela->click();
        });
        // The memo starts with text of its own, so this catches a button that clears or rewrites
        // the criterion as well as one that appends to it.
        EXPECT_EQ(dlg.MemoWhere->toPlainText(), QStringLiteral("CODIGO > 0"));
        EXPECT_EQ(messages.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
}

// The text to go back to is the one the memo held when the dialog opened, CODIGO = 1. The later
// CODIGO = 2 was typed inside the dialog and cleared, so getting it back would mean that the
// button merely undid the clearing.
TEST_F(Filtros, FiltroGlobalClearAndRestoreTheCriterion) {
    TF_FiltroGlobal dlg;
    dlg.SQL_MAINTABLE = kBase;
    dlg.MemoWhere->setPlainText(QStringLiteral("CODIGO = 1"));
    filtra(dlg, [&] {
        dlg.MemoWhere->setPlainText(QStringLiteral("CODIGO = 2"));
        dlg.SpeedButton1->click();
        EXPECT_TRUE(dlg.MemoWhere->toPlainText().isEmpty());
        dlg.SpeedButton2->click();
        EXPECT_EQ(dlg.MemoWhere->toPlainText(), QStringLiteral("CODIGO = 1"));
        dlg.B_Cancela->click();
    });
}

// The sort page: fields move between the lists, desc follows the check box
// and is dropped on the way back; the field lists are sorted; calculated
// fields are no columns of the statement and are not offered.
TEST_F(Filtros, FiltroGlobalSortListMovesFieldsBothWays) {
    // The list is closed while the calculated field is added and then opened again, so that the
    // dialog meets a list that already has it.
    lista.close();
    lista.addCalculatedField(QStringLiteral("CALCULADO"), db::FieldType::String);
    lista.open();
    TF_FiltroGlobal dlg;
    dlg.SQL_MAINTABLE = kBase;
    // The sort is given before the dialog opens. The quotes belong to the stored form: the list
    // shows plain NOME, and the field is no longer offered among those still to be chosen.
    dlg.SetListaOrdenacao(QStringLiteral("\"NOME\""));  // as a column-title sort leaves it
    auto itens = [](QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    };
    const QString comando = filtra(dlg, [&] {
        // The names come in alphabetical order, not in the CODIGO, NOME, DATA order of the SELECT.
        // The criterion page still offers NOME, because being sorted by it does not use it up
        // there.
        EXPECT_EQ(itens(dlg.ListFieldWhere), (QStringList{"CODIGO", "DATA", "NOME"}));
        EXPECT_EQ(itens(dlg.ListFieldOrder), (QStringList{"CODIGO", "DATA"}));
        EXPECT_EQ(itens(dlg.ListFieldOrderSelect), QStringList{"NOME"});
        selecionaCampo(dlg.ListFieldOrder, QStringLiteral("DATA"));
        dlg.ckDesc->setChecked(true);
        dlg.B_adiciona->click();
        EXPECT_EQ(itens(dlg.ListFieldOrderSelect), (QStringList{"NOME", "DATA desc"}));
        EXPECT_EQ(itens(dlg.ListFieldOrder), QStringList{"CODIGO"});
        selecionaCampo(dlg.ListFieldOrderSelect, QStringLiteral("NOME"));
        dlg.B_Remove->click();
        selecionaCampo(dlg.ListFieldOrderSelect, QStringLiteral("DATA desc"));
        dlg.B_Remove->click();
        // Both fields are back at their sorted places, and "DATA desc" has returned as plain DATA.
        // Keeping the suffix would offer a name that is no column.
        EXPECT_EQ(itens(dlg.ListFieldOrder), (QStringList{"CODIGO", "DATA", "NOME"}));
        // The desc box was ticked earlier and has not been touched since, so CODIGO is added as a
        // descending entry without ticking it again.
        selecionaCampo(dlg.ListFieldOrder, QStringLiteral("CODIGO"));
        dlg.B_adiciona->click();
        dlg.B_OK->click();
    });
    // The stored sort keeps the direction inside the quotes, as "CODIGO desc", while the statement
    // needs it outside, as "CODIGO" desc. Left inside, the database would take the whole text for
    // a column name.
    EXPECT_EQ(dlg.ListaOrdenacao(), QStringLiteral("\"CODIGO desc\""));
    EXPECT_TRUE(comando.endsWith(kOrderBy + QStringLiteral(" order by \"CODIGO\" desc"))) << comando.toStdString();
}

// ---- TF_FiltroGlobal2 ---------------------------------------------------------

// A list statement as the grid-suite lists write it, with old criteria and
// a sort tail; its parameter lets every row through.
const QStringList kLista2 = {
    QStringLiteral("SELECT * FROM (SELECT CODIGO, NOME, DATA FROM ORBEX_MAT.TESTE WHERE CODIGO <= :pMax) T"),
    QStringLiteral("/* Clausula WHERE */"),
    QStringLiteral("WHERE "),
    QStringLiteral("  \"CODIGO\" > 100"),
    QStringLiteral("/* Clausula ORDER BY */"),
    QStringLiteral("ORDER BY \"CODIGO\" DESC"),
};

// The base fixture with the list moved to kLista2. The old criterion asks for codes above 100 and
// the highest is 5, so the list starts empty, and rows that appear later show that the criterion
// was replaced and not added to.
class Filtros2 : public Filtros {
protected:
    void SetUp() override {
        Filtros::SetUp();
        lista.close();
        lista.setSql(kLista2);
        // The value goes in after the statement that names the parameter and before the opening
        // that needs it. With 9, above every code, the inner condition lets all five rows through.
        lista.paramByName(QStringLiteral("pMax")).setAsFloat(9);
        lista.open();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on this
        // empty start.
        ASSERT_TRUE(lista.isEmpty());
    }
    // Runs the dialog on `lista`; `drive` acts while it is open and leaves
    // the modal result (OK unless it says otherwise).
    void filtra2(TF_FiltroGlobal2& dlg, const std::function<void()>& drive = {}) {
        // Without a drive the dialog is accepted as it stands. A drive that pressed Cancel has
        // already hidden the window, and the visibility check keeps OK from being pressed on top
        // of it.
        modal.setDriver([&](QWidget* w) {
            if (drive) drive();
            if (w->isVisible()) dlg.B_OK->click();
            return ui::ModalRunner::result(w);
        });
        // This Filtro returns nothing: the outcome is read from dlg.OK and from the list, whose
        // statement it rewrites and reopens itself.
        dlg.Filtro(lista);
    }
};

// Only the criterion line between WHERE and the sort marker may change: the base, both markers and
// the descending sort have to come back word for word. The sort is also why the expected codes run
// from high to low.
TEST_F(Filtros2, CriteriaRowsReplaceTheWhereLinesAndKeepTheSortTail) {
    // Each criteria row becomes one line, the first indented and the others led by AND or OR. AND
    // binds before OR, so in "E and OU" the name and code conditions give row 2 and the date adds
    // row 4. In "the rest", Lima gives row 2 and the three conditions after OR give 4 and 5.
    // DENTRO splits its value at the commas and trims the parts, while INICIADO keeps even a
    // number as a quoted pattern.
    struct Caso {
        const char* nome;
        QList<Linha> linhas;
        QStringList criterio;
        QList<int> codigos;
    } casos[] = {
        {"NULO", {{{}, "NOME", "NULO", {}, {}}}, {"  \"NOME\" IS NULL"}, {5}},
        {"DENTRO", {{{}, "CODIGO", "DENTRO", "1,2, 3", {}}}, {"  \"CODIGO\" IN (1,2,3)"}, {3, 2, 1}},
        {"DENTRO text", {{{}, "NOME", "DENTRO", "Ana Souza,Carla Dias", {}}},
         {"  \"NOME\" IN ('Ana Souza','Carla Dias')"}, {4, 1}},
        {"ENTRE", {{{}, "CODIGO", "ENTRE", "2", "4"}}, {"  \"CODIGO\" BETWEEN 2 AND 4"}, {4, 3, 2}},
        {"ENTRE dates", {{{}, "DATA", "ENTRE", "01/02/2024", "31/12/2024"}},
         {"  \"DATA\" BETWEEN TO_DATE('01/02/2024', 'DD-MM-YYYY') AND TO_DATE('31/12/2024', 'DD-MM-YYYY')"}, {3, 2}},
        {"CONTENDO apostrophe", {{{}, "NOME", "CONTENDO", "d'A", {}}}, {"  \"NOME\" LIKE '%d''A%'"}, {3}},
        {"quoted value", {{{}, "NOME", "IGUAL", "x' OR '1'='1", {}}}, {"  \"NOME\" = 'x'' OR ''1''=''1'"}, {}},
        {"INICIADO on a number", {{{}, "CODIGO", "INICIADO", "4", {}}}, {"  \"CODIGO\" LIKE '4%'"}, {4}},
        {"E and OU",
         {{{}, "NOME", "INICIADO", "Br", {}}, {"E", "CODIGO", "MENOR", "5", {}}, {"OU", "DATA", "MAIOR IGUAL", "1/1/2025", {}}},
         {"  \"NOME\" LIKE 'Br%'", "AND  \"CODIGO\" < 5", "OR  \"DATA\" >= TO_DATE('01/01/2025', 'DD-MM-YYYY')"},
         {4, 2}},
        {"the rest", {{{}, "NOME", "FINALIZADO", "Lima", {}}, {"OU", "CODIGO", "DIFERENTE", "2,0", {}},
                      {"E", "CODIGO", "MAIOR", "3", {}}, {"E", "CODIGO", "MENOR IGUAL", "5", {}}},
         {"  \"NOME\" LIKE '%Lima'", "OR  \"CODIGO\" <> 2.0", "AND  \"CODIGO\" > 3", "AND  \"CODIGO\" <= 5"},
         {5, 4, 2}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        lista.close();
        // Undoes the rewriting of the previous case. The parameter is not given again, so the
        // expected rows count on the 9 from SetUp still being in force.
        lista.setSql(kLista2);
        lista.open();
        TF_FiltroGlobal2 dlg;
        acrescentaLinhas(dlg, c.linhas);
        filtra2(dlg);
        EXPECT_TRUE(dlg.OK);
        // Built from the same lines the list was given, with kLista2[3], the old criterion, left
        // out and the new lines in its place.
        const QStringList esperado = QStringList{kLista2[0], kLista2[1], kLista2[2]} + c.criterio +
                                     QStringList{kLista2[4], kLista2[5]};
        EXPECT_EQ(lista.sql(), esperado);
        EXPECT_TRUE(lista.isActive());
        EXPECT_EQ(lista.execMode(), db::ExecMode::ReadOnly);
        EXPECT_EQ(codigos(lista), c.codigos);
        EXPECT_TRUE(dlg.ParametersValues.isEmpty()) << "the captured parameters are forgotten";
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

// With no rows left, more than the old criterion has to go: the WHERE line and its marker leave
// with it, as a WHERE with nothing behind it would not run. The list then shows all five codes,
// still in descending order.
TEST_F(Filtros2, DeletingEveryRowRemovesTheOldCriteriaAndKeepsTheSortTail) {
    TF_FiltroGlobal2 dlg;
    // Two rows are put in so that the first delete leaves one behind and the second empties the
    // set. The third click then meets a set with no row to delete.
    acrescentaLinhas(dlg, {{{}, "CODIGO", "IGUAL", "1", {}}, {"E", "NOME", "NULO", {}, {}}});
    filtra2(dlg, [&] {
        dlg.nbDelete->click();
        dlg.nbDelete->click();
        EXPECT_TRUE(dlg.Q_Criterio->isEmpty());
        dlg.nbDelete->click();  // nothing left: nothing happens
    });
    EXPECT_TRUE(dlg.OK);
    EXPECT_EQ(lista.sql(), (QStringList{kLista2[0], kLista2[4], kLista2[5]}));
    EXPECT_EQ(codigos(lista), (QList<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(messages.messages().isEmpty());
}

// A criterion that cannot run, or a value that is not what its field holds:
// the list keeps its statement and rows.
// The grid-criteria filter speaks the user's language too.
TEST_F(Filtros2, SpeaksTheUsersLanguage) {
    ui::LanguageDispatcher idiomas({QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")});
    ui::LanguageDispatcher* anterior = ui::LanguageDispatcher::main();
    // In place before the dialogs are built, and taken out again at the end because the dispatcher
    // is local to this test.
    ui::LanguageDispatcher::setMain(&idiomas);
    const struct {
        int idioma;
        const char* campo;
        const char* erro;
        const char* data;
    } casos[] = {
        {1, "Campo", "Erro no Critério de Seleção!", "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
        {2, "Campo", "¡Error en el Criterio de Selección!", "¡Fecha inválida!\n\rFormato válido: DD/MM/AAAA"},
        {3, "Field", "Error in the Selection Criteria!", "Invalid date!\n\rValid format: DD/MM/YYYY"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        idiomas.setActiveLanguage(c.idioma);
        TF_FiltroGlobal2 dlg;
        EXPECT_EQ(dlg.Label1->text(), QString::fromUtf8(c.campo));
        // Two dialogs add to these messages, so they are cleared once per language and compared
        // together at the end, in the order of the two runs.
        messages.clear();
        acrescentaLinhas(dlg, {{{}, "SEM_CAMPO", "IGUAL", "1", {}}});
        // An unknown field is refused by a message and a normal return, whereas the impossible
        // date in the second dialog ends in db::Abort. That is why the two calls are written
        // differently.
        filtra2(dlg);
        TF_FiltroGlobal2 data;
        acrescentaLinhas(data, {{{}, "DATA", "IGUAL", "31/02/2024", {}}});
        EXPECT_THROW(filtra2(data), db::Abort);
        EXPECT_EQ(messages.texts(), (QStringList{QString::fromUtf8(c.erro), QString::fromUtf8(c.data)}));
    }
    ui::LanguageDispatcher::setMain(anterior);
}

// There are two ways to fail. A value that does not suit its field is caught while the criterion
// is written and throws db::Abort after its message. A criterion that cannot run is reported and
// Filtro returns normally. Either way dlg.OK stays false, and the list keeps its statement, its
// rows and its open state.
TEST_F(Filtros2, AFailingCriterionLeavesTheListAsItWas) {
    // The first case uses a one-line statement that has none of the markers of kLista2. In "not a
    // number" DENTRO splits at the comma, so 1 is accepted and the message quotes just the part
    // after it.
    struct Caso {
        const char* nome;
        QStringList sql;  // the list's statement
        QList<Linha> linhas;
        QString mensagem;
        bool aborta;
    } casos[] = {
        {"server rejects", {kBase + QStringLiteral(" WHERE CODIGO <= :pMax ORDER BY CODIGO")},
         {{{}, "CODIGO", "IGUAL", "1", {}}}, QStringLiteral("Erro no Critério de Seleção!"), false},
        {"unknown field", kLista2, {{{}, "SEM_CAMPO", "IGUAL", "1", {}}},
         QStringLiteral("Erro no Critério de Seleção!"), false},
        {"not a date", kLista2, {{{}, "DATA", "IGUAL", "31/02/2024", {}}},
         QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"), true},
        {"not a number", kLista2, {{{}, "CODIGO", "DENTRO", "1,2); DELETE FROM ORBEX_MAT.TESTE --", {}}},
         QStringLiteral("Número Inválido: 2); DELETE FROM ORBEX_MAT.TESTE --\n\rInforme algarismos, com vírgula ou "
                        "ponto decimal (ex.: 1234,56)."),
         true},
        {"second value", kLista2, {{{}, "CODIGO", "ENTRE", "1", "x"}},
         QStringLiteral("Número Inválido: x\n\rInforme algarismos, com vírgula ou ponto decimal (ex.: 1234,56)."), true},
    };
    const QString antes = tabela();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        messages.clear();
        lista.close();
        lista.setSql(c.sql);
        lista.open();
        // Read anew for every case because the statements differ: the first one shows all five
        // rows, while kLista2 shows none.
        const QList<int> linhas = codigos(lista);
        TF_FiltroGlobal2 dlg;
        acrescentaLinhas(dlg, c.linhas);
        if (c.aborta) EXPECT_THROW(filtra2(dlg), db::Abort);
        else filtra2(dlg);
        EXPECT_FALSE(dlg.OK);
        EXPECT_EQ(messages.texts(), QStringList{c.mensagem});
        EXPECT_EQ(lista.sql(), c.sql);
        EXPECT_TRUE(lista.isActive());
        EXPECT_EQ(codigos(lista), linhas);
        EXPECT_TRUE(dlg.ParametersValues.isEmpty());
    }
    EXPECT_EQ(tabela(), antes);

    messages.clear();
    lista.close();
    lista.setSql(kLista2);
    lista.open();
    TF_FiltroGlobal2 cancelado;
    acrescentaLinhas(cancelado, {{{}, "CODIGO", "IGUAL", "1", {}}});
    // Cancelling is the quiet way out: the statement is kept, the mode is still Normal, and in
    // contrast to the cases above no message appears.
    filtra2(cancelado, [&] { cancelado.B_Cancela->click(); });
    EXPECT_FALSE(cancelado.OK);
    EXPECT_EQ(lista.sql(), kLista2);
    EXPECT_EQ(lista.execMode(), db::ExecMode::Normal);
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Editing a row in the dialog: a new row's defaults, the values the
// operator clears and the edits it locks, and typing that counts even when
// OK is pressed without leaving the edit.
TEST_F(Filtros2, RowEditingFollowsTheOperator) {
    TF_FiltroGlobal2 dlg;
    filtra2(dlg, [&] {
        db::Query& q = *dlg.Q_Criterio;
        // Reads the record behind the dialog and not the edits, so it shows what the criterion
        // will be built from.
        auto valor = [&](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asString(); };
        auto opera = [&](const char* operador) {
            const int i = dlg.DBComboBox2->findText(QString::fromLatin1(operador));
            ASSERT_GE(i, 0);
            // This is the signal a combo box sends when a user picks an entry. Setting its index
            // from code would not send it, and the dialog would not react to the new operator.
            emit dlg.DBComboBox2->activated(i);
        };
        dlg.nbInsert->click();
        EXPECT_EQ(valor("conector"), QStringLiteral("E"));
        EXPECT_EQ(valor("operador"), QStringLiteral("IGUAL"));
        EXPECT_EQ(valor("campo"), QStringLiteral("CODIGO")) << "the list's first field";
        // IGUAL takes one value, so the second edit starts locked, and the pointer over it says
        // so.
        EXPECT_TRUE(dlg.DBEdit2->isReadOnly());
        EXPECT_EQ(dlg.DBEdit2->cursor().shape(), Qt::ForbiddenCursor);

        opera("ENTRE");
        EXPECT_FALSE(dlg.DBEdit2->isReadOnly());
        EXPECT_EQ(dlg.DBEdit2->cursor().shape(), Qt::IBeamCursor);
        q.fieldByName(QStringLiteral("valor1")).setAsString(QStringLiteral("1"));
        q.fieldByName(QStringLiteral("valor2")).setAsString(QStringLiteral("3"));
        // Going from ENTRE to an operator with one value drops the second and keeps the first.
        // NULO below drops the first too. Otherwise a value the user can no longer edit would stay
        // in the row.
        opera("MAIOR");
        EXPECT_EQ(valor("valor1"), QStringLiteral("1"));
        EXPECT_TRUE(q.fieldByName(QStringLiteral("valor2")).isNull());
        opera("NULO");
        EXPECT_TRUE(q.fieldByName(QStringLiteral("valor1")).isNull());
        EXPECT_TRUE(dlg.DBEdit1->isReadOnly());
        EXPECT_EQ(dlg.DBEdit1->cursor().shape(), Qt::ForbiddenCursor);

        opera("MENOR IGUAL");
        EXPECT_FALSE(dlg.DBEdit1->isReadOnly());
        // The typed text is still pending in the edit when the driver ends, and filtra2 then
        // presses OK. The 2 has to be stored in valor1 by then, or the criterion would have no
        // value.
        QTest::keyClicks(dlg.DBEdit1, QStringLiteral("2"));
        EXPECT_TRUE(dlg.DBEdit1->hasPendingText());
    });
    EXPECT_TRUE(dlg.OK);
    // Position 3 is where the old criterion stood. The new row's connector is E, yet the line
    // starts with spaces and no AND, because the first row has nothing before it to be joined to.
    EXPECT_EQ(lista.sql().mid(3, 1), QStringList{"  \"CODIGO\" <= 2"});
    EXPECT_EQ(codigos(lista), (QList<int>{2, 1}));
}

// The record panels: the current row's panel holds the live controls, the
// others show their row as text, and a click on a panel moves to its row.
TEST_F(Filtros2, RecordPanelsShowTheOtherRowsAndAClickMovesToOne) {
    TF_FiltroGlobal2 dlg;
    acrescentaLinhas(dlg, {{{}, "CODIGO", "IGUAL", "1", {}}, {"OU", "NOME", "NULO", {}, {}}});
    // A label knows its panel through the property "painel". The labels of the current row's panel
    // are hidden behind the live controls, so the visibility test makes that panel read as empty.
    auto textos = [&](int painel) {
        QList<QLabel*> out;
        for (QLabel* l : dlg.DBCtrlGrid1->findChildren<QLabel*>())
            if (l->property("painel").toInt() == painel && l->isVisible()) out << l;
        return out;
    };
    auto lidos = [&](int painel) {
        QStringList out;
        for (QLabel* l : textos(painel)) out << l->text();
        return out;
    };
    filtra2(dlg, [&] {
        // The rows were appended before the dialog opened, which would leave the second one
        // current, so the dialog has to move to the first by itself.
        EXPECT_EQ(dlg.Q_Criterio->recNo(), 1);
        EXPECT_TRUE(lidos(0).isEmpty());
        EXPECT_EQ(lidos(1), (QStringList{"OU", "NOME", "NULO", "", ""}));
        const int topo = dlg.DBComboBox2->geometry().top();

        // The labels are fetched before the click, since afterwards this panel is the current one
        // and they no longer count as visible.
        const QList<QLabel*> segundo = textos(1);
        ASSERT_EQ(segundo.size(), 5);
        QTest::mouseClick(segundo[2], Qt::LeftButton);
        EXPECT_EQ(dlg.Q_Criterio->recNo(), 2);
        EXPECT_EQ(lidos(0), (QStringList{"", "CODIGO", "IGUAL", "1", ""}));
        EXPECT_TRUE(lidos(1).isEmpty());
        // The live controls move down to the clicked row's panel, 29 pixels below the first, and
        // are not created a second time.
        EXPECT_EQ(dlg.DBComboBox2->geometry().top(), topo + 29);
        EXPECT_EQ(dlg.DBComboBox2->currentText(), QStringLiteral("NULO"));
        dlg.B_Cancela->click();
    });
}

}  // namespace

namespace {

// The server's words for a technical message, as the error window shows them.
QString mensagemDoServidor(const QString& tecnica) {
    db::Query q;
    // The message travels as a bound parameter, so quotes in a technical text cannot break the
    // statement.
    q.setSql({QStringLiteral("select orbex.pkg_erro.mensagem_erro(:1) mensagem from dual")});
    q.paramByName(QStringLiteral("1")).setAsString(tecnica);
    q.open();
    return q.field(0).asString();
}

long picoDeMemoriaKb() {
    // ru_maxrss is the highest resident size the process has reached, in kilobytes on Linux. It
    // does not go down when memory is released, so the difference between two readings shows how
    // far the peak has risen.
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// Builds criteria of a chosen depth or length: "(" 5000 times opens five thousand parentheses.
QString vezes(const char* texto, int n) { return QString::fromUtf8(texto).repeated(n); }

// Criteria a hostile or clumsy user may type, run as the dialog runs them
// (its test, then the list's opening): each ends with a message in the
// user's words within the time limit, the program goes on with the list as
// it was, memory stays bounded, and another process's save on the same
// folder goes through while a long one runs.
TEST_F(Filtros, HostileCriteriaEndWithAMessageInBoundedTimeAndMemory) {
    // Joins fourteen copies of the table, A0 to A13, without a condition. Five rows each make 5 to
    // the power of 14, about 6.1 billion combinations to count, far more than the time limit
    // allows.
    const QString produto = QStringLiteral("(SELECT COUNT(*) FROM ORBEX_MAT.TESTE A0") +
                            [] {
                                QString s;
                                for (int i = 1; i < 14; ++i) s += QStringLiteral(", ORBEX_MAT.TESTE A%1").arg(i);
                                return s;
                            }() +
                            QStringLiteral(") > 0");
    // The causa is a piece of the message, so that each criterion has to fail for its own reason.
    // The "too long" entry repeats 14 characters 6000 times and reaches 84,000, and the
    // replacement would produce 32,767 times 32,767 characters, over a billion. Where longo is not
    // given it is false.
    struct Caso {
        const char* nome;
        QString criterio;
        const char* causa;  // in the dialog's box or the error window, in Portuguese
        bool longo;         // runs until its time limit
    } casos[] = {
        {"deep parentheses", vezes("(", 5000) + QStringLiteral("CODIGO = 1") + vezes(")", 5000), "aninhados demais"},
        {"parentheses past the engine's parser", vezes("(", 150) + QStringLiteral("CODIGO = 1") + vezes(")", 150),
         "aninhados demais"},
        {"CASE in CASE", QStringLiteral("CODIGO = ") + vezes("CASE WHEN 1 = 1 THEN ", 1000) + QStringLiteral("1") +
                             vezes(" END", 1000),
         "aninhados demais"},
        {"NOT after NOT", vezes("NOT ", 5000) + QStringLiteral("CODIGO = 1"), "aninhados demais"},
        {"sign after sign", QStringLiteral("CODIGO = ") + vezes("- ", 5000) + QStringLiteral("1"), "aninhados demais"},
        {"too long", vezes("CODIGO = 1 OR ", 6000) + QStringLiteral("1 = 0"), "é long"},
        {"endless recursion",
         QStringLiteral("EXISTS (WITH C (N) AS (SELECT 1 FROM DUAL UNION ALL SELECT N + 1 FROM C)"
                        " SELECT 1 FROM C WHERE N < 0)"),
         "tempo limite", true},
        {"product of fourteen tables", produto, "tempo limite", true},
        {"text doubling itself",
         QStringLiteral("EXISTS (WITH C (S) AS (SELECT 'x' FROM DUAL UNION ALL SELECT S || S FROM C)"
                        " SELECT 1 FROM C WHERE S IS NULL)"),
         "tamanho permitido"},
        {"huge padding", QStringLiteral("LENGTH(RPAD('x', 1000000000)) > 0"), "tamanho permitido"},
        {"replacement blow-up", QStringLiteral("LENGTH(REPLACE(RPAD('x', 32767, 'x'), 'x', RPAD('y', 32767, 'y'))) > 0"),
         "tamanho permitido"},
        {"zero blob", QStringLiteral("LENGTH(ZEROBLOB(2000000000)) > 0"), "não é permitido"},
        {"printf", QStringLiteral("LENGTH(PRINTF('%.*c', 2000000000, 'x')) > 0"), "não é permitido"},
        {"tokenizer pointer", QStringLiteral("FTS3_TOKENIZER('simple') IS NOT NULL"), "não é permitido"},
        {"tokenizer overwrite", QStringLiteral("FTS3_TOKENIZER('simple', X'4141414141414141') IS NOT NULL"),
         "não é permitido"},
        {"extension", QStringLiteral("LOAD_EXTENSION('/tmp/libnada.so') IS NULL"), "não é permitido"},
        {"file", QStringLiteral("READFILE('/etc/passwd') IS NOT NULL"), "READFILE"},
    };
    const QList<int> antes = codigos(lista);
    const long memoriaAntes = picoDeMemoriaKb();
    // The limit is read from the database layer, in milliseconds, so the test keeps up with a
    // changed setting.
    const qint64 limite = db::readOnlyTimeLimit().count();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        messages.clear();
        // The other process starts before the long query so that the two overlap. It writes the
        // case's name into row 5. The list check further down compares codes alone and is not
        // disturbed by that.
        QProcess gravador;
        if (c.longo)
            gravador.start(testsupport::dbToolPath(),
                           {QStringLiteral("sql"), folder.path(),
                            QStringLiteral("UPDATE ORBEX_MAT.TESTE SET NOME = '%1' WHERE CODIGO = 5")
                                .arg(QString::fromUtf8(c.nome))});
        QElapsedTimer relogio;
        relogio.start();
        QString mensagem;
        TF_FiltroGlobal dlg;
        dlg.SQL_MAINTABLE = kBase;
        dlg.MemoWhere->setPlainText(c.criterio);
        // A criterion can be stopped in two places. If the dialog's test refuses it, Abort arrives
        // and the words are in the message box. If it passes the test and fails when the list
        // opens, a DatabaseError arrives with no box, and its technical text is translated as the
        // error window would do it.
        try {
            const QString comando = dlg.Filtro(lista, true);
            AplicaCriterio(lista, {comando}, dlg.ParametersValues);
            ADD_FAILURE() << "the criterion ran";
        } catch (const db::Abort&) {
            ASSERT_EQ(messages.texts().size(), 1);
            mensagem = messages.texts()[0];
            EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Erro no filtro!")));
        } catch (const db::DatabaseError& e) {
            EXPECT_TRUE(messages.texts().isEmpty());
            mensagem = mensagemDoServidor(e.message());
        }
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.causa))) << mensagem.toStdString();
        // The three seconds on top leave room for building the dialog, stopping the query and
        // reopening the list.
        EXPECT_LT(relogio.elapsed(), limite + 3000);
        EXPECT_TRUE(lista.isActive());
        EXPECT_EQ(codigos(lista), antes);
        if (c.longo) {
            // Waited for while the query has already ended. A save held back by the reading would
            // show up here as a timeout or as an exit code other than 0.
            ASSERT_TRUE(gravador.waitForFinished(20000));
            EXPECT_EQ(gravador.exitCode(), 0) << gravador.readAllStandardError().toStdString();
            db::Query q;
            q.setSql({QStringLiteral("SELECT NOME FROM ORBEX_MAT.TESTE WHERE CODIGO = 5")});
            q.open();
            // The exit code alone could hide an update that touched no row, so the saved name is
            // read back.
            EXPECT_EQ(q.field(0).asString(), QString::fromUtf8(c.nome)) << "the other process's save went through";
        }
    }
    // The figure is in kilobytes, so the bound is 1 GB for all the cases together.
    EXPECT_LT(picoDeMemoriaKb() - memoriaAntes, 1024L * 1024) << "kB of peak memory added";
}

// A long query shows a window after a moment; Esc there stops the query,
// which ends with the cancel message, and the window goes away.
TEST_F(Filtros, TheUserStopsALongQueryFromItsWindow) {
    ui::installQueryCancel();
    const auto limite = db::readOnlyTimeLimit();
    // Raised to a minute so that the time limit cannot end the query before Esc does.
    db::setReadOnlyTimeLimit(std::chrono::milliseconds(60000));
    // Runs on every way out, including a failed ASSERT, so that later tests get back the former
    // limit and no watcher.
    const auto restaura = qScopeGuard([&] {
        db::setCancelWatcher(nullptr);
        db::setReadOnlyTimeLimit(limite);
    });
    // A QPointer turns null when its widget is deleted, so the checks at the end can look at the
    // window after the query without risking a dead pointer.
    QPointer<QWidget> janela;
    QString rotulo;
    // Set before the query, because AplicaCriterio holds this thread until it ends. The timer can
    // fire in the meantime only if events are handled while the query runs, and the Esc key needs
    // the same.
    QTimer::singleShot(1500, [&] {
        janela = QApplication::activeModalWidget();
        // With no window there is nothing to press: the query runs on until its limit and the
        // checks below report it.
        if (!janela) return;
        if (auto* l = janela->findChild<QLabel*>()) rotulo = l->text();
        QTest::keyClick(janela, Qt::Key_Escape);
    });
    QElapsedTimer relogio;
    relogio.start();
    // The recursion counts up from 1 and the condition waits for a value below 0, so the query has
    // no end of its own and must be stopped.
    const QString comando = QStringLiteral("SELECT * FROM ( ") + kBase +
                            QStringLiteral(") X where EXISTS (WITH C (N) AS (SELECT 1 FROM DUAL UNION ALL"
                                           " SELECT N + 1 FROM C) SELECT 1 FROM C WHERE N < 0)");
    QString mensagem;
    try {
        AplicaCriterio(lista, {comando});
    } catch (const db::DatabaseError& e) {
        mensagem = e.message();
    }
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("ORA-01013"))) << mensagem.toStdString();
    EXPECT_EQ(mensagemDoServidor(mensagem), QStringLiteral("A consulta foi cancelada pelo usuário."));
    // Well under the limit of 60 seconds, so the end came from the key and not from the clock.
    EXPECT_LT(relogio.elapsed(), 20000);
    // The window still exists at this point and is just hidden, which is why its name and
    // visibility can be read. The check is fatal because the next line uses the pointer.
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->objectName(), QStringLiteral("F_ConsultaEmAndamento"));
    EXPECT_TRUE(rotulo.contains(QStringLiteral("Cancelar"))) << rotulo.toStdString();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(lista.isActive());
}

}  // namespace
