/*
 * Turns a printable's stored rectangle and flags into a placed element, filling the common fields
 * itself before the subclass adds the rest.
 */
#include "platform/report/Printable.h"

#include "platform/report/Band.h"

namespace report {

Printable::~Printable() = default;

Band* Printable::band() const { return qobject_cast<Band*>(parent()); }

void Printable::setGeometry(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void Printable::moveBy(int dx, int dy) {
    left_ += dx;
    top_ += dy;
}

void Printable::place(PlacedElement& e, const PrintContext& ctx) const {
    e.kind = kind();
    e.name = objectName();
    e.x = left_;
    e.y = top_;
    e.width = width_;
    e.height = height_;
    e.visible = visible_ && enabled_;
    // Runs last because a subclass may adjust the geometry just set, as auto-sized text does.
    describe(e, ctx);
}

}  // namespace report
