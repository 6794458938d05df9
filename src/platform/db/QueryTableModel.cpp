/*
 * Presents the rows of a query, reached through a DataSource, as a Qt table for views. No cell
 * values are stored here: columns_ and fields_ run in parallel, rows_ is the row count views have
 * been told of, and a value is read from the query when a view asks for it. Signals from the
 * source either reset the model through rebuild or adjust rows_ step by step. Edits go the other
 * way, through setData into the query's current record. Exceptions met while serving a view become
 * a queued readFailed signal.
 */
#include "platform/db/QueryTableModel.h"

#include <QMetaObject>
#include <algorithm>

#include "platform/db/DatabaseError.h"
#include "platform/db/DisplayFormat.h"

namespace db {

QueryTableModel::QueryTableModel(DataSource* source, QObject* parent)
    : QAbstractTableModel(parent), source_(source) {
    if (source) {
        connect(source, &DataSource::dataSetChanged, this, [this] {
            beginResetModel();
            rebuild();
            endResetModel();
        });
        connect(source, &DataSource::dataChanged, this, &QueryTableModel::onDataChanged);
        connect(source, &DataSource::stateChanged, this, &QueryTableModel::onStateChanged);
        connect(source, &DataSource::recordInserted, this, &QueryTableModel::onInserted);
        connect(source, &DataSource::recordRemoved, this, &QueryTableModel::onRemoved);
        connect(source, &DataSource::recordsRead, this, &QueryTableModel::onRead);
        connect(source, &DataSource::readFailed, this, [this](std::exception_ptr e) { reportLater(e); });
    }
    // Picks up a query that is already open; no reset signals are needed because no view can be
    // attached during construction.
    rebuild();
}

void QueryTableModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    configured_ = columns;
    rebuild();
    endResetModel();
}

// Takes the columns and the row count from the query as it is now.
void QueryTableModel::rebuild() {
    columns_.clear();
    fields_.clear();
    Query* q = query();
    // With a closed query or a disabled source, configured columns stay with null fields, so
    // headers can still be shown above zero rows.
    const bool active = q && q->isActive() && source_->enabled();
    if (!configured_.isEmpty()) {
        for (const GridColumn& c : configured_) {
            // Model columns are not positions in configured_: with A, hidden B and C, column 1 is
            // C, or B once hidden columns are kept.
            if (!c.visible && !keepHidden_) continue;
            columns_ << c;
            // A name the result lacks still adds a null entry, which keeps fields_ aligned with
            // columns_.
            fields_.push_back(active ? q->findField(c.fieldName) : nullptr);
        }
    } else if (active) {
        for (int i = 0; i < q->fieldCount(); ++i) {
            Field& f = q->field(i);
            if (!f.visible()) continue;
            GridColumn c;
            c.fieldName = f.fieldName();
            columns_ << c;
            fields_.push_back(&f);
        }
    }
    // Uses rowsRead because recordCount would first read the rest of a batched result; later rows
    // are added by onRead.
    rows_ = active ? q->rowsRead() : 0;
}

Field* QueryTableModel::fieldAt(int column) const {
    return column >= 0 && column < static_cast<int>(fields_.size()) ? fields_[static_cast<size_t>(column)] : nullptr;
}

int QueryTableModel::columnOf(const Field* field) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i] == field) return static_cast<int>(i);
    return -1;
}

int QueryTableModel::currentRow() const {
    Query* q = query();
    // recNo is 1-based and 0 without a record, so an open query with no current record also gives
    // -1.
    return q && q->isActive() ? q->recNo() - 1 : -1;
}

void QueryTableModel::setKeepHiddenColumns(bool on) {
    if (on == keepHidden_) return;
    beginResetModel();
    keepHidden_ = on;
    rebuild();
    endResetModel();
}

QString QueryTableModel::footerText(int column) const {
    if (column < 0 || column >= columns_.size()) return {};
    const GridColumn& c = columns_[column];
    Query* q = query();
    Field* f = fieldAt(column);
    // A sum of part of the rows would be a wrong figure: none until all are read.
    if (c.footer == FooterKind::None || !q || !q->isActive() || !q->allRowsRead()) return {};
    double total = 0;
    // Count includes rows whose value is null, while the sum skips them: 2, null, 3 gives a count
    // of 3 and a sum of 5.
    if (c.footer == FooterKind::Count) {
        total = q->recordCount();
    } else if (f) {
        try {
            for (int row = 0; row < q->recordCount(); ++row) {
                // The scope makes the field read this row without moving the current record or
                // notifying observers.
                Query::RowScope scope(*q, row);
                if (!f->isNull()) total += f->asFloat();
            }
        } catch (const DatabaseError&) {
            return {};  // a value that is not a number: no sum rather than a wrong one
        } catch (...) {
            reportLater(std::current_exception());
            return {};
        }
    }
    return DisplayFormat::formatFloat(c.footerFormat, total);
}

void QueryTableModel::onRead(int first, int count) {
    Query* q = query();
    if (!q || !q->isActive() || !source_->enabled()) return;
    // Rows arrive at the end; a model that already counts them (rebuilt
    // meanwhile) only needs to hear that the result is complete.
    const int from = std::max(first, rows_);
    // Example: first 100 and count 50 with rows_ at 120 inserts rows 120 to 149; with rows_
    // already at 150 nothing is inserted.
    const int to = first + count;
    if (to > from) {
        beginInsertRows({}, from, to - 1);
        // rows_ must change between the begin and end calls, as Qt requires the row count to match
        // what was announced.
        rows_ = to;
        endInsertRows();
    }
    if (q->allRowsRead()) emit allRowsRead();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    Query* q = query();
    Field* f = fieldAt(index.column());
    if (!index.isValid() || !q || !f || !q->isActive() || index.row() >= q->recordCount()) return {};
    const GridColumn& c = columns_[index.column()];
    // A painting view must never see an exception: the cell shows nothing.
    try {
        return cellData(*q, *f, c, index.row(), role);
    } catch (const DatabaseError&) {
        return {};  // a value that does not convert
    } catch (...) {
        reportLater(std::current_exception());  // a failing onCalcFields, say
        return {};
    }
}

void QueryTableModel::reportLater(std::exception_ptr e) const {
    auto* self = const_cast<QueryTableModel*>(this);
    // Queued, so receivers run from the event loop and not in the middle of painting. With the
    // model as context, the call is dropped if the model is destroyed first.
    QMetaObject::invokeMethod(self, [self, e] { emit self->readFailed(e); }, Qt::QueuedConnection);
}

QVariant QueryTableModel::cellData(Query& q, Field& f, const GridColumn& c, int row, int role) const {
    if (c.checkBox && (role == Qt::DisplayRole || role == Qt::CheckStateRole)) {
        // No text is given, so the view draws the check box alone.
        if (role == Qt::DisplayRole) return {};
        Query::RowScope scope(q, row);
        // Case is ignored: with a checkedValue of "Y", the text "y" is checked and "N" is not.
        const bool checked = f.asString().compare(c.checkedValue, Qt::CaseInsensitive) == 0;
        return QVariant::fromValue(checked ? Qt::Checked : Qt::Unchecked);
    }
    switch (role) {
    case Qt::DisplayRole: {
        Query::RowScope scope(q, row);
        if (c.displayFormat.isEmpty()) return f.displayText();
        // A format set on the column takes precedence over the field's own display text.
        return f.formatValue(f.value(), &c.displayFormat);
    }
    case Qt::EditRole: {
        Query::RowScope scope(q, row);
        return f.value();
    }
    case Qt::TextAlignmentRole: {
        const Qt::Alignment a = c.alignment ? c.alignment : f.alignment();
        return QVariant::fromValue(a | Qt::AlignVCenter);
    }
    default: return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn& c = columns_[section];
    if (role == Qt::DisplayRole) {
        if (!c.caption.isEmpty()) return c.caption;
        // The field's label needs an open query; without a field the header falls back to the
        // configured name.
        if (Field* f = fieldAt(section)) return f->displayLabel();
        return c.fieldName;
    }
    if (role == Qt::TextAlignmentRole) {
        if (c.titleAlignment) return QVariant::fromValue(c.titleAlignment | Qt::AlignVCenter);
        if (c.alignment) return QVariant::fromValue(c.alignment | Qt::AlignVCenter);
        if (Field* f = fieldAt(section)) return QVariant::fromValue(f->alignment() | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || index.column() >= columns_.size() || !columns_[index.column()].editable) return f;
    Field* field = fieldAt(index.column());
    // Calculated fields are excluded because their values come from onCalcFields, not from input.
    if (field && !field->readOnly() && field->kind() == Field::Kind::Data) f |= Qt::ItemIsEditable;
    return f;
}

// Brings the query to the row, enters edit state and sets the field. Nothing is posted here: the
// change stays in the edit buffer until the query posts, for instance when it moves to another
// record.
bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    Query* q = query();
    Field* f = fieldAt(index.column());
    if (!q || !f || !q->isActive() || index.row() >= q->recordCount()) return false;
    try {
        // Moves only when the row differs, since a move posts or cancels the pending edit; changes
        // to several cells of one row thus share one edit. Row 4 is record number 5.
        if (q->recNo() - 1 != index.row()) q->setRecNo(index.row() + 1);
        // The position is checked again after the move, so the value is never written to a
        // different row.
        if (q->recNo() - 1 != index.row() || !source_->edit()) return false;
        // An equal value counts as accepted but is not set, so it does not mark the record
        // modified, and an otherwise untouched edit is cancelled instead of posted.
        if (f->value() == value) return true;
        f->setValue(value);
        return true;
    } catch (...) {
        reportLater(std::current_exception());
        return false;
    }
}

void QueryTableModel::onDataChanged(Field*) {
    // Calculated columns may follow any field, so the whole row is repainted.
    const int row = currentRow();
    // A current row beyond rows_ has not been announced to views yet, so there is no valid index
    // to repaint.
    if (row < 0 || row >= rows_ || columns_.isEmpty()) return;
    emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
}

// The row being edited is read from the edit buffer, so entering or leaving an edit can change
// what the current row shows.
void QueryTableModel::onStateChanged() { onDataChanged(nullptr); }

void QueryTableModel::onInserted(int row) {
    beginInsertRows({}, row, row);
    ++rows_;
    endInsertRows();
}

void QueryTableModel::onRemoved(int row) {
    // Rows the model does not count are ignored, because beginRemoveRows must name existing rows.
    if (row < 0 || row >= rows_) return;
    beginRemoveRows({}, row, row);
    --rows_;
    endRemoveRows();
}

}  // namespace db
