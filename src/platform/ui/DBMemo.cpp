/*
 * Holds typed text in the editor until commit() writes it to the bound field. Edits pass through
 * keyPressEvent() or insertFromMimeData(), which ask for edit state and check the length first,
 * and then reach onTextChanged(), which marks the text pending. Leaving the memo calls commit()
 * and onExit, and a failure in either brings the focus back. The flag loading_ separates text set
 * by this class from the user's changes, and applyingReadOnly_ does the same for read-only
 * changes.
 */
#include "platform/ui/DBMemo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <limits>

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
    // setPlainText() emits textChanged at once; without the flag, showing a record would itself
    // start an edit and mark the text pending.
    loading_ = true;
    setPlainText(readForDisplay<QString>([&] { return f ? f->asString() : QString(); }));
    loadedLength_ = toPlainText().size();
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
    // If this or the write below throws, load() is not reached, so the text and pending_ stay as
    // they were.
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
    // A call through a base class pointer bypasses setReadOnly() above and shows up only as this
    // event. It is taken as the owner's wish, then combined with the field's state again.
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

int DBMemo::maxLength() const {
    if (maxLength_ > 0) return maxLength_;
    const db::Field* f = link_.field();
    return f && f->dataType() == db::FieldType::String ? f->size() : 0;
}

qsizetype DBMemo::room(qsizetype replaced) const {
    const int limit = maxLength();
    if (limit <= 0) return std::numeric_limits<qsizetype>::max();
    // With a limit of 10, 8 characters present and 3 of them selected, 10 - (8 - 3) = 5 may be
    // added. A text already over the limit gives 0, not a negative count.
    return std::max<qsizetype>(0, limit - (toPlainText().size() - replaced));
}

void DBMemo::onTextChanged() {
    if (loading_) return;
    if (!beginEdit()) {
        // The change is already in the editor, so a refused edit is undone by showing the field's
        // value again.
        load();
        return;
    }
    pending_ = true;
    // Text that arrived by another road (drag and drop, an input method) is
    // cut at the limit too, keeping the cursor where it was; a value loaded
    // longer than the limit is never cut below its own length.
    const int limit = maxLength();
    // With a limit of 10 and a loaded value of 14, keep is 14: a drop that makes it 16 is cut back
    // to 14.
    const qsizetype keep = std::max<qsizetype>(limit, loadedLength_);
    if (limit > 0 && toPlainText().size() > keep) {
        // The cut fires textChanged again; the flag stops this handler from re-entering itself.
        loading_ = true;
        QTextCursor c = textCursor();
        const qsizetype pos = std::min<qsizetype>(c.position(), keep);
        setPlainText(toPlainText().left(keep));
        c = textCursor();
        c.setPosition(static_cast<int>(pos));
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
    // A character past the limit is refused as it is typed.
    const bool adds = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || (!t.isEmpty() && t.at(0).isPrint());
    // Paste is let through here because insertFromMimeData() trims it to fit instead of refusing
    // it whole. Selected text counts as replaced, so typing over a selection works at the limit.
    if (!isReadOnly() && adds && !e->matches(QKeySequence::Paste) &&
        room(textCursor().selectedText().size()) < (t.isEmpty() ? 1 : t.size())) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void DBMemo::insertFromMimeData(const QMimeData* source) {
    if (!beginEdit()) return;
    if (!source || !source->hasText() || maxLength() <= 0) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Pasting keeps what fits and drops the rest.
    const qsizetype free = room(textCursor().selectedText().size());
    if (free <= 0) return;
    QMimeData fitting;
    fitting.setText(source->text().left(free));
    QPlainTextEdit::insertFromMimeData(&fitting);
}

void DBMemo::focusInEvent(QFocusEvent* e) {
    updateReadOnly();  // a field made read-only by code tells no one
    QPlainTextEdit::focusInEvent(e);
}

void DBMemo::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    // A menu or another window taking the focus does not count as leaving, so nothing is written
    // yet.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    bool ok = true;
    guarded([&] {
        // Stays false only when commit() or onExit throws before the last line of the block.
        ok = false;
        commit();
        if (onExit) onExit();
        ok = true;
    });
    if (!ok) {
        // Deferred to the event loop, because taking the focus back during the focus change would
        // interfere with it.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
}

}  // namespace ui
