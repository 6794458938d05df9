/*
 * Moves values between the cells of a query's active record and the types callers ask for. Reads
 * of data fields branch on the kind of the cell first (null, number, text, blob), since a number
 * or date column may hold text. Writes turn the input into a number, UTF-8 bytes or null to suit
 * the field type and meet in storeCell, which replaces the cell, runs onValidate and then tells
 * the query. Calculated fields have no cell: they read the query's calculatedValue and write
 * through writeCalculated after a conversion to the field type. Dates are kept as day numbers, so
 * they are converted on the way in and out.
 */
#include "platform/db/Field.h"

#include <cmath>

#include "platform/db/DatabaseError.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/Query.h"
#include "suite/DayNumber.h"

namespace db {

using detail::Cell;
using detail::CellKind;

namespace {

double dayNumber(const QDateTime& dt) { return suite::dayNumberFromDateTime(dt); }

QString textOf(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Being noreturn lets numberFromText end on this call without a return value.
[[noreturn]] void notANumber(const QString& text) {
    throw DatabaseError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
}

[[noreturn]] void notADate(const QString& text) {
    throw DatabaseError(QStringLiteral("'%1' não é uma data válida").arg(text));
}

// Text stored in the database as a number: plain C form first ("1.5"),
// then a number as a user types it ("1.234,5").
double numberFromText(const QString& text) {
    // The order decides what a dot means: "1.500" succeeds here as 1.5, before parseFloat could
    // take the dot as a thousands separator. "1.234,5" fails here and is left to parseFloat.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok) return v;
    double typed = 0;
    if (DisplayFormat::parseFloat(text, &typed)) return typed;
    notANumber(text);
}

// The whole trimmed text must match an entry, in either case. Anything else is false without an
// error, so "10" is false although the number 10 is true in asBoolean.
bool booleanFromText(const QString& text) {
    static const QStringList yes{"S", "SIM", "T", "TRUE", "Y", "YES", "1"};
    return yes.contains(text.trimmed(), Qt::CaseInsensitive);
}

// A calculated value converted to a field type.
QVariant convertForType(const QVariant& v, FieldType type) {
    if (v.isNull()) return {};
    switch (type) {
    case FieldType::Float:
        if (v.typeId() == QMetaType::QString) return numberFromText(v.toString());
        return v.toDouble();
    case FieldType::String: {
        // A double goes through floatToText to get the settings' decimal separator; QVariant's own
        // toString would write a dot.
        const QString s = v.typeId() == QMetaType::Double ? DisplayFormat::floatToText(v.toDouble()) : v.toString();
        // Empty text becomes null, the same rule storeText keeps for data fields.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
        if (v.typeId() == QMetaType::QDateTime) return v;
        if (v.typeId() == QMetaType::QString) {
            QDateTime dt;
            if (!DisplayFormat::parseDateTime(v.toString(), &dt)) notADate(v.toString());
            return dt;
        }
        // What is left is taken as a day number, the form in which date cells are stored.
        return suite::dateTimeFromDayNumber(v.toDouble());
    case FieldType::Blob: return v.toByteArray();
    case FieldType::Unknown: return v;
    }
    return v;
}

QString variantText(const QVariant& v) {
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return DisplayFormat::floatToText(v.toDouble());
    case QMetaType::QDateTime: return DisplayFormat::dateTimeToText(v.toDateTime());
    case QMetaType::QDate: return DisplayFormat::dateTimeToText(v.toDate().startOfDay());
    default: return v.toString();
    }
}

}  // namespace

// column_ stays -1 until the query sets it; up to then cell() gives nullptr and a data field reads
// as null.
Field::Field(Query* q, const detail::ActiveRecord* record, QString name, Kind kind, FieldType type)
    : query_(q), record_(record), name_(std::move(name)), kind_(kind), type_(type) {}

// ---- reading -------------------------------------------------------------

QVariant Field::cellValue(const Cell* c) const {
    // A null pointer stands for no row or an unset column, and reads the same as a null cell.
    if (!c) return {};
    switch (c->kind) {
    case CellKind::Null: return {};
    case CellKind::Number:
        // A number cell means what the field type says: a day number in a DateTime field, text in
        // a String field (2.5 gives "2,5" with the default separators), else the plain double.
        if (type_ == FieldType::DateTime) return suite::dateTimeFromDayNumber(c->number);
        if (type_ == FieldType::String) return DisplayFormat::floatToText(c->number);
        return c->number;
    case CellKind::Text: {
        // Text in a number or date column (the engine keeps what it is given)
        // converts when it can and is shown as it stands otherwise.
        const QString s = textOf(query_->rows().bytes(*c));
        // Callers must be ready for a QString from a Float or DateTime field: "1,5" comes back as
        // the double 1.5, but "abc" stays text. formatValue tests for this before it applies a
        // mask.
        if (type_ == FieldType::Float) {
            double v = 0;
            bool ok = false;
            v = s.trimmed().toDouble(&ok);
            return ok || DisplayFormat::parseFloat(s, &v) ? QVariant(v) : QVariant(s);
        }
        if (type_ == FieldType::DateTime) {
            QDateTime dt;
            return DisplayFormat::parseDateTime(s, &dt) ? QVariant(dt) : QVariant(s);
        }
        return s;
    }
    case CellKind::Blob: {
        const std::string_view b = query_->rows().bytes(*c);
        // The constructor copies the bytes, so the result does not depend on the row store's
        // memory.
        const QByteArray bytes(b.data(), static_cast<qsizetype>(b.size()));
        return type_ == FieldType::String ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
    }
    }
    return {};
}

// Unlike cellValue, this does not parse text: "1.50" in a Float column stays "1.50" here, while
// value() gives the number 1.5.
QString Field::cellText(const Cell* c) const {
    if (!c) return {};
    switch (c->kind) {
    case CellKind::Null: return {};
    case CellKind::Number:
        return type_ == FieldType::DateTime ? DisplayFormat::dateTimeToText(suite::dateTimeFromDayNumber(c->number))
                                            : DisplayFormat::floatToText(c->number);
    case CellKind::Text:
    case CellKind::Blob: return textOf(query_->rows().bytes(*c));
    }
    return {};
}

double Field::cellNumber(const Cell* c) const {
    if (!c) return 0;
    switch (c->kind) {
    case CellKind::Number: return c->number;
    case CellKind::Text:
        // asDateTime reads cell() again and ignores c, so c must be the active record's cell here,
        // as it is when asFloatSlow calls.
        if (type_ == FieldType::DateTime) return dayNumber(asDateTime());
        return numberFromText(textOf(query_->rows().bytes(*c)));
    default: return 0;
    }
}

// Defined here because the header only forward-declares Query.
bool Field::calculatedIsNull() const { return query_->calculatedValue(*this).isNull(); }

QVariant Field::value() const {
    if (kind_ == Kind::Calculated) return query_->calculatedValue(*this);
    return cellValue(cell());
}

QString Field::asString() const {
    if (kind_ == Kind::Calculated) return variantText(query_->calculatedValue(*this));
    return cellText(cell());
}

// Takes what the inline asFloat cannot answer: calculated fields and cells that are not numbers.
// Null and blob cells give 0, while text that is no number throws.
double Field::asFloatSlow() const {
    if (kind_ == Kind::Calculated) {
        const QVariant v = query_->calculatedValue(*this);
        if (v.typeId() == QMetaType::QDateTime) return dayNumber(v.toDateTime());
        if (v.typeId() == QMetaType::QString) return numberFromText(v.toString());
        return v.toDouble();
    }
    return cellNumber(cell());
}

qint64 Field::asInteger() const { return std::llround(asFloat()); }

QDateTime Field::asDateTime() const {
    if (kind_ == Kind::Calculated) return convertForType(query_->calculatedValue(*this), FieldType::DateTime).toDateTime();
    const Cell* c = cell();
    if (!c) return {};
    switch (c->kind) {
    case CellKind::Number: return suite::dateTimeFromDayNumber(c->number);
    case CellKind::Text: {
        const QString s = textOf(query_->rows().bytes(*c));
        QDateTime dt;
        // Strict where cellValue is lenient: unreadable text throws here instead of being handed
        // back, as the return type has no room for it.
        if (!DisplayFormat::parseDateTime(s, &dt)) notADate(s);
        return dt;
    }
    default: return {};
    }
}

bool Field::asBoolean() const {
    if (kind_ == Kind::Calculated) {
        const QVariant v = query_->calculatedValue(*this);
        return v.typeId() == QMetaType::QString ? booleanFromText(v.toString()) : v.toBool();
    }
    const Cell* c = cell();
    if (!c) return false;
    switch (c->kind) {
    case CellKind::Number: return c->number != 0;
    case CellKind::Text: return booleanFromText(textOf(query_->rows().bytes(*c)));
    default: return false;
    }
}

QByteArray Field::asBytes() const {
    if (kind_ == Kind::Calculated) return query_->calculatedValue(*this).toByteArray();
    const Cell* c = cell();
    if (!c || c->kind == CellKind::Null) return {};
    // A number gives the bytes of its text, not of the double: 1234.5 becomes "1234,5" with the
    // default separators.
    if (c->kind == CellKind::Number) return asString().toUtf8();
    const std::string_view b = query_->rows().bytes(*c);
    return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
}

std::string_view Field::asUtf8Slow() const {
    if (isNull()) return {};
    // The returned view needs storage that outlives this call, so the text is kept in the field
    // and not in a local string.
    scratch_ = asString().toStdString();
    return scratch_;
}

QVariant Field::oldValue() const {
    // A calculated field has no cell in the old row, so its old value is the current one.
    if (kind_ == Kind::Calculated) return value();
    const Cell* row = query_->oldCells();
    return cellValue(row ? row + column_ : nullptr);
}

QString Field::oldAsString() const {
    if (kind_ == Kind::Calculated) return asString();
    const Cell* row = query_->oldCells();
    return cellText(row ? row + column_ : nullptr);
}

bool Field::isBlobModified() const {
    const DataSetState s = query_->state();
    if (kind_ != Kind::Data || (s != DataSetState::Edit && s != DataSetState::Insert)) return false;
    const Cell* now = cell();
    const Cell* row = query_->oldCells();
    // With no old row to compare against, any value that is not null counts as modified.
    if (!row) return now && now->kind != CellKind::Null;
    return !query_->rows().sameValue(*now, row[column_]);
}

// ---- writing -------------------------------------------------------------

void Field::storeCell(const Cell& c) {
    // The old cell is copied before the overwrite because onValidate must read the new value
    // through the field. If it throws, the copy goes back, which also undoes anything the handler
    // itself wrote to this field. The cell is asked for again then, so target is not used after
    // the handler has run.
    Cell* target = query_->writableCell(*this);
    const Cell previous = *target;
    *target = c;
    if (onValidate) {
        try {
            onValidate(*this);
        } catch (...) {
            *query_->writableCell(*this) = previous;
            throw;
        }
    }
    // Comes after validation, so a rejected value is not reported as written.
    query_->fieldWritten(*this);
}

void Field::storeNull() { storeCell(Cell::null()); }

void Field::storeNumber(double v) { storeCell(Cell::ofNumber(v)); }

void Field::storeText(const QByteArray& utf8) {
    // Empty text and null are one and the same once stored.
    if (utf8.isEmpty()) return storeNull();
    query_->writableCell(*this);  // refuse before storing the bytes
    const CellKind kind = type_ == FieldType::Blob ? CellKind::Blob : CellKind::Text;
    storeCell(query_->rows().storeBytes(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), kind));
}

// The conversion runs first, so a text that cannot be converted throws before the calculated value
// is touched.
void Field::storeCalculated(const QVariant& v) { query_->writeCalculated(*this, convertForType(v, type_)); }

void Field::setValue(const QVariant& v) {
    if (kind_ == Kind::Calculated) return storeCalculated(v);
    if (v.isNull()) return storeNull();
    // The order matters: text, byte arrays and booleans can also convert to double, so they must
    // be caught before the canConvert test. Otherwise true in a String field would be stored as
    // "1" instead of "T".
    const int t = v.typeId();
    if (t == QMetaType::QString) return setAsString(v.toString());
    if (t == QMetaType::QDateTime) return setAsDateTime(v.toDateTime());
    if (t == QMetaType::QDate) return setAsDateTime(v.toDate().startOfDay());
    if (t == QMetaType::QByteArray) return setAsBytes(v.toByteArray());
    if (t == QMetaType::Bool) return setAsBoolean(v.toBool());
    if (v.canConvert<double>()) return setAsFloat(v.toDouble());
    setAsString(v.toString());
}

void Field::setAsString(const QString& v) {
    if (kind_ == Kind::Calculated) return storeCalculated(v);
    if (v.isEmpty()) return storeNull();
    switch (type_) {
    case FieldType::Float: {
        double d = 0;
        // Input counts as typed by a user, so parseFloat alone reads it, without the C form that
        // numberFromText tries first. A failure throws before anything is stored, and the field
        // keeps its value.
        if (!DisplayFormat::parseFloat(v, &d)) notANumber(v);
        return storeNumber(d);
    }
    case FieldType::DateTime: {
        QDateTime dt;
        if (!DisplayFormat::parseDateTime(v, &dt)) notADate(v);
        return storeNumber(dayNumber(dt));
    }
    default: return storeText(v.toUtf8());
    }
}

void Field::setAsFloat(double v) {
    if (kind_ == Kind::Calculated) return storeCalculated(v);
    // 1234.5 is stored as "1234,5" with the default separators. asFloat gets it back because
    // numberFromText falls through to parseFloat when the C form fails on the comma.
    if (type_ == FieldType::String || type_ == FieldType::Blob) return storeText(DisplayFormat::floatToText(v).toUtf8());
    storeNumber(v);
}

// Numbers are kept as doubles, so integers are exact up to 2^53 in magnitude.
void Field::setAsInteger(qint64 v) { setAsFloat(static_cast<double>(v)); }

void Field::setAsDateTime(const QDateTime& v) {
    // A QVariant holding an invalid date is not null to Qt 6's isNull, so an empty one is passed
    // to make the calculated value null.
    if (kind_ == Kind::Calculated) return storeCalculated(v.isValid() ? QVariant(v) : QVariant());
    if (!v.isValid()) return storeNull();
    if (type_ == FieldType::String || type_ == FieldType::Blob) return storeText(DisplayFormat::dateTimeToText(v).toUtf8());
    storeNumber(dayNumber(v));
}

void Field::setAsBoolean(bool v) {
    if (kind_ == Kind::Calculated) return storeCalculated(v ? 1.0 : 0.0);
    // booleanFromText lists "T" and not "F", so asBoolean reads both back as they were set.
    if (type_ == FieldType::String) return storeText(v ? "T" : "F");
    storeNumber(v ? 1 : 0);
}

void Field::setAsBytes(const QByteArray& v) {
    if (kind_ == Kind::Calculated) return storeCalculated(v);
    // Bytes for a number or date field are taken as text and parsed, with the same errors as
    // setAsString.
    if (type_ == FieldType::Float || type_ == FieldType::DateTime) return setAsString(QString::fromUtf8(v));
    storeText(v);
}

void Field::clear() {
    if (kind_ == Kind::Calculated) return storeCalculated(QVariant());
    storeNull();
}

// ---- presentation --------------------------------------------------------

QString Field::formatValue(const QVariant& v, const QString* format) const {
    if (v.isNull()) return {};
    const QString& fmt = format ? *format : displayFormat_;
    switch (type_) {
    case FieldType::Float:
        if (v.typeId() == QMetaType::QString) return v.toString();  // text that is no number
        return DisplayFormat::formatFloat(fmt, v.toDouble());
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QString) return v.toString();  // text that is no date
        // convertForType lets callers pass a QDate or a day number as well as a QDateTime.
        return DisplayFormat::formatDateTime(fmt, convertForType(v, FieldType::DateTime).toDateTime());
    case FieldType::Blob: return QStringLiteral("(BLOB)");
    default: return variantText(v);
    }
}

QString Field::displayText() const {
    // A shortcut for number cells that skips the QVariant and gives what formatValue would. Text
    // cells fall through, so that "1.5" is parsed and then shown through the mask.
    if (kind_ == Kind::Data && type_ == FieldType::Float) {
        const Cell* c = cell();
        if (!c || c->kind == CellKind::Null) return {};
        if (c->kind == CellKind::Number) return DisplayFormat::formatFloat(displayFormat_, c->number);
    }
    return formatValue(value());
}

QString Field::editText() const {
    if (type_ == FieldType::Float) {
        const QString& fmt = editFormat_.isEmpty() ? displayFormat_ : editFormat_;
        return formatValue(value(), &fmt);
    }
    // Dates are edited in the settings' default form whatever the two masks say, in the day and
    // month order parseDateTime expects.
    if (type_ == FieldType::DateTime) return isNull() ? QString() : DisplayFormat::dateTimeToText(asDateTime());
    return asString();
}

int Field::displayWidth() const {
    if (width_ > 0) return width_;
    // Only a size set by the window counts here, not the column's declared one: a VARCHAR2(500)
    // column with no size set is 20 wide.
    if (type_ == FieldType::String) return size_ > 0 ? size_ : 20;
    return 10;
}

Qt::Alignment Field::alignment() const {
    if (alignmentSet_) return alignment_;
    return type_ == FieldType::Float ? Qt::AlignRight : Qt::AlignLeft;
}

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    bool okA = false, okB = false;
    // Two texts that both read as C-form numbers also compare by value, so "1.0" equals "1". "1,5"
    // does not convert and is compared as text. The comparison of doubles is exact, without a
    // tolerance.
    const double da = a.toDouble(&okA), db_ = b.toDouble(&okB);
    if (okA && okB) return da == db_;
    return a.toString() == b.toString();
}

}  // namespace db
