#pragma once
// A radio group bound to a field: item i stands for values[i] (or for its
// caption when there are fewer values than items). The field's value checks
// its item (none when no item matches); the user's choice puts the query in
// edit state (autoEdit) and writes the item's value at once, or is undone
// when the field cannot be changed.
#include "platform/ui/FieldLink.h"
#include "platform/ui/RadioGroup.h"

namespace ui {

class DBRadioGroup : public RadioGroup {
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { link_.setDataSource(source); }
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name) { link_.setFieldName(name); }
    const QString& dataField() const { return link_.fieldName(); }
    db::Field* field() const { return link_.field(); }

    void setValues(const QStringList& values);
    const QStringList& values() const { return values_; }
    // The value item i stands for.
    QString valueOf(int index) const;

protected:
    bool userChose(int index) override;
    void itemsChanged() override { load(); }

private:
    void load();

    FieldLink link_;
    QStringList values_;
};

}  // namespace ui
