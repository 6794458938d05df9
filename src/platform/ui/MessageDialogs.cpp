#include "platform/ui/MessageDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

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
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

MsgButton escapeButton(MsgButtons buttons) {
    if (buttons & MsgButton::Cancel) return MsgButton::Cancel;
    if (buttons & MsgButton::No) return MsgButton::No;
    if (buttons & MsgButton::Ok) return MsgButton::Ok;
    return MsgButton::None;
}

}  // namespace

QString MessageDialogs::defaultCaption(MsgKind kind) {
    switch (kind) {
    case MsgKind::Error: return QStringLiteral("Erro");
    case MsgKind::Warning: return QStringLiteral("Aviso");
    case MsgKind::Information: return QStringLiteral("Informação");
    case MsgKind::Confirmation: return QStringLiteral("Confirmação");
    case MsgKind::Plain: break;
    }
    return QCoreApplication::applicationName();
}

MsgButton MessageDialogs::show(MsgKind kind, const QString& caption, const QString& text,
                               MsgButtons buttons, MsgButton defaultButton) {
    if (!buttons) buttons = MsgButton::Ok;
    MessageRecord rec{kind, caption.isNull() ? defaultCaption(kind) : caption, text, buttons,
                      defaultButton};
    if (responder()) return responder()(rec);

    QMessageBox box(iconOf(kind), rec.caption, withLineBreaks(text), QMessageBox::NoButton,
                    dialogParent());
    struct Choice {
        MsgButton button;
        const char* caption;
        QMessageBox::ButtonRole role;
    };
    static const Choice choices[] = {
        {MsgButton::Yes, "&Sim", QMessageBox::YesRole},
        {MsgButton::No, "&Não", QMessageBox::NoRole},
        {MsgButton::Ok, "OK", QMessageBox::AcceptRole},
        {MsgButton::Cancel, "Cancela", QMessageBox::RejectRole},
    };
    QHash<QAbstractButton*, MsgButton> pressed;
    for (const Choice& c : choices) {
        if (!(buttons & c.button)) continue;
        QPushButton* b = box.addButton(QString::fromUtf8(c.caption), c.role);
        b->setObjectName(QString::fromUtf8(c.caption).remove(QLatin1Char('&')));
        pressed.insert(b, c.button);
        if (c.button == defaultButton || (defaultButton == MsgButton::None && pressed.size() == 1))
            box.setDefaultButton(b);
        if (c.button == escapeButton(buttons)) box.setEscapeButton(b);
    }
    box.exec();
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
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Cancela"));
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue();
}

void MessageDialogs::setResponder(Responder r) { responder() = std::move(r); }
void MessageDialogs::setInputResponder(InputResponder r) { inputResponder() = std::move(r); }
bool MessageDialogs::hasResponder() { return static_cast<bool>(responder()); }
void MessageDialogs::setParentWidget(QWidget* w) { parentWidget() = w; }

}  // namespace ui
