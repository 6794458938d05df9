#pragma once
// The print preview of a report: Qt's preview dialog on an A4 printer in the
// report's orientation, opening maximised with the whole page in view, with an
// extra "Salvar como PDF..." action that asks for a file name (".pdf" by
// default) and writes the report there. An error of the report while the
// preview draws closes the preview and propagates from exec(). The preview's
// own words are those the application set (Portuguese until then); Qt's
// tool bar and file dialog speak the language of Qt's installed translation.
#include <QPrintPreviewDialog>
#include <QString>
#include <exception>

class QAction;
class QPrintPreviewWidget;

namespace report {

class Report;

// The preview's own words.
struct PreviewTexts {
    QString title = QStringLiteral("Visualização");  // when the report has no title
    QString saveAsPdf = QStringLiteral("Salvar como PDF...");
    QString saveDialogTitle = QStringLiteral("Salvar como PDF");
    QString pdfFiles = QStringLiteral("Arquivos PDF (*.pdf)");
    QString fileName = QStringLiteral("relatorio.pdf");
    QString attention = QStringLiteral("Atenção");
    QString noPages = QStringLiteral("O relatório não tem páginas: nada foi gravado.");
};

class PreviewWindow : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // The words of the previews opened from now on.
    static void setTexts(const PreviewTexts& texts);
    static const PreviewTexts& texts();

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
