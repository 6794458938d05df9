/*
 * Builds the login dialog and lets the user retry until a logon succeeds or is cancelled. OK leads
 * to attempt, which passes the trimmed user name and the password to the verifier given at
 * construction; the dialog itself knows nothing of the database. An empty answer accepts the
 * dialog, other answers appear in message_ and leave it open. Whatever the logon produced has to
 * be kept by the verifier, as the dialog offers just its result and user().
 */
#include "host/LoginWindow.h"

#include "host/HostFailure.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace host {
namespace {

// growth is added to the default font size in points: with a 9 point font, 10 gives 19 and 2 gives
// 11.
QLabel* titleLabel(const QString& text, int growth, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPointSize(f.pointSize() + growth);
    f.setBold(bold);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The texts stand in the order of the language numbers: Portuguese, Spanish, English.
constexpr HostText kTitle{"Orbex — Requisições", "Orbex — Requisiciones", "Orbex — Requisitions"};
constexpr HostText kModule{"Requisições", "Requisiciones", "Requisitions"};
constexpr HostText kUser{"Usuário:", "Usuario:", "User:"};
constexpr HostText kPassword{"Senha:", "Contraseña:", "Password:"};
constexpr HostText kCancel{"Cancela", "Cancelar", "Cancel"};
constexpr HostText kUserMissing{"Informe o usuário.", "Informe el usuario.", "Enter the user."};

// Hourglass while the password is checked (a deliberately slow hash).
class WaitCursor {
public:
    // Qt stacks override cursors, so each set needs one restore; the destructor gives it on an
    // exception too.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The child widgets belong to the window, so the raw pointers need no delete. Focus starts on the
// password when a user name came in, else on the user name.
LoginWindow::LoginWindow(Verifier verifier, const QString& user, int language, QWidget* parent)
    : QDialog(parent), verifier_(std::move(verifier)), language_(language) {
    setObjectName(QStringLiteral("F_Login"));
    setWindowTitle(kTitle.in(language_));

    auto* suite = titleLabel(QStringLiteral("Orbex"), 10, true, this);
    suite->setObjectName(QStringLiteral("L_Orbex"));
    auto* module = titleLabel(kModule.in(language_), 2, false, this);
    module->setObjectName(QStringLiteral("L_Modulo"));

    userEdit_ = new QLineEdit(user, this);
    userEdit_->setObjectName(QStringLiteral("E_Usuario"));
    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setObjectName(QStringLiteral("E_Senha"));
    passwordEdit_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(kUser.in(language_), userEdit_);
    form->addRow(kPassword.in(language_), passwordEdit_);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("L_Mensagem"));
    message_->setStyleSheet(QStringLiteral("color: #b00020;"));
    message_->setAlignment(Qt::AlignCenter);
    message_->hide();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("B_OK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(kCancel.in(language_), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("B_Cancela"));
    // Wired to attempt, not accept, so OK closes the window only after a successful logon.
    connect(buttons, &QDialogButtonBox::accepted, this, &LoginWindow::attempt);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(suite);
    layout->addWidget(module);
    layout->addSpacing(12);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons);
    setMinimumWidth(340);
    (user.isEmpty() ? userEdit_ : passwordEdit_)->setFocus();
}

QString LoginWindow::user() const { return userEdit_->text().trimmed(); }

void LoginWindow::attempt() {
    // Without a user name the verifier is not called and the typed password stays.
    if (user().isEmpty()) {
        showMessage(kUserMissing.in(language_));
        userEdit_->setFocus();
        return;
    }
    QString refusal;
    {
        // The inner block ends the hourglass before the dialog closes or a refusal is shown.
        WaitCursor wait;
        refusal = verifier_(user(), passwordEdit_->text());
    }
    // Done before the branch, so success and refusal both empty the field.
    passwordEdit_->clear();
    if (refusal.isEmpty()) {
        accept();
        return;
    }
    showMessage(refusal);
    passwordEdit_->setFocus();
}

void LoginWindow::showMessage(const QString& text) {
    message_->setText(text);
    message_->show();
}

}  // namespace host
