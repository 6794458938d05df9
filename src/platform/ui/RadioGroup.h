#pragma once
// A group box of radio buttons made from a list of item captions, laid out
// in one or more columns (filled column by column); itemIndex is the
// checked item, -1 for none.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace ui {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    const QStringList& items() const { return items_; }
    void setColumns(int columns);
    int columns() const { return columns_; }
    int itemIndex() const { return index_; }
    // Checks an item (-1 or an index out of range: none).
    void setItemIndex(int index);
    // The button of an item, or null.
    QRadioButton* button(int index) const;

signals:
    // The checked item changed, by the user or by setItemIndex.
    void changed(int index);
    // The user checked an item.
    void clicked(int index);

protected:
    // A user's choice; returns whether it stands (a data-aware group refuses
    // it when the field cannot take the value).
    virtual bool userChose(int index);
    // Shows an item as checked without announcing a change.
    void showIndex(int index);
    // The buttons were made again (new items or columns).
    virtual void itemsChanged() {}

private:
    void rebuild();

    QStringList items_;
    int columns_ = 1;
    int index_ = -1;
    QGridLayout* layout_;
    QButtonGroup* group_;
};

}  // namespace ui
