#pragma once
// A field of the current row of a data set: the report's data set unless one
// is set here. It shows the field's display text (the field's display format)
// or, when a mask is set, the value through that mask.
#include <QPointer>

#include "platform/db/Query.h"
#include "platform/report/TextPrintable.h"

namespace report {

class DBText : public TextPrintable {
    Q_OBJECT
public:
    explicit DBText(const QString& fieldName = {}, QObject* parent = nullptr);
    ElementKind kind() const override { return ElementKind::DBText; }

    const QString& fieldName() const { return fieldName_; }
    void setFieldName(const QString& name) { fieldName_ = name; }
    // Null: the report's data set.
    db::Query* dataSet() const { return dataSet_; }
    void setDataSet(db::Query* q) { dataSet_ = q; }
    // A number or date mask (",0.00", "dd/mm/yyyy") used instead of the
    // field's display format; empty: the field's own.
    const QString& mask() const { return mask_; }
    void setMask(const QString& m) { mask_ = m; }

    // The data set it reads in the current run, or null.
    db::Query* effectiveDataSet(const PrintContext& ctx) const;
    // Throws ReportError (in Portuguese) when there is a data set without the field.
    QString text(const PrintContext& ctx) const override;

private:
    QString fieldName_;
    QPointer<db::Query> dataSet_;
    QString mask_;
};

}  // namespace report
