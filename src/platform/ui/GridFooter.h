#pragma once
// The footer row of a DBGrid: one cell under each shown column, holding the
// column's count or sum, scrolled and sized with the columns.
#include <QWidget>

namespace ui {

class DBGrid;

class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(DBGrid* grid);
    int rowHeight() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    DBGrid* grid_;
};

}  // namespace ui
