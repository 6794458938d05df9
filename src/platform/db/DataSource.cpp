/*
 * Holds the link to at most one query, attaching to it and detaching from the previous one as it
 * is replaced. Disabling the source keeps that attachment, so enabling it again only has to
 * announce the query's current state.
 */
#include "platform/db/DataSource.h"

namespace db {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource() {
    if (dataSet_) dataSet_->detach(this);
}

void DataSource::setDataSet(Query* q) {
    if (q == dataSet_) return;
    if (dataSet_) dataSet_->detach(this);
    dataSet_ = q;
    if (dataSet_) dataSet_->attach(this);
    if (enabled_) {
        emit dataSetChanged();
        emit stateChanged();
    }
}

DataSetState DataSource::state() const {
    return dataSet_ && enabled_ ? dataSet_->state() : DataSetState::Inactive;
}

void DataSource::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    emit dataSetChanged();
    emit stateChanged();
}

bool DataSource::edit() {
    if (!dataSet_ || !enabled_) return false;
    if (autoEdit_ && dataSet_->state() == DataSetState::Browse) dataSet_->edit();
    const DataSetState s = dataSet_->state();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

// Clears the pointer without calling detach, so neither a later setDataSet nor the destructor
// reaches the old query.
void DataSource::queryDestroyed() {
    dataSet_ = nullptr;
    if (enabled_) {
        emit dataSetChanged();
        emit stateChanged();
    }
}

}  // namespace db
