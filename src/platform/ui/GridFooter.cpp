/*
 * Paints one strip of cells whose places and widths come from the grid's horizontal header at each
 * paint, so the footer keeps no column geometry of its own. The texts and alignments are also read
 * from the grid while painting, so a change in them shows only at the next repaint.
 */
#include "platform/ui/GridFooter.h"

#include <QHeaderView>
#include <QPainter>

#include "platform/db/Field.h"
#include "platform/ui/DBGrid.h"

namespace ui {

GridFooter::GridFooter(DBGrid* grid) : QWidget(grid), grid_(grid) {
    setObjectName(QStringLiteral("footer"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

int GridFooter::rowHeight() const { return fontMetrics().height() + 8; }

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QHeaderView* header = grid_->horizontalHeader();
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    for (int c = 0; c < grid_->columnCount(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const QRect cell(header->sectionViewportPosition(c), 1, header->sectionSize(c), height() - 1);
        // Columns scrolled out of view to either side are skipped before their text is asked for.
        if (cell.right() < 0 || cell.left() > width()) continue;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        const QString text = grid_->footerText(c);
        if (text.isEmpty()) continue;
        // The column's own alignment wins, then its field's, then left; only the horizontal part
        // is used below.
        Qt::Alignment a = grid_->column(c).alignment;
        if (!a) {
            db::Field* f = grid_->fieldAt(c);
            a = f ? f->alignment() : Qt::AlignLeft;
        }
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(cell.adjusted(4, 0, -4, 0), static_cast<int>((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                   text);
    }
}

}  // namespace ui
