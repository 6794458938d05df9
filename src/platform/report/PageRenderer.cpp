/*
 * Paints a finished page from its plain data, without going back to the report or its printables.
 * draw goes through the bands and then the elements, so a band's background never covers text.
 * Each element goes to the helper for its kind, which sets the pen, font or brush it needs.
 */
#include "platform/report/PageRenderer.h"

#include <QPaintDevice>
#include <QPainter>

#include "platform/report/Layout.h"
#include "platform/report/Units.h"

namespace report {

namespace {

// The font that covers as many painter units as the design font covers
// report units: point sizes are converted with the device's own resolution.
QFont deviceFont(const QPainter& painter, QFont f) {
    // Qt turns points into units by dpi / 72. With 96 units per inch, 10 points at 1200 dpi become
    // 0.8, and 0.8 * 1200 / 72 gives the same 13.3 units as 10 points at 96 dpi.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // A font sized in pixels reports -1 here and keeps its size.
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * units::kPerInch / dpi);
    return f;
}

}  // namespace

void PageRenderer::draw(QPainter& painter, const LayoutPage& page) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PlacedBand& b : page.bands) {
        if (b.color.isValid()) painter.fillRect(b.rect(), b.color);
        painter.setPen(QPen(Qt::black, 1));
        if (b.frameTop) painter.drawLine(b.x, b.y, b.x + b.width, b.y);
        if (b.frameBottom) painter.drawLine(b.x, b.y + b.height, b.x + b.width, b.y + b.height);
    }
    for (const PlacedElement& e : page.elements) {
        if (!e.visible) continue;
        switch (e.kind) {
        case ElementKind::Image: drawImage(painter, e); break;
        case ElementKind::Shape: drawShape(painter, e); break;
        default: drawText(painter, e); break;
        }
    }
    painter.restore();
}

void PageRenderer::drawText(QPainter& painter, const PlacedElement& e) {
    if (e.background.isValid()) painter.fillRect(e.rect(), e.background);
    if (e.text.isEmpty()) return;
    painter.setFont(deviceFont(painter, e.font));
    painter.setPen(e.textColor);
    const int flags = static_cast<int>(e.alignment) | Qt::AlignTop | (e.wordWrap ? Qt::TextWordWrap : 0);
    painter.drawText(QRectF(e.rect()), flags, e.text);  // cut at the rectangle's edges
}

void PageRenderer::drawImage(QPainter& painter, const PlacedElement& e) {
    if (e.image.isNull()) return;
    if (e.stretch) {
        painter.drawImage(QRectF(e.rect()), e.image);
        return;
    }
    // Centring a 40-wide image in a 100-wide rectangle shifts it by 30; a 140-wide one shifts by
    // -20 and loses 20 on each side.
    QPointF at = e.rect().topLeft();
    if (e.center)
        at += QPointF((e.width - e.image.width()) / 2.0, (e.height - e.image.height()) / 2.0);
    painter.save();
    // Intersecting keeps a clip the caller has set, and the restore below lifts this one before
    // the next element.
    painter.setClipRect(e.rect(), Qt::IntersectClip);
    painter.drawImage(QRectF(at, QSizeF(e.image.size())), e.image);
    painter.restore();
}

void PageRenderer::drawShape(QPainter& painter, const PlacedElement& e) {
    painter.setPen(QPen(e.penColor, e.penWidth));
    painter.setBrush(e.background.isValid() ? QBrush(e.background) : QBrush(Qt::NoBrush));
    const QRectF r(e.rect());
    switch (e.shape) {
    case ShapeKind::HorizontalLine:
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case ShapeKind::VerticalLine:
        painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    // A one-unit outline adds a unit to the right and bottom, so 100 x 20 is drawn as 99 x 19 to
    // stay inside.
    case ShapeKind::Rectangle: painter.drawRect(r.adjusted(0, 0, -1, -1)); break;
    }
    painter.setBrush(Qt::NoBrush);
}

}  // namespace report
