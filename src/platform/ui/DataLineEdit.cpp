#include "platform/ui/DataLineEdit.h"

#include <QApplication>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include "platform/db/Field.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Refusal.h"

namespace ui {

DataLineEdit::DataLineEdit(QWidget* parent) : QLineEdit(parent), link_(this) {
    connect(&link_, &FieldLink::recordChanged, this, &DataLineEdit::load);
    connect(&link_, &FieldLink::stateChanged, this, &DataLineEdit::updateReadOnly);
    connect(this, &QLineEdit::textEdited, this, &DataLineEdit::onTextEdited);
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Text set by code while the record is being edited is written like
        // typed text.
        if (!loading_ && link_.editing()) pending_ = true;
    });
    updateReadOnly();
}

void DataLineEdit::setCharCase(CharCase c) {
    charCase_ = c;
    if (pending_) onTextEdited(text());
}

void DataLineEdit::load() {
    db::Field* f = link_.field();
    // A value that cannot be formatted shows nothing rather than breaking
    // the refresh of the other controls.
    const QString t = readForDisplay<QString>([&] { return f ? fieldText(*f, hasFocus()) : QString(); });
    aboutToShow(f, t);
    loading_ = true;
    setText(t);
    loading_ = false;
    pending_ = false;
    updateReadOnly();
}

void DataLineEdit::reset() { load(); }

void DataLineEdit::commit() {
    if (!pending_) return;
    db::Field* f = link_.field();
    if (!f) {
        load();
        return;
    }
    link_.requireEdit();
    QString t = text();
    if (charCase_ == CharCase::Upper) t = t.toUpper();
    if (charCase_ == CharCase::Lower) t = t.toLower();
    writeField(*f, t);
    // The field took the text: show it as the field formats it.
    load();
}

void DataLineEdit::setReadOnly(bool on) {
    ownerReadOnly_ = on;
    updateReadOnly();
}

void DataLineEdit::updateReadOnly() {
    const bool ro = ownerReadOnly_ || !link_.canModify();
    if (ro == isReadOnly()) return;
    applyingReadOnly_ = true;
    QLineEdit::setReadOnly(ro);
    applyingReadOnly_ = false;
}

void DataLineEdit::changeEvent(QEvent* e) {
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::ReadOnlyChange && !applyingReadOnly_) {
        ownerReadOnly_ = isReadOnly();
        updateReadOnly();
    }
}

bool DataLineEdit::beginEdit() {
    bool ok = false;
    guarded([&] { ok = link_.edit(); });
    return ok;
}

void DataLineEdit::onTextEdited(const QString& typed) {
    if (!link_.editing() && !beginEdit()) {
        load();  // the text could not be changed after all
        return;
    }
    pending_ = true;
    QString t = typed;
    if (charCase_ == CharCase::Upper) t = t.toUpper();
    if (charCase_ == CharCase::Lower) t = t.toLower();
    if (t != typed) {
        const int pos = cursorPosition();
        setText(t);
        setCursorPosition(pos);
    }
}

bool DataLineEdit::changesText(QKeyEvent* e) {
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo) ||
        e->matches(QKeySequence::Redo) || e->matches(QKeySequence::DeleteEndOfWord) ||
        e->matches(QKeySequence::DeleteStartOfWord) || e->matches(QKeySequence::DeleteEndOfLine) ||
        e->matches(QKeySequence::DeleteCompleteLine))
        return true;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

void DataLineEdit::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        bool ok = true;
        guarded([&] {
            ok = false;
            commit();
            ok = true;
        });
        if (!ok) {
            selectAll();
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);  // leaves Enter to the window
        return;
    }
    case Qt::Key_Escape:
        if (pending_) {
            reset();
            selectAll();
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    default: break;
    }
    if (!isReadOnly() && changesText(e) && !link_.editing() && !beginEdit()) {
        updateReadOnly();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DataLineEdit::focusInEvent(QFocusEvent* e) {
    // A field made read-only by code tells no one: look again on entry.
    updateReadOnly();
    if (!pending_) {
        // Show the edit form of the value (the display form may differ).
        db::Field* f = link_.field();
        const QString t = readForDisplay<QString>([&] { return f ? fieldText(*f, true) : QString(); });
        if (f && t != text()) {
            aboutToShow(f, t);
            loading_ = true;
            setText(t);
            loading_ = false;
        }
    }
    QLineEdit::focusInEvent(e);
}

void DataLineEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // A pop-up or another window taking the focus is not leaving the edit.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    // A refusal sending the user elsewhere: this edit was not left by the
    // user; its text stays pending and is checked when the user leaves it.
    if (Refusal::movingFocus()) return;
    // Where the focus is going; a refusal that sends the user to another
    // control moves it elsewhere, and the edit then leaves it there.
    QWidget* const destino = QApplication::focusWidget();
    const int movidos = Refusal::focusMoves();
    bool ok = true;
    guarded([&] {
        ok = false;
        commit();
        if (onExit) onExit();
        ok = true;
    });
    if (!ok) {
        // The user stays here unless the failure chose another control. The
        // focus may be nowhere for a moment after a message box closes (the
        // window is being activated again): that is not a choice.
        const QWidget* agora = QApplication::focusWidget();
        const bool escolheuOutro =
            Refusal::focusMoves() != movidos || (agora && agora != destino && agora != this && agora->window() == window());
        if (!escolheuOutro) keepFocusAfterFailure();
        return;
    }
    if (!pending_) load();  // back to the display form
}

void DataLineEdit::keepFocusAfterFailure() {
    // Taking the focus back inside the focus change would confuse it: done
    // as soon as the change is over.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

}  // namespace ui
