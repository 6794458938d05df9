#include "framework/NumEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/db/DisplayFormat.h"
#include "platform/ui/Guard.h"

namespace {

QChar decimalSeparator() { return db::formatSettings().decimalSeparator; }

// A number mask with `decimals` decimals: "0.00", or ",0.00" with thousands.
QString numberMask(int decimals, bool thousands) {
    QString mask = thousands ? QStringLiteral(",0") : QStringLiteral("0");
    if (decimals > 0) mask += u'.' + QString(decimals, u'0');
    return mask;
}

// QLineEdit's own gap between its contents rectangle and the text.
constexpr int kHorizontalMargin = 2;

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
}

// ---- value ---------------------------------------------------------------

double TNumEdit::Value() const {
    const QString t = text();
    const QChar sep = decimalSeparator();
    QString digits = QStringLiteral("0");
    bool separatorMet = false;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
        } else if (c == sep && !separatorMet) {
            digits += u'.';
            separatorMet = true;
        }
    }
    const double v = digits.toDouble();
    return v != 0 && t.startsWith(u'-') ? -v : v;
}

void TNumEdit::setValue(double value) {
    setText(fixedText(value));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setDecimals(quint8 decimals) {
    const double v = Value();
    decimals_ = decimals;
    setValue(v);
}

void TNumEdit::setShowSeparator(bool on) {
    showSeparator_ = on;
    update();
}

QString TNumEdit::fixedText(double value) const {
    return db::DisplayFormat::formatFloat(numberMask(decimals_, false), value);
}

QString TNumEdit::formattedText(double value) const {
    return db::DisplayFormat::formatFloat(numberMask(decimals_, showSeparator_), value);
}

QString TNumEdit::paintedText() const { return hasFocus() ? text() : formattedText(Value()); }

// ---- entering and leaving --------------------------------------------------

void TNumEdit::focusInEvent(QFocusEvent* e) {
    if (entered_) {
        // The focus came back after an exit refused for the range: the user
        // never left, so nothing of entering runs again.
        QLineEdit::focusInEvent(e);
        selectAll();
        return;
    }
    const QString fixed = fixedText(Value());
    if (text() != fixed) setText(fixed);
    QLineEdit::focusInEvent(e);
    entered_ = true;
    if (OnEnter) ui::guarded([this] { OnEnter(*this); });
    selectAll();
    selectOnClick_ = e->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* e) {
    const Qt::FocusReason reason = e->reason();
    // Switching to another application or opening a menu is no exit; neither
    // is the focus passing through a control that was never entered.
    const bool exiting = entered_ && reason != Qt::ActiveWindowFocusReason &&
                         reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
    if (exiting && hasRange() && isVisible() && isEnabled() && window()->isActiveWindow()) {
        const double v = Value();
        if (v < minValue_ || v > maxValue_) {
            setFocus(Qt::OtherFocusReason);  // entered_ stays set: enter does not run again
            selectAll();
            if (OnOutOfRange) ui::guarded([this] { OnOutOfRange(*this); });
            else beep();
            return;
        }
    }
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) entered_ = false;
    selectOnClick_ = false;
    QLineEdit::focusOutEvent(e);
    update();
    if (exiting && OnExit) ui::guarded([this] { OnExit(*this); });
}

void TNumEdit::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (selectOnClick_) {
        selectOnClick_ = false;
        selectAll();
    }
}

// ---- keys ------------------------------------------------------------------

void TNumEdit::beep() {
    QApplication::beep();
    emit beeped();
}

bool TNumEdit::allSelected() const { return selectionStart() <= 0 && selectedText().size() == text().size(); }

void TNumEdit::keyPressEvent(QKeyEvent* e) {
    // Copy, cut and paste pass as they are; so does every key that types no
    // character (caret movement, Delete, Enter, Esc, function keys).
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QChar key;
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (e->key() == Qt::Key_Backspace && mods == Qt::NoModifier) {
        key = u'\b';
    } else if (mods == Qt::ControlModifier && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
        key = QChar(e->key() - Qt::Key_A + 1);  // a control character, refused below
    } else if (mods != Qt::ControlModifier && !e->text().isEmpty() && e->text().at(0).isPrint()) {
        key = e->text().at(0);
    } else {
        QLineEdit::keyPressEvent(e);
        return;
    }
    e->accept();
    if (isReadOnly()) {
        if (key == u'\b' || key.isPrint()) return;  // a read-only edit takes no typing
    }
    if (OnKeyPress) {
        bool ran = false;
        ui::guarded([&] {
            OnKeyPress(*this, key);
            ran = true;
        });
        if (!ran) return;
    }
    if (key.isNull()) return;
    filterCharacter(key);
}

void TNumEdit::filterCharacter(QChar key) {
    const QChar sep = decimalSeparator();
    if (key == u',' || key == u'.') key = sep;
    const bool digit = key >= u'0' && key <= u'9';
    if (!digit && key != u'-' && key != sep && key != u'\b') return beep();
    if (Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && key != u'-') return beep();
    if (key == sep && decimals_ == 0) return beep();
    if (key == u'-') return allSelected() ? insert(QStringLiteral("-")) : toggleSign();
    if (key == sep) return typeDecimalSeparator(sep);
    if (key == u'\b') return backspace();
    typeDigit(key);
}

// The minus sign toggles the sign instead of inserting itself; the caret
// keeps its place among the digits.
void TNumEdit::toggleSign() {
    const double v = Value();
    if (v == 0) return;
    const int caret = cursorPosition();
    if (v > 0) {
        setText(u'-' + text());
        setCursorPosition(caret + 1);
    } else {
        setText(text().mid(1));
        setCursorPosition(qMax(0, caret - 1));
    }
}

// With a separator already there the caret jumps behind it; otherwise the
// digits beyond Decimals after the caret are cut and the separator inserted.
void TNumEdit::typeDecimalSeparator(QChar separator) {
    const qsizetype existing = text().indexOf(separator);
    if (existing >= 0 && !allSelected()) {
        setCursorPosition(static_cast<int>(existing) + 1);
        return;
    }
    if (hasSelectedText()) del();
    const int caret = cursorPosition();
    setText(text().left(caret + decimals_));
    setCursorPosition(caret);
    insert(QString(separator));
}

// A digit among full decimals replaces the last one (the count of decimals
// stays); at the end of full decimals it is refused.
void TNumEdit::typeDigit(QChar key) {
    const QString t = text();
    const qsizetype sepAt = t.indexOf(decimalSeparator());
    const int caret = cursorPosition();
    if (sepAt >= 0 && caret > sepAt && !hasSelectedText() && t.size() - sepAt - 1 >= decimals_) {
        if (caret >= t.size()) return beep();
        setText(t.left(t.size() - 1));
        setCursorPosition(caret);
    }
    insert(QString(key));
}

// ---- painting ----------------------------------------------------------------

void TNumEdit::paintEvent(QPaintEvent* e) {
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);

    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    r.adjust(kHorizontalMargin, 0, -kHorizontalMargin, 0);
    const QString s = formattedText(Value());
    const QFontMetrics fm = fontMetrics();
    const int w = fm.horizontalAdvance(s);
    int x = r.left();
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight) x = r.right() - w;              // ends one pixel before the margin
    else if (h & Qt::AlignHCenter) x = (width() - w) / 2;   // centred in the whole width
    const int baseline = r.top() + (r.height() - fm.height()) / 2 + fm.ascent();

    p.setClipRect(r);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(x, baseline, s);
}
