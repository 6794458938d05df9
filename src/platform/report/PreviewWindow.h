#pragma once
// The print preview of a report: Qt's preview dialog on an A4 printer in the
// report's orientation, opening maximised with the whole page in view, with an
// extra "Salvar como PDF..." action that asks for a file name (".pdf" by
// default) and writes the report there. An error of the report while the
// preview draws closes the preview and propagates from exec().
#include <QPrintPreviewDialog>
#include <exception>

class QAction;
class QPrintPreviewWidget;

namespace report {

class Report;

class PreviewWindow : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(Report& report, QWidget* parent = nullptr);

    QAction* saveAsPdfAction() const { return saveAction_; }
    QPrintPreviewWidget* previewWidget() const;
    // Writes the report to `path`; a refusal is shown in a message box.
    bool saveAsPdf(const QString& path);

    int exec() override;

private:
    void drawPages(QPrinter* printer);
    void askAndSave();

    Report& report_;
    QAction* saveAction_ = nullptr;
    std::exception_ptr error_;
};

}  // namespace report
