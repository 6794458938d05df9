#pragma once
// Lays a report out on pages, band by band:
//   - each page starts with the page header (on the first page only when the
//     options say so), the title band on the first page, then the column header;
//   - the data follows: group headers where a group value changes, one detail
//     band per row, group footers after a group's last row, then the summary;
//     a band that does not fit above the page footer starts a new page (a band
//     taller than an empty page is placed all the same);
//   - the page footer sits at the bottom of each page (on the last page only
//     when the options say so);
//   - the page count is filled in once every page is known.
// A data set with no rows gives no page unless the report prints when empty.
#include <QList>
#include <QVariantList>
#include <vector>

#include "platform/report/Layout.h"

namespace report {

class Band;
class Printable;
class Report;

class Paginator {
public:
    explicit Paginator(Report& report);
    Layout run();

private:
    // A band laid out away from the page: elements relative to the band.
    struct Composed {
        PlacedBand band;
        QList<PlacedElement> elements;
        QList<const Printable*> sources;
    };
    // A page count printable waiting for the number of pages.
    struct PendingCount {
        int page, element, dx, dy;
        const Printable* source;
        PrintContext ctx;
    };

    bool wantsBand(Band* b);
    Composed compose(Band& b) const;
    void refreshSysData(Composed& c) const;
    void put(Composed& c, int y);
    void placeBody(Band* b);
    void startPage();
    void finishPage(bool last);
    void feedRows();
    void printRow();
    QVariantList groupKeys() const;
    void openGroups(int from);
    void closeGroups(int from);
    static int changedLevel(const QVariantList& a, const QVariantList& b);

    Report& r_;
    Layout layout_;
    PrintContext ctx_;
    int y_ = 0;
    int bodyBottom_ = 0;
    bool bodyOnPage_ = false;
    QList<Band*> groups_;
    std::vector<PendingCount> pending_;
};

}  // namespace report
