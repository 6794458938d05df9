#pragma once
// The link between a query and whatever shows it (grid models, data-aware
// controls): they observe a DataSource, never the query or the database.
#include <QObject>
#include <exception>

#include "platform/db/Query.h"

namespace db {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    void setDataSet(Query* q);
    Query* dataSet() const { return dataSet_; }
    // The query's state; Inactive without a query or while disabled.
    DataSetState state() const;

    // A disabled source passes nothing on and reports Inactive; enabling it
    // again notifies dataSetChanged.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Whether edit() may put a browsing query in edit state (a control does
    // so when the user starts typing).
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }
    // Puts the query in edit state when it is browsing and autoEdit is on;
    // returns whether the query is now in edit or insert state.
    bool edit();

signals:
    // A field of the current record changed (null: the whole record).
    void dataChanged(db::Field* field);
    void stateChanged();
    // The query was opened, closed, refreshed or changed as a whole.
    void dataSetChanged();
    // The current record moved.
    void scrolled();
    // A row appeared at / left position `row` (0-based).
    void recordInserted(int row);
    void recordRemoved(int row);
    // Rows of a result read in batches arrived at the end (count may be 0
    // when the last batch found none); Query::allRowsRead tells whether more
    // will come.
    void recordsRead(int first, int count);
    // Reading the rest of a result in the background failed; the rows read
    // so far stay, nothing more comes.
    void readFailed(std::exception_ptr error);

private:
    friend class Query;
    void queryDestroyed();

    Query* dataSet_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
};

}  // namespace db
