/*
 * Ties a table view to the query behind a DataSource. Moves of the query arrive in syncToQuery,
 * which selects the matching row; moves of the user arrive in currentChanged, which moves the
 * query and calls syncToQuery again if the query stayed elsewhere. syncing_ marks selection
 * changes that must not move the query. declared_ outlives the model and carries the column
 * settings from one source to the next, and afterReset rebuilds widths, selection and footer
 * whenever the model starts over.
 */
#include "platform/ui/DBGrid.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyDispatcher.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/PopupMenu.h"

namespace ui {

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent),
      delegate_(new GridDelegate(this)),
      footer_(new GridFooter(this)),
      exportAction_(new QAction(this)),
      lang_(new LangComponent(this)) {
    setItemDelegate(delegate_);
    // Only editable columns take an editor (QueryTableModel::flags).
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    footer_->hide();

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        guarded([&] { emit titleClick(c, fieldNameAt(c)); });
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        // A width the user drags (or code sets) is kept across reopenings.
        if (!applyingLayout_ && c >= 0 && c < declared_.size() && size > 0) declared_[c].width = size;
        footer_->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
    connect(this, &QAbstractItemView::clicked, this, &DBGrid::onClicked);

    exportAction_->setObjectName(QStringLiteral("ExportarCSV1"));
    exportAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    exportAction_->setShortcutContext(Qt::WidgetShortcut);  // the dispatcher handles the key
    exportAction_->setEnabled(false);
    ui::bind(exportAction_, &QAction::triggered, this, [this] { GridExport::run(this); });
    addAction(exportAction_);
    KeyDispatcher::add(this, exportAction_);
    lang_->setObjectName(QStringLiteral("siLang_Grid"));
    lang_->addCustom([this](int language) { exportAction_->setText(GridExport::caption().text(language)); });
    lang_->apply();
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(db::DataSource* source) {
    if (model_ && model_->dataSource() == source) return;
    // setModel gives the view a new selection model and deletes neither the old one nor the old
    // model, so both are kept here and freed after the switch.
    QItemSelectionModel* oldSelection = selectionModel();
    db::QueryTableModel* oldModel = model_;
    model_ = source ? new db::QueryTableModel(source, this) : nullptr;
    if (model_) {
        // Column numbers of the model must equal indexes into declared_: the resize handler,
        // applyColumnLayout and setColumnVisible use one number for both.
        model_->setKeepHiddenColumns(true);
        model_->setColumns(declared_);
    }
    setModel(model_);
    delete oldSelection;
    delete oldModel;
    if (model_) {
        // After setModel: the view and its selection have heard of a reset
        // before the grid selects the query's row again.
        connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::afterReset);
        connect(model_, &db::QueryTableModel::readFailed, this, [](std::exception_ptr e) { ExceptionHook::handle(e); });
        connect(model_, &QAbstractItemModel::rowsInserted, this, &DBGrid::refreshFooter);
        connect(model_, &db::QueryTableModel::allRowsRead, this, &DBGrid::refreshFooter);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] {
            refreshFooter();
            // The removal ran with syncing_ set, so the query's row is selected only now.
            syncToQuery();
        });
        connect(model_, &QAbstractItemModel::dataChanged, this, &DBGrid::refreshFooter);
        connect(source, &db::DataSource::scrolled, this, &DBGrid::syncToQuery);
        connect(source, &db::DataSource::recordInserted, this, &DBGrid::syncToQuery);
    }
    // The model was attached before these connections existed, so the first layout is started by
    // hand. With a null source this turns the export off.
    afterReset();
}

db::DataSource* DBGrid::dataSource() const { return model_ ? model_->dataSource() : nullptr; }

db::Query* DBGrid::query() const {
    db::DataSource* s = dataSource();
    return s ? s->dataSet() : nullptr;
}

// ---- columns ---------------------------------------------------------------

void DBGrid::setColumns(const QList<db::GridColumn>& columns) {
    declared_ = columns;
    if (model_) {
        model_->setColumns(declared_);  // resets: afterReset lays the columns out
    } else {
        // Without a model no reset follows, yet the new columns can decide whether the footer
        // shows.
        refreshFooter();
    }
}

QList<db::GridColumn> DBGrid::columns() const {
    if (!declared_.isEmpty() || !model_) return declared_;
    return model_->columns();
}

int DBGrid::columnCount() const { return model_ ? model_->columnCount() : static_cast<int>(declared_.size()); }

db::GridColumn DBGrid::column(int index) const {
    const QList<db::GridColumn> all = columns();
    // An index out of range gives a default GridColumn, so callers such as isColumnVisible and
    // keyPressEvent can pass an index unchecked.
    return index >= 0 && index < all.size() ? all[index] : db::GridColumn();
}

// Copies the columns made from the fields into declared_, so that a change to one of them can be
// kept. From then on columns() returns the copy, also after another query is opened.
void DBGrid::materializeColumns() {
    if (declared_.isEmpty() && model_) declared_ = model_->columns();
}

void DBGrid::setColumn(int index, const db::GridColumn& column) {
    materializeColumns();
    if (index < 0 || index >= declared_.size()) return;
    declared_[index] = column;
    setColumns(declared_);
}

void DBGrid::setColumnVisible(int index, bool visible) {
    materializeColumns();
    if (index < 0 || index >= declared_.size()) return;
    if (declared_[index].visible == visible) return;
    declared_[index].visible = visible;
    if (model_) {
        // The model keeps hidden columns: showing one needs no reset.
        applyingLayout_ = true;
        setColumnHidden(index, !visible);
        // applyingLayout_ is still set, so this computed width is not stored in declared_ as a
        // chosen one.
        if (visible && columnWidth(index) <= 0) setColumnWidth(index, defaultWidth(index));
        applyingLayout_ = false;
    }
    refreshFooter();
}

bool DBGrid::isColumnVisible(int index) const { return column(index).visible; }

int DBGrid::columnOfField(const QString& fieldName) const {
    const QList<db::GridColumn> all = columns();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString DBGrid::fieldNameAt(int index) const { return column(index).fieldName; }

db::Field* DBGrid::fieldAt(int index) const { return model_ ? model_->fieldAt(index) : nullptr; }

// A declared width never cuts the column's title.
int DBGrid::titleWidth(int column) const {
    const QString caption = model_ ? model_->headerData(column, Qt::Horizontal).toString() : QString();
    return caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(caption) + 12;
}

// The wider of the title plus 16 pixels and the field's display width, counted up to 50
// characters, plus 8; never under 24. With an average character of 7 pixels, a field 80 characters
// wide asks for 50 * 7 + 8 = 358.
int DBGrid::defaultWidth(int column) const {
    const QFontMetrics fm = fontMetrics();
    const QString caption = model_ ? model_->headerData(column, Qt::Horizontal).toString() : QString();
    int w = fm.horizontalAdvance(caption) + 16;
    if (db::Field* f = fieldAt(column)) w = std::max(w, std::min(f->displayWidth(), 50) * fm.averageCharWidth() + 8);
    return std::max(w, 24);
}

void DBGrid::applyColumnLayout() {
    if (!model_) return;
    // Without the flag the resize handler would store each width set here in declared_, and a
    // column with no width of its own would stop following its title and contents.
    applyingLayout_ = true;
    const QList<db::GridColumn> all = columns();
    for (int c = 0; c < model_->columnCount() && c < all.size(); ++c) {
        setColumnHidden(c, !all[c].visible);
        // A declared width of 40 under a title 60 pixels long becomes 72, the title plus its
        // margin.
        int w = all[c].width > 0 ? std::max(all[c].width, titleWidth(c)) : defaultWidth(c);
        // The limit holds for the contents but not for the title. With a limit of 200, contents of
        // 250 give 200, while a titleWidth of 220 gives 220.
        if (all[c].width <= 0 && fitMaxWidth_ > 0 && all[c].visible)
            w = std::max(titleWidth(c), std::min(std::max(w, sizeHintForColumn(c)), fitMaxWidth_));
        setColumnWidth(c, w);
    }
    applyingLayout_ = false;
}

void DBGrid::setFitColumnsToContents(int maxWidth) {
    fitMaxWidth_ = std::max(0, maxWidth);
    applyColumnLayout();
}

int DBGrid::contentsWidth() const {
    // The scroll bar is counted even while it is hidden, so its appearance later does not cover a
    // column.
    int w = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (verticalHeader()->isVisible()) w += verticalHeader()->width();
    for (int c = 0; model_ && c < model_->columnCount(); ++c)
        if (!isColumnHidden(c)) w += columnWidth(c);
    return w;
}

// ---- current row -----------------------------------------------------------

void DBGrid::afterReset() {
    db::Query* q = query();
    exportAction_->setEnabled(q && q->isActive());
    // Widths come before syncToQuery, which scrolls to the selected cell and needs the columns in
    // their final places.
    applyColumnLayout();
    syncToQuery();
    refreshFooter();
}

void DBGrid::syncToQuery() {
    // Also returns while rows are being removed; the rowsRemoved handler calls again afterwards.
    if (!model_ || syncing_) return;
    const int row = model_->currentRow();
    syncing_ = true;
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) {
        // The current index becomes invalid, which currentChanged ignores, so selectedColumn_
        // survives until there is a row to select again.
        selectionModel()->clear();
    } else {
        // The columns may be fewer than when the column was remembered: 7 with five columns left
        // becomes 4.
        const int col = std::clamp(selectedColumn_, 0, model_->columnCount() - 1);
        const QModelIndex target = model_->index(row, col);
        if (currentIndex() != target || !selectionModel()->isSelected(target)) {
            // NoUpdate is 0 and adds nothing, so without rowSelect_ just the one cell is selected.
            selectionModel()->setCurrentIndex(
                target, QItemSelectionModel::ClearAndSelect |
                            (rowSelect_ ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
        }
        scrollTo(target);
    }
    syncing_ = false;
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid()) return;
    // Stored before the syncing_ test, so the column is remembered whoever moved the cell.
    selectedColumn_ = current.column();
    if (syncing_ || !model_) return;
    db::Query* q = query();
    // A move within the same row changes the column alone and leaves the query where it is.
    if (!q || !q->isActive() || model_->currentRow() == current.row()) return;
    // Rows count from 0 and record numbers from 1: row 4 asks for record 5.
    guarded([&] { q->setRecNo(current.row() + 1); });
    // A move the query refused (a pending edit that did not post) leaves
    // the selection on the query's record.
    if (model_->currentRow() != current.row()) syncToQuery();
}

// A row leaving the list (a new row dropped, a record deleted) moves the
// view's current cell; that move is the view's, not the user's, and must
// not move the query: the query has already chosen its record, which the
// grid selects once the row is gone. (Moving it here would post, or fail
// to post, a record that is being dropped.)
void DBGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // The earlier value is put back instead of false, so a removal inside a sync does not end that
    // sync's protection.
    const bool was = syncing_;
    syncing_ = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
    syncing_ = was;
}

int DBGrid::selectedIndex() const {
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.column() : selectedColumn_;
}

void DBGrid::setSelectedIndex(int column) {
    const int count = columnCount();
    if (count == 0) return;
    // Remembered even when no cell is current; the next syncToQuery then selects this column.
    selectedColumn_ = std::clamp(column, 0, count - 1);
    const QModelIndex cur = currentIndex();
    if (model_ && cur.isValid()) {
        // The row stays the same, so currentChanged has to note the column without touching the
        // query.
        syncing_ = true;
        selectionModel()->setCurrentIndex(model_->index(cur.row(), selectedColumn_), QItemSelectionModel::NoUpdate);
        syncing_ = false;
        scrollTo(currentIndex());
    }
}

void DBGrid::selectNextColumn() {
    const int count = columnCount();
    // The last step returns to the starting column: from 3 of four columns it tries 0, 1, 2, 3.
    // With no columns the loop does not run, so the modulo never meets a zero count; with all
    // hidden nothing changes.
    for (int step = 1; step <= count; ++step) {
        const int c = (selectedIndex() + step) % count;
        if (isColumnVisible(c)) {
            setSelectedIndex(c);
            return;
        }
    }
}

void DBGrid::setRowSelect(bool on) {
    rowSelect_ = on;
    setSelectionBehavior(on ? SelectRows : SelectItems);
    syncToQuery();
}

void DBGrid::setDrawHook(GridDrawHook hook) {
    delegate_->setHook(std::move(hook));
    viewport()->update();
}

// ---- clicks and keys -------------------------------------------------------

void DBGrid::toggleCheck(int row, int column) {
    const db::GridColumn c = this->column(column);
    db::Field* f = fieldAt(column);
    db::Query* q = query();
    db::DataSource* s = dataSource();
    if (readOnly_ || !c.checkBox || !f || !q || !q->isActive() || f->readOnly()) return;
    if (row < 0 || row >= q->recordCount()) return;
    guarded([&] {
        if (q->recNo() - 1 != row) q->setRecNo(row + 1);
        // The query may have refused the move. Without this second comparison the toggle would
        // land on another record than the one clicked.
        if (q->recNo() - 1 != row || !s->edit()) return;
        try {
            // Text other than checkedValue counts as unchecked, even when it is not uncheckedValue
            // either, and so becomes checkedValue.
            const bool on = f->asString().compare(c.checkedValue, Qt::CaseInsensitive) == 0;
            f->setAsString(on ? c.uncheckedValue : c.checkedValue);
            q->post();
        } catch (...) {
            // A failed write or post can leave the record in edit or insert state. Cancelling
            // drops the half-done change, and the exception goes on to guarded.
            if (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert) q->cancel();
            throw;
        }
    });
}

void DBGrid::onClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    // The toggle comes before the signal, so a handler of cellClick finds the new value in the
    // field.
    toggleCheck(index.row(), index.column());
    guarded([&] { emit cellClick(index.row(), index.column()); });
}

void DBGrid::setCellNavigation(bool on) {
    cellNavigation_ = on;
    setTabKeyNavigation(on);
}

void DBGrid::moveToNextCell() {
    const QModelIndex cur = currentIndex();
    if (!model_ || !cur.isValid()) return;
    // Only the first row starts right of the current cell; c is 0 for the rows after it. With
    // three columns, from row 2 column 2, c starts at 3, the inner loop ends at once and the
    // search goes on at row 3 column 0.
    for (int row = cur.row(), c = cur.column() + 1; row < model_->rowCount(); ++row, c = 0) {
        for (; c < model_->columnCount(); ++c) {
            if (isColumnHidden(c)) continue;
            // This passes through currentChanged, so stepping into the next row moves the query
            // too.
            setCurrentIndex(model_->index(row, c));
            return;
        }
    }
}

bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // NoEditTriggers opens no editor; Qt uses it to hand events to the delegate, so it passes even
    // in a read-only grid.
    if (readOnly_ && trigger != NoEditTriggers) return false;
    return QTableView::edit(index, trigger, event);
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Enter in a cell being typed in ends it with SubmitModelCache while the
    // editor still has the focus (losing the focus ends it without).
    const bool enter = cellNavigation_ && hint == QAbstractItemDelegate::SubmitModelCache && editor &&
                       editor->hasFocus();
    if (cellNavigation_ && (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)) {
        // Qt would open an editor in the neighbouring cell for these hints. NoHint only closes
        // this one; the forward hint then moves the current cell, and the backward one stays on
        // it.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (hint == QAbstractItemDelegate::EditNextItem) moveToNextCell();
        return;
    }
    // Closing takes the focus from the editor, which is why enter is worked out before this call.
    QTableView::closeEditor(editor, hint);
    if (enter) moveToNextCell();
}

bool DBGrid::focusNextPrevChild(bool next) {
    if (cellNavigation_ && next && currentIndex().isValid()) {
        moveToNextCell();
        // True even on the last cell, where nothing moves: Tab does not leave the grid in this
        // mode.
        return true;
    }
    // Stepping back is left to Qt, whose tab key navigation setCellNavigation has switched on.
    return QTableView::focusNextPrevChild(next);
}

void DBGrid::keyPressEvent(QKeyEvent* e) {
    const QModelIndex cur = currentIndex();
    // While a cell is being edited the step is made by closeEditor, so the keys are not taken
    // here.
    if (cellNavigation_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab) &&
        e->modifiers() == Qt::NoModifier && state() != EditingState) {
        moveToNextCell();
        e->accept();
        return;
    }
    // Taken before QTableView can use the space bar for selecting or typing. The key is consumed
    // even when toggleCheck declines to change the cell.
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && cur.isValid() &&
        column(cur.column()).checkBox) {
        toggleCheck(cur.row(), cur.column());
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

// The pop-up menu of the grid, else of the nearest control around it in its
// window, opens with the grid's own items; without one, they alone.
void DBGrid::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    // The window itself is still asked for its menu; the walk ends after it and does not reach the
    // window's parent.
    for (QWidget* w = this; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (PopupMenu* menu = PopupMenu::attachedTo(w)) {
            menu->popupFor(this, e->globalPos());
            return;
        }
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenuGrid"));
    // A new menu is built for each request, so each one frees itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions(actions());
    menu->popup(e->globalPos());
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    if (indexAt(e->position().toPoint()).isValid()) guarded([&] { emit dblClick(); });
}

// ---- footer ----------------------------------------------------------------

void DBGrid::setFooterVisible(bool on) {
    // Passing false only ends the forcing; the footer stays while a column has a footer kind.
    footerForced_ = on;
    refreshFooter();
}

bool DBGrid::isFooterVisible() const {
    if (footerForced_) return true;
    for (const db::GridColumn& c : columns())
        if (c.footer != db::FooterKind::None) return true;
    return false;
}

QString DBGrid::footerText(int column) const {
    if (!model_) return {};
    // refreshFooter only marks the texts as stale. A run of row changes therefore costs one
    // computation, made for all columns when a text is next asked for.
    if (footerDirty_) {
        footerTexts_.clear();
        for (int c = 0; c < model_->columnCount(); ++c) footerTexts_ << model_->footerText(c);
        footerDirty_ = false;
    }
    // A column outside the list gives an empty text.
    return footerTexts_.value(column);
}

void DBGrid::refreshFooter() {
    footerDirty_ = true;
    // isVisibleTo tells whether the footer would show along with the grid, so the comparison also
    // works before the grid is on screen.
    if (isFooterVisible() != footer_->isVisibleTo(this)) {
        footer_->setVisible(isFooterVisible());
        updateGeometries();
    }
    footer_->update();
}

void DBGrid::updateGeometries() {
    // QTableView sets the viewport margins for its headers with no room at the bottom, so the
    // footer's strip has to be added after it each time.
    QTableView::updateGeometries();
    const int h = isFooterVisible() ? footer_->rowHeight() : 0;
    const QMargins m = viewportMargins();
    if (m.bottom() != h) setViewportMargins(m.left(), m.top(), m.right(), h);
    const QRect vp = viewport()->geometry();
    // bottom() is the last pixel row inside the viewport: with top 20 and height 300 it is 319,
    // and the footer starts at 320.
    footer_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), h);
}

}  // namespace ui
