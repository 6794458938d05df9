/*
 * Puts a question to the user and returns the answer. The message helpers all end in show(), which
 * settles buttons and caption, then hands the question to the installed responder or, with none,
 * builds a QMessageBox; input() makes the same choice with a responder of its own. The responders
 * and the parent widget are state shared by the whole process, kept in function-local statics, so
 * a setting lasts until it is replaced.
 */
#include "platform/ui/MessageDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/ui/LanguageDispatcher.h"

namespace ui {
namespace {

MessageDialogs::Responder& responder() {
    static MessageDialogs::Responder r;
    return r;
}
MessageDialogs::InputResponder& inputResponder() {
    static MessageDialogs::InputResponder r;
    return r;
}
// The QPointer turns null when the widget is destroyed, so dialogParent() then falls back to the
// active window instead of using a dangling parent.
QPointer<QWidget>& parentWidget() {
    static QPointer<QWidget> w;
    return w;
}

QWidget* dialogParent() {
    if (parentWidget()) return parentWidget();
    return QApplication::activeWindow();
}

QMessageBox::Icon iconOf(MsgKind kind) {
    switch (kind) {
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Confirmation: return QMessageBox::Question;
    case MsgKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

// "\r\n", "\r" and "\n" all end a line.
QString withLineBreaks(QString text) {
    // The pair must be replaced first: otherwise "a\r\nb" would become "a\n\nb", with an extra
    // empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The answer that stands for closing the box without a choice: Yes|No gives No, Ok alone gives Ok,
// and Yes alone gives None.
MsgButton escapeButton(MsgButtons buttons) {
    if (buttons & MsgButton::Cancel) return MsgButton::Cancel;
    if (buttons & MsgButton::No) return MsgButton::No;
    if (buttons & MsgButton::Ok) return MsgButton::Ok;
    return MsgButton::None;
}

}  // namespace

// In the language of the main dispatcher (Portuguese, Spanish, English).
QString MessageDialogs::defaultCaption(MsgKind kind) {
    static const char* const captions[][3] = {
        {"Erro", "Error", "Error"},
        {"Aviso", "Aviso", "Warning"},
        {"Informação", "Información", "Information"},
        {"Confirmação", "Confirmación", "Confirmation"},
    };
    int row = -1;
    switch (kind) {
    case MsgKind::Error: row = 0; break;
    case MsgKind::Warning: row = 1; break;
    case MsgKind::Information: row = 2; break;
    case MsgKind::Confirmation: row = 3; break;
    case MsgKind::Plain: break;
    }
    // Plain has no row in the table, so it takes the application's name.
    if (row < 0) return QCoreApplication::applicationName();
    const LanguageDispatcher* d = LanguageDispatcher::main();
    // Languages count from 1 and columns from 0: a Warning in language 3 reads captions[1][2],
    // "Warning". With no dispatcher, or a number outside 1 to 3, the first column (Portuguese) is
    // used.
    const int language = d ? d->activeLanguage() : 1;
    return QString::fromUtf8(captions[row][language >= 1 && language <= 3 ? language - 1 : 0]);
}

MsgButton MessageDialogs::show(MsgKind kind, const QString& caption, const QString& text,
                               MsgButtons buttons, MsgButton defaultButton) {
    if (!buttons) buttons = MsgButton::Ok;
    // Only a null caption gets the default, which is what the helpers pass when the caller gives
    // none; an empty but non-null string stays as an empty title.
    MessageRecord rec{kind, caption.isNull() ? defaultCaption(kind) : caption, text, buttons,
                      defaultButton};
    // The responder sees the final caption and buttons, but the text as the caller wrote it,
    // before line breaks are unified. Its answer is returned unchecked.
    if (responder()) return responder()(rec);

    QMessageBox box(iconOf(kind), rec.caption, withLineBreaks(text), QMessageBox::NoButton,
                    dialogParent());
    // Qt's standard buttons, whose captions come from Qt's translation of
    // the language selected ("&Sim", "&Sí", "&Yes").
    struct Choice {
        MsgButton button;
        QMessageBox::StandardButton standard;
        const char* name;
    };
    static const Choice choices[] = {
        {MsgButton::Yes, QMessageBox::Yes, "Yes"},
        {MsgButton::No, QMessageBox::No, "No"},
        {MsgButton::Ok, QMessageBox::Ok, "OK"},
        {MsgButton::Cancel, QMessageBox::Cancel, "Cancel"},
    };
    // Maps each created button back to its MsgButton, so the clicked widget can be translated
    // after exec().
    QHash<QAbstractButton*, MsgButton> pressed;
    for (const Choice& c : choices) {
        if (!(buttons & c.button)) continue;
        QPushButton* b = box.addButton(c.standard);
        b->setObjectName(QString::fromLatin1(c.name));
        pressed.insert(b, c.button);
        // With no default named, the first button added gets it, since the map holds one entry
        // only then; Yes|No therefore defaults to Yes, by the order of the table.
        if (c.button == defaultButton || (defaultButton == MsgButton::None && pressed.size() == 1))
            box.setDefaultButton(b);
        if (c.button == escapeButton(buttons)) box.setEscapeButton(b);
    }
    box.exec();
    // A clicked button that is not in the map, or none at all, counts as the escape answer.
    return pressed.value(box.clickedButton(), escapeButton(buttons));
}

void MessageDialogs::error(const QString& text, const QString& caption) {
    show(MsgKind::Error, caption, text, MsgButton::Ok);
}
void MessageDialogs::warning(const QString& text, const QString& caption) {
    show(MsgKind::Warning, caption, text, MsgButton::Ok);
}
void MessageDialogs::information(const QString& text, const QString& caption) {
    show(MsgKind::Information, caption, text, MsgButton::Ok);
}
bool MessageDialogs::confirm(const QString& text, const QString& caption) {
    // Enter confirms, while closing the box yields No and so false.
    return show(MsgKind::Confirmation, caption, text, MsgButton::Yes | MsgButton::No,
                MsgButton::Yes) == MsgButton::Yes;
}
void MessageDialogs::showMessage(const QString& text) {
    show(MsgKind::Plain, QString(), text, MsgButton::Ok);
}

std::optional<QString> MessageDialogs::input(const QString& caption, const QString& prompt,
                                             const QString& value) {
    if (inputResponder()) return inputResponder()(InputRecord{caption, prompt, value});
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value);
    // An empty optional means cancelled; accepting an empty field returns an empty string instead.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue();
}

// Passing an empty function brings the real dialogs back.
void MessageDialogs::setResponder(Responder r) { responder() = std::move(r); }
void MessageDialogs::setInputResponder(InputResponder r) { inputResponder() = std::move(r); }
bool MessageDialogs::hasResponder() { return static_cast<bool>(responder()); }
void MessageDialogs::setParentWidget(QWidget* w) { parentWidget() = w; }

}  // namespace ui
