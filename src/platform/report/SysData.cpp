/*
 * Picks one value from the print context according to data_, formats it and puts the prefix in
 * front. The base class then measures and places the result like other text.
 */
#include "platform/report/SysData.h"

#include "platform/db/DisplayFormat.h"
#include "platform/report/Report.h"

namespace report {

SysData::SysData(Data data, QObject* parent) : TextPrintable(parent), data_(data) {}

QString SysData::text(const PrintContext& ctx) const {
    const db::FormatSettings& s = db::formatSettings();
    QString value;
    switch (data_) {
    case Data::DateTime:
        // Uses the run's single time reading, so all pages of a layout show the same moment.
        value = db::DisplayFormat::formatDateTime(s.shortDateFormat + u' ' + s.longTimeFormat, ctx.printTime);
        break;
    case Data::Date: value = db::DisplayFormat::formatDateTime(s.shortDateFormat, ctx.printTime); break;
    case Data::Time: value = db::DisplayFormat::formatDateTime(s.longTimeFormat, ctx.printTime); break;
    case Data::PageNumber: value = QString::number(ctx.pageNumber); break;
    // While the count is unknown only the prefix remains, rather than a misleading 0.
    case Data::PageCount: value = ctx.pageCount > 0 ? QString::number(ctx.pageCount) : QString(); break;
    case Data::ReportTitle: value = ctx.report ? ctx.report->title() : QString(); break;
    case Data::DetailNumber: value = QString::number(ctx.detailNumber); break;
    }
    return prefix_ + value;
}

}  // namespace report
