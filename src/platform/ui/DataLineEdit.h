#pragma once
// The common part of the one-line data-aware edits (DBEdit, DBDateEdit): an
// edit bound to a field of the record a DataSource shows.
//
// - It shows the field's value as the subclass formats it, and shows it
//   again whenever the record moves or changes; unbound (no source, a
//   closed query, a missing field) it is empty and read-only.
// - The first key that changes the text puts the query in edit state
//   through DataSource::edit() (autoEdit); when that is refused the key is
//   dropped.
// - The typed text reaches the field when the focus leaves for another
//   control of the window, when Enter is pressed, or when commit() is called.
//   A text the field refuses stays in the edit, which keeps the focus; the
//   error goes to the exception hook (commit() lets it propagate instead).
// - After a successful write on leaving, `onExit` runs (the window's exit
//   validation); an exception from it also keeps the focus in the edit.
// - Esc drops the typed text and shows the field's value again.
// - It is read-only while the field cannot be changed (read-only field,
//   source disabled or not editable) and whenever its owner made it
//   read-only with setReadOnly(true).
#include <QLineEdit>
#include <functional>

#include "platform/ui/FieldLink.h"

namespace ui {

class DataLineEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
public:
    enum class CharCase { Normal, Upper, Lower };

    explicit DataLineEdit(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { link_.setDataSource(source); }
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name) { link_.setFieldName(name); }
    const QString& dataField() const { return link_.fieldName(); }
    // The bound field of the current record, or null.
    db::Field* field() const { return link_.field(); }
    FieldLink& link() { return link_; }

    // Letter case forced on what is typed (code fields use Upper).
    void setCharCase(CharCase c);
    CharCase charCase() const { return charCase_; }

    // The owner's read-only wish; the edit is also read-only while the
    // field cannot be changed. (Calls through a QLineEdit pointer are seen
    // too, except one that repeats the state the edit already shows.)
    void setReadOnly(bool on);

    // Whether typed text waits to be written to the field.
    bool hasPendingText() const { return pending_; }
    // Writes pending text to the field (putting the query in edit state if
    // needed); does nothing without pending text. Throws what the field or
    // the query throws; the text then stays as typed.
    void commit();
    // Drops pending text and shows the field's value.
    void reset();

    // The window's exit handler: runs after the text was written when the
    // focus leaves the edit.
    std::function<void()> onExit;

protected:
    // The text that shows the field's value (`forEditing`: while the edit
    // has the focus).
    virtual QString fieldText(const db::Field& f, bool forEditing) const = 0;
    // Stores typed text in the field; throws when the text is refused.
    virtual void writeField(db::Field& f, const QString& text) = 0;
    // Called just before `text` is shown for the field (or null).
    virtual void aboutToShow(db::Field* f, const QString& text) {}

    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void load();
    void updateReadOnly();
    bool beginEdit();
    void onTextEdited(const QString& text);
    void keepFocusAfterFailure();
    static bool changesText(QKeyEvent* e);

    FieldLink link_;
    CharCase charCase_ = CharCase::Normal;
    bool pending_ = false;
    bool loading_ = false;
    bool ownerReadOnly_ = false;
    bool applyingReadOnly_ = false;
};

}  // namespace ui
