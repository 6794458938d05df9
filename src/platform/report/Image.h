#pragma once
// A picture: stretched to fill the rectangle, or at its own size (one pixel per
// unit) at the top left or in the middle, cut at the rectangle's edges.
#include <QImage>

#include "platform/report/Printable.h"

namespace report {

class Image : public Printable {
    Q_OBJECT
public:
    explicit Image(QObject* parent = nullptr) : Printable(parent) {}
    ElementKind kind() const override { return ElementKind::Image; }

    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& p) { picture_ = p; }
    bool stretch() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; }
    bool center() const { return center_; }
    void setCenter(bool on) { center_ = on; }

protected:
    void describe(PlacedElement& e, const PrintContext&) const override;

private:
    QImage picture_;
    bool stretch_ = false;
    bool center_ = false;
};

}  // namespace report
