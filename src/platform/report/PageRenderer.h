#pragma once
// Draws one laid-out page with QPainter, one report unit per unit of the
// painter's coordinates: band backgrounds and frame lines first, then the
// visible printables in the order they were laid out. Fonts keep their point
// sizes at 96 units per inch whatever the resolution of the device.
class QPainter;

namespace report {

struct LayoutPage;
struct PlacedElement;

class PageRenderer {
public:
    static void draw(QPainter& painter, const LayoutPage& page);

private:
    static void drawText(QPainter& painter, const PlacedElement& e);
    static void drawImage(QPainter& painter, const PlacedElement& e);
    static void drawShape(QPainter& painter, const PlacedElement& e);
};

}  // namespace report
