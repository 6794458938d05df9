#pragma once
// A check box bound to a field that holds one of two texts: checked when the
// field's text equals valueChecked (letter case ignored), unchecked
// otherwise (null included). A click puts the query in edit state
// (autoEdit) and writes the other text at once; when the field cannot be
// changed the click changes nothing.
#include <QCheckBox>

#include "platform/ui/FieldLink.h"

namespace ui {

class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { link_.setDataSource(source); }
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name) { link_.setFieldName(name); }
    const QString& dataField() const { return link_.fieldName(); }
    db::Field* field() const { return link_.field(); }

    void setValueChecked(const QString& v);
    const QString& valueChecked() const { return checked_; }
    void setValueUnchecked(const QString& v);
    const QString& valueUnchecked() const { return unchecked_; }

protected:
    void nextCheckState() override;

private:
    void load();

    FieldLink link_;
    QString checked_ = QStringLiteral("True");
    QString unchecked_ = QStringLiteral("False");
};

}  // namespace ui
