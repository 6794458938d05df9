#pragma once
// A table model over a DataSource: one row per record of the query, one
// column per visible field or per configured column. Cells are read from
// the rows directly, so painting a grid never moves the query's cursor.
#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <exception>
#include <vector>

#include "platform/db/DataSource.h"

namespace db {

// What a column's footer cell sums up.
enum class FooterKind { None, Count, Sum };

struct GridColumn {
    QString fieldName;
    QString caption;        // empty: the field's display label
    int width = 0;          // pixels; 0: the grid decides
    Qt::Alignment alignment;  // empty: the field's alignment
    QString displayFormat;  // empty: the field's display format
    bool visible = true;
    Qt::Alignment titleAlignment;  // empty: as the cells
    // A check-box column shows the field's value as a check box: checked when
    // the value's text equals checkedValue (letter case ignored).
    bool checkBox = false;
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    // The footer cell: the number of rows, or the sum of the column's
    // non-null values, written through footerFormat (a number mask such as
    // "Total:,0"; empty: the shortest form).
    FooterKind footer = FooterKind::None;
    QString footerFormat;
    // A text typed in the cell writes the field: the row is put in edit
    // (it is posted when the row is left or posted), unless the field is
    // read-only.
    bool editable = false;
};

class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(DataSource* source, QObject* parent = nullptr);

    DataSource* dataSource() const { return source_; }
    // Columns shown; an empty list means one column per visible field.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& configuredColumns() const { return configured_; }
    // The columns in use now (configured and visible, or from the fields).
    const QList<GridColumn>& columns() const { return columns_; }
    // The field of a column, or null when the query lacks it.
    Field* fieldAt(int column) const;
    // The column of a field, or -1.
    int columnOf(const Field* field) const;
    // The query's current record as a row of this model, or -1.
    int currentRow() const;
    // Whether configured columns that are not visible stay in the model (a
    // view then hides them), so column numbers do not shift when a column is
    // shown or hidden. Off by default.
    void setKeepHiddenColumns(bool on);
    bool keepHiddenColumns() const { return keepHidden_; }
    // The footer cell of a column: its count or sum through its footer
    // format; empty for a column without a footer.
    QString footerText(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the field's text for that row through the column's (or the
    // field's) display format; EditRole: the value; TextAlignmentRole.
    // A check-box column gives CheckStateRole and no text.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Editable columns (see GridColumn::editable) over a writable field.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // EditRole on an editable cell: moves to the row, puts it in edit and
    // sets the field; a failure is reported (readFailed) and returns false.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A cell or footer could not be read for a reason other than a value that
    // does not convert; emitted once the view's request is over, so that
    // whoever shows the model can report it.
    void readFailed(std::exception_ptr error);
    // The query's last rows arrived (its footers can now be summed).
    void allRowsRead();

private:
    void reportLater(std::exception_ptr e) const;
    void rebuild();
    QVariant cellData(Query& q, Field& f, const GridColumn& c, int row, int role) const;
    void onDataChanged(Field* field);
    void onInserted(int row);
    void onRemoved(int row);
    void onRead(int first, int count);
    void onStateChanged();
    Query* query() const { return source_ ? source_->dataSet() : nullptr; }

    QPointer<DataSource> source_;
    QList<GridColumn> configured_;
    QList<GridColumn> columns_;
    std::vector<Field*> fields_;
    int rows_ = 0;
    bool keepHidden_ = false;
};

}  // namespace db
