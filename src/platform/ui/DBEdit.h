#pragma once
// A data-aware edit for one field: shows the field's display text (its
// display format) and, while it has the focus, the edit text; writes the
// typed text with Field::setAsString. Typing is limited to the field's size
// when the field knows it (or to the length its owner sets), and a number to
// the digits its precision allows before the decimal separator; a stored
// value that is already longer is shown whole, never cut.
#include "platform/ui/DataLineEdit.h"

namespace ui {

class DigitsValidator;

class DBEdit : public DataLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    // A limit set here wins over the field's size; 0 returns to the size.
    void setMaxLength(int length);

protected:
    QString fieldText(const db::Field& f, bool forEditing) const override;
    void writeField(db::Field& f, const QString& text) override;
    void aboutToShow(db::Field* f, const QString& text) override;

private:
    int ownMaxLength_ = 0;
    DigitsValidator* digits_ = nullptr;
};

}  // namespace ui
