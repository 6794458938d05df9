// The login window: a refusal keeps the window open with the verifier's
// message, the password field never keeps what was typed, an empty user is
// not tried, and "Cancela" rejects; its words follow the host's language.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "host/HostFailure.h"
#include "host/LoginWindow.h"

namespace {

using host::LoginWindow;

// Drives the login window through its own widgets, without a database or a real logon. The window
// is given a verifier callback that answers with an empty string to accept or with the message to
// show. The fixture's verifier stores every call as one of these records, so a test can tell a
// refused try from one that was never made. A separate test builds the window once per language
// and compares its texts.
struct Attempt {
    QString user;
    QString password;
};

class LoginWindowTest : public ::testing::Test {
protected:
    // Only ANA with "certa" is accepted. The callback writes to attempts, which is constructed
    // after window, so it may run only once the fixture is complete.
    LoginWindow window{[this](const QString& user, const QString& password) {
                           attempts.push_back({user, password});
                           return user == "ANA" && password == "certa" ? QString()
                                                                       : QStringLiteral("Usuário ou senha inválidos.");
                       },
                       QStringLiteral("ANA")};
    QList<Attempt> attempts;

    // Widgets are found by object name, so these names are part of what the tests rely on;
    // findChild returns null for an unknown name, and the callers use the result directly.
    QLineEdit* edit(const char* name) { return window.findChild<QLineEdit*>(name); }
    QLabel* message() { return window.findChild<QLabel*>("L_Mensagem"); }
    void press(const char* button) { window.findChild<QPushButton*>(button)->click(); }
    // Goes through the field and the button as a user would, so the window's own handling of the
    // click is what gets tested.
    void tryPassword(const QString& p) {
        edit("E_Senha")->setText(p);
        press("B_OK");
    }
};

TEST_F(LoginWindowTest, RefusalShowsTheMessageAndAnotherTrySucceeds) {
    window.show();
    EXPECT_EQ(edit("E_Usuario")->text(), "ANA");
    EXPECT_EQ(edit("E_Senha")->echoMode(), QLineEdit::Password);
    // isHidden looks at the label's own hidden state, where isVisible would also depend on its
    // parents being shown.
    EXPECT_TRUE(message()->isHidden());

    tryPassword("errada");
    EXPECT_TRUE(window.isVisible());
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_FALSE(message()->isHidden());
    EXPECT_EQ(message()->text(), "Usuário ou senha inválidos.");
    // The field is cleared after a refusal as well as after success, so the password does not stay
    // in the widget.
    EXPECT_TRUE(edit("E_Senha")->text().isEmpty()) << "a refused password stays in the field";

    tryPassword("certa");
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(edit("E_Senha")->text().isEmpty()) << "the accepted password stays in the field";
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(attempts.size(), 2);
    EXPECT_EQ(attempts[0].password, "errada");
    EXPECT_EQ(attempts[1].user, "ANA");
}

TEST_F(LoginWindowTest, EmptyUserIsNotTriedAndCancelRejects) {
    window.show();
    // Three spaces count as an empty user, so even the right password must not reach the verifier.
    edit("E_Usuario")->setText("   ");
    tryPassword("certa");
    EXPECT_TRUE(attempts.isEmpty());
    EXPECT_EQ(message()->text(), "Informe o usuário.");
    EXPECT_TRUE(window.isVisible());

    press("B_Cancela");
    EXPECT_EQ(window.result(), QDialog::Rejected);
    // Cancelling must not call the verifier either.
    EXPECT_TRUE(attempts.isEmpty());
}

}  // namespace

namespace {

// The window speaks the language the host was started in: its labels, its
// cancel button, its own message and the refused logon's text.
TEST(LoginWindowLanguage, WordsFollowTheHostsLanguage) {
    struct Case {
        int language;
        const char* user;
        const char* password;
        const char* cancel;
        const char* userMissing;
        const char* denied;
    };
    const Case cases[] = {
        {1, "Usuário:", "Senha:", "Cancela", "Informe o usuário.", "Usuário ou senha inválidos."},
        {2, "Usuario:", "Contraseña:", "Cancelar", "Informe el usuario.", "Usuario o contraseña inválidos."},
        {3, "User:", "Password:", "Cancel", "Enter the user.", "Invalid user or password."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // This verifier accepts everything, and the user starts out empty, so the message expected
        // below can come only from the window's own check.
        LoginWindow window([](const QString&, const QString&) { return QString(); }, QString(), c.language);
        QStringList labels;
        // The labels are matched by text among all those in the window, so their order and object
        // names do not matter.
        for (const QLabel* l : window.findChildren<QLabel*>()) labels << l->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8(c.user))) << labels.join('|').toStdString();
        EXPECT_TRUE(labels.contains(QString::fromUtf8(c.password))) << labels.join('|').toStdString();
        EXPECT_EQ(window.findChild<QPushButton*>("B_Cancela")->text(), QString::fromUtf8(c.cancel));
        window.show();
        window.findChild<QPushButton*>("B_OK")->click();
        EXPECT_EQ(window.findChild<QLabel*>("L_Mensagem")->text(), QString::fromUtf8(c.userMissing));
        // The refusal text is asked for directly, since no logon is attempted here.
        EXPECT_EQ(host::logonDeniedText(c.language), QString::fromUtf8(c.denied));
    }
}

}  // namespace
