#pragma once
// A refusal: a check that stops an operation and says why. It carries what
// the user is to be told (the kind of box, its caption and text) and the
// control to put the focus on, and is shown once, at the boundary that ends
// the operation (ui::guarded), never where the check runs. So a check is a
// plain function that can be tried without a window, and every caller in
// between sees an ordinary db::Abort (a Refusal is one) and cleans up as for
// any other abandoned operation.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/db/DatabaseError.h"
#include "platform/ui/MessageDialogs.h"

namespace ui {

class Refusal : public db::Abort {
public:
    Refusal(MsgKind kind, QString caption, QString text, QWidget* focus = nullptr)
        : kind_(kind), caption_(std::move(caption)), text_(std::move(text)), focus_(focus) {}

    MsgKind kind() const { return kind_; }
    const QString& caption() const { return caption_; }
    const QString& text() const { return text_; }
    // The control the user is sent to; null when the focus stays.
    QWidget* focus() const { return focus_; }

    // Shows the message; then focuses the control, when it still exists, is
    // not focused already and can take the focus.
    void show() const;

    // Whether a refusal is moving the focus to its control right now: the
    // control that loses it was not left by the user, and its own exit
    // check does not run (two fields refusing in turn would otherwise send
    // the focus back and forth for ever).
    static bool movingFocus();
    // How many times a refusal has sent the user to its control (or found
    // the focus already there): a caller compares it before and after an
    // operation to tell whether a refusal chose where the focus goes.
    static int focusMoves();

private:
    MsgKind kind_;
    QString caption_;
    QString text_;
    QPointer<QWidget> focus_;
};

}  // namespace ui
