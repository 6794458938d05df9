#pragma once
// Something a band prints: a rectangle in the band (report units from the
// band's top left corner) with a name, visibility and a tag for the caller's
// own use. Subclasses say what is drawn in the rectangle.
#include <QObject>
#include <QString>

#include "platform/report/Layout.h"
#include "platform/report/ReportTypes.h"

namespace report {

class Band;

class Printable : public QObject {
    Q_OBJECT
public:
    ~Printable() override;

    virtual ElementKind kind() const = 0;

    // The band that holds it (its parent), or null before it is added.
    Band* band() const;

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int right() const { return left_ + width_; }
    int bottom() const { return top_ + height_; }
    void setLeft(int v) { left_ = v; }
    void setTop(int v) { top_ = v; }
    void setWidth(int v) { width_ = v; }
    void setHeight(int v) { height_ = v; }
    void setGeometry(int left, int top, int width, int height);
    void moveBy(int dx, int dy = 0);

    // Hidden or disabled printables keep their place but print nothing.
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool v) { enabled_ = v; }

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // Fills `e` with what this printable shows in the current run; the
    // geometry is relative to the band, the caller moves it onto the page.
    void place(PlacedElement& e, const PrintContext& ctx) const;

    // The height the printable needs in the current run (its design height
    // unless its content grows).
    virtual int neededHeight(const PrintContext& ctx) const { return height_; }

protected:
    explicit Printable(QObject* parent = nullptr) : QObject(parent) {}
    // The part of place() that depends on the kind.
    virtual void describe(PlacedElement& e, const PrintContext& ctx) const = 0;

private:
    int left_ = 0, top_ = 0, width_ = 65, height_ = 17;
    bool visible_ = true;
    bool enabled_ = true;
    int tag_ = 0;
};

}  // namespace report
