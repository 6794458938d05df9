#pragma once
// The tie between a data-aware control and one field of the record a
// DataSource shows. The control asks the link for the field (null while the
// source is missing, disabled or closed, or the query lacks the field) and
// hears when to show the value again and when its editability may have
// changed. The link observes the DataSource only, never the database.
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/db/DataSource.h"

namespace ui {

class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }

    // The query behind the source, or null.
    db::Query* query() const;
    // The field of the current record, or null (see above).
    db::Field* field() const;
    // Whether the query is in edit or insert state.
    bool editing() const;
    // Whether the user may change the value now or after edit(): a field
    // that is not read-only on an enabled source whose query is editing, or
    // browsing with autoEdit on.
    bool canModify() const;
    // Puts the query in edit state when needed (through the source's
    // autoEdit); true when it is now editing. Exceptions of the query's
    // before-edit handlers propagate.
    bool edit();
    // edit(), and when the query cannot be put in edit state, an error
    // naming the field ("O campo '...' não pode ser alterado agora.").
    void requireEdit();

signals:
    // The value shown may have changed: another record, the query opened or
    // closed, the field or the whole record changed.
    void recordChanged();
    // The query's state changed (editability may differ).
    void stateChanged();

private:
    void onDataChanged(db::Field* f);

    QPointer<db::DataSource> source_;
    QString fieldName_;
};

}  // namespace ui
