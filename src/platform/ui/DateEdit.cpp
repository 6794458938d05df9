/*
 * A masked line edit whose text is parsed on demand by dateFromText(). Enter and loss of focus
 * both run check(), which turns a parsing exception into a false result so that the handlers can
 * hold the user in the edit.
 */
#include "platform/ui/DateEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include "platform/ui/DateText.h"
#include "platform/ui/Guard.h"

namespace ui {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) { setInputMask(dateInputMask()); }

// displayText() keeps the mask's blanks, so a half-typed date still shows its gaps and fails to
// parse.
QDate DateEdit::value() const { return dateFromText(displayText()); }

void DateEdit::setValue(const QDate& date) { setText(dateToText(date)); }

bool DateEdit::isEmpty() const {
    // An untouched mask still leaves its separators in text(), so digits are what counts.
    for (QChar c : text())
        if (c.isDigit()) return false;
    return true;
}

bool DateEdit::check() {
    bool ok = false;
    guarded([&] {
        value();
        ok = true;
    });
    return ok;
}

void DateEdit::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !check()) {
        selectAll();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DateEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    if (!check()) {
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
    }
}

}  // namespace ui
