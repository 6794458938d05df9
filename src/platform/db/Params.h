#pragma once
// Named parameters of a statement (":name", ":1"). A query rebuilds its list
// from its SQL text whenever the text changes, keeping the values of the
// names that stay.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/db/FieldType.h"

namespace db {

class Param {
public:
    Param() = default;
    explicit Param(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    FieldType dataType() const { return dataType_; }
    // The type the value is bound as (e.g. a date-time binds as a day number).
    void setDataType(FieldType t) { dataType_ = t; assigned_ = true; }

    const QVariant& value() const { return value_; }
    // Takes the value; the type follows the value unless one was set.
    void setValue(const QVariant& v);
    void setAsString(const QString& v);
    void setAsFloat(double v);
    void setAsInteger(qint64 v);
    void setAsDateTime(const QDateTime& v);
    // Null, keeping the type; a cleared parameter counts as given.
    void clear();

    bool isNull() const { return value_.isNull(); }
    // Whether a value (or a type) was ever given; a statement refuses to run
    // with a parameter nobody gave.
    bool isAssigned() const { return assigned_; }

    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    QDateTime asDateTime() const;

private:
    QString name_;
    QVariant value_;
    FieldType dataType_ = FieldType::Unknown;
    bool assigned_ = false;
};

class Params {
public:
    int count() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    Param& at(int i) { return items_.at(static_cast<size_t>(i)); }
    const Param& at(int i) const { return items_.at(static_cast<size_t>(i)); }

    // Case-insensitive lookup; null when absent.
    Param* findParam(const QString& name);
    const Param* findParam(const QString& name) const;
    // Case-insensitive lookup; throws DatabaseError naming the parameter.
    Param& byName(const QString& name);
    const Param& byName(const QString& name) const;

    // Replaces the list by these names (in this order), keeping the value and
    // type of every name that was already there.
    void rebuild(const QStringList& names);
    // Gives each parameter of this list the value and type of the parameter
    // of the same name in `other`, when there is one.
    void assignValues(const Params& other);
    QStringList names() const;

    // The parameter names of a statement text, each once (case-insensitive),
    // in order of first appearance: ":name" or ":1" outside string literals,
    // comments and quoted identifiers; ":=" is not a parameter.
    static QStringList parse(const QString& sql);

private:
    std::vector<Param> items_;
};

}  // namespace db
