#pragma once
// Every message box, message dialog and input box of the module goes through
// this service, so tests can answer them with a scripted responder and users
// always get the same look: Qt's standard buttons, whose captions follow the
// user's language through Qt's translation ("&Sim", "&Sí", "&Yes"), one icon
// per kind, the caption the caller gives.
#include <QFlags>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

enum class MsgKind { Error, Warning, Information, Confirmation, Plain };

enum class MsgButton { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
Q_DECLARE_FLAGS(MsgButtons, MsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgButtons)

// What a message asked, as a responder sees it.
struct MessageRecord {
    MsgKind kind = MsgKind::Plain;
    QString caption;
    QString text;
    MsgButtons buttons;
    MsgButton defaultButton = MsgButton::None;
};

// What an input box asked.
struct InputRecord {
    QString caption;
    QString prompt;
    QString value;  // the value offered
};

class MessageDialogs {
public:
    // A message with the given buttons; returns the button pressed (Cancel,
    // or No when there is no Cancel, when the box is closed without a choice).
    // "\r" and "\n" in the text both break lines.
    static MsgButton show(MsgKind kind, const QString& caption, const QString& text,
                          MsgButtons buttons = MsgButton::Ok,
                          MsgButton defaultButton = MsgButton::None);

    // The kinds with their default captions ("Erro", "Aviso", "Informação",
    // "Confirmação", in the user's language) and an OK button, or Yes/No for a confirmation.
    static void error(const QString& text, const QString& caption = {});
    static void warning(const QString& text, const QString& caption = {});
    static void information(const QString& text, const QString& caption = {});
    static bool confirm(const QString& text, const QString& caption = {});
    // A box without icon, titled with the application's name.
    static void showMessage(const QString& text);

    // An input box: returns the typed text, or nothing when cancelled.
    static std::optional<QString> input(const QString& caption, const QString& prompt,
                                        const QString& value = {});

    // Default caption of a kind in the main language dispatcher's language.
    static QString defaultCaption(MsgKind kind);

    // Tests install responders; with none installed, real dialogs are shown.
    using Responder = std::function<MsgButton(const MessageRecord&)>;
    using InputResponder = std::function<std::optional<QString>(const InputRecord&)>;
    static void setResponder(Responder r);
    static void setInputResponder(InputResponder r);
    static bool hasResponder();

    // Parent of the dialogs (the active window when none is set).
    static void setParentWidget(QWidget* w);
};

}  // namespace ui
