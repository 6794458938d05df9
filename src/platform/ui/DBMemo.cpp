#include "platform/ui/DBMemo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTimer>

#include "platform/db/Field.h"
#include "platform/ui/Guard.h"

namespace ui {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(this) {
    connect(&link_, &FieldLink::recordChanged, this, &DBMemo::load);
    connect(&link_, &FieldLink::stateChanged, this, &DBMemo::updateReadOnly);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::onTextChanged);
    updateReadOnly();
}

void DBMemo::load() {
    db::Field* f = link_.field();
    loading_ = true;
    setPlainText(readForDisplay<QString>([&] { return f ? f->asString() : QString(); }));
    loading_ = false;
    pending_ = false;
    updateReadOnly();
}

void DBMemo::reset() { load(); }

void DBMemo::commit() {
    if (!pending_) return;
    db::Field* f = link_.field();
    if (!f) {
        load();
        return;
    }
    link_.requireEdit();
    f->setAsString(toPlainText());
    load();
}

void DBMemo::setReadOnly(bool on) {
    ownerReadOnly_ = on;
    updateReadOnly();
}

void DBMemo::updateReadOnly() {
    const bool ro = ownerReadOnly_ || !link_.canModify();
    if (ro == isReadOnly()) return;
    applyingReadOnly_ = true;
    QPlainTextEdit::setReadOnly(ro);
    applyingReadOnly_ = false;
}

void DBMemo::changeEvent(QEvent* e) {
    QPlainTextEdit::changeEvent(e);
    if (e->type() == QEvent::ReadOnlyChange && !applyingReadOnly_) {
        ownerReadOnly_ = isReadOnly();
        updateReadOnly();
    }
}

bool DBMemo::beginEdit() {
    if (link_.editing()) return true;
    bool ok = false;
    guarded([&] { ok = link_.edit(); });
    return ok;
}

void DBMemo::onTextChanged() {
    if (loading_) return;
    if (!beginEdit()) {
        load();
        return;
    }
    pending_ = true;
    if (maxLength_ > 0 && toPlainText().size() > maxLength_) {
        // Cut what went over the limit, keeping the cursor where it was.
        loading_ = true;
        QTextCursor c = textCursor();
        const int pos = std::min(c.position(), maxLength_);
        setPlainText(toPlainText().left(maxLength_));
        c = textCursor();
        c.setPosition(pos);
        setTextCursor(c);
        loading_ = false;
    }
}

void DBMemo::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    const bool edits = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Return ||
                       e->key() == Qt::Key_Enter || e->matches(QKeySequence::Paste) ||
                       e->matches(QKeySequence::Cut) || (!t.isEmpty() && t.at(0).isPrint());
    if (!isReadOnly() && edits && !beginEdit()) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void DBMemo::insertFromMimeData(const QMimeData* source) {
    if (!beginEdit()) return;
    QPlainTextEdit::insertFromMimeData(source);
}

void DBMemo::focusInEvent(QFocusEvent* e) {
    updateReadOnly();  // a field made read-only by code tells no one
    QPlainTextEdit::focusInEvent(e);
}

void DBMemo::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    bool ok = true;
    guarded([&] {
        ok = false;
        commit();
        if (onExit) onExit();
        ok = true;
    });
    if (!ok) {
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
}

}  // namespace ui
