#pragma once
// A data grid over the query of a DataSource (through db::QueryTableModel).
//
// - Columns are declared (field, caption, width (widened when the title
//   needs more), alignments, display
//   format, visibility, check box, footer) or, when none are, made from the
//   query's visible fields. Declared columns keep their numbers whether
//   they are shown or hidden.
// - The selected row is the query's current record, both ways: choosing a
//   row moves the query (a move the query refuses puts the selection back),
//   and moving the query selects its row.
// - selectedIndex is the column of the selected cell.
// - Text cells are edited in the grid only in editable columns
//   (GridColumn::editable), by typing or a double click. A check-box column toggles its
//   field between its checked and unchecked values by a click or the space
//   bar (the row is put in edit state and posted at once), unless the grid
//   is read-only.
// - An optional footer row shows each column's count or sum.
// - An owner-draw hook chooses the colours of each cell.
// - It offers the export of what it shows to a CSV file (GridExport): an
//   item of its context menu (after the items of the pop-up menu attached
//   to it or to the window around it) and Ctrl+Shift+E while it has the
//   focus; the caption follows the main language dispatcher.
// Handlers of the signals may throw: what they throw goes to the exception
// hook, never to Qt.
#include <QTableView>

#include "platform/db/QueryTableModel.h"
#include "platform/ui/GridDelegate.h"

namespace ui {

class GridFooter;
class LangComponent;

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;
    // The query behind the source, or null.
    db::Query* query() const;
    db::QueryTableModel* gridModel() const { return model_; }

    // ---- columns
    void setColumns(const QList<db::GridColumn>& columns);
    // The declared columns, or the columns made from the fields.
    QList<db::GridColumn> columns() const;
    int columnCount() const;
    db::GridColumn column(int index) const;
    // Changes one column (the columns made from the fields become declared).
    void setColumn(int index, const db::GridColumn& column);
    void setColumnVisible(int index, bool visible);
    bool isColumnVisible(int index) const;
    // The first column showing that field (letter case ignored), or -1.
    int columnOfField(const QString& fieldName) const;
    QString fieldNameAt(int index) const;
    // The column's field in the open query, or null.
    db::Field* fieldAt(int index) const;

    // ---- behaviour
    void setReadOnly(bool on) { readOnly_ = on; }
    bool isReadOnly() const { return readOnly_; }
    // Columns without a declared width take the width of their widest text
    // among the rows (title included), up to `maxWidth` pixels; 0 turns
    // this off (then they take the field's display width).
    void setFitColumnsToContents(int maxWidth);
    // The width the shown columns take together, frame and scroll bar
    // included: what the grid needs to show every column whole.
    int contentsWidth() const;
    // Whether the whole row is highlighted (on by default) or one cell.
    void setRowSelect(bool on);
    int selectedIndex() const;
    void setSelectedIndex(int column);
    // The next shown column, from the last back to the first.
    void selectNextColumn();
    // Whether Tab and Enter move to the next cell (after the last cell of a
    // row, the first of the next row), also out of a cell being typed in.
    // Off by default: Tab then leaves the grid and Enter is the window's.
    void setCellNavigation(bool on);
    bool cellNavigation() const { return cellNavigation_; }
    // Moves the current cell to the next shown column, wrapping to the
    // first one of the next row; nothing after the last cell.
    void moveToNextCell();
    // Toggles a check-box cell (see above); nothing for other cells.
    void toggleCheck(int row, int column);

    void setDrawHook(GridDrawHook hook);
    GridDelegate* gridDelegate() const { return delegate_; }

    // ---- footer: shown when forced or when a column has a footer
    void setFooterVisible(bool on);
    bool isFooterVisible() const;
    QString footerText(int column) const;

    // ---- export: the command "Exportar para CSV..." (ExportarCSV1),
    // enabled while a query is open behind the grid.
    QAction* exportAction() const { return exportAction_; }

signals:
    void titleClick(int column, const QString& fieldName);
    void cellClick(int row, int column);
    void dblClick();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool focusNextPrevChild(bool next) override;
    void updateGeometries() override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void afterReset();
    void applyColumnLayout();
    void syncToQuery();
    void materializeColumns();
    int defaultWidth(int column) const;
    int titleWidth(int column) const;
    void onClicked(const QModelIndex& index);
    void refreshFooter();

    db::QueryTableModel* model_ = nullptr;
    GridDelegate* delegate_;
    GridFooter* footer_;
    QAction* exportAction_;
    LangComponent* lang_;
    QList<db::GridColumn> declared_;
    bool readOnly_ = false;
    bool cellNavigation_ = false;
    bool rowSelect_ = true;
    bool footerForced_ = false;
    bool syncing_ = false;
    bool applyingLayout_ = false;
    int selectedColumn_ = 0;
    int fitMaxWidth_ = 0;
    // Footer texts, computed again after the rows change.
    mutable QStringList footerTexts_;
    mutable bool footerDirty_ = true;
};

}  // namespace ui
