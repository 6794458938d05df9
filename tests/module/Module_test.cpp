// The module inside its host: load, DBSync's session hand-off and language,
// the clock check of executa_requisicao, the exception hook, LibExit.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include "database/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "module/ModuleFixture.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "suite/ServerClock.h"

// Counts session rows whose name fits a LIKE pattern. In LIKE '*' is an ordinary character and '%'
// the wildcard, so "*BDE*%" fits names that begin with "*BDE*".
int ModuleTest::sessionRows(const QString& like) const {
    db::Query q;
    q.setSql({QStringLiteral("select count(*) n from orbex.orbex_session where name like :p")});
    q.paramByName(QStringLiteral("p")).setAsString(like);
    q.open();
    return static_cast<int>(q.fieldByName(QStringLiteral("N")).asFloat());
}

namespace {

// The list window the module opened and owns, if any.
TF_Requisicao_Novo* listaAberta() {
    // Goes through the windows the application object owns and returns the first of this type; a
    // null result is a normal answer, meaning that no list is open.
    for (QWidget* w : ModuleApplication::instance()->ownedWindows())
        if (auto* lista = qobject_cast<TF_Requisicao_Novo*>(w)) return lista;
    return nullptr;
}

// SetUp has loaded the module and nothing has called DBSync yet, so what is checked here is the
// state right after a load.
TEST_F(ModuleTest, LoadCreatesTheSharedObjectsAndTheDateFormat) {
    ASSERT_NE(DataModule_Library, nullptr);
    ASSERT_NE(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library->Database1->databaseName(), QStringLiteral("Data_Base"));
    EXPECT_EQ(db::Database::byAlias(QStringLiteral("Data_Base")), DataModule_Library->Database1);
    // The position in this list gives the language numbers used throughout the tests: 1
    // Portuguese, 2 Spanish, 3 English.
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->languages(),
              (QStringList{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
    EXPECT_EQ(db::formatSettings().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(listaAberta(), nullptr) << "the list window is not created at load";
}

TEST_F(ModuleTest, DBSyncReadsTheSessionRowsInOrderAndConsumesThem) {
    // The rows are inserted in another order than their numbers, so the parameters can come out as
    // LANGUAGE, USER NAME, SERVER NAME only if DBSync sorts by N_VALUE.
    leave(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ANA"), 2);
    leave(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
    leave(QStringLiteral("*BDE*SERVER NAME*BDE*"), QStringLiteral("x"), 3);
    // Numbered 0, so it would come first in the parameters if DBSync took rows without the "*BDE*"
    // mark.
    leave(QStringLiteral("OUTRO MODULO"), QStringLiteral("fica"), 0);

    DBSync(nullptr, host.get(), nullptr);

    db::Database* d = DataModule_Library->Database1;
    // The marks are cut off on both sides: "*BDE*SERVER NAME*BDE*" with the value x becomes
    // "SERVER NAME=x".
    EXPECT_EQ(d->params(), (QStringList{QStringLiteral("LANGUAGE=2"), QStringLiteral("USER NAME=ANA"),
                                        QStringLiteral("SERVER NAME=x")}));
    EXPECT_EQ(d->nativeHandle(), host.get());
    EXPECT_EQ(sessionRows(QStringLiteral("*BDE*%")), 0);
    EXPECT_EQ(sessionRows(QStringLiteral("OUTRO%")), 1) << "rows of others are left alone";
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 2);
}

// A session the host left no parameters for (another host's are not this
// session's): the module says so and does not take the session up.
TEST_F(ModuleTest, DBSyncWithoutRowsSaysSoAndTakesNothingUp) {
    testsupport::ScriptedMessages messages;
    auto outro = folder.ownerSession(QStringLiteral("BRUNO"));
    // The row lies in BRUNO's session while DBSync gets ANA's, so a lookup that ignored the
    // session would find it and wrongly succeed.
    leave(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1, outro.get());
    DBSync(nullptr, host.get(), nullptr);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, ui::MsgKind::Error);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("parâmetros da sessão")));
    EXPECT_TRUE(DataModule_Library->Database1->params().isEmpty());
    EXPECT_NE(DataModule_Library->Database1->nativeHandle(), host.get());
}

TEST_F(ModuleTest, LanguageParameterSelectsTheLanguage) {
    // "abc" comes right after "2", so the fallback must really select Portuguese and not just
    // leave the previous language standing. A number with no language behind it, such as 9, falls
    // back to 1 as well.
    struct Case {
        const char* value;
        int language;
    } cases[] = {{"3", 3}, {"2", 2}, {"abc", 1}, {"", 1}, {"9", 1}};
    for (const Case& c : cases) {
        leave(QStringLiteral("*BDE*LANGUAGE"), QString::fromUtf8(c.value), 1);
        DBSync(nullptr, host.get(), nullptr);
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), c.language) << c.value;
    }
}

TEST_F(ModuleTest, LanguageThreeShowsEnglishCaptions) {
    leave(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    DBSync(nullptr, host.get(), nullptr);
    // Opened modeless, so the call returns with the window still there for listaAberta() to find.
    executa_requisicao(nullptr, false);
    TF_Requisicao_Novo* lista = listaAberta();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Requisition Maintenance"));
    // A later switch reaches an open window too.
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Manutenção de Requisições"));
}

// The clocks of the server and of this computer, `offset` seconds apart.
struct Clocks {
    // A positive value puts the server ahead of this computer and a negative one behind; 3600
    // makes the server read 11:00 while the local clock reads 10:00.
    explicit Clocks(qint64 serverAheadSeconds)
        : local(QDateTime(QDate(2026, 12, 15), QTime(10, 0))),
          fixedLocal(local) {
        suite::ServerClock::setFixed(local.addSecs(serverAheadSeconds));
    }
    ~Clocks() { suite::ServerClock::reset(); }
    // Must stay declared before fixedLocal: members are initialised in this order, and the fixed
    // clock is built from this value.
    QDateTime local;
    testsupport::FixedLocalClock fixedLocal;
};

TEST_F(ModuleTest, ModalCallChecksTheClocks) {
    leave(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ANA"), 1);
    DBSync(nullptr, host.get(), nullptr);
    // Three hours is the limit, itself still allowed, in both directions. With the local clock at
    // 10:00, a server at 12:59 or 13:00 opens the window and one at 13:01 gets the warning;
    // likewise 07:00 opens and 06:59 doesn't.
    struct Case {
        qint64 serverAhead;
        bool opens;
    } cases[] = {
        {2 * 3600 + 59 * 60, true},  {3 * 3600, true},  {3 * 3600 + 60, false},
        {-(2 * 3600 + 59 * 60), true}, {-3 * 3600, true}, {-(3 * 3600 + 60), false},
    };
    for (const Case& c : cases) {
        Clocks clocks(c.serverAhead);
        testsupport::ScriptedMessages messages;
        testsupport::ScriptedModal modal;
        // A QPointer turns null when its window is destroyed, so after the call it proves the
        // window was freed. In the refused cases the driver never runs and it stays null from the
        // start.
        QPointer<TF_Requisicao_Novo> seen;
        // Stands in for the user: it notes the window and returns the modal result at once, so
        // nothing waits for a click.
        modal.setDriver([&](QWidget* w) {
            seen = qobject_cast<TF_Requisicao_Novo*>(w);
            return int(ui::mrCancel);
        });
        executa_requisicao(nullptr, true);
        if (c.opens) {
            EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("F_Requisicao_Novo")}) << c.serverAhead;
            EXPECT_TRUE(messages.messages().isEmpty()) << c.serverAhead;
        } else {
            EXPECT_TRUE(modal.shown().isEmpty()) << c.serverAhead;
            ASSERT_EQ(messages.messages().size(), 1) << c.serverAhead;
            EXPECT_EQ(messages.messages()[0].kind, ui::MsgKind::Warning);
            EXPECT_EQ(messages.messages()[0].buttons, ui::MsgButtons(ui::MsgButton::Ok));
            EXPECT_EQ(messages.messages()[0].text,
                      QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        }
        EXPECT_TRUE(seen.isNull()) << "the modal window is freed before the call returns";
    }
}

TEST_F(ModuleTest, ModelessCallSkipsTheClockCheckAndKeepsTheWindow) {
    leave(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ANA"), 1);
    DBSync(nullptr, host.get(), nullptr);
    // Five hours apart is more than the modal call accepts, so a clock check made here would leave
    // a message.
    Clocks clocks(5 * 3600);
    testsupport::ScriptedMessages messages;
    executa_requisicao(nullptr, false);
    QPointer<TF_Requisicao_Novo> window = listaAberta();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(messages.messages().isEmpty());
    window->close();
    EXPECT_FALSE(window.isNull()) << "closing a modeless window hides it";
    EXPECT_FALSE(window->isVisible());
    // Unloading here shows who owns the hidden window. TearDown calls LibExit and unload again
    // afterwards, so both must bear being repeated.
    ModuleApplication::unload();
    EXPECT_TRUE(window.isNull()) << "the application object releases it at unload";
}

// A handler bound the module's way, throwing what it is given.
void clickThrowing(std::function<void()> fn) {
    // click() runs the handler before it returns, so by the next line of the caller the failure
    // has been dealt with, and an exception that bind let through would surface in the test
    // itself.
    QPushButton button;
    ui::bind(&button, &QPushButton::clicked, &button, fn);
    button.click();
}

TEST_F(ModuleTest, HandlerFailuresReachTheErrorDialogNeverQt) {
    // TRECHO is a piece of text looked for in the technical message, and MENSAGEM is what the user
    // reads instead. "ERRO-DE-TESTE-42: unique constraint violated" contains the piece, so the
    // dialog shows "Registro já existe.".
    folder.execRaw("INSERT INTO ORBEX.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM) "
                   "VALUES (9001, 'ERRO-DE-TESTE-42', 'Registro já existe.')");
    leave(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ANA"), 1);
    DBSync(nullptr, host.get(), nullptr);
    testsupport::ScriptedMessages messages;
    QString shownText;
    // Reads the text while the dialog is up, then closes it with mrOk.
    testsupport::ScriptedModal modal([&](QWidget* w) {
        if (auto* e = qobject_cast<TF_Erro*>(w)) shownText = e->Memo1->toPlainText();
        return int(ui::mrOk);
    });

    clickThrowing([] { throw db::DatabaseError(QStringLiteral("ERRO-DE-TESTE-42: unique constraint violated")); });
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("F_Erro")});
    EXPECT_EQ(shownText, QStringLiteral("Registro já existe."));
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("ERRO-DE-TESTE-42: unique constraint violated"));

    // The count stays at the 1 left by the DatabaseError above; a dialog for Abort would make it
    // 2.
    clickThrowing([] { throw db::Abort(); });
    EXPECT_EQ(modal.shown().size(), 1) << "Abort shows nothing";
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(ModuleTest, LibExitReleasesTheSharedObjects) {
    leave(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ANA"), 1);
    DBSync(nullptr, host.get(), nullptr);
    // The global being null doesn't prove that the dialog was destroyed, so this QPointer watches
    // the object itself.
    QPointer<TF_Erro> erro = F_Erro;
    LibExit();
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_TRUE(erro.isNull());
    EXPECT_EQ(db::Database::byAlias(QStringLiteral("Data_Base")), nullptr);
    // The host's session is the host's: still open and usable.
    EXPECT_NO_THROW(folder.execRaw("SELECT 1"));
    // A failure after LibExit still never reaches Qt.
    testsupport::ScriptedMessages messages;
    // F_Erro no longer exists at this point, so the text has to arrive as a plain message and not
    // through the error dialog.
    clickThrowing([] { throw std::runtime_error("late"); });
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("late")});
}

}  // namespace
