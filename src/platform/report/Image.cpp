/*
 * Hands the picture and its fit flags to the placed element.
 */
#include "platform/report/Image.h"

namespace report {

void Image::describe(PlacedElement& e, const PrintContext&) const {
    e.image = picture_;
    e.stretch = stretch_;
    e.center = center_;
}

}  // namespace report
