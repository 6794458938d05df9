#pragma once
// A label showing one field of the current record through its display
// format; empty while unbound.
#include <QLabel>

#include "platform/ui/FieldLink.h"

namespace ui {

class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { link_.setDataSource(source); }
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name) { link_.setFieldName(name); }
    const QString& dataField() const { return link_.fieldName(); }
    db::Field* field() const { return link_.field(); }

private:
    void load();

    FieldLink link_;
};

}  // namespace ui
