/*
 * Holds named statement parameters and converts their values between text, numbers and dates. A
 * Param carries a value, a type and an assigned flag, so a parameter explicitly set to null
 * differs from one that was not set. Params::parse collects the names from an SQL text, rebuild
 * makes the list match such names while keeping values already given, and assignValues copies
 * values between two lists. Names are matched without regard to case, and failed lookups by byName
 * or failed text conversions throw DatabaseError.
 */
#include "platform/db/Params.h"

#include <cmath>

#include "platform/db/DatabaseError.h"
#include "platform/db/DisplayFormat.h"

namespace db {

void Param::setValue(const QVariant& v) {
    value_ = v;
    assigned_ = true;
    // A type that is already known wins over the type of the value, and a null gives nothing to
    // derive a type from. The parameter counts as assigned in both cases.
    if (dataType_ != FieldType::Unknown || v.isNull()) return;
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar: dataType_ = FieldType::String; break;
    case QMetaType::QDate:
    case QMetaType::QDateTime: dataType_ = FieldType::DateTime; break;
    case QMetaType::QByteArray: dataType_ = FieldType::Blob; break;
    default:
        // Integers and booleans land here too, so numeric values share the Float type.
        if (v.canConvert<double>()) dataType_ = FieldType::Float;
        break;
    }
}

void Param::setAsString(const QString& v) {
    value_ = v;
    dataType_ = FieldType::String;
    assigned_ = true;
}

void Param::setAsFloat(double v) {
    value_ = v;
    dataType_ = FieldType::Float;
    assigned_ = true;
}

// The value stays a 64-bit integer although the type is Float, so asString prints it through
// QVariant and not through floatToText.
void Param::setAsInteger(qint64 v) {
    value_ = v;
    dataType_ = FieldType::Float;
    assigned_ = true;
}

void Param::setAsDateTime(const QDateTime& v) {
    // An invalid date is stored as null, but the type is still set to DateTime.
    value_ = v.isValid() ? QVariant(v) : QVariant();
    dataType_ = FieldType::DateTime;
    assigned_ = true;
}

// Assigns null: the type set earlier is kept, and the parameter counts as assigned afterwards.
void Param::clear() {
    value_ = QVariant();
    assigned_ = true;
}

QString Param::asString() const {
    if (value_.isNull()) return {};
    switch (value_.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return DisplayFormat::floatToText(value_.toDouble());
    case QMetaType::QDateTime: return DisplayFormat::dateTimeToText(value_.toDateTime());
    // A plain date is given the start of its day so that it takes the same formatting path as a
    // date with time.
    case QMetaType::QDate: return DisplayFormat::dateTimeToText(value_.toDate().startOfDay());
    default: return value_.toString();
    }
}

// Null reads as 0. Text is parsed by DisplayFormat and throws if it is not a number; other types
// use QVariant's own conversion.
double Param::asFloat() const {
    if (value_.isNull()) return 0;
    if (value_.typeId() == QMetaType::QString) {
        double v = 0;
        if (!DisplayFormat::parseFloat(value_.toString(), &v))
            throw DatabaseError(QStringLiteral("'%1' não é um valor numérico válido").arg(value_.toString()));
        return v;
    }
    return value_.toDouble();
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Null and text follow the rules
// of asFloat.
qint64 Param::asInteger() const { return std::llround(asFloat()); }

QDateTime Param::asDateTime() const {
    // Null gives an invalid QDateTime, which setAsDateTime turns back into null.
    if (value_.isNull()) return {};
    if (value_.typeId() == QMetaType::QString) {
        QDateTime dt;
        if (!DisplayFormat::parseDateTime(value_.toString(), &dt))
            throw DatabaseError(QStringLiteral("'%1' não é uma data válida").arg(value_.toString()));
        return dt;
    }
    if (value_.typeId() == QMetaType::QDate) return value_.toDate().startOfDay();
    return value_.toDateTime();
}

// ---- Params --------------------------------------------------------------

namespace {
// Gives `to` the value and type of `from`; `to` keeps its name.
void copyValue(const Param& from, Param& to) {
    // Starting from a fresh Param drops the old value, so an unassigned source leaves the target
    // unassigned as well.
    to = Param(to.name());
    // The type has to be set before the value; otherwise setValue would derive one from the value
    // and the source's declared type would be lost.
    if (from.dataType() != FieldType::Unknown) to.setDataType(from.dataType());
    if (from.isAssigned()) to.setValue(from.value());
}
}  // namespace

// The pointer refers into items_ and does not survive a rebuild, which replaces the vector.
Param* Params::findParam(const QString& name) {
    for (Param& p : items_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const Param* Params::findParam(const QString& name) const {
    // Dropping const is harmless here because the other overload does not modify the list.
    return const_cast<Params*>(this)->findParam(name);
}

Param& Params::byName(const QString& name) {
    if (Param* p = findParam(name)) return *p;
    throw DatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

const Param& Params::byName(const QString& name) const { return const_cast<Params*>(this)->byName(name); }

// The new list follows the order and spelling of `names`. With ID = 5 and NAME present, the names
// id and DT give id = 5 and an unassigned DT, and NAME is dropped.
void Params::rebuild(const QStringList& names) {
    std::vector<Param> next;
    next.reserve(static_cast<size_t>(names.size()));
    for (const QString& n : names) {
        Param p(n);
        if (const Param* old = findParam(n)) copyValue(*old, p);
        next.push_back(p);
    }
    // Replaced last, because the loop still looks up the old values in items_.
    items_ = std::move(next);
}

void Params::assignValues(const Params& other) {
    for (Param& p : items_) {
        const Param* src = other.findParam(p.name());
        // A parameter without a counterpart keeps its value, and names found only in `other` are
        // ignored.
        if (!src) continue;
        copyValue(*src, p);
    }
}

QStringList Params::names() const {
    QStringList out;
    for (const Param& p : items_) out << p.name();
    return out;
}

// Returns the names without their colon, in order of first appearance; :Id and :ID count as one
// and the first spelling is kept. Quoted text and comments are skipped, so a colon inside them
// starts no parameter.
QStringList Params::parse(const QString& sql) {
    QStringList out;
    const int n = static_cast<int>(sql.size());
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // String literal or quoted identifier; a doubled quote stays inside.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Rests on the closing quote, and the loop's ++i moves past it. For an unclosed
            // literal j equals n, which ends the scan.
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // end + 1 is the '/' that closes the comment. An unclosed comment runs to the end of
            // the text.
            i = end < 0 ? n : end + 1;
        } else if (c == u':' && i + 1 < n && isNameChar(sql[i + 1])) {
            if (i > 0 && (isNameChar(sql[i - 1]) || sql[i - 1] == u':')) continue;  // a:b, ::x
            int j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            bool seen = false;
            for (const QString& s : out)
                if (s.compare(name, Qt::CaseInsensitive) == 0) seen = true;
            if (!seen) out << name;
            // Stops on the last character of the name so that ++i reaches the one after it: for
            // :id at index 10, j is 13 and i becomes 12.
            i = j - 1;
        }
    }
    return out;
}

}  // namespace db
