// The platform services every window relies on: message dialogs, the modal
// runner, the guard around handlers, the hourglass, the translation
// component and the grid localizer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>

#include "platform/db/DatabaseError.h"
#include "platform/db/PrintQString.h"
#include "platform/ui/GridLocalizer.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Refusal.h"
#include "support/WidgetTestSupport.h"
#include "UiFixture.h"

namespace {

using ui::MsgButton;
using ui::MsgKind;

TEST(MessageDialogsTest, ResponderSeesKindCaptionAndTextWithDefaultCaptions) {
    testsupport::ScriptedMessages messages;
    ui::MessageDialogs::error(QStringLiteral("falhou"));
    ui::MessageDialogs::warning(QStringLiteral("cuidado"));
    ui::MessageDialogs::information(QStringLiteral("feito"), QStringLiteral("Atenção"));
    // One answer serves one question: the first confirm gets No, and with none left the second
    // confirm and the show below get Yes.
    messages.answer(MsgButton::No);
    EXPECT_FALSE(ui::MessageDialogs::confirm(QStringLiteral("Deseja excluir registro?")));
    EXPECT_TRUE(ui::MessageDialogs::confirm(QStringLiteral("De novo?")));
    EXPECT_EQ(ui::MessageDialogs::show(MsgKind::Confirmation, QStringLiteral("Atenção"), QStringLiteral("Gravar?"),
                                       MsgButton::Yes | MsgButton::No | MsgButton::Cancel),
              MsgButton::Yes);

    const auto& m = messages.messages();
    // Two plain boxes, one with its own caption, two confirms and one show make six. The assertion
    // stops the test before an index could run past the list.
    ASSERT_EQ(m.size(), 6);
    EXPECT_EQ(m[0].kind, MsgKind::Error);
    EXPECT_EQ(m[0].caption, "Erro");
    EXPECT_EQ(m[1].caption, "Aviso");
    EXPECT_EQ(m[2].caption, QString::fromUtf8("Atenção")) << "a caller's caption wins";
    EXPECT_EQ(m[3].kind, MsgKind::Confirmation);
    EXPECT_EQ(m[3].caption, QString::fromUtf8("Confirmação"));
    // confirm offers Yes and No by itself; only show lets the caller choose the buttons, as m[5]
    // proves with Cancel.
    EXPECT_EQ(m[3].buttons, MsgButton::Yes | MsgButton::No);
    EXPECT_EQ(m[3].text, "Deseja excluir registro?");
    EXPECT_EQ(m[5].buttons, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    // Asked for directly, because the information box above had its default caption replaced.
    EXPECT_EQ(ui::MessageDialogs::defaultCaption(MsgKind::Information), QString::fromUtf8("Informação"));
}

TEST(ModalRunnerTest, TestRunnerDrivesTheWindowAndReturnsItsResult) {
    QWidget w;
    w.setObjectName(QStringLiteral("F_Teste"));
    // The function runs in place of the modal loop, once the window is visible, and what it
    // returns becomes the result of exec. finish stores the result on the window, and result reads
    // it back.
    testsupport::ScriptedModal modal([](QWidget* shown) {
        EXPECT_TRUE(shown->isVisible());
        ui::ModalRunner::finish(shown, ui::mrOk);
        return ui::ModalRunner::result(shown);
    });
    EXPECT_EQ(ui::ModalRunner::exec(&w), ui::mrOk);
    EXPECT_EQ(modal.shown(), QStringList({"F_Teste"}));
    EXPECT_FALSE(w.isVisible());
}

// A window that refuses its first close request, as a window whose save
// prompt the user cancelled.
class StubbornWindow : public QWidget {
public:
    int refusals = 1;

protected:
    void closeEvent(QCloseEvent* e) override {
        // The count drops on each request: with 1 the first close is ignored and leaves 0, and the
        // second is accepted. Later ones are accepted too, as the count only goes further below
        // zero.
        if (refusals-- > 0) {
            e->ignore();
        } else {
            e->accept();
        }
    }
};

TEST(ModalRunnerTest, RealLoopEndsOnlyWhenTheWindowIsReallyHidden) {
    StubbornWindow w;
    // Queued before exec, so it fires inside the loop that exec starts. A call to close made here
    // directly would come before the window was shown.
    QTimer::singleShot(0, &w, [&] {
        w.close();
        // Posted from here, so it runs in a later pass of the loop.
        QTimer::singleShot(0, &w, [&] {
            // If the loop ended on the mere request to close, exec would already have returned and
            // this second step would not find the window open.
            EXPECT_TRUE(w.isVisible()) << "a refused close leaves the window open";
            ui::ModalRunner::finish(&w, ui::mrYes);
        });
    });
    EXPECT_EQ(ui::ModalRunner::exec(&w), ui::mrYes);
    EXPECT_FALSE(w.isVisible());

    QWidget plain;
    QTimer::singleShot(0, &plain, [&] { plain.close(); });
    // No finish was called for this window, so exec has to supply a result of its own.
    EXPECT_EQ(ui::ModalRunner::exec(&plain), ui::mrCancel) << "closed without a result";
}

TEST(GuardTest, AbortIsSilentAndOtherExceptionsReachTheHook) {
    uitest::HookCapture hook;
    QAction action;
    int ran = 0;
    // The handler takes no argument although the signal carries a bool; bind accepts both forms,
    // as the second action shows. The exception has to be caught inside bind, since Qt does not
    // support throwing through a signal's emission.
    ui::bind(&action, &QAction::triggered, &action, [&] {
        ++ran;
        throw db::Abort();
    });
    action.trigger();
    // Shows that the handler did run, so the empty list below means silence and not a handler that
    // was never called.
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(hook.messages.isEmpty());

    QAction other;
    bool checkedSeen = false;
    ui::bind(&other, &QAction::triggered, &other, [&](bool checked) {
        checkedSeen = checked;
        throw db::DatabaseError(QStringLiteral("ORA-00001"));
    });
    // Triggering a checkable action toggles it first, so the signal carries true and checkedSeen
    // can tell a passed argument from its initial false.
    other.setCheckable(true);
    other.trigger();
    EXPECT_TRUE(checkedSeen) << "the handler gets the signal's arguments";
    ui::guarded([] { throw std::runtime_error("sem conexão"); });
    // The two messages come in the order of the throws, with nothing from the Abort before them.
    // The text of a standard exception is read as UTF-8.
    EXPECT_EQ(hook.messages, QStringList({"ORA-00001", QString::fromUtf8("sem conexão")}));
}

// A refusal is shown once, where the operation ends: its box with its kind,
// caption and text, then the focus on its control (when it can take it). It
// never reaches the hook, also when handed to the hook directly.
TEST(GuardTest, ARefusalIsShownAtTheBoundaryWithItsControlFocused) {
    testsupport::ScriptedMessages messages;
    uitest::HookCapture hook;
    QWidget janela;
    auto* campo = new QLineEdit(&janela);
    auto* outro = new QLineEdit(&janela);
    // A widget has the focus only in the active window, so the focus checks below depend on this.
    ASSERT_TRUE(uitest::showActive(&janela));
    // The focus starts on the other field, so finding it on campo afterwards is the work of the
    // refusal.
    outro->setFocus();
    ui::guarded([&] { throw ui::Refusal(MsgKind::Warning, QStringLiteral("Atenção"), QStringLiteral("Falta"), campo); });
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, MsgKind::Warning);
    EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Falta"));
    EXPECT_TRUE(campo->hasFocus());

    // A control that cannot take the focus leaves it where it is.
    campo->setEnabled(false);
    outro->setFocus();
    // Skips guarded and gives the exception straight to the hook's entry point; the refusal must
    // still end in its box and not in the captured messages.
    ui::ExceptionHook::handle(
        std::make_exception_ptr(ui::Refusal(MsgKind::Error, QStringLiteral("Erro"), QStringLiteral("De novo"), campo)));
    // Both boxes were shown, each once, and the list of the hook stays empty through both ways in.
    EXPECT_EQ(messages.texts(), QStringList({"Falta", "De novo"}));
    EXPECT_TRUE(outro->hasFocus());
    EXPECT_TRUE(hook.messages.isEmpty());
}

// Code that runs while Qt refreshes or paints: a value that cannot be read
// gives the fallback silently; anything else gives it too and reaches the
// hook once the current event is over.
TEST(GuardTest, ReadingForDisplayHidesOnlyValuesThatCannotBeRead) {
    uitest::HookCapture hook;
    EXPECT_EQ(ui::readForDisplay<int>([] { return 7; }, -1), 7);
    // A DatabaseError stands for a value that cannot be read: the fallback -1 comes back and
    // nothing is reported, neither now nor after the events below.
    EXPECT_EQ(ui::readForDisplay<int>([]() -> int { throw db::DatabaseError(QStringLiteral("não é número")); }, -1), -1);
    // Called without a fallback, so the type's default value, a null QString, is returned.
    EXPECT_EQ(ui::readForDisplay<QString>([]() -> QString { throw std::logic_error("defeito"); }), QString());
    EXPECT_TRUE(hook.messages.isEmpty()) << "not while the event runs";
    // The report was queued and not made on the spot, so that nothing opens a box in the middle of
    // a paint. Running the events delivers it.
    QCoreApplication::processEvents();
    EXPECT_EQ(hook.messages, QStringList{QStringLiteral("defeito")});
}

TEST(GuardTest, AFailingHookFallsBackToAnErrorBox) {
    testsupport::ScriptedMessages messages;
    // The hook itself throws. The box must then show the first error, "tabela bloqueada", and not
    // the one raised while reporting it.
    ui::ExceptionHook::set([](std::exception_ptr) { throw std::runtime_error("tradução indisponível"); });
    ui::guarded([] { throw db::DatabaseError(QStringLiteral("tabela bloqueada")); });
    // Removes the throwing hook, so that the next call covers the case with no hook at all. It
    // also keeps the hook from reaching later tests.
    ui::ExceptionHook::set({});
    ui::guarded([] { throw std::logic_error("sem gancho"); });
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages()[0].kind, MsgKind::Error);
    EXPECT_EQ(messages.texts(), QStringList({"tabela bloqueada", "sem gancho"}));
}

TEST(HourGlassTest, RestoresTheCursorWhenAnExceptionPasses) {
    // An override cursor left by an earlier test would make the last check meaningless.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        ui::HourGlass outer;
        // Two are nested so that unwinding has to undo both levels; the depth is back at 0 only if
        // each destructor ran.
        ui::HourGlass inner;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw db::DatabaseError(QStringLiteral("falhou"));
    } catch (const db::DatabaseError&) {
    }
    EXPECT_EQ(ui::HourGlass::depth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(LangComponentTest, AppliesCaptionsWhenTheLanguageChanges) {
    ui::LanguageDispatcher dispatcher({"Portuguese", "Spanish", "English"});
    QWidget window;
    auto* label = new QLabel(QStringLiteral("&Novo"), &window);
    label->setObjectName(QStringLiteral("Novo1"));
    auto* grava = new QAction(QStringLiteral("&Grava"), &window);
    grava->setObjectName(QStringLiteral("Grava1"));
    // The dispatcher is passed in and never made the main one, so this test leaves no global state
    // behind.
    ui::LangComponent lang(&window, &dispatcher);
    // An empty name stands for the window itself; the other entries look for a child by its object
    // name. The texts follow the dispatcher's order of languages.
    lang.addCaption({}, "windowTitle", {"Detalhe", "Detalle", "Detail"});
    lang.addCaption(QStringLiteral("Novo1"), "text", {"&Novo", "&Nuevo", "&New"});
    lang.addCaption(QStringLiteral("Grava1"), "text", {"&Grava"});            // Portuguese only
    lang.addCaption(QStringLiteral("Sair1"), "text", {"&Sair", "", "E&xit"});  // no such child
    lang.addString(QStringLiteral("IDS_0"), {"Listagem ", "Listado", "Report"});
    int customLanguage = 0;
    lang.addCustom([&](int l) { customLanguage = l; });

    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(window.windowTitle(), "Detalle");
    EXPECT_EQ(label->text(), "&Nuevo");
    EXPECT_EQ(grava->text(), "&Grava") << "a missing text falls back on the first language";
    EXPECT_EQ(lang.string(QStringLiteral("IDS_0")), "Listado");
    // An unknown key comes back as its own text.
    EXPECT_EQ(lang.string(QStringLiteral("IDS_9")), "IDS_9");
    EXPECT_EQ(customLanguage, 2);

    // The label is created after its caption was registered. It gets its text at the next change,
    // so children are looked up on each change and not once at registration.
    auto* sair = new QLabel(&window);
    sair->setObjectName(QStringLiteral("Sair1"));
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(sair->text(), "E&xit");
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(sair->text(), "&Sair") << "an empty text falls back on the first language";
    // There are three languages, so 9 is out of range and falls back to 1, which also brings the
    // first captions back.
    dispatcher.setActiveLanguage(9);
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    EXPECT_EQ(label->text(), "&Novo");
}

TEST(GridLocalizerTest, LoadsSectionsInFileOrderAndClampsTheIndex) {
    QTemporaryDir dir;
    // EXPECT is used because ASSERT returns without a value, which a lambda returning a string
    // does not allow. The file is closed when the lambda ends, so its text is on disk before it is
    // loaded.
    const auto write = [&](const char* name, const char* text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    const QString two = write("two.ini",
                              "; grid texts\n[Portuguese]\nNoData=Sem dados\n\n[Spanish]\nNoData=Sin datos\nGroup = Agrupar\n");
    const QString one = write("one.ini", "[English]\nNoData=No rows\n");

    ui::GridLocalizer loc;
    // The index counts from 0, unlike the dispatcher's language numbers, so 1 is Spanish. It is
    // kept although no language is known yet.
    loc.setLanguageIndex(1);  // chosen before the file is read
    ASSERT_TRUE(loc.loadFromFile(two));
    EXPECT_EQ(loc.languages(), QStringList({"Portuguese", "Spanish"}));
    EXPECT_EQ(loc.text(QStringLiteral("NoData"), QStringLiteral("builtin")), "builtin") << "not active yet";
    loc.setActive(true);
    EXPECT_EQ(ui::GridLocalizer::current(), &loc);
    EXPECT_EQ(loc.text(QStringLiteral("NoData"), QStringLiteral("builtin")), "Sin datos");
    // The key loses the blank before the equals sign, but the value keeps the one after it.
    EXPECT_EQ(loc.text(QStringLiteral("Group"), QStringLiteral("builtin")), " Agrupar");
    EXPECT_EQ(loc.text(QStringLiteral("Missing"), QStringLiteral("builtin")), "builtin");

    // Loading replaces the earlier languages and does not add to them. The index 1 no longer
    // exists, so it drops to 0, the last one there is.
    ASSERT_TRUE(loc.loadFromFile(one));
    EXPECT_EQ(loc.languageIndex(), 0) << "index 1 in a file of one language is that language";
    EXPECT_EQ(loc.text(QStringLiteral("NoData"), QStringLiteral("builtin")), "No rows");
    EXPECT_FALSE(loc.loadFromFile(dir.filePath(QStringLiteral("none.ini"))));
    EXPECT_EQ(loc.languages(), QStringList({"English"})) << "a missing file changes nothing";
    // Deactivating clears the current localizer, which otherwise would still point at this local
    // object after the test.
    loc.setActive(false);
    EXPECT_EQ(ui::GridLocalizer::current(), nullptr);
}

}  // namespace
