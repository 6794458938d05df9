/*
 * Builds one radio button per caption, using the item's index as its id in the button group. A
 * user's click must pass userChose() before index_ changes and both signals go out; setItemIndex()
 * skips that question and emits only changed().
 */
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

RadioGroup::RadioGroup(QWidget* parent)
    : QGroupBox(parent), layout_(new QGridLayout(this)), group_(new QButtonGroup(this)) {
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        // Clicking the button that is already checked is no change.
        if (id == index_) return;
        if (!userChose(id)) {
            // Qt has checked the new button by now, so a refusal must put the old one back.
            showIndex(index_);
            return;
        }
        index_ = id;
        emit changed(index_);
        emit clicked(index_);
    });
}

void RadioGroup::setItems(const QStringList& items) {
    items_ = items;
    // The old index means nothing in a new list; no signal announces the reset.
    index_ = -1;
    rebuild();
}

void RadioGroup::setColumns(int columns) {
    columns_ = std::max(1, columns);
    rebuild();
}

void RadioGroup::rebuild() {
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        // Deleting a button also takes it out of the layout.
        delete b;
    }
    // Rounds up: 7 items in 3 columns give 3 per column, so item 4 lands in row 1, column 1.
    const int perColumn = (static_cast<int>(items_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items_.size(); ++i) {
        auto* b = new QRadioButton(items_[i], this);
        group_->addButton(b, i);
        layout_->addWidget(b, perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
    }
    showIndex(index_);
    itemsChanged();
}

QRadioButton* RadioGroup::button(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }

void RadioGroup::setItemIndex(int index) {
    if (index < 0 || index >= items_.size()) index = -1;
    if (index == index_) return;
    index_ = index;
    // The buttons are updated before the signal, so listeners see the new state.
    showIndex(index);
    emit changed(index_);
}

bool RadioGroup::userChose(int) { return true; }

void RadioGroup::showIndex(int index) {
    index_ = index;
    // An exclusive group cannot uncheck its last button directly.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(group_->id(b) == index);
    group_->setExclusive(true);
    // Focusing the group focuses its checked button (the first when none is
    // checked), as a user tabbing into it would land.
    setFocusProxy(button(index >= 0 ? index : 0));
}

}  // namespace ui
