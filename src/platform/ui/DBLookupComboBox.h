#pragma once
// A drop-down list of the rows of a lookup query (listSource): each row shows
// its listField and stands for its keyField. Choosing a row moves the lookup
// query to it and sets keyValue; when the combo is bound to a field
// (dataSource + dataField) the key is written to that field (putting the
// query in edit state through autoEdit), and the field's value selects the
// row whose key equals it. A choice the field refuses is undone.
#include <QComboBox>
#include <QPointer>
#include <QVariant>

#include "platform/ui/FieldLink.h"

namespace ui {

class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    // The field written (optional).
    void setDataSource(db::DataSource* source) { link_.setDataSource(source); }
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name) { link_.setFieldName(name); }
    const QString& dataField() const { return link_.fieldName(); }

    // The rows offered.
    void setListSource(db::DataSource* source);
    db::DataSource* listSource() const { return listSource_; }
    void setKeyField(const QString& name);
    const QString& keyField() const { return keyField_; }
    void setListField(const QString& name);
    const QString& listField() const { return listField_; }

    // The key of the chosen row (null: none).
    QVariant keyValue() const { return key_; }
    // Chooses the row with this key (none when no row has it), moving
    // nothing and writing nothing.
    void setKeyValue(const QVariant& key);

    // Whether two keys are the same value (numbers by value, texts as text).
    static bool sameKey(const QVariant& a, const QVariant& b);

signals:
    // keyValue changed (by the user, setKeyValue or the bound field).
    void keyValueChanged(const QVariant& key);

private:
    void fillList();
    void loadFromField();
    void select(const QVariant& key);
    void onActivated(int index);

    FieldLink link_;
    QPointer<db::DataSource> listSource_;
    QString keyField_;
    QString listField_;
    QVariant key_;
};

}  // namespace ui
