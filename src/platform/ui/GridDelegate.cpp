#include "platform/ui/GridDelegate.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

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

namespace {

double luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// How well text of one colour reads on another: 1 (the same) to 21 (black on
// white). Below 3 a text is hard to read.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

QColor GridDelegate::readableOn(const QColor& wanted, const QColor& background, const QColor& fallback) {
    if (!wanted.isValid()) return fallback;
    return contrast(wanted, background) >= 3.0 ? wanted : fallback;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    const GridCellColors colors = colorsFor(index.row(), index.column(), selected);
    // The group the style paints this cell with: a grid in an inactive window
    // shows its selection in the inactive colours.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    if (colors.background.isValid()) {
        // The hook's background fills the whole cell, selected or not (a
        // style may highlight only the text of a selected cell).
        opt.backgroundBrush = colors.background;
        if (selected) {
            opt.state &= ~QStyle::State_Selected;
            const QColor text = readableOn(colors.foreground, colors.background,
                                           readableOn(opt.palette.color(group, QPalette::HighlightedText),
                                                      colors.background, opt.palette.color(group, QPalette::Text)));
            opt.palette.setColor(group, QPalette::Text, text);
        } else if (colors.foreground.isValid()) {
            opt.palette.setColor(group, QPalette::Text, colors.foreground);
        }
    } else if (colors.foreground.isValid()) {
        if (selected) {
            // On the highlight a row colour stays only while it reads: a red
            // or blue row text on a blue highlight gives way to the
            // highlight's own text colour, focused or not.
            const QColor highlight = opt.palette.color(group, QPalette::Highlight);
            opt.palette.setColor(group, QPalette::HighlightedText,
                                 readableOn(colors.foreground, highlight,
                                            opt.palette.color(group, QPalette::HighlightedText)));
        } else {
            opt.palette.setColor(group, QPalette::Text, colors.foreground);
        }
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
