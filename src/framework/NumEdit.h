#pragma once
// TNumEdit: a single-line edit for numbers with a fixed number of decimals.
// While focused the user edits plain digits with one decimal separator; when
// not focused it paints the value formatted (thousands separators if wanted),
// right-aligned by default. Leaving it with a value outside a set range keeps
// the focus there. Separators are the process's (db::formatSettings()).
//
// Alignment is QLineEdit's own alignment (left, right or centre), used both
// while editing and when painting; OnChange, clicks and mouse events are the
// line edit's signals and events.
#include <QLineEdit>
#include <functional>

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // The number in the text: the digits and the first decimal separator,
    // everything else skipped; negative when the text begins with '-'.
    double Value() const;
    // Writes the value in fixed notation with Decimals decimals (no thousands
    // separators); selects all of it when focused.
    void setValue(double value);

    int Decimals() const { return decimals_; }
    // Reformats the current value with the new number of decimals.
    void setDecimals(quint8 decimals);

    bool ShowSeparator() const { return showSeparator_; }
    void setShowSeparator(bool on);

    // Allowed range, checked when the user leaves; both 0 means no range.
    double MinValue() const { return minValue_; }
    void setMinValue(double v) { minValue_ = v; }
    double MaxValue() const { return maxValue_; }
    void setMaxValue(double v) { maxValue_ = v; }

    // The text as painted now: the raw text while focused, otherwise the
    // formatted value.
    QString paintedText() const;

    // Events, each run guarded (an exception never reaches Qt).
    // Leaving with a value out of range; without a handler the control beeps.
    std::function<void(TNumEdit&)> OnOutOfRange;
    std::function<void(TNumEdit&)> OnEnter;
    // Leaving completed (not when the value was out of range).
    std::function<void(TNumEdit&)> OnExit;
    // Each typed character before the filter; setting it to null drops it.
    std::function<void(TNumEdit&, QChar&)> OnKeyPress;

signals:
    // The control refused a key or an exit with a beep.
    void beeped();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString fixedText(double value) const;
    QString formattedText(double value) const;
    bool hasRange() const { return minValue_ != 0 || maxValue_ != 0; }
    bool allSelected() const;
    void beep();
    void filterCharacter(QChar key);
    void toggleSign();
    void typeDecimalSeparator(QChar separator);
    void typeDigit(QChar key);

    int decimals_ = 2;
    bool showSeparator_ = true;
    double minValue_ = 0;
    double maxValue_ = 0;
    bool entered_ = false;         // focused through a completed enter
    bool selectOnClick_ = false;   // the click that brought the focus selects all
};
