#pragma once
// The login window of the host: user and password, OK and "Cancela". OK
// hands both to a verifier; a refusal shows the verifier's message in the
// window and lets the user try again. The password field is emptied after
// every attempt, so the window keeps no password. Its words follow the
// language the host was started in (1 Portuguese, 2 Spanish, 3 English).
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

namespace host {

class LoginWindow : public QDialog {
    Q_OBJECT
public:
    // Returns an empty text when the logon succeeded, else the message to
    // show. Runs inside a Qt event handler, so it must not throw.
    using Verifier = std::function<QString(const QString& user, const QString& password)>;

    explicit LoginWindow(Verifier verifier, const QString& user = QString(), int language = 1,
                         QWidget* parent = nullptr);

    QString user() const;

private:
    void attempt();
    void showMessage(const QString& text);

    Verifier verifier_;
    int language_ = 1;
    QLineEdit* userEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QLabel* message_ = nullptr;
};

}  // namespace host
