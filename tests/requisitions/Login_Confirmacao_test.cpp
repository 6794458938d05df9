// The user confirmation dialog: a user name and password proved by a second
// connection, which never outlives the dialog, with the keys a person uses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/RequisicaoFixture.h"
#include "requisitions/U_Login_Confirmacao.h"

namespace {

// Drives a login confirmation dialog through typed keys and clicks against real database users and
// checks both its answer and what it leaves behind. Each test sets up a password, lets executa
// build a fresh dialog and run the test's lambda inside the modal run, then inspects the dialog
// that the fixture still holds. Checks in the lambda see the dialog while it is open, and
// nadaFicou checks it after closing. The message recorder keeps growing across attempts in one
// test, so expected message lists depend on when it was last cleared.
const QString kNaoCombinam = QStringLiteral("Senha e usuário não combinam !");

class LoginConfirmacao : public RequisicaoTest {
protected:
    // The dialog goes before the base fixture is torn down. Left to the member's destructor it
    // would outlive that teardown, because fixture members are destroyed only after TearDown
    // returns.
    void TearDown() override {
        dlg.reset();
        RequisicaoTest::TearDown();
    }

    // Shows the dialog modally; `conduz` works it as a person would, then the
    // result the dialog set is returned.
    int executa(const std::function<void(TF_Login_Confirmacao&)>& conduz) {
        // A new dialog for each run, so nothing carries over between the cases of a loop. It must
        // be assigned before exec, since the driver reaches it through dlg.
        dlg = std::make_unique<TF_Login_Confirmacao>();
        modal.setDriver([this, conduz](QWidget* w) {
            w->activateWindow();
            // Handles the pending show and activation events first, so that the focus and key
            // events sent by conduz meet a window already on screen.
            QApplication::processEvents();
            conduz(*dlg);
            // Read only after conduz has returned, because its keys and clicks are what set the
            // result.
            return ui::ModalRunner::result(w);
        });
        return ui::ModalRunner::exec(dlg.get());
    }

    // Replaces the text of an edit by typing into it.
    static void digita(QLineEdit* edit, const QString& texto) {
        edit->setFocus();
        edit->selectAll();
        // Deletes explicitly rather than letting typing overwrite the selection: with an empty
        // texto no key follows, and the old text would remain.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, texto);
    }

    // Compares only the part before the first '=', trimmed and in any case, so a line such as
    // "password =x" counts. A PASSWORD line counts even when its value is empty.
    static bool temSenha(const db::Database& d) {
        for (const QString& linha : d.params())
            if (linha.section(QLatin1Char('='), 0, 0).trimmed().compare(QStringLiteral("PASSWORD"),
                                                                        Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // Nothing of the attempt is left once the dialog is closed.
    void nadaFicou() {
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_FALSE(dlg->Database_Login->connected());
        EXPECT_FALSE(temSenha(*dlg->Database_Login));
        EXPECT_TRUE(dlg->Senha->text().isEmpty());
    }

    // Kept in the fixture so that conectou, current_user and the second connection can still be
    // read after the modal run has ended.
    std::unique_ptr<TF_Login_Confirmacao> dlg;
};

TEST_F(LoginConfirmacao, RightPasswordConfirmsTheUserAndLeavesNothingBehind) {
    entraComo(QStringLiteral("EVA"));
    defineSenha(QStringLiteral("EVA"), QStringLiteral("segredo"));
    const int r = executa([&](TF_Login_Confirmacao& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Login"));
        EXPECT_EQ(d.Usuario->text(), QStringLiteral("EVA"));  // the current database user
        EXPECT_TRUE(d.Query1->isActive());
        EXPECT_EQ(d.Senha->echoMode(), QLineEdit::Password);
        digita(d.Senha, QStringLiteral("segredo"));
        QTest::keyClick(d.Senha, Qt::Key_Return);
    });
    EXPECT_EQ(r, ui::mrOk);
    EXPECT_TRUE(dlg->conectou);
    EXPECT_EQ(dlg->current_user, QStringLiteral("EVA"));
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(dlg->Database_Login->databaseName(), QStringLiteral("Database_Senha"));
    nadaFicou();
    // The module's own connection is untouched.
    EXPECT_TRUE(db::Database::byAlias(QStringLiteral("Data_Base"))->connected());
}

TEST_F(LoginConfirmacao, WrongPasswordKeepsTheDialogOpenUntilARightAttempt) {
    defineSenha(QStringLiteral("BRUNO"), QStringLiteral("certa"));
    const int r = executa([&](TF_Login_Confirmacao& d) {
        digita(d.Usuario, QStringLiteral("BRUNO"));
        digita(d.Senha, QStringLiteral("errada"));
        QTest::keyClick(d.Senha, Qt::Key_Return);

        // ASSERT leaves just this lambda when it fails, and it guards the first() below, which
        // needs a non-empty list.
        ASSERT_EQ(messages.texts(), QStringList{kNaoCombinam});
        EXPECT_EQ(messages.messages().first().kind, ui::MsgKind::Error);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.conectou);
        EXPECT_EQ(d.focusWidget(), d.Senha);
        EXPECT_EQ(d.Usuario->text(), QStringLiteral("BRUNO"));
        EXPECT_FALSE(d.Database_Login->connected());
        EXPECT_FALSE(temSenha(*d.Database_Login));

        // The failed password is selected: typing replaces it.
        QTest::keyClicks(d.Senha, QStringLiteral("certa"));
        d.B_OK->click();
    });
    EXPECT_EQ(r, ui::mrOk);
    EXPECT_TRUE(dlg->conectou);
    EXPECT_EQ(dlg->current_user, QStringLiteral("BRUNO"));
    // Still the one message of the failed attempt: the list was not cleared, so the accepted
    // attempt added none.
    EXPECT_EQ(messages.texts().size(), 1);
    nadaFicou();
}

// Every reason the second connection cannot open gives the same answer.
TEST_F(LoginConfirmacao, EveryFailureGivesTheSameMessage) {
    defineSenha(QStringLiteral("ANA"), QStringLiteral("segredo"));
    struct Caso {
        const char* nome;
        QString usuario;
        QString senha;
    };
    // Each row fails for one reason. ANA is the sole user given a password here, so CARLA's row
    // shows that an empty entry does not match a missing password.
    const Caso casos[] = {
        {"wrong password", QStringLiteral("ANA"), QStringLiteral("outra")},
        {"unknown user", QStringLiteral("ZECA"), QStringLiteral("segredo")},
        {"user without a password, empty password", QStringLiteral("CARLA"), QString()},
        {"right user, empty password", QStringLiteral("ANA"), QString()},
        {"no user", QString(), QStringLiteral("segredo")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this the second case would find two messages where one is expected.
        messages.clear();
        executa([&](TF_Login_Confirmacao& d) {
            digita(d.Usuario, c.usuario);
            digita(d.Senha, c.senha);
            QTest::keyClick(d.Senha, Qt::Key_Return);
            EXPECT_EQ(messages.texts(), QStringList{kNaoCombinam});
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), d.Senha);
            EXPECT_FALSE(d.Database_Login->connected());
            EXPECT_FALSE(temSenha(*d.Database_Login));
            // A refused attempt leaves the dialog showing, and nadaFicou expects it hidden.
            d.close();
        });
        EXPECT_FALSE(dlg->conectou);
        EXPECT_TRUE(dlg->current_user.isEmpty());
        nadaFicou();
    }
}

// The user name is forced to upper case and the password to lower: "SENHA" becomes "senha", which
// equals the stored password, so the login succeeds.
TEST_F(LoginConfirmacao, TypedLettersAreForcedToTheFieldsCase) {
    defineSenha(QStringLiteral("BRUNO"), QStringLiteral("senha"));
    executa([&](TF_Login_Confirmacao& d) {
        digita(d.Usuario, QStringLiteral("bruno"));
        EXPECT_EQ(d.Usuario->text(), QStringLiteral("BRUNO"));
        digita(d.Senha, QStringLiteral("SENHA"));
        EXPECT_EQ(d.Senha->text(), QStringLiteral("senha"));
        QTest::keyClick(d.Senha, Qt::Key_Return);
    });
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(dlg->conectou);
    EXPECT_EQ(dlg->current_user, QStringLiteral("BRUNO"));
}

TEST_F(LoginConfirmacao, EscInEitherFieldCancels) {
    defineSenha(QStringLiteral("ANA"), QStringLiteral("segredo"));
    for (const char* campo : {"Usuario", "Senha"}) {
        SCOPED_TRACE(campo);
        const int r = executa([&](TF_Login_Confirmacao& d) {
            digita(d.Senha, QStringLiteral("segredo"));
            // Looks the edit up by object name, so the names in the loop must match those the
            // dialog gives its fields.
            auto* edit = d.findChild<QLineEdit*>(QString::fromLatin1(campo));
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        EXPECT_EQ(r, ui::mrCancel);
        EXPECT_FALSE(dlg->conectou);
        EXPECT_TRUE(messages.messages().isEmpty());
        nadaFicou();
    }
}

TEST_F(LoginConfirmacao, EnterInTheUserNameNeitherConfirmsNorMoves) {
    defineSenha(QStringLiteral("ANA"), QStringLiteral("segredo"));
    executa([&](TF_Login_Confirmacao& d) {
        d.Senha->setText(QStringLiteral("segredo"));
        d.Usuario->setFocus();
        QTest::keyClick(d.Usuario, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.conectou);
        EXPECT_EQ(d.focusWidget(), d.Usuario);
        // An attempt with wrong data would have left a message and one with right data would have
        // set conectou, so the two checks together show that none was made.
        EXPECT_TRUE(messages.messages().isEmpty());
        d.close();
    });
    EXPECT_FALSE(dlg->conectou);
    nadaFicou();
}

TEST_F(LoginConfirmacao, ClosingAfterASuccessfulProofOutsideAModalRunStillDisconnects) {
    // B_OK pressed on a dialog that is not on screen: nothing hides it, yet
    // the second connection must not stay open.
    defineSenha(QStringLiteral("ANA"), QStringLiteral("segredo"));
    // Built directly instead of through executa, so no modal run takes place; nadaFicou works all
    // the same because it reads dlg.
    dlg = std::make_unique<TF_Login_Confirmacao>();
    dlg->Usuario->setText(QStringLiteral("ANA"));
    dlg->Senha->setText(QStringLiteral("segredo"));
    dlg->B_OKClick();
    EXPECT_TRUE(dlg->conectou);
    nadaFicou();
}

TEST_F(LoginConfirmacao, PermiteClienteDevRomaneio) {
    struct Caso {
        QString usuario;
        bool permite;
    };
    // Pasted between quotes, the last name would turn a test on USERNAME into one that BRUNO's row
    // also meets, giving true; false shows that the whole text is compared as one name.
    const Caso casos[] = {
        {QStringLiteral("BRUNO"), true},
        {QStringLiteral("ANA"), false},
        {QStringLiteral("ZECA"), false},                     // no employee
        {QStringLiteral("X' OR USERNAME = 'BRUNO"), false},  // the name is a value, never SQL text
    };
    // One dialog serves all the cases, so the answer must follow the current text: BRUNO's true
    // may not linger when ANA is asked next. No password or connection attempt is involved.
    TF_Login_Confirmacao d;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario.toStdString());
        d.Usuario->setText(c.usuario);
        EXPECT_EQ(d.permiteClienteDevRomaneio(), c.permite);
    }
}

}  // namespace
