#pragma once
// A data-aware date edit: the field's date typed through the mask
// "99/99/9999" (dd/mm/yyyy). An edit with no digit typed stores null; a text
// that is not a whole, existing date is refused with "Data inválida: ...".
// The time of day of the stored value is dropped when the user changes it.
#include <QDate>

#include "platform/ui/DataLineEdit.h"

namespace ui {

class DBDateEdit : public DataLineEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    // The date shown (null when empty); throws for a text that is no date.
    QDate date() const;

protected:
    QString fieldText(const db::Field& f, bool forEditing) const override;
    void writeField(db::Field& f, const QString& text) override;
};

}  // namespace ui
