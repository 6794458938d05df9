#pragma once
// One column of a query's result (or a calculated column). A Field reads the
// query's active record: the current row, the edit buffer while editing, the
// row being calculated in onCalcFields, or a row a reader looks at through
// Query::RowScope. Field objects live as long as their query and keep their
// settings (formats, labels, handlers) across close and reopen.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtCore/qnamespace.h>
#include <functional>
#include <string>
#include <string_view>

#include "platform/db/FieldType.h"
#include "platform/db/RowStore.h"

namespace db {

class Query;

class Field {
public:
    enum class Kind { Data, Calculated };

    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Query& dataSet() const { return *query_; }
    const QString& fieldName() const { return name_; }
    FieldType dataType() const { return type_; }
    Kind kind() const { return kind_; }
    bool isCalculated() const { return kind_ == Kind::Calculated; }
    // Position in the query's field list; -1 while the query is closed.
    int index() const { return index_; }

    // ---- reading the active record
    bool isNull() const {
        if (kind_ == Kind::Calculated) return calculatedIsNull();
        const detail::Cell* c = cell();
        return !c || c->kind == detail::CellKind::Null;
    }
    // Null, double, QString, QDateTime (DateTime fields) or QByteArray.
    QVariant value() const;
    // Numbers in their shortest form with the decimal separator, dates in
    // the short date format (with the time when it is not midnight).
    QString asString() const;
    double asFloat() const {  // 0 for null
        const detail::Cell* c = kind_ == Kind::Data ? cell() : nullptr;
        if (c && c->kind == detail::CellKind::Number) return c->number;  // the common case, inline
        return asFloatSlow();
    }
    qint64 asInteger() const;        // rounded half away from zero
    QDateTime asDateTime() const;    // invalid for null
    bool asBoolean() const;          // numbers: not 0; text: S, Sim, T, True, Y, Yes, 1
    QByteArray asBytes() const;
    // The text's UTF-8 bytes without a copy, valid until the query is closed
    // or refreshed; other values are written into a buffer of the field,
    // valid until the next call.
    std::string_view asUtf8() const {
        const detail::Cell* c = kind_ == Kind::Data ? cell() : nullptr;
        if (c && (c->kind == detail::CellKind::Text || c->kind == detail::CellKind::Blob))
            return detail::RowStore::bytes(*c);
        return asUtf8Slow();
    }

    // ---- writing (the query must be in edit or insert state; calculated
    // fields only inside onCalcFields). Empty text sets null.
    void setValue(const QVariant& v);
    void setAsString(const QString& v);
    void setAsFloat(double v);
    void setAsInteger(qint64 v);
    void setAsDateTime(const QDateTime& v);
    void setAsBoolean(bool v);
    void setAsBytes(const QByteArray& v);
    void clear();

    // The value before the current edit (null while inserting); outside an
    // edit, the value the database holds for the row (as fetched or as last
    // applied), which differs from value() for a row changed in the cache.
    QVariant oldValue() const;
    QString oldAsString() const;
    // Whether a blob's bytes were changed in the current edit.
    bool isBlobModified() const;

    // ---- presentation
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& f) { displayFormat_ = f; }
    const QString& editFormat() const { return editFormat_; }
    void setEditFormat(const QString& f) { editFormat_ = f; }
    // The value through the display format ("" for null).
    QString displayText() const;
    // The value as an edit control shows it while editing: through the edit
    // format, or the display format when there is no edit format.
    QString editText() const;
    // The value of this field in `value` through a format (the field's own
    // display format when `format` is null), for readers that format values
    // of other rows.
    QString formatValue(const QVariant& value, const QString* format = nullptr) const;

    QString displayLabel() const { return label_.isEmpty() ? name_ : label_; }
    void setDisplayLabel(const QString& l) { label_ = l; }
    int displayWidth() const;
    void setDisplayWidth(int w) { width_ = w; }
    // Text: the most characters the field holds: the size set here, else the
    // size of the column it reads (VARCHAR2(n), CHAR(n)); 0 when unknown.
    int size() const { return size_ > 0 ? size_ : declaredSize_; }
    void setSize(int s) { size_ = s; }
    // Number: the precision and scale of the column it reads (NUMBER(p,s));
    // precision 0 when unknown or unlimited.
    int precision() const { return precision_; }
    int scale() const { return scale_; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool v) { readOnly_ = v; }
    bool required() const { return required_; }
    void setRequired(bool v) { required_ = v; }
    // Right for numbers, left otherwise, unless set.
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment a) { alignment_ = a; alignmentSet_ = true; }

    // After a value was stored.
    std::function<void(Field&)> onChange;
    // Before a value is kept: the field already reads the new value; an
    // exception puts the previous value back and propagates.
    std::function<void(Field&)> onValidate;

private:
    friend class Query;
    Field(Query* q, const detail::ActiveRecord* record, QString name, Kind kind, FieldType type);

    const detail::Cell* cell() const {
        const detail::Cell* row = record_->cells();
        return row && column_ >= 0 ? row + column_ : nullptr;
    }
    // Takes the size, precision and scale of the column's declared type
    // ("VARCHAR2(500)", "NUMBER(12,2)"; empty when the engine knows none).
    void takeDeclaredSize(std::string_view declaredType);
    bool calculatedIsNull() const;
    double asFloatSlow() const;
    std::string_view asUtf8Slow() const;
    QVariant cellValue(const detail::Cell* c) const;
    QString cellText(const detail::Cell* c) const;
    double cellNumber(const detail::Cell* c) const;
    void storeNumber(double v);
    void storeText(const QByteArray& utf8);
    void storeNull();
    void storeCell(const detail::Cell& c);
    void storeCalculated(const QVariant& v);

    Query* query_;
    const detail::ActiveRecord* record_;  // the query's active record
    QString name_;
    Kind kind_;
    FieldType type_;
    FieldType declaredType_ = FieldType::Unknown;  // set by the window, wins over the result
    int index_ = -1;
    int column_ = -1;  // Data: cell index in the row; Calculated: index among calculated fields
    QString displayFormat_;
    QString editFormat_;
    QString label_;
    int width_ = 0;
    int size_ = 0;          // set by the window
    int declaredSize_ = 0;  // from the column's declared type
    int precision_ = 0;
    int scale_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    bool alignmentSet_ = false;
    Qt::Alignment alignment_;
    mutable std::string scratch_;
};

// Whether two field values are the same value: numbers by value (a number
// read as text counts as that number), texts as text, null only equal to
// null.
bool sameValue(const QVariant& a, const QVariant& b);

}  // namespace db
