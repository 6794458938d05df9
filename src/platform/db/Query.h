#pragma once
// A dataset on one statement of a Database reached by its alias: SQL held as
// lines with named parameters, every row fetched on open or, for a list, the
// first rows on open and the rest in the background (recordCount is exact
// either way: it reads what is left), typed fields, navigation, the edit states, calculated fields,
// bookmarks and cached updates applied through an UpdateSql. Data-aware
// readers observe it through DataSource objects.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/FieldType.h"
#include "platform/db/Params.h"
#include "platform/db/RowStore.h"

class QTimer;

namespace db {

class Connection;
class Database;
class DataSource;
class Statement;
class UpdateSql;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };
enum class UpdateKind { Modify, Insert, Delete };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // text fields: the row's value starts with the key
};

// A row of one opening of a query; stays valid while that row exists, whatever
// happens to the other rows.
struct Bookmark {
    quint64 generation = 0;
    detail::Slot slot = detail::kNoSlot;
    bool isNull() const { return slot == detail::kNoSlot; }
    bool operator==(const Bookmark&) const = default;
};

class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    // ---- database
    void setDatabaseName(const QString& alias);  // "Data_Base" unless set
    const QString& databaseName() const { return databaseName_; }
    // The database registered under the alias; throws when there is none.
    Database& database() const;
    Connection& connection() const;

    // ---- statement; changing the text closes the query and rebuilds params()
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines);
    void addSqlLine(const QString& line);
    void clearSql();
    QString sqlText() const;  // the lines joined by line breaks
    Params& params() { return params_; }
    const Params& params() const { return params_; }
    Param& paramByName(const QString& name) { return params_.byName(name); }
    // ReadOnly for statements whose text a user composed (search words,
    // filter criteria): they may read and order, never write or run a second
    // statement. Applies to open, refresh and execSql.
    void setExecMode(ExecMode mode) { execMode_ = mode; }
    ExecMode execMode() const { return execMode_; }

    // ---- reading the result in batches
    // 0 (the default): open reads every row. n > 0: open reads the first n
    // rows and the rest arrive in the background, one short slice at a time
    // between events, until all are read; the query never waits for a reader
    // to ask for them, so it holds the database's read lock only while it
    // reads. Whatever needs the whole result (recordCount, last, locate past
    // the rows read, reading a row not yet read, edits, refresh) reads the
    // rest first.
    void setPacketRecords(int rows) { packetRecords_ = rows < 0 ? 0 : rows; }
    int packetRecords() const { return packetRecords_; }
    bool allRowsRead() const { return !pending_; }
    int rowsRead() const { return isActive() ? rows_.count() : 0; }
    // Reads the rows still to come now; a failure propagates, the rows read
    // so far stay and nothing more is read.
    void fetchAll();

    // ---- opening
    void open();
    void close();
    bool isActive() const { return state_ != DataSetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    // Runs a statement that returns no rows; returns the rows it changed.
    int execSql();
    // Runs the statement again (no open/close events), staying on the same
    // record number when the result still has it. Refused with pending
    // cached updates.
    void refresh();

    // ---- fields (data columns in result order, then calculated fields)
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int i) const { return *fields_.at(static_cast<size_t>(i)); }
    Field& fieldByName(const QString& name) const;  // throws naming the field
    Field* findField(const QString& name) const;    // case-insensitive
    QStringList fieldNames() const;
    // Declares the type of a column (e.g. a computed column holding dates);
    // works before and after open.
    void setFieldType(const QString& name, FieldType type);
    // A field definition kept across openings, to set labels and formats
    // before the first open; it joins the field list when the result has a
    // column of that name.
    Field& addField(const QString& name, FieldType type = FieldType::Unknown);
    // A field whose values onCalcFields computes for each row.
    Field& addCalculatedField(const QString& name, FieldType type);
    // Whether calculated fields are computed again after each change of a
    // field while editing (otherwise only when a row is read or posted).
    bool autoCalcFields() const { return autoCalcFields_; }
    void setAutoCalcFields(bool on) { autoCalcFields_ = on; }

    // ---- navigation (each move first posts or cancels a pending edit)
    void first();
    void next();
    void prior();
    void last();
    int moveBy(int distance);  // returns the distance moved
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // Reads the rows still to come first.
    int recordCount() const;
    bool isEmpty() const { return rowsRead() == 0; }  // a pending result has rows
    int recNo() const { return cur_.pos + 1; }  // 1-based; 0 without a record
    void setRecNo(int recNo);
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});
    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& b);  // throws when the row is gone
    bool bookmarkValid(const Bookmark& b) const;

    // ---- states
    DataSetState state() const { return state_; }
    // Whether a field was set since the edit or insert began.
    bool modified() const { return modified_; }
    void edit();
    void insert();  // a new row before the current one
    void append();  // a new row at the end
    void post();
    void cancel();
    void remove();  // deletes the current row
    // Posts a pending edit that changed something, cancels one that did not.
    void checkBrowseMode();

    // ---- observers
    void disableControls();
    void enableControls();  // the last call notifies one dataSetChanged
    bool controlsDisabled() const { return disableCount_ > 0; }

    // ---- writing to the database
    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return cachedUpdates_; }
    void setUpdateObject(UpdateSql* u);
    UpdateSql* updateObject() const;
    bool updatesPending() const { return !changes_.empty(); }
    UpdateStatus updateStatus() const;  // of the current row
    // Runs the update object's statement for each cached change, in the order
    // the changes were first recorded, inside a savepoint: on failure the
    // database, the rows and the cache are left as they were and the error
    // propagates. The cache stays pending until commitUpdates.
    void applyUpdates();
    void commitUpdates();  // the cache is forgotten: the rows are what the database holds
    void cancelUpdates();  // every cached change is undone
    void revertRecord();   // the current row's cached change is undone

    // ---- reading other rows without moving: while a RowScope lives, the
    // fields read that row (the edit buffer for the row being edited), with
    // no event and no notification; a row outside the query throws.
    class RowScope {
    public:
        RowScope(Query& q, int row);
        ~RowScope();
        RowScope(const RowScope&) = delete;
        RowScope& operator=(const RowScope&) = delete;

    private:
        Query& q_;
        detail::Slot prevSlot_;
        bool prevEdit_;
    };
    RowScope viewRow(int row) { return RowScope(*this, row); }

    // ---- events; an exception from a before-event stops the operation and
    // leaves the query as it was.
    std::function<void(Query&)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(Query&)> beforeInsert, afterInsert, beforeEdit, afterEdit;
    std::function<void(Query&)> beforePost, afterPost, beforeCancel, afterCancel;
    std::function<void(Query&)> beforeDelete, afterDelete, beforeScroll, afterScroll;
    std::function<void(Query&)> onNewRecord, onCalcFields;

private:
    friend class Field;
    friend class DataSource;
    friend class UpdateSql;

    // The record the fields read.
    const detail::Cell* activeCells() const { return cur_.cells(); }
    const detail::Cell* oldCells() const;
    const detail::RowStore& rows() const { return rows_; }
    detail::RowStore& rows() { return rows_; }
    detail::Cell* writableCell(const Field& f);
    void fieldWritten(Field& f);
    QVariant calculatedValue(const Field& f);
    void writeCalculated(const Field& f, const QVariant& v);
    std::vector<QVariant>& activeCalcValues();
    void computeCalcFields(std::vector<QVariant>& target, detail::Slot slot, bool editBuffer);
    void clearCalcCache();

    detail::Slot currentSlot() const { return cur_.pos < 0 ? detail::kNoSlot : rows_.slotAt(cur_.pos); }
    void setState(DataSetState s);
    // The name errors carry: the component's name, or "Query".
    QString who() const { return objectName().isEmpty() ? QStringLiteral("Query") : objectName(); }
    void checkActive() const;
    void checkCanModify() const;
    void bindParams(Statement& st) const;
    // The statement of the current text, mode and connection, bound with the
    // current parameter values: the one kept from the last run when it still
    // fits, reset; otherwise freshly prepared and kept.
    Statement& preparedStatement();
    void startFetch(Statement& st);
    void readFirstRows(Statement& st, int wanted);
    bool readRows(Statement& st, int maxRows, std::chrono::steady_clock::time_point until);
    void finishFetch();
    void keepReading(std::shared_ptr<Statement> st);
    void stopFetching();
    bool readNow(int maxRows, std::chrono::steady_clock::time_point until);
    bool readMore();
    void readThrough(int row);
    void readBatch();
    void rowsArrived(int first);
    void buildFields(Statement& st);
    void dropFields();
    Field* storedField(const QString& name, Field::Kind kind) const;
    void startInsert(bool atEnd);
    void moveTo(int pos);
    void discardEdit();
    void recordChange(detail::Slot s);
    void applyNow(UpdateKind kind, detail::Slot rowSlot, bool editBuffer);
    void registerWithDatabase();

    // Observers.
    void attach(DataSource* s);
    void detach(DataSource* s);
    template <typename Fn>
    void notify(Fn&& fn);

    QString databaseName_ = QStringLiteral("Data_Base");
    ExecMode execMode_ = ExecMode::Normal;
    QPointer<Database> registeredWith_;
    // The last database found under the alias, while the alias table is unchanged.
    mutable Database* foundDatabase_ = nullptr;
    mutable quint64 foundGeneration_ = 0;
    QStringList sql_;
    Params params_;
    std::shared_ptr<Statement> statement_;  // kept across runs; dropped when the text changes

    // What buildFields last built from: that compiled statement's columns,
    // with the field of each and its type from the column.
    std::pair<quint64, int> builtFrom_{0, 0};
    std::vector<Field*> columnFields_;
    std::vector<FieldType> columnTypes_;
    DataSetState state_ = DataSetState::Inactive;

    std::vector<std::unique_ptr<Field>> ownedFields_;  // every field ever made, stable
    std::vector<Field*> fields_;                       // the current list
    std::vector<Field*> calcFields_;
    bool autoCalcFields_ = true;

    detail::RowStore rows_;
    // Batches: the statement whose rows are still to come, the columns still
    // waiting for a value to take their type from, and the background timer.
    int packetRecords_ = 0;
    std::shared_ptr<Statement> pending_;  // the kept statement, while it has rows to give
    std::vector<Field*> untyped_;
    QTimer* batchTimer_ = nullptr;
    detail::ActiveRecord cur_;  // current position and what the fields read
    bool bof_ = true;
    bool eof_ = true;
    quint64 generation_ = 0;

    // Edit and insert.
    std::vector<detail::Cell> editBuf_;
    detail::Slot editSlot_ = detail::kNoSlot;    // row being edited or inserted
    detail::Slot returnSlot_ = detail::kNoSlot;  // current row before an insert
    bool modified_ = false;

    // Calculated values, by slot, computed on demand.
    std::vector<std::vector<QVariant>> calcRows_;
    std::vector<char> calcValid_;
    std::vector<QVariant> editCalc_;
    bool editCalcValid_ = false;
    std::vector<QVariant>* calcTarget_ = nullptr;

    // Update cache.
    bool cachedUpdates_ = false;
    QPointer<UpdateSql> updateObject_;
    std::vector<detail::Slot> changes_;  // rows with a cached change, in order of first change

    int disableCount_ = 0;
    std::vector<DataSource*> sources_;
};

}  // namespace db
