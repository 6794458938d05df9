/*
 * Keeps the bevel as a QFrame style, the colour in the palette's Window role and the caption as a
 * string painted over the frame. Each setter changes its own part, so they can be called in any
 * order.
 */
#include "platform/ui/Panel.h"

#include <QPainter>

namespace ui {

Panel::Panel(QWidget* parent) : QFrame(parent) {
    // Without this a child widget would not paint its Window colour, and setColor() would have no
    // visible effect.
    setAutoFillBackground(true);
    setBevelOuter(Bevel::Raised);
}

void Panel::setBevelOuter(Bevel bevel) {
    bevel_ = bevel;
    switch (bevel) {
    case Bevel::None: setFrameStyle(QFrame::NoFrame); break;
    case Bevel::Raised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case Bevel::Lowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    }
}

void Panel::setColor(const QColor& color) {
    QPalette p = palette();
    // An invalid colour is resolved through the parent's palette, or the default palette for a
    // panel without parent.
    p.setColor(QPalette::Window, color.isValid() ? color : parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                                                          : QPalette().color(QPalette::Window));
    setPalette(p);
}

QColor Panel::color() const { return palette().color(QPalette::Window); }

void Panel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void Panel::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (caption_.isEmpty()) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

}  // namespace ui
