// The login window: a refusal keeps the window open with the verifier's
// message, the password field never keeps what was typed, an empty user is
// not tried, and "Cancela" rejects.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "host/LoginWindow.h"

namespace {

using host::LoginWindow;

struct Attempt {
    QString user;
    QString password;
};

class LoginWindowTest : public ::testing::Test {
protected:
    LoginWindow window{[this](const QString& user, const QString& password) {
                           attempts.push_back({user, password});
                           return user == "ANA" && password == "certa" ? QString()
                                                                       : QStringLiteral("Usuário ou senha inválidos.");
                       },
                       QStringLiteral("ANA")};
    QList<Attempt> attempts;

    QLineEdit* edit(const char* name) { return window.findChild<QLineEdit*>(name); }
    QLabel* message() { return window.findChild<QLabel*>("L_Mensagem"); }
    void press(const char* button) { window.findChild<QPushButton*>(button)->click(); }
    void tryPassword(const QString& p) {
        edit("E_Senha")->setText(p);
        press("B_OK");
    }
};

TEST_F(LoginWindowTest, RefusalShowsTheMessageAndAnotherTrySucceeds) {
    window.show();
    EXPECT_EQ(edit("E_Usuario")->text(), "ANA");
    EXPECT_EQ(edit("E_Senha")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(message()->isHidden());

    tryPassword("errada");
    EXPECT_TRUE(window.isVisible());
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_FALSE(message()->isHidden());
    EXPECT_EQ(message()->text(), "Usuário ou senha inválidos.");
    EXPECT_TRUE(edit("E_Senha")->text().isEmpty()) << "a refused password stays in the field";

    tryPassword("certa");
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(edit("E_Senha")->text().isEmpty()) << "the accepted password stays in the field";
    ASSERT_EQ(attempts.size(), 2);
    EXPECT_EQ(attempts[0].password, "errada");
    EXPECT_EQ(attempts[1].user, "ANA");
}

TEST_F(LoginWindowTest, EmptyUserIsNotTriedAndCancelRejects) {
    window.show();
    edit("E_Usuario")->setText("   ");
    tryPassword("certa");
    EXPECT_TRUE(attempts.isEmpty());
    EXPECT_EQ(message()->text(), "Informe o usuário.");
    EXPECT_TRUE(window.isVisible());

    press("B_Cancela");
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(attempts.isEmpty());
}

}  // namespace
