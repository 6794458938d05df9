#pragma once
// The pages of a report as plain data: where every band and every printable
// landed, with the text it shows and what is needed to draw it. Report::layout
// computes it; the renderer draws it; tests read it. Coordinates are report
// units (Units.h) from the top left corner of the sheet.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include "platform/report/ReportTypes.h"

namespace report {

struct PlacedBand {
    QString name;  // the band's objectName
    BandKind kind = BandKind::Detail;
    int x = 0, y = 0, width = 0, height = 0;
    QColor color;  // background; invalid: none
    bool frameTop = false;
    bool frameBottom = false;
    QRect rect() const { return {x, y, width, height}; }
};

struct PlacedElement {
    ElementKind kind = ElementKind::Label;
    QString band;  // the band's objectName
    BandKind bandKind = BandKind::Detail;
    QString name;  // the printable's objectName
    QString text;  // as printed; empty for images and shapes
    int x = 0, y = 0, width = 0, height = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool visible = true;  // false: laid out but not drawn (hidden or disabled)

    // Drawing.
    QFont font;             // point size as designed (points of 1/72 inch)
    QColor textColor = Qt::black;
    QColor background;      // text background or shape fill; invalid: none
    bool wordWrap = false;
    ShapeKind shape = ShapeKind::HorizontalLine;
    int penWidth = 1;
    QColor penColor = Qt::black;
    QImage image;
    bool stretch = false;   // the image fills the rectangle
    bool center = false;    // an unstretched image sits in the middle

    QRect rect() const { return {x, y, width, height}; }
    int right() const { return x + width; }
};

struct LayoutPage {
    int number = 0;  // 1-based
    QList<PlacedBand> bands;
    QList<PlacedElement> elements;

    // The first element of that name on the page, or null.
    const PlacedElement* find(const QString& name) const;
    // Every element of that name on the page, top to bottom.
    QList<const PlacedElement*> findAll(const QString& name) const;
    // The bands of that name on the page, top to bottom.
    QList<const PlacedBand*> bandsNamed(const QString& name) const;
    bool hasBand(const QString& name) const { return !bandsNamed(name).isEmpty(); }
};

struct Layout {
    QSize pageSize;  // units
    QList<LayoutPage> pages;
    int pageCount() const { return static_cast<int>(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }
};

}  // namespace report
