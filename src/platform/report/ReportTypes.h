#pragma once
// The vocabulary of the report engine: kinds of bands and printables, the page
// orientation, the report options and what a printable reads while it is laid
// out.
#include <QDateTime>
#include <QString>

namespace report {

class Report;

enum class BandKind { PageHeader, Title, ColumnHeader, Detail, GroupHeader, GroupFooter, Summary, PageFooter };

enum class ElementKind { Label, DBText, SysData, Expression, Image, Shape };

enum class Orientation { Portrait, Landscape };

enum class ShapeKind { HorizontalLine, VerticalLine, Rectangle };

// Which frame bands print on the first and on the last page.
struct ReportOptions {
    bool firstPageHeader = true;  // the page header prints on the first page too
    bool lastPageFooter = true;   // the page footer prints on the last page too
};

// What a printable knows while it is laid out.
struct PrintContext {
    const Report* report = nullptr;
    int pageNumber = 0;    // 1-based
    int pageCount = 0;     // 0 until every page has been laid out
    int detailNumber = 0;  // detail bands laid out so far, the current one included
    QDateTime printTime;   // one reading for the whole run
};

// A Portuguese name of a band kind, for messages.
QString bandKindName(BandKind kind);

}  // namespace report
