#pragma once
// A line or a rectangle. A horizontal line runs across the middle of the
// rectangle's height, a vertical one down the middle of its width.
#include <QColor>

#include "platform/report/Printable.h"

namespace report {

class Shape : public Printable {
    Q_OBJECT
public:
    explicit Shape(ShapeKind shape = ShapeKind::HorizontalLine, QObject* parent = nullptr);
    ElementKind kind() const override { return ElementKind::Shape; }

    ShapeKind shape() const { return shape_; }
    void setShape(ShapeKind s) { shape_ = s; }
    int penWidth() const { return penWidth_; }
    void setPenWidth(int w) { penWidth_ = w; }
    QColor penColor() const { return penColor_; }
    void setPenColor(const QColor& c) { penColor_ = c; }
    // Fill of a rectangle; invalid: none.
    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& c) { fillColor_ = c; }

protected:
    void describe(PlacedElement& e, const PrintContext&) const override;

private:
    ShapeKind shape_;
    int penWidth_ = 1;
    QColor penColor_ = Qt::black;
    QColor fillColor_;
};

}  // namespace report
