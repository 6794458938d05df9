/*
 * Copies the shape's kind, pen and fill into the placed element; an invalid fill colour is passed
 * on unchanged.
 */
#include "platform/report/Shape.h"

namespace report {

Shape::Shape(ShapeKind shape, QObject* parent) : Printable(parent), shape_(shape) {}

void Shape::describe(PlacedElement& e, const PrintContext&) const {
    e.shape = shape_;
    e.penWidth = penWidth_;
    e.penColor = penColor_;
    e.background = fillColor_;
}

}  // namespace report
