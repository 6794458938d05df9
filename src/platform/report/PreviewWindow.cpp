#include "platform/report/PreviewWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

namespace report {

namespace {
PreviewTexts& currentTexts() {
    static PreviewTexts t;
    return t;
}
}  // namespace

void PreviewWindow::setTexts(const PreviewTexts& texts) { currentTexts() = texts; }
const PreviewTexts& PreviewWindow::texts() { return currentTexts(); }

PreviewWindow::PreviewWindow(Report& report, QWidget* parent) : QPrintPreviewDialog(parent), report_(report) {
    setWindowTitle(report.title().isEmpty() ? texts().title : report.title());
    printer()->setFullPage(true);
    printer()->setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4),
        report.orientation() == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0)));
    printer()->setDocName(report.title());
    connect(this, &QPrintPreviewDialog::paintRequested, this, &PreviewWindow::drawPages);

    saveAction_ = new QAction(texts().saveAsPdf, this);
    saveAction_->setObjectName(QStringLiteral("saveAsPdfAction"));
    connect(saveAction_, &QAction::triggered, this, &PreviewWindow::askAndSave);
    if (auto* bar = findChild<QToolBar*>()) {
        bar->addSeparator();
        bar->addAction(saveAction_);
    } else {
        addAction(saveAction_);
    }

    // Through the dialog's own action when there is one, so its toolbar agrees.
    if (auto* fit = findChild<QAction*>(QStringLiteral("fitPageAction"))) fit->trigger();
    if (QPrintPreviewWidget* w = previewWidget()) w->setZoomMode(QPrintPreviewWidget::FitInView);
    // Maximized where the window manager knows how; where it does not, the
    // preview still opens at most of the screen rather than at the dialog's
    // small natural size.
    if (const QScreen* tela = screen()) resize(tela->availableGeometry().size() * 9 / 10);
    setWindowState(windowState() | Qt::WindowMaximized);
}

QPrintPreviewWidget* PreviewWindow::previewWidget() const { return findChild<QPrintPreviewWidget*>(); }

int PreviewWindow::exec() {
    error_ = nullptr;
    const int result = QPrintPreviewDialog::exec();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return result;
}

// Exceptions must not cross Qt's event loop: the first one is kept and the
// preview closes, so exec() rethrows it.
void PreviewWindow::drawPages(QPrinter* p) {
    if (error_) return;
    try {
        report_.print(*p);
    } catch (...) {
        error_ = std::current_exception();
        reject();
    }
}

bool PreviewWindow::saveAsPdf(const QString& path) {
    try {
        if (report_.exportPdf(path)) return true;
        QMessageBox::information(this, texts().attention, texts().noPages);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, texts().attention, e.message());
    }
    return false;
}

void PreviewWindow::askAndSave() {
    QFileDialog dialog(this, texts().saveDialogTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(texts().pdfFiles);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(texts().fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    saveAsPdf(dialog.selectedFiles().constFirst());
}

}  // namespace report
