/*
 * Keeps the bar's widgets in a horizontal layout whose last item is a stretch, which packs them to
 * the left. A button's own width is stored on the button itself, so sizeButton can be run again
 * whenever the bar's button size changes. Call fitButtonHeights after setButtonSize, because the
 * latter puts the buttons and the bar back to the plain size.
 */
#include "platform/ui/ToolBar.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <algorithm>

#include "platform/ui/SpeedButton.h"

namespace ui {

namespace {
constexpr const char* kOwnWidth = "toolBarOwnWidth";
}

ToolBar::ToolBar(QWidget* parent) : QFrame(parent), layout_(new QHBoxLayout(this)) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFixedHeight(30);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(0);
    layout_->addStretch(1);
}

void ToolBar::setButtonSize(const QSize& size) {
    buttonSize_ = size;
    for (QAbstractButton* b : findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) sizeButton(b);
    setFixedHeight(std::max(30, size.height() + 4));
}

// The width set is the button's least: a caption and glyph that need more
// (a longer caption, another language) widen it instead of being cut.
void ToolBar::sizeButton(QAbstractButton* b) {
    // A button put in through addWidget lacks the property; toInt then gives 0 and the bar's width
    // applies.
    const int own = b->property(kOwnWidth).toInt();
    b->setMinimumWidth(own > 0 ? own : buttonSize_.width());
    b->setMaximumWidth(QWIDGETSIZE_MAX);
    b->setFixedHeight(buttonSize_.height());
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void ToolBar::fitButtonHeights() {
    // Starting from the current button height means that fitting can raise it but never lower it.
    int tallest = buttonSize_.height();
    for (QAbstractButton* b : findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        tallest = std::max(tallest, b->sizeHint().height());
    buttonSize_.setHeight(tallest);  // buttons added later take it too
    for (QAbstractButton* b : findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        b->setFixedHeight(tallest);
    // maximumHeight() is the fixed height set earlier, so the bar does not shrink. The 4 covers
    // the top and bottom margins of 2: buttons 40 high need a bar of 44.
    setFixedHeight(std::max(maximumHeight(), tallest + 4));
}

// Inserts just before the trailing stretch: in an empty bar count() is 1, so the first widget goes
// to index 0.
void ToolBar::addWidget(QWidget* w) { layout_->insertWidget(layout_->count() - 1, w); }

void ToolBar::addButton(QAbstractButton* button, int width) {
    button->setParent(this);
    // Must be stored before sizeButton runs, which reads it back.
    button->setProperty(kOwnWidth, width);
    sizeButton(button);
    addWidget(button);
}

SpeedButton* ToolBar::addButton(const QString& name, const QString& caption, const QString& hint,
                                const QString& glyph, int width) {
    auto* b = new SpeedButton(caption, this);
    b->setObjectName(name);
    b->setHint(hint);
    if (!glyph.isEmpty()) b->setGlyph(glyph);
    addButton(b, width);
    return b;
}

QWidget* ToolBar::addSeparator(const QString& name, int width) {
    auto* w = new QWidget(this);
    w->setObjectName(name);
    w->setFixedWidth(width);
    addWidget(w);
    return w;
}

QFrame* ToolBar::addDivider(const QString& name) {
    auto* line = new QFrame(this);
    line->setObjectName(name);
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    line->setFixedWidth(8);
    addWidget(line);
    return line;
}

}  // namespace ui
