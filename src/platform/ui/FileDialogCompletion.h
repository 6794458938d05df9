#pragma once
// Qt's widget file dialog takes Enter at once. While the completion list of
// the file name is open, Enter closes the list and confirms the name as it
// stands in the field: the list neither keeps the first Enter for itself nor
// writes a path of its own into the field (which could double a path typed
// whole), and it never stays on the screen over the window after the dialog
// closes.
#include <QObject>

class QFileDialog;

namespace ui {

class FileDialogCompletion : public QObject {
    Q_OBJECT
public:
    // Watches the application: every file dialog shown while the object
    // lives gets the rule (the print preview's as well as the module's own).
    explicit FileDialogCompletion(QObject* parent = nullptr);
    ~FileDialogCompletion() override;

    // Gives one dialog the rule (once; later calls do nothing).
    static void apply(QFileDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ui
