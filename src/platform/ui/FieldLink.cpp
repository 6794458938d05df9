/*
 * Forwards a DataSource's signals as two of its own and answers, from the source's state at the
 * moment of the call, whether one named field can be shown or changed. No field pointer is kept:
 * field() looks the name up again at every call, and canModify(), edit() and requireEdit() build
 * on that answer. A new source or field name emits both signals, so a listener reads everything
 * afresh.
 */
#include "platform/ui/FieldLink.h"

#include <stdexcept>

#include "platform/db/Field.h"
#include "platform/db/Query.h"

namespace ui {

FieldLink::FieldLink(QObject* parent) : QObject(parent) {}

void FieldLink::setDataSource(db::DataSource* source) {
    if (source == source_) return;
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source) {
        connect(source, &db::DataSource::dataSetChanged, this, &FieldLink::recordChanged);
        connect(source, &db::DataSource::scrolled, this, &FieldLink::recordChanged);
        connect(source, &db::DataSource::dataChanged, this, &FieldLink::onDataChanged);
        connect(source, &db::DataSource::stateChanged, this, &FieldLink::stateChanged);
        // A source destroyed before the control leaves the control empty.
        connect(source, &QObject::destroyed, this, [this] {
            // QPointer is cleared before destroyed() is sent, so listeners already find source_
            // null here and field() gives them null.
            emit recordChanged();
            emit stateChanged();
        });
    }
    emit recordChanged();
    emit stateChanged();
}

void FieldLink::setFieldName(const QString& name) {
    if (name == fieldName_) return;
    fieldName_ = name;
    emit recordChanged();
    emit stateChanged();
}

db::Query* FieldLink::query() const { return source_ ? source_->dataSet() : nullptr; }

db::Field* FieldLink::field() const {
    db::Query* q = query();
    if (!q || !source_->enabled() || !q->isActive() || fieldName_.isEmpty()) return nullptr;
    return q->findField(fieldName_);
}

bool FieldLink::editing() const {
    const db::DataSetState s = source_ ? source_->state() : db::DataSetState::Inactive;
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

bool FieldLink::canModify() const {
    db::Field* f = field();
    if (!f || f->readOnly()) return false;
    if (f->isCalculated()) return false;
    // A non-null field implies a non-null source_, so it is used here without another test.
    return editing() || (source_->autoEdit() && source_->state() == db::DataSetState::Browse);
}

bool FieldLink::edit() {
    if (editing()) return true;
    if (!canModify()) return false;
    return source_->edit();
}

void FieldLink::requireEdit() {
    if (edit()) return;
    const db::Field* f = field();
    throw std::runtime_error(QStringLiteral("O campo '%1' não pode ser alterado agora.")
                                 .arg(f ? f->displayLabel() : fieldName_)
                                 .toStdString());
}

void FieldLink::onDataChanged(db::Field* f) {
    // A null field stands for the whole record; names are compared without case, so "NOME" matches
    // "nome".
    if (!f || f->fieldName().compare(fieldName_, Qt::CaseInsensitive) == 0) emit recordChanged();
}

}  // namespace ui
