#pragma once
// A drop-down list bound to a field: item i stands for values[i] (or for its
// text when there are fewer values than items). The field's value selects
// its item (letter case ignored; none when no item matches); choosing an
// item puts the query in edit state (autoEdit) and writes its value at
// once, or is undone when the field cannot be changed.
#include <QComboBox>

#include "platform/ui/FieldLink.h"

namespace ui {

class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { link_.setDataSource(source); }
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name) { link_.setFieldName(name); }
    const QString& dataField() const { return link_.fieldName(); }
    db::Field* field() const { return link_.field(); }

    void setItems(const QStringList& items);
    QStringList items() const;
    void setValues(const QStringList& values);
    const QStringList& values() const { return values_; }
    QString valueOf(int index) const;

private:
    void load();
    void onActivated(int index);

    FieldLink link_;
    QStringList values_;
};

}  // namespace ui
