#pragma once
// A data-aware multi-line edit for a text field. Typing puts the query in
// edit state (autoEdit); the text reaches the field when the focus leaves
// for another control or commit() is called; a refused text stays and the
// memo keeps the focus. Read-only like DBEdit; an optional length limit.
#include <QPlainTextEdit>
#include <functional>

#include "platform/ui/FieldLink.h"

namespace ui {

class DBMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { link_.setDataSource(source); }
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name) { link_.setFieldName(name); }
    const QString& dataField() const { return link_.fieldName(); }
    db::Field* field() const { return link_.field(); }

    // At most this many characters: the limit set here, else the size of
    // the bound text field (0: no limit). Typing and pasting stop at the
    // limit; a stored value that is already longer is shown whole and may
    // shrink, never grow.
    void setMaxLength(int length) { maxLength_ = length > 0 ? length : 0; }
    int maxLength() const;

    // The owner's read-only wish (the memo is also read-only while the
    // field cannot be changed).
    void setReadOnly(bool on);

    bool hasPendingText() const { return pending_; }
    // Writes pending text; throws when refused (the text stays).
    void commit();
    void reset();

    // The window's exit handler, run after the text was written on leaving.
    std::function<void()> onExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void load();
    void updateReadOnly();
    bool beginEdit();
    void onTextChanged();
    // Characters that may still be added when `replaced` of them are replaced.
    qsizetype room(qsizetype replaced) const;

    FieldLink link_;
    int maxLength_ = 0;
    qsizetype loadedLength_ = 0;  // length of the value as loaded
    bool pending_ = false;
    bool loading_ = false;
    bool ownerReadOnly_ = false;
    bool applyingReadOnly_ = false;
};

}  // namespace ui
