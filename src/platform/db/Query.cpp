/*
 * Runs a statement on SQLite, keeps its rows in memory and lets fields read and edit them through
 * a shared cursor, cur_. Opening compiles and binds the statement, builds the field list and reads
 * a first packet; a timer then reads the rest in short slices, or a caller that needs more rows
 * reads them at once. Edits go to a separate buffer until they are posted, either into a cache of
 * changed rows or straight to the database through the update object. Rows are addressed by slots,
 * which stay put while positions shift. Data sources hear of changes through notify.
 */
#include "platform/db/Query.h"

#include <sqlite3.h>

#include <QTimer>
#include <algorithm>
#include <climits>

#include "platform/db/ComposedLimits.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/UpdateSql.h"
#include "suite/DayNumber.h"

namespace db {

using detail::Cell;
using detail::CellKind;
using detail::kNoSlot;
using detail::Slot;

namespace {

// The two states in which fields read and write editBuf_ instead of the stored row. CalcFields is
// not one of them, even when the calculation runs for a record being edited; the peekEdit flag
// covers that case.
bool editing(DataSetState s) { return s == DataSetState::Edit || s == DataSetState::Insert; }

// Restores the record the fields read when it goes out of scope.
class PeekGuard {
public:
    // The old values are taken in the initialiser list, before the body overwrites the referenced
    // variables. Guards can therefore nest: each puts back what it found, also when an exception
    // unwinds the scope.
    PeekGuard(Slot& slot, bool& edit, Slot newSlot, bool newEdit)
        : slot_(slot), edit_(edit), oldSlot_(slot), oldEdit_(edit) {
        slot_ = newSlot;
        edit_ = newEdit;
    }
    ~PeekGuard() {
        slot_ = oldSlot_;
        edit_ = oldEdit_;
    }
    PeekGuard(const PeekGuard&) = delete;
    PeekGuard& operator=(const PeekGuard&) = delete;

private:
    Slot& slot_;
    bool& edit_;
    Slot oldSlot_;
    bool oldEdit_;
};

// An event without a handler is skipped; calling an empty std::function would throw.
void fire(const std::function<void(Query&)>& event, Query& q) {
    if (event) event(q);
}

using Clock = std::chrono::steady_clock;

// How long one background batch reads before it lets the events through:
// short enough that typing and scrolling stay smooth while rows arrive.
constexpr std::chrono::milliseconds kBatchSlice{25};
// Rows a synchronous read past the rows read so far takes at least (a move
// to the next row, a row asked for by a reader).
constexpr int kStepRows = 64;

}  // namespace

// The cursor points at the member rows_ itself. refresh moves contents out of and back into that
// member, so the address stays right for as long as the query lives.
Query::Query(QObject* parent) : QObject(parent) { cur_.rows = &rows_; }

// Use this instead of assigning state_: the cursor carries its own editing flag, and the two have
// to agree for fields to read from the right place.
void Query::setState(DataSetState s) {
    state_ = s;
    cur_.editing = editing(s);
}

Query::~Query() {
    // Walks a copy of the list, so a source that detaches itself in reply does not disturb the
    // loop.
    for (DataSource* s : std::vector<DataSource*>(sources_)) s->queryDestroyed();
    if (registeredWith_) registeredWith_->unregisterDataset(this);
}

// ---- database ------------------------------------------------------------

void Query::setDatabaseName(const QString& alias) {
    // A name differing just in case is the same alias and leaves the query open. Any other name
    // closes it first, while the old registration still stands, and then drops the cached database
    // pointer.
    if (alias.compare(databaseName_, Qt::CaseInsensitive) == 0) return;
    close();
    if (registeredWith_) registeredWith_->unregisterDataset(this);
    registeredWith_ = nullptr;
    foundDatabase_ = nullptr;
    databaseName_ = alias;
}

// Looks the alias up once and keeps the pointer for as long as the alias generation stays the
// same. A changed generation forces a new lookup, so a pointer from an earlier set of aliases is
// not returned.
Database& Query::database() const {
    const quint64 generation = Database::aliasGeneration();
    if (foundDatabase_ && foundGeneration_ == generation) return *foundDatabase_;
    Database* d = Database::byAlias(databaseName_);
    if (!d) throw DatabaseError(QStringLiteral("%1: banco de dados '%2' não encontrado").arg(who(), databaseName_));
    foundDatabase_ = d;
    foundGeneration_ = generation;
    return *d;
}

Connection& Query::connection() const { return database().connection(); }

// Called once an open has succeeded. When the alias now leads to another database, the query
// leaves the old one's list before it joins the new one's.
void Query::registerWithDatabase() {
    Database& d = database();
    if (registeredWith_ == &d) return;
    if (registeredWith_) registeredWith_->unregisterDataset(this);
    d.registerDataset(this);
    registeredWith_ = &d;
}

// ---- statement -----------------------------------------------------------

void Query::setSql(const QStringList& lines) {
    close();
    // preparedStatement does not compare SQL texts when it decides on reuse, so the statement
    // compiled from the old text has to be dropped here.
    statement_.reset();
    sql_ = lines;
    params_.rebuild(Params::parse(sqlText()));
}

// Goes through setSql, so adding a line closes an open query and parses the whole text again.
// Parameters whose names remain keep their values.
void Query::addSqlLine(const QString& line) {
    QStringList lines = sql_;
    lines << line;
    setSql(lines);
}

void Query::clearSql() { setSql({}); }

QString Query::sqlText() const { return sql_.join(u'\n'); }

// Walks the names the compiled statement reports, not the params_ list, because k is the index
// bindAt expects. A parameter that was given a null value passes; one that was never assigned
// stops the run with an error.
void Query::bindParams(Statement& st) const {
    const QStringList& names = st.parameterNames();
    for (int k = 0; k < names.size(); ++k) {
        const Param* p = params_.findParam(names[k]);
        if (!p || !p->isAssigned())
            throw DatabaseError(QStringLiteral("%1: parâmetro '%2' sem valor").arg(who(), names[k]));
        st.bindAt(k, p->value(), p->dataType());
    }
}

// Returns the statement ready to run with the current parameter values. The compiled form is kept
// when connection and execution mode are unchanged and the statement can be reused; it is then
// reset before binding, since SQLite refuses to bind to a statement in the middle of a run. The
// result refers to statement_, so it lasts until that is replaced.
Statement& Query::preparedStatement() {
    Connection& conn = connection();
    if (statement_ && statement_->connection() == &conn && statement_->mode() == execMode_ &&
        statement_->reusable()) {
        statement_->reset();
    } else {
        statement_.reset();
        statement_ = conn.prepareKept(sqlText(), execMode_);
    }
    Statement& st = *statement_;
    bindParams(st);
    return st;
}

// ---- opening -------------------------------------------------------------

void Query::open() {
    // Opening an open query does nothing and does not run the statement again; refresh is the way
    // to do that.
    if (isActive()) return;
    fire(beforeOpen, *this);
    Statement* st = &preparedStatement();
    if (!st->isQuery())
        throw DatabaseError(QStringLiteral("%1: o comando não devolve registros").arg(who()));
    try {
        // The fields have to exist first: startFetch looks at their types to find the columns
        // whose type must come from the data. The state is still Inactive here, so a failure
        // leaves the query closed. A packet size of 0 or less reads the whole result before open
        // returns.
        buildFields(*st);
        readFirstRows(*st, packetRecords_ > 0 ? packetRecords_ : INT_MAX);
    } catch (...) {
        st->reset();  // a run left half-way would keep its read lock
        untyped_.clear();
        dropFields();
        rows_.reset(0);
        throw;
    }
    registerWithDatabase();
    // Bookmarks carry this number, so those taken before the query was opened again are refused.
    ++generation_;
    setState(DataSetState::Browse);
    // Position -1 stands for no record. An empty result has both bof_ and eof_ set, so a loop that
    // tests eof_ does not start.
    cur_.pos = rows_.count() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = rows_.count() == 0;
    notify([](DataSource& s) { emit s.dataSetChanged(); emit s.stateChanged(); });
    fire(afterOpen, *this);
    if (!isEmpty()) fire(afterScroll, *this);
}

// Searches the fields the query owns, whether or not they are in the current result. Fields
// outlive close, which keeps pointers, declared types and handlers set on them valid for the next
// open. A data field and a calculated field may share a name, as the kind is compared too.
Field* Query::storedField(const QString& name, Field::Kind kind) const {
    for (const auto& f : ownedFields_)
        if (f->kind_ == kind && f->name_.compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

// The field list of a result: one data field per column, then the
// calculated fields. The columns' fields and types are looked up once per
// compiled statement; a statement run again with the same compiled form
// only puts them back in the list.
void Query::buildFields(Statement& st) {
    dropFields();
    const int n = st.columnCount();
    // An unchanged version means the same compiled statement, so the name lookups below can be
    // skipped. The column count is compared as well.
    if (st.version() != builtFrom_ || static_cast<int>(columnFields_.size()) != n) {
        columnFields_.clear();
        columnTypes_.clear();
        // Cleared before the loop and set again after it, so that a failure halfway does not leave
        // a partial list marked as current.
        builtFrom_ = {0, 0};
        for (int i = 0; i < n; ++i) {
            // Three columns called NAME become NAME, NAME_1 and NAME_2: the third first tries
            // NAME_1, finds it taken and goes on to the next number. Case is ignored, as it is
            // when fields are looked up.
            QString name = st.columnName(i);
            // A repeated column name gets a suffix, as each field needs its own name.
            for (int k = 1; std::any_of(columnFields_.begin(), columnFields_.end(), [&](Field* f) {
                     return f->name_.compare(name, Qt::CaseInsensitive) == 0;
                 });
                 ++k)
                name = st.columnName(i) + u'_' + QString::number(k);
            Field* f = storedField(name, Field::Kind::Data);
            if (!f) {
                ownedFields_.emplace_back(new Field(this, &cur_, name, Field::Kind::Data, FieldType::Unknown));
                f = ownedFields_.back().get();
            }
            f->takeDeclaredSize(st.declaredTypeName(i));
            columnFields_.push_back(f);
            columnTypes_.push_back(st.declaredType(i));
        }
        builtFrom_ = st.version();
    }
    std::vector<Field*> list = columnFields_;
    for (int i = 0; i < n; ++i) {
        Field* f = list[static_cast<size_t>(i)];
        f->column_ = i;
        // A type set by the caller wins over the column's own. The assignment is made on each run,
        // so a type that was taken from the data of an earlier result is worked out afresh.
        f->type_ = f->declaredType_ != FieldType::Unknown ? f->declaredType_ : columnTypes_[static_cast<size_t>(i)];
    }
    // Calculated fields follow the data fields, so the first n entries of fields_ match the
    // result's columns one to one; startFetch relies on that. index_ counts over the whole list,
    // while a calculated field's column_ is its place among the calculated values.
    for (Field* c : calcFields_) list.push_back(c);
    fields_ = std::move(list);
    for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->index_ = static_cast<int>(i);
}

// Takes the fields out of the result without destroying them. Calculated fields keep their
// column_, because it refers to calcFields_, which does not change with the result.
void Query::dropFields() {
    for (Field* f : fields_) {
        f->index_ = -1;
        if (f->kind_ == Field::Kind::Data) f->column_ = -1;  // reads null until it is in a result again
    }
    fields_.clear();
}

// Prepares the store for a new result; columns without a declared type take
// the type of their first non-null value.
void Query::startFetch(Statement& st) {
    // Needs buildFields to have run for the same statement, since column i is looked up as
    // fields_[i].
    const int n = st.columnCount();
    rows_.reset(n);
    untyped_.clear();
    for (int i = 0; i < n; ++i)
        if (fields_[static_cast<size_t>(i)]->type_ == FieldType::Unknown) untyped_.push_back(fields_[static_cast<size_t>(i)]);
    clearCalcCache();
}

// Reads rows into the store until the result ends (returns true), `maxRows`
// rows were read or the clock passes `until`: numbers as doubles, text and
// blobs as bytes in the byte blocks; nothing else is built per cell.
bool Query::readRows(Statement& st, int maxRows, Clock::time_point until) {
    const int n = rows_.columns();
    // Without a time limit the clock is not read at all.
    const bool timed = until != Clock::time_point::max();
    // A return of false means that more rows may follow, not that they do. If the result has
    // exactly maxRows rows, the end is found by the next call, which reads none and returns true.
    for (int read = 0; read < maxRows; ++read) {
        // The clock is looked at every 16 rows (16, 32, 48 and so on), as asking for each row
        // would cost more. The test on read > 0 makes sure a slice gets somewhere even when its
        // time is already up.
        if (timed && (read & 15) == 0 && read > 0 && Clock::now() >= until) return false;
        if (!st.next()) return true;
        Cell* row = rows_.appendRow();
        for (int i = 0; i < n; ++i) {
            Cell& c = row[i];
            switch (st.valueType(i)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                // Integers are stored as doubles too, which hold whole numbers exactly up to 2 to
                // the power of 53.
                c.number = st.valueDouble(i);
                c.kind = CellKind::Number;
                break;
            case SQLITE_TEXT: c = rows_.storeBytes(st.valueText(i), CellKind::Text); break;
            case SQLITE_BLOB: c = rows_.storeBytes(st.valueBlob(i), CellKind::Blob); break;
            default: c = Cell::null(); break;
            }
        }
        // The first value that is not null settles a column's type and takes the field off the
        // list. Once the list is empty, this costs a single test per row.
        if (!untyped_.empty()) {
            for (auto it = untyped_.begin(); it != untyped_.end();) {
                const Cell& c = row[(*it)->column_];
                if (c.kind == CellKind::Null) {
                    ++it;
                    continue;
                }
                (*it)->type_ = c.kind == CellKind::Number ? FieldType::Float
                               : c.kind == CellKind::Text ? FieldType::String
                                                          : FieldType::Blob;
                it = untyped_.erase(it);
            }
        }
    }
    return false;
}

// Reads a new result's first `wanted` rows; the rest, when there is more,
// arrive in the background.
void Query::readFirstRows(Statement& st, int wanted) {
    // The statement passed in has to be the one statement_ holds, because that shared pointer is
    // what keepReading takes over for the background reading.
    startFetch(st);
    if (readRows(st, wanted, Clock::time_point::max())) finishFetch();
    else keepReading(statement_);
}

// The whole result is in: columns that never held a value are text.
void Query::finishFetch() {
    // Until this point such a column's type is still Unknown, since a later row could have settled
    // it.
    for (Field* f : untyped_) f->type_ = FieldType::String;
    untyped_.clear();
}

// The rest of the result comes in the background.
void Query::keepReading(std::shared_ptr<Statement> st) {
    st->pauseWatch();
    // Shares ownership with statement_, so the statement being read lives on while rows are
    // pending. A non-empty pending_ is the sign, used throughout, that the result is not complete.
    pending_ = std::move(st);
    if (!batchTimer_) {
        // Created on first need and owned by the query as its QObject child. Being single-shot, it
        // has to be started again after each slice.
        batchTimer_ = new QTimer(this);
        batchTimer_->setSingleShot(true);
        connect(batchTimer_, &QTimer::timeout, this, &Query::readBatch);
    }
    // A delay of zero fires when control is back in the event loop, so open can return before the
    // first background slice.
    batchTimer_->start(0);
}

// Forgets the rows still to come (the statement is reset: its lock goes).
void Query::stopFetching() {
    if (batchTimer_) batchTimer_->stop();
    if (pending_) pending_->reset();
    pending_.reset();
}

// Tells the readers about rows appended from position `first`.
void Query::rowsArrived(int first) {
    // The count can be 0, for instance when a read just finds the end of the result or fails at
    // its first row; the sources are told in that case too.
    const int count = rows_.count() - first;
    notify([first, count](DataSource& s) { emit s.recordsRead(first, count); });
}

// Reads up to `maxRows` rows still to come, stopping once the clock passes
// `until`; returns whether any arrived. A failure ends the reading: the rows
// read so far stay and it propagates.
bool Query::readNow(int maxRows, Clock::time_point until) {
    // With nothing pending this is a cheap no-op, so callers need not check first.
    if (!pending_) return false;
    const int first = rows_.count();
    bool complete = false;
    try {
        complete = readRows(*pending_, maxRows, until);
    } catch (...) {
        // The reading is ended and the open column types are settled before the sources hear of
        // the rows, so they see a result that is complete in itself, though shorter.
        stopFetching();
        finishFetch();
        rowsArrived(first);
        throw;
    }
    if (complete) {
        stopFetching();
        finishFetch();
    } else {
        pending_->pauseWatch();
    }
    rowsArrived(first);
    return rows_.count() > first;
}

// The next few rows, for a move or a read just past the rows read.
bool Query::readMore() { return readNow(kStepRows, Clock::time_point::max()); }

// Reads rows still to come until row `row` (0-based) is read or the result ends.
void Query::readThrough(int row) {
    // Reads in steps of 64 rows: with 100 rows in memory and row 230 wanted, the count goes to
    // 164, 228 and 292. If the result ends earlier the loop stops, so the caller has to check the
    // count afterwards.
    while (pending_ && row >= rows_.count() && readMore()) {
    }
}

// Reads whatever is still to come, without a time limit. Methods that change rows or run the
// statement again call it first, because the running statement is the one in statement_ and
// appended rows would get in the way of an edit.
void Query::fetchAll() { readNow(INT_MAX, Clock::time_point::max()); }

// One background slice. It waits while the engine is busy with another
// query's step (a cancel window's events run inside it) and while the rows
// are being read or changed in place.
void Query::readBatch() {
    if (!pending_) return;
    // Rows are not appended while a record is edited or calculated, nor while a RowScope or
    // PeekGuard has turned the fields to another record. The slice is tried again after 20 ms
    // instead.
    if (watching() || state_ != DataSetState::Browse || cur_.peek != kNoSlot || cur_.peekEdit) {
        batchTimer_->start(20);
        return;
    }
    try {
        // The row limit is left open, so the time slice alone bounds the work.
        readNow(INT_MAX, Clock::now() + kBatchSlice);
    } catch (...) {
        // There is no caller to catch this, as the slice runs from a timer, so the error is handed
        // to the data sources. readNow has already ended the reading, and the timer is not started
        // again.
        const std::exception_ptr error = std::current_exception();
        notify([error](DataSource& s) { emit s.readFailed(error); });
        return;
    }
    // Tested again because the read may have reached the end, and a source told of the rows may
    // have closed the query.
    if (pending_) batchTimer_->start(0);
}

int Query::recordCount() const {
    if (!isActive()) return 0;
    // Reading the rest does not change the result, only how much of it is
    // in memory: the count is of the whole result.
    if (pending_) const_cast<Query*>(this)->fetchAll();
    return rows_.count();
}

// Does not post: an edit in progress and cached changes that were not applied are dropped together
// with the rows. Callers that want them kept have to post or apply first.
void Query::close() {
    if (!isActive()) return;
    fire(beforeClose, *this);
    stopFetching();
    untyped_.clear();
    if (statement_) statement_->reset();  // a closed query holds no read lock
    // The state changes before the buffers and rows go, so checks on isActive already fail while
    // the rest is taken down.
    setState(DataSetState::Inactive);
    editBuf_.clear();
    cur_.editBuffer = nullptr;
    editSlot_ = returnSlot_ = kNoSlot;
    modified_ = false;
    cur_.peek = kNoSlot;
    cur_.peekEdit = false;
    rows_.reset(0);
    changes_.clear();
    clearCalcCache();
    dropFields();
    cur_.pos = -1;
    bof_ = eof_ = true;
    notify([](DataSource& s) { emit s.dataSetChanged(); emit s.stateChanged(); });
    fire(afterClose, *this);
}

// Runs the same kept statement that open uses, with the current parameter values, and returns what
// its execute reports.
int Query::execSql() {
    fetchAll();  // the kept statement is about to run again
    Statement* st = &preparedStatement();
    return st->execute();
}

void Query::refresh() {
    checkActive();
    // An edit in progress is posted if something was written, otherwise cancelled. With cached
    // updates on, such a post can itself create the pending change that the next test refuses.
    checkBrowseMode();
    if (updatesPending())
        throw DatabaseError(QStringLiteral("%1: há alterações pendentes; não é possível atualizar").arg(who()));
    const int keep = cur_.pos;
    // The statement is run again: the old result is read to its end first,
    // so that a failure below still leaves it whole.
    fetchAll();
    Statement* st = &preparedStatement();
    // Field types stay as they were; a failure leaves the old rows in place.
    detail::RowStore old = std::move(rows_);
    try {
        buildFields(*st);
        // Every row up to the current one, so the position still means it.
        readFirstRows(*st, packetRecords_ > 0 ? std::max(packetRecords_, keep + 1) : INT_MAX);
    } catch (...) {
        st->reset();
        untyped_.clear();
        // Moved back into the same member, so the cursor's pointer to it still holds.
        rows_ = std::move(old);
        throw;
    }
    // The new rows have their own slots, so bookmarks into the old result must no longer match.
    ++generation_;
    const int count = rows_.count();
    // Keeps the position number, not the record. If position 9 was current and 5 rows came back,
    // the last one, position 4, becomes current.
    cur_.pos = count == 0 ? -1 : std::min(std::max(keep, 0), count - 1);
    bof_ = eof_ = count == 0;
    notify([](DataSource& s) { emit s.dataSetChanged(); });
}

// ---- fields --------------------------------------------------------------

Field* Query::findField(const QString& name) const {
    // Searches the current result, so on a closed query nothing is found; storedField covers the
    // fields kept between openings.
    for (Field* f : fields_)
        if (f->name_.compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

Field& Query::fieldByName(const QString& name) const {
    if (Field* f = findField(name)) return *f;
    throw DatabaseError(QStringLiteral("%1: campo '%2' não encontrado").arg(who(), name));
}

QStringList Query::fieldNames() const {
    QStringList out;
    for (Field* f : fields_) out << f->name_;
    return out;
}

// May be called before the query is opened: the field waits among the owned ones, and buildFields
// takes it up when a column has its name. For a field that exists already, a type other than
// Unknown becomes its declared type, at once if it is in the current result.
Field& Query::addField(const QString& name, FieldType type) {
    Field* f = storedField(name, Field::Kind::Data);
    if (!f) {
        ownedFields_.emplace_back(new Field(this, &cur_, name, Field::Kind::Data, type));
        f = ownedFields_.back().get();
    }
    if (type != FieldType::Unknown) {
        f->declaredType_ = type;
        if (f->index_ >= 0) f->type_ = type;
    }
    return *f;
}

void Query::setFieldType(const QString& name, FieldType type) { addField(name, type); }

// A calculated field of that name is returned as it is, and the type passed is then ignored.
Field& Query::addCalculatedField(const QString& name, FieldType type) {
    if (Field* f = storedField(name, Field::Kind::Calculated)) return *f;
    ownedFields_.emplace_back(new Field(this, &cur_, name, Field::Kind::Calculated, type));
    Field* f = ownedFields_.back().get();
    f->column_ = static_cast<int>(calcFields_.size());
    calcFields_.push_back(f);
    if (isActive()) {
        f->index_ = static_cast<int>(fields_.size());
        fields_.push_back(f);
        // The value lists cached so far were sized without the new field, so they have to be
        // computed again.
        clearCalcCache();
        notify([](DataSource& s) { emit s.dataSetChanged(); });
    }
    return *f;
}

// ---- calculated fields ---------------------------------------------------

void Query::clearCalcCache() {
    // The edit buffer's values are kept apart from those of stored rows, because an edited record
    // has both until it is posted.
    calcRows_.clear();
    calcValid_.clear();
    editCalc_.clear();
    editCalcValid_ = false;
}

std::vector<QVariant>& Query::activeCalcValues() {
    // A peek at a stored row takes precedence over the edit state: while one record is edited, a
    // RowScope on another must give that other record's values.
    const bool useEdit = cur_.peekEdit || (cur_.peek == kNoSlot && editing(state_));
    if (useEdit) {
        if (!editCalcValid_) computeCalcFields(editCalc_, editSlot_, true);
        return editCalc_;
    }
    const Slot s = cur_.peek != kNoSlot ? cur_.peek : currentSlot();
    // With no current record the caller still needs a reference, so it gets a list of nulls with
    // one entry per calculated field.
    static std::vector<QVariant> none;
    if (s == kNoSlot) {
        none.assign(calcFields_.size(), QVariant());
        return none;
    }
    // Indexed by slot, not by position, so inserted and removed rows do not shift the cached
    // values. The arrays grow when a slot beyond their end is asked for, as happens when more rows
    // have arrived.
    if (calcRows_.size() <= s) {
        calcRows_.resize(rows_.slotCount());
        calcValid_.resize(rows_.slotCount(), 0);
    }
    if (!calcValid_[s]) computeCalcFields(calcRows_[s], s, false);
    return calcRows_[s];
}

// Runs onCalcFields for one record in the CalcFields state: the fields read
// that record, calculated fields may be written, data fields may not.
void Query::computeCalcFields(std::vector<QVariant>& target, Slot slot, bool editBuffer) {
    // Fields the handler does not set, and all of them when there is no handler, read as null.
    target.assign(calcFields_.size(), QVariant());
    if (editBuffer) editCalcValid_ = true;
    else calcValid_[slot] = 1;  // marked first: a handler reading a calculated field sees this row's values so far
    if (!onCalcFields) return;
    const DataSetState saved = state_;
    // A calculation can start inside another, when a handler reads a calculated field of a
    // different record. The outer target is put back afterwards, so later writes reach the outer
    // record again.
    std::vector<QVariant>* savedTarget = calcTarget_;
    PeekGuard peek(cur_.peek, cur_.peekEdit, editBuffer ? kNoSlot : slot, editBuffer);
    // This state opens writeCalculated and shuts writableCell. As it also clears the cursor's
    // editing flag, the guard above has to tell the fields to read the edit buffer where that is
    // wanted.
    setState(DataSetState::CalcFields);
    calcTarget_ = &target;
    try {
        onCalcFields(*this);
    } catch (...) {
        setState(saved);
        calcTarget_ = savedTarget;
        throw;
    }
    setState(saved);
    calcTarget_ = savedTarget;
}

QVariant Query::calculatedValue(const Field& f) {
    if (!isActive()) return {};
    const std::vector<QVariant>& values = activeCalcValues();
    return f.column_ < static_cast<int>(values.size()) ? values[static_cast<size_t>(f.column_)] : QVariant();
}

// The value goes into the list that computeCalcFields is filling at the moment, so it belongs to
// the record being calculated and not necessarily to the current one.
void Query::writeCalculated(const Field& f, const QVariant& v) {
    if (state_ != DataSetState::CalcFields || !calcTarget_)
        throw DatabaseError(
            QStringLiteral("%1: o campo calculado '%2' só recebe valor no cálculo dos campos").arg(who(), f.name_));
    (*calcTarget_)[static_cast<size_t>(f.column_)] = v;
}

// ---- writing fields ------------------------------------------------------

Cell* Query::writableCell(const Field& f) {
    if (state_ == DataSetState::CalcFields)
        throw DatabaseError(
            QStringLiteral("%1: o campo '%2' não pode ser alterado no cálculo dos campos").arg(who(), f.name_));
    if (!editing(state_))
        throw DatabaseError(QStringLiteral("%1: a consulta não está em modo de edição ou inclusão").arg(who()));
    // While a RowScope shows another row, a write would still land in the edit buffer and change
    // the wrong record, so it is refused.
    if (cur_.peek != kNoSlot && !cur_.peekEdit)
        throw DatabaseError(QStringLiteral("%1: só o registro em edição pode ser alterado").arg(who()));
    if (f.readOnly_) throw DatabaseError(QStringLiteral("%1: o campo '%2' não pode ser alterado").arg(who(), f.name_));
    // Points into the edit buffer; the stored row stays as it was until post copies the buffer
    // over it.
    return &editBuf_[static_cast<size_t>(f.column_)];
}

void Query::fieldWritten(Field& f) {
    // This flag decides whether leaving the record posts it or cancels it; see checkBrowseMode.
    modified_ = true;
    // With automatic calculation off, values already computed for the edit stay as they are while
    // fields are written.
    if (autoCalcFields_) editCalcValid_ = false;
    if (f.onChange) f.onChange(f);
    notify([&f](DataSource& s) { emit s.dataChanged(&f); });
}

// The values the database holds for the active record: while editing, the
// row as it was when the edit began (none for a new row); otherwise the
// row's original values when it has a cached change.
const Cell* Query::oldCells() const {
    // Works because post copies the edit buffer into the row as its last step: until then rows_
    // still holds the values from before the edit.
    if (cur_.peekEdit || (cur_.peek == kNoSlot && editing(state_))) {
        if (state_ == DataSetState::Insert || editSlot_ == kNoSlot) return nullptr;
        return rows_.cells(editSlot_);
    }
    const Slot s = cur_.peek != kNoSlot ? cur_.peek : currentSlot();
    if (s == kNoSlot) return nullptr;
    if (rows_.status(s) == UpdateStatus::Inserted) return nullptr;
    const Slot o = rows_.original(s);
    return rows_.cells(o != kNoSlot ? o : s);
}

// ---- navigation ----------------------------------------------------------

void Query::checkActive() const {
    if (!isActive()) throw DatabaseError(QStringLiteral("%1: a consulta não está aberta").arg(who()));
}

// Moves to a position, with the scroll events around the move.
void Query::moveTo(int pos) {
    // Clears both end flags, so the caller has to pass a position that exists. The position is set
    // before the sources are told, which lets them read the new record at once.
    fire(beforeScroll, *this);
    cur_.pos = pos;
    bof_ = eof_ = false;
    notify([](DataSource& s) { emit s.scrolled(); });
    fire(afterScroll, *this);
}

void Query::first() {
    checkActive();
    // Posts or cancels an open edit before moving. If the post throws, the move does not happen
    // and the record stays in edit.
    checkBrowseMode();
    fire(beforeScroll, *this);
    cur_.pos = rows_.count() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = rows_.count() == 0;
    notify([](DataSource& s) { emit s.scrolled(); });
    fire(afterScroll, *this);
}

void Query::last() {
    checkActive();
    checkBrowseMode();
    // Which row is last is not known until the result has been read to its end.
    fetchAll();
    fire(beforeScroll, *this);
    cur_.pos = rows_.count() - 1;
    eof_ = true;
    bof_ = rows_.count() == 0;
    notify([](DataSource& s) { emit s.scrolled(); });
    fire(afterScroll, *this);
}

int Query::moveBy(int distance) {
    // Checked inline: this runs once per row in every loop over a query.
    if (state_ == DataSetState::Inactive) checkActive();
    if (cur_.editing) checkBrowseMode();
    // Once a flag is set, further moves in that direction return at once, without events.
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
    if (distance > 0) readThrough(cur_.pos + distance);
    fire(beforeScroll, *this);
    const int count = rows_.count();
    int target = cur_.pos + distance;
    bof_ = eof_ = false;
    // With 10 rows and position 8, moving by 5 stops at 9, sets eof_ and returns 1. A next on the
    // last row stays there, sets eof_ and returns 0; that is how a loop over the rows ends. When
    // the position does not change, sources and afterScroll are not told.
    if (target >= count) {
        target = count - 1;
        eof_ = true;
    } else if (target < 0) {
        target = count > 0 ? 0 : -1;
        bof_ = true;
    }
    const int moved = target - cur_.pos;
    cur_.pos = target;
    if (moved != 0) {
        notify([](DataSource& s) { emit s.scrolled(); });
        fire(afterScroll, *this);
    }
    return moved;
}

void Query::next() { moveBy(1); }
void Query::prior() { moveBy(-1); }

// Record numbers start at 1, and values outside the result are brought to its first or last row.
// Asking for the current record raises no scroll events and leaves the end flags alone.
void Query::setRecNo(int recNo) {
    checkActive();
    checkBrowseMode();
    readThrough(recNo - 1);
    const int count = rows_.count();
    if (count == 0) return;
    const int target = std::clamp(recNo, 1, count) - 1;
    if (target != cur_.pos) moveTo(target);
}

Bookmark Query::bookmark() const {
    if (!isActive()) return {};
    // Uses the slot rather than the position, so the bookmark still finds its record after rows
    // before it were inserted or removed.
    const Slot s = editing(state_) ? editSlot_ : currentSlot();
    return s == kNoSlot ? Bookmark{} : Bookmark{generation_, s};
}

bool Query::bookmarkValid(const Bookmark& b) const {
    // The slot alone would not do, since slots from another result may carry the same number. A
    // row that no longer has a position is refused as well.
    return isActive() && !b.isNull() && b.generation == generation_ && rows_.positionOf(b.slot) >= 0;
}

void Query::gotoBookmark(const Bookmark& b) {
    checkActive();
    checkBrowseMode();
    if (!bookmarkValid(b)) throw DatabaseError(QStringLiteral("%1: registro não encontrado").arg(who()));
    moveTo(rows_.positionOf(b.slot));
}

// A name holding several fields separated by semicolons does not work here: it is split, no longer
// matches the single value, and the call throws.
bool Query::locate(const QString& field, const QVariant& value, LocateOptions options) {
    return locate(QStringList{field}, QVariantList{value}, options);
}

bool Query::locate(const QStringList& names, const QVariantList& values, LocateOptions options) {
    checkActive();
    checkBrowseMode();
    QStringList fieldNames = names;
    // "A;B" in a single entry stands for two fields and needs two values. Spaces around the names
    // are trimmed further down.
    if (fieldNames.size() == 1 && fieldNames[0].contains(u';')) fieldNames = fieldNames[0].split(u';');
    if (fieldNames.size() != values.size())
        throw DatabaseError(QStringLiteral("%1: localizar com %2 campos e %3 valores")
                                .arg(who())
                                .arg(fieldNames.size())
                                .arg(values.size()));
    // Search values are converted once, before the loop, so that each row costs just the
    // comparison.
    struct Key {
        Field* field;
        QVariant value;
        QString text;
        double number = 0;
    };
    std::vector<Key> keys;
    for (int i = 0; i < fieldNames.size(); ++i) {
        Key k{&fieldByName(fieldNames[i].trimmed()), values[i], {}, 0};
        if (!k.value.isNull()) {
            if (k.field->dataType() == FieldType::Float) {
                bool ok = false;
                k.number = k.value.toDouble(&ok);
                // A value that cannot be read as a number cannot equal a numeric field, so the
                // answer is not found rather than an error.
                if (!ok && !DisplayFormat::parseFloat(k.value.toString(), &k.number)) return false;
            } else if (k.field->dataType() == FieldType::DateTime) {
                // A double is taken to be a day number already. A plain date counts from the start
                // of its day, so it matches a field holding that same moment and not one holding a
                // later time that day.
                k.number = k.value.typeId() == QMetaType::Double ? k.value.toDouble()
                                                                  : suite::dayNumberFromDateTime(
                                                                        k.value.typeId() == QMetaType::QDate
                                                                            ? k.value.toDate().startOfDay()
                                                                            : k.value.toDateTime());
            } else {
                k.text = k.value.toString();
            }
        }
        keys.push_back(k);
    }
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](int pos) {
        // Turns the fields to the row under test without moving the cursor, so the search raises
        // no scroll events until a match is found.
        PeekGuard peek(cur_.peek, cur_.peekEdit, rows_.slotAt(pos), false);
        for (const Key& k : keys) {
            Field& f = *k.field;
            // Null matches null and nothing else; an empty search text does not find a null field.
            if (k.value.isNull() || f.isNull()) {
                if (!(k.value.isNull() && f.isNull())) return false;
            } else if (f.dataType() == FieldType::Float || f.dataType() == FieldType::DateTime) {
                if (f.asFloat() != k.number) return false;
            } else {
                const QString v = f.asString();
                // A partial key matches from the start of the text: "Mar" finds "Maria" but not
                // "Ana Maria".
                if (options.partialKey ? !v.startsWith(k.text, cs) : v.compare(k.text, cs) != 0) return false;
            }
        }
        return true;
    };
    // Rows still to come are read as the search reaches them.
    for (int pos = 0; pos < rows_.count() || readMore(); ++pos) {
        if (matches(pos)) {
            moveTo(pos);
            return true;
        }
    }
    return false;
}

// ---- row scope -----------------------------------------------------------

Query::RowScope::RowScope(Query& q, int row) : q_(q), prevSlot_(q.cur_.peek), prevEdit_(q.cur_.peekEdit) {
    q.readThrough(row);  // an inactive query has nothing still to come
    // Tested before the cursor is touched, because a constructor that throws gets no destructor
    // call and could not put the old values back.
    if (!q.isActive() || row < 0 || row >= q.rows_.count())
        throw DatabaseError(QStringLiteral("%1: registro %2 fora da consulta").arg(q.who()).arg(row));
    const Slot s = q.rows_.slotAt(row);
    // For the record being edited, the scope shows the edit buffer with its unposted values, not
    // the stored row.
    if (editing(q.state_) && s == q.editSlot_) {
        q.cur_.peek = kNoSlot;
        q.cur_.peekEdit = true;
    } else {
        q.cur_.peek = s;
        q.cur_.peekEdit = false;
    }
}

Query::RowScope::~RowScope() {
    // Puts back what the constructor found, so scopes may be nested as long as they end in reverse
    // order.
    q_.cur_.peek = prevSlot_;
    q_.cur_.peekEdit = prevEdit_;
}

// ---- states --------------------------------------------------------------

void Query::checkCanModify() const {
    checkActive();
    // Changes need somewhere to go: the cache, or an update object that writes them at once.
    if (!cachedUpdates_ && !updateObject_)
        throw DatabaseError(
            QStringLiteral("%1: a consulta é somente leitura (sem atualizações em cache nem objeto de atualização)")
                .arg(who()));
}

void Query::edit() {
    if (editing(state_)) return;
    checkCanModify();
    fetchAll();  // rows arriving while a row is edited would need the edit to follow them
    // An empty result has no row to edit, so a new record is started instead.
    if (rows_.count() == 0) return insert();
    fire(beforeEdit, *this);
    // Set after beforeEdit has run, so a handler that throws leaves the query browsing.
    editSlot_ = currentSlot();
    editBuf_.assign(rows_.cells(editSlot_), rows_.cells(editSlot_) + rows_.columns());
    // The cursor holds a bare pointer into editBuf_, so the buffer must not be resized while the
    // edit lasts.
    cur_.editBuffer = editBuf_.data();
    modified_ = false;
    editCalcValid_ = false;
    setState(DataSetState::Edit);
    notify([](DataSource& s) { emit s.stateChanged(); });
    fire(afterEdit, *this);
}

void Query::insert() { startInsert(false); }
void Query::append() { startInsert(true); }

void Query::startInsert(bool atEnd) {
    checkCanModify();
    // An open edit is finished first, since there is one edit buffer for the whole query.
    checkBrowseMode();
    fetchAll();
    fire(beforeInsert, *this);
    fire(beforeScroll, *this);
    const Slot s = rows_.newSlot();
    // With 5 rows and the cursor at position 2, insert puts the new row at 2 and moves the old one
    // to 3, while append puts it at 5. An empty result gives position 0 in both cases.
    const int pos = atEnd || cur_.pos < 0 ? rows_.count() : cur_.pos;
    // Taken before the row goes in, while cur_.pos still means the old record. Cancelling uses it
    // to find the way back.
    returnSlot_ = currentSlot();
    rows_.insertAt(pos, s);
    editSlot_ = s;
    editBuf_.assign(static_cast<size_t>(rows_.columns()), Cell::null());
    cur_.editBuffer = editBuf_.data();
    modified_ = false;
    editCalcValid_ = false;
    cur_.pos = pos;
    bof_ = eof_ = false;
    setState(DataSetState::Insert);
    // The sources know of the new row before onNewRecord fills in its defaults, so their notices
    // about those values refer to a row they have.
    notify([pos](DataSource& src) { emit src.recordInserted(pos); emit src.stateChanged(); emit src.scrolled(); });
    if (onNewRecord) {
        try {
            onNewRecord(*this);
        } catch (...) {
            // A failure in the defaults takes the row out again, and the query is back to browsing
            // when the error reaches the caller.
            discardEdit();
            throw;
        }
    }
    fire(afterInsert, *this);
    fire(afterScroll, *this);
}

// Drops the edit or the new row without events.
void Query::discardEdit() {
    if (state_ == DataSetState::Insert) {
        const int pos = rows_.positionOf(editSlot_);
        rows_.removeSlot(editSlot_);
        // Looked up after the removal, which may have shifted the row. If there was no record to
        // go back to, the nearest position still in range is taken.
        const int back = returnSlot_ != kNoSlot ? rows_.positionOf(returnSlot_) : -1;
        const int count = rows_.count();
        cur_.pos = back >= 0 ? back : std::min(pos, count - 1);
        bof_ = eof_ = count == 0;
        notify([pos](DataSource& s) { emit s.recordRemoved(pos); });
    }
    setState(DataSetState::Browse);
    editSlot_ = returnSlot_ = kNoSlot;
    modified_ = false;
    editCalcValid_ = false;
    notify([](DataSource& s) { emit s.stateChanged(); emit s.dataChanged(nullptr); });
}

void Query::cancel() {
    if (!editing(state_)) return;
    fire(beforeCancel, *this);
    discardEdit();
    fire(afterCancel, *this);
}

// Called by methods that need the query out of an edit. An edit in which something was written is
// posted, an untouched one is dropped. The post may throw, which then stops the calling method.
void Query::checkBrowseMode() {
    if (!editing(state_)) return;
    if (modified_) post();
    else cancel();
}

void Query::post() {
    if (!editing(state_)) return;
    // Runs before the required fields are tested, so the handler can still fill them in. An error
    // here or in the tests leaves the record in edit with its buffer intact.
    fire(beforePost, *this);
    for (Field* f : fields_) {
        if (f->required_ && f->kind_ == Field::Kind::Data && f->isNull())
            throw DatabaseError(QStringLiteral("%1: o campo '%2' deve ter um valor").arg(who(), f->displayLabel()));
    }
    const Slot s = editSlot_;
    const bool inserting = state_ == DataSetState::Insert;
    if (cachedUpdates_) {
        if (inserting) {
            rows_.setStatus(s, UpdateStatus::Inserted);
            changes_.push_back(s);
        } else {
            const Cell* row = rows_.cells(s);
            bool changed = false;
            // An edit that ends with the same values as before leaves no cached change behind.
            for (int i = 0; i < rows_.columns() && !changed; ++i) changed = !rows_.sameValue(row[i], editBuf_[static_cast<size_t>(i)]);
            // Has to come before the buffer is copied over the row, since it saves the row's old
            // values.
            if (changed) recordChange(s);
        }
    } else if (updateObject_) {
        // The database is written first. If that fails, the stored row is untouched and the edit
        // goes on, so the user can correct it.
        applyNow(inserting ? UpdateKind::Insert : UpdateKind::Modify, s, true);
    }
    // Done last because the steps above still need the old values: recordChange copies them, and
    // oldCells reads them from this row for the update object.
    std::copy(editBuf_.begin(), editBuf_.end(), rows_.cells(s));
    if (s < calcValid_.size()) calcValid_[s] = 0;
    setState(DataSetState::Browse);
    editSlot_ = returnSlot_ = kNoSlot;
    modified_ = false;
    editCalcValid_ = false;
    notify([](DataSource& src) { emit src.stateChanged(); emit src.dataChanged(nullptr); });
    fire(afterPost, *this);
}

// Notes the first cached change of an existing row, keeping its values as
// the database has them.
void Query::recordChange(Slot s) {
    // A row changed twice keeps the values from before the first change, and an inserted row stays
    // inserted. It also keeps each slot in changes_ once, which the single erase in remove and
    // revertRecord counts on.
    if (rows_.status(s) != UpdateStatus::Unmodified) return;
    // This slot is not given a position, so the saved copy does not show up as a record.
    const Slot original = rows_.newSlot();
    rows_.copyRow(s, original);
    rows_.setOriginal(s, original);
    rows_.setStatus(s, UpdateStatus::Modified);
    changes_.push_back(s);
}

// Writes one row at once through the update object (no cache).
void Query::applyNow(UpdateKind kind, Slot rowSlot, bool editBuffer) {
    // Makes the fields give the values to write: those of the edit buffer for an insert or a
    // modification, those of the stored row for a deletion.
    PeekGuard peek(cur_.peek, cur_.peekEdit, editBuffer ? kNoSlot : rowSlot, editBuffer);
    updateObject()->apply(kind, *this);
}

void Query::remove() {
    checkActive();
    // The new record is not in the database yet, so deleting it amounts to cancelling the insert.
    if (state_ == DataSetState::Insert) return cancel();
    if (rows_.count() == 0)
        throw DatabaseError(QStringLiteral("%1: não há registro para excluir").arg(who()));
    checkCanModify();
    fetchAll();
    fire(beforeDelete, *this);
    fire(beforeScroll, *this);
    const Slot s = currentSlot();
    const int pos = cur_.pos;
    if (cachedUpdates_) {
        // A row added in the cache and then deleted leaves nothing to apply, so both the change
        // and the row go.
        if (rows_.status(s) == UpdateStatus::Inserted) {
            changes_.erase(std::find(changes_.begin(), changes_.end(), s));
            rows_.removeSlot(s);
        } else {
            // A modified row is in changes_ already and keeps its saved original, so its old
            // values are still at hand when the deletion is applied.
            if (rows_.status(s) == UpdateStatus::Unmodified) changes_.push_back(s);
            rows_.setStatus(s, UpdateStatus::Deleted);
            // Hidden, not removed: applyUpdates still has to read its values, and cancelUpdates
            // can bring it back.
            rows_.setHidden(s, true);
        }
    } else if (updateObject_) {
        // The row leaves the store after the database has accepted the deletion, so an error keeps
        // it in view.
        applyNow(UpdateKind::Delete, s, false);
        rows_.removeSlot(s);
    }
    const bool wasEditing = editing(state_);
    setState(DataSetState::Browse);
    editSlot_ = kNoSlot;
    modified_ = false;
    const int count = rows_.count();
    // The following row moves into the freed position. Deleting the last of 5 rows, position 4,
    // leaves 4 rows, makes position 3 current and sets eof_.
    cur_.pos = std::min(pos, count - 1);
    bof_ = count == 0;
    eof_ = count == 0 || pos >= count;
    notify([pos, wasEditing](DataSource& src) {
        emit src.recordRemoved(pos);
        if (wasEditing) emit src.stateChanged();
        emit src.scrolled();
    });
    fire(afterDelete, *this);
    fire(afterScroll, *this);
}

// ---- observers -----------------------------------------------------------

void Query::attach(DataSource* s) {
    // Attaching twice has no effect, so a source gets each notice once.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void Query::detach(DataSource* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }

template <typename Fn>
void Query::notify(Fn&& fn) {
    // Notices raised while the controls are disabled are dropped, not stored.
    if (disableCount_ > 0 || sources_.empty()) return;
    // Walks a copy, so a handler may attach or detach sources without breaking the loop.
    for (DataSource* s : std::vector<DataSource*>(sources_))
        if (s->enabled()) fn(*s);
}

// Counted, so calls may nest. Each one needs its own enableControls before the sources hear
// anything again.
void Query::disableControls() { ++disableCount_; }

void Query::enableControls() {
    if (disableCount_ == 0) return;
    // One dataSetChanged stands in for whatever was missed in the meantime. Calls in excess are
    // ignored above.
    if (--disableCount_ == 0) notify([](DataSource& s) { emit s.dataSetChanged(); });
}

// ---- update cache --------------------------------------------------------

UpdateSql* Query::updateObject() const { return updateObject_.data(); }

void Query::setUpdateObject(UpdateSql* u) { updateObject_ = u; }

void Query::setCachedUpdates(bool on) {
    if (on == cachedUpdates_) return;
    // Without the cache there would be no way left to apply or undo these changes in step, so they
    // have to be settled first.
    if (!on && updatesPending())
        throw DatabaseError(QStringLiteral("%1: há alterações pendentes em cache").arg(who()));
    cachedUpdates_ = on;
}

UpdateStatus Query::updateStatus() const {
    const Slot s = editing(state_) ? editSlot_ : currentSlot();
    return s == kNoSlot ? UpdateStatus::Unmodified : rows_.status(s);
}

void Query::applyUpdates() {
    checkActive();
    // An edit in progress is posted here and so becomes part of what is applied.
    checkBrowseMode();
    fetchAll();  // a rollback to the savepoint would end a read still going on
    if (changes_.empty()) return;
    UpdateSql* u = updateObject();
    if (!u) throw DatabaseError(QStringLiteral("%1: não há objeto de atualização").arg(who()));
    Connection& conn = connection();
    static quint64 serial = 0;
    // The savepoint makes the batch all or nothing, also inside a transaction the caller has open.
    // The counter gives each batch its own name.
    const QString savepoint = QStringLiteral("ORBEX_APPLY_%1").arg(++serial);
    conn.exec(QStringLiteral("SAVEPOINT ") + savepoint);
    try {
        // Applied in the order in which the rows were first changed. The guard turns the fields to
        // each row by its slot, which also reaches deleted rows that have no position any more.
        for (Slot s : changes_) {
            PeekGuard peek(cur_.peek, cur_.peekEdit, s, false);
            switch (rows_.status(s)) {
            case UpdateStatus::Modified: u->apply(UpdateKind::Modify, *this); break;
            case UpdateStatus::Inserted: u->apply(UpdateKind::Insert, *this); break;
            case UpdateStatus::Deleted: u->apply(UpdateKind::Delete, *this); break;
            case UpdateStatus::Unmodified: break;
            }
        }
    } catch (...) {
        try {
            conn.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
            // In SQLite, rolling back to a savepoint leaves it in place, so it has to be released
            // as well.
            conn.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        } catch (...) {
            // The original error matters more than a failing undo.
        }
        throw;
    }
    // The cache is left as it is. Until commitUpdates is called, the changes still count as
    // pending and could be applied again after an outer transaction was rolled back.
    conn.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
}

// Runs no SQL. Call it after the applied changes are final: it drops the deleted rows and makes
// the current values the new starting point, after which cancelUpdates can no longer undo them.
void Query::commitUpdates() {
    for (Slot s : changes_) {
        if (rows_.status(s) == UpdateStatus::Deleted) rows_.removeSlot(s);
        rows_.setStatus(s, UpdateStatus::Unmodified);
        rows_.setOriginal(s, kNoSlot);
    }
    changes_.clear();
}

void Query::cancelUpdates() {
    if (!isActive()) return;
    if (editing(state_)) cancel();
    const Slot current = currentSlot();
    const int oldPos = cur_.pos;
    // Undone from the latest change back to the first.
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
        const Slot s = *it;
        const Slot original = rows_.original(s);
        switch (rows_.status(s)) {
        case UpdateStatus::Inserted: rows_.removeSlot(s); break;
        // Falls through because the row may have been modified before it was deleted. In that case
        // it has a saved original to copy back; a row that was just deleted has none and only
        // needs to be shown again.
        case UpdateStatus::Deleted: rows_.setHidden(s, false); [[fallthrough]];
        case UpdateStatus::Modified:
            if (original != kNoSlot) rows_.copyRow(original, s);
            break;
        case UpdateStatus::Unmodified: break;
        }
        rows_.setStatus(s, UpdateStatus::Unmodified);
        rows_.setOriginal(s, kNoSlot);
    }
    changes_.clear();
    clearCalcCache();
    const int count = rows_.count();
    // Rows have come and gone, so the current record is looked up again by its slot. If it was
    // itself an insert that is now undone, the old position is used, kept within the result.
    const int back = current != kNoSlot ? rows_.positionOf(current) : -1;
    cur_.pos = back >= 0 ? back : std::min(std::max(oldPos, 0), count - 1);
    bof_ = eof_ = count == 0;
    notify([](DataSource& s) { emit s.dataSetChanged(); });
}

// Undoes the cached change of the current record alone. The other changes stay pending.
void Query::revertRecord() {
    checkActive();
    if (editing(state_)) cancel();
    const Slot s = currentSlot();
    if (s == kNoSlot || rows_.status(s) == UpdateStatus::Unmodified) return;
    changes_.erase(std::find(changes_.begin(), changes_.end(), s));
    // The calculated values were worked out from the values about to be dropped.
    if (s < calcValid_.size()) calcValid_[s] = 0;
    if (rows_.status(s) == UpdateStatus::Inserted) {
        const int pos = cur_.pos;
        rows_.removeSlot(s);
        rows_.setStatus(s, UpdateStatus::Unmodified);
        const int count = rows_.count();
        // The row that followed the undone insert becomes current, or the last row when there is
        // none after it.
        cur_.pos = std::min(pos, count - 1);
        bof_ = eof_ = count == 0;
        notify([pos](DataSource& src) { emit src.recordRemoved(pos); emit src.scrolled(); });
        return;
    }
    if (rows_.original(s) != kNoSlot) rows_.copyRow(rows_.original(s), s);
    rows_.setStatus(s, UpdateStatus::Unmodified);
    rows_.setOriginal(s, kNoSlot);
    notify([](DataSource& src) { emit src.dataChanged(nullptr); });
}

}  // namespace db
