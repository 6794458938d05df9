/*
 * Turns one field of the current row into printable text. The query and the field are looked up
 * again at each call, so the text follows whichever row is current then.
 */
#include "platform/report/DBText.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

namespace report {

DBText::DBText(const QString& fieldName, QObject* parent) : TextPrintable(parent), fieldName_(fieldName) {}

db::Query* DBText::effectiveDataSet(const PrintContext& ctx) const {
    // A QPointer reads null once its query is deleted; the report's data set then takes over.
    if (dataSet_) return dataSet_;
    return ctx.report ? ctx.report->dataSet() : nullptr;
}

QString DBText::text(const PrintContext& ctx) const {
    db::Query* q = effectiveDataSet(ctx);
    // Without a data set, or on a closed one, there is no value to show.
    if (!q || !q->isActive()) return {};
    db::Field* f = q->findField(fieldName_);
    // A wrong name goes unnoticed while the data set is closed, because the check above returns
    // first.
    if (!f)
        throw ReportError(QStringLiteral("O campo \"%1\" de %2 não existe no conjunto de dados do relatório.")
                              .arg(fieldName_, objectName()));
    return mask_.isEmpty() ? f->displayText() : f->formatValue(f->value(), &mask_);
}

}  // namespace report
