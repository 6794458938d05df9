#include "platform/ui/GridDelegate.h"

#include <QApplication>
#include <QPainter>

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"

namespace ui {

GridDelegate::GridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

GridCellColors GridDelegate::colorsFor(int row, int column, bool selected) const {
    db::Query* q = grid_->query();
    db::QueryTableModel* m = grid_->gridModel();
    if (!hook_ || !q || !m || !q->isActive() || row < 0 || row >= q->recordCount()) return {};
    GridCell cell;
    cell.row = row;
    cell.column = column;
    cell.field = m->fieldAt(column);
    cell.selected = selected;
    cell.focused = grid_->hasFocus();
    // Painting must go on: a failing hook leaves the grid's own colours.
    return readForDisplay<GridCellColors>([&] {
        db::Query::RowScope scope(*q, row);
        return hook_(cell);
    });
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    const GridCellColors colors = colorsFor(index.row(), index.column(), selected);
    if (colors.background.isValid()) {
        // The hook's background fills the whole cell, selected or not (a
        // style may highlight only the text of a selected cell).
        opt.backgroundBrush = colors.background;
        if (selected) {
            const QColor text = colors.foreground.isValid() ? colors.foreground : opt.palette.color(QPalette::HighlightedText);
            opt.state &= ~QStyle::State_Selected;
            opt.palette.setColor(QPalette::Text, text);
        }
    }
    if (colors.foreground.isValid()) {
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            opt.palette.setColor(g, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text,
                                 colors.foreground);
    }

    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    const QVariant check = index.data(Qt::CheckStateRole);
    if (!check.isValid()) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        return;
    }
    // A check-box cell: the cell's background, then a centred box.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    QStyleOptionButton box;
    box.initFrom(opt.widget ? opt.widget : grid_);
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, opt.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, opt.widget);
    box.rect = QRect(opt.rect.center().x() - w / 2, opt.rect.center().y() - h / 2, w, h);
    box.state = QStyle::State_Enabled |
                (check.value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);
}

}  // namespace ui
