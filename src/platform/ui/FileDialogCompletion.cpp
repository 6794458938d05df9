#include "platform/ui/FileDialogCompletion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace ui {

namespace {

constexpr const char* kApplied = "fileDialogCompletion";

bool isEnter(const QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Sits on the dialog, its file name field and the field's completion list.
class Rule : public QObject {
public:
    Rule(QFileDialog* dialog, QLineEdit* field) : QObject(dialog), dialog_(dialog), field_(field) {
        dialog->installEventFilter(this);
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == dialog_ && (e->type() == QEvent::Hide || e->type() == QEvent::Close)) {
            hideList();
            return false;
        }
        QAbstractItemView* list = listOf();
        if (!isEnter(e) || !list || !list->isVisible()) return false;
        if (watched == field_ || watched == list) {
            // The name as it stands in the field is the one confirmed.
            hideList();
            // QFileDialog::accept checks the name as the Open button does.
            if (dialog_ && dialog_->isVisible()) static_cast<QDialog*>(dialog_.data())->accept();
            return true;
        }
        return false;
    }

    // The list exists once the field has a completer; it is watched from
    // the moment the dialog is prepared and again whenever it is replaced.
    QAbstractItemView* listOf() {
        QCompleter* c = field_ ? field_->completer() : nullptr;
        QAbstractItemView* list = c ? c->popup() : nullptr;
        if (list && list != watchedList_) {
            list->installEventFilter(this);
            watchedList_ = list;
        }
        return list;
    }

private:
    void hideList() {
        if (QAbstractItemView* list = listOf(); list && list->isVisible()) list->hide();
    }

    QPointer<QFileDialog> dialog_;
    QPointer<QLineEdit> field_;
    QPointer<QAbstractItemView> watchedList_;
};

}  // namespace

FileDialogCompletion::FileDialogCompletion(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("FileDialogCompletion"));
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

FileDialogCompletion::~FileDialogCompletion() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void FileDialogCompletion::apply(QFileDialog* dialog) {
    if (!dialog || dialog->property(kApplied).toBool()) return;
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field) return;  // a native dialog: nothing of Qt's to mend
    dialog->setProperty(kApplied, true);
    auto* rule = new Rule(dialog, field);
    rule->listOf();
}

bool FileDialogCompletion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) apply(dialog);
    return false;
}

}  // namespace ui
