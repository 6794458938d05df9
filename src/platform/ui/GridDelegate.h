#pragma once
// How a DBGrid paints its cells: the colours its owner-draw hook chooses for
// each cell, and check-box columns as a centred check box.
#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

namespace db {
class Field;
}

namespace ui {

class DBGrid;

// What the owner-draw hook learns about a cell. While the hook runs, the
// fields of the grid's query read that cell's row.
struct GridCell {
    int row = -1;
    int column = -1;
    db::Field* field = nullptr;  // the column's field (may be null)
    bool selected = false;       // the row is the selected one
    bool focused = false;        // the grid has the focus
};

// The colours of a cell; an invalid colour keeps the grid's own.
struct GridCellColors {
    QColor background;
    QColor foreground;
};

using GridDrawHook = std::function<GridCellColors(const GridCell&)>;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DBGrid* grid);

    void setHook(GridDrawHook hook) { hook_ = std::move(hook); }
    bool hasHook() const { return static_cast<bool>(hook_); }
    // The colours the hook gives a cell (invalid ones without a hook or when
    // the hook fails).
    GridCellColors colorsFor(int row, int column, bool selected) const;

    // `wanted` when it reads on `background` (enough contrast), else
    // `fallback`; `fallback` too when `wanted` is invalid.
    static QColor readableOn(const QColor& wanted, const QColor& background, const QColor& fallback);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DBGrid* grid_;
    GridDrawHook hook_;
};

}  // namespace ui
