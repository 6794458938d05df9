#pragma once
// A date edit that is not bound to a field (period filters): the same mask
// and look as DBDateEdit. Leaving it or pressing Enter with a text that is
// not a date shows "Data inválida: ..." (through the exception hook) and
// keeps the focus in it.
#include <QDate>
#include <QLineEdit>

namespace ui {

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date typed; null when the edit is empty. Throws with the message
    // "Data inválida: ..." when the text is not a date.
    QDate value() const;
    // Shows a date; a null date empties the edit.
    void setValue(const QDate& date);
    bool isEmpty() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool check();
};

}  // namespace ui
