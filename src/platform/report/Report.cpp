/*
 * Holds the page settings and the bands, and turns them into output along one path: layout() runs
 * a Paginator over the report, and PageRenderer draws the resulting pages on a painter, a PDF file
 * or a printer. Drawing, exporting and printing each compute a fresh layout first, so changes to
 * the report show in the next output. Bands are owned as QObject children; bands_ only lists them,
 * and childEvent() keeps that list in step when one goes away.
 */
#include "platform/report/Report.h"

#include <QChildEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include "platform/report/Band.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Paginator.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Printable.h"
#include "platform/report/ReportError.h"
#include "platform/report/Units.h"

namespace report {

// Static, so one runner serves all reports; while it is empty, preview() opens a window.
std::function<void(Report&)> Report::previewRunner;

namespace {

// The kinds addBand() accepts more than once.
bool repeatable(BandKind k) { return k == BandKind::GroupHeader || k == BandKind::GroupFooter; }

QPageLayout a4Layout(Orientation o) {
    // The device gets zero margins, which puts the painter's origin at the sheet corner that
    // drawPages() relies on.
    return QPageLayout(QPageSize(QPageSize::A4),
                       o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Draws the pages of `layout` (all, or first..last, 1-based) on a paged device
// whose painter starts at the sheet's top left corner.
void drawPages(QPagedPaintDevice& device, QPainter& painter, const Layout& layout, int first, int last) {
    // Device dots per report unit: at 1200 dpi this is 1200 / 96 = 12.5, so a page 794 units wide
    // spans 9925 dots.
    const double sx = device.logicalDpiX() / units::kPerInch;
    const double sy = device.logicalDpiY() / units::kPerInch;
    bool started = false;
    for (int i = first - 1; i < last; ++i) {
        // Starting the painter already opened the first page, so a new one is requested only
        // between pages; otherwise the output would begin with a blank sheet.
        if (started) device.newPage();
        started = true;
        // Saved and restored around each page so that the scale does not build up from one page to
        // the next.
        painter.save();
        painter.scale(sx, sy);
        PageRenderer::draw(painter, layout.pages.at(i));
        painter.restore();
    }
}

}  // namespace

Report::Report(QObject* parent) : QObject(parent) {}

Report::~Report() = default;

QSize Report::pageSize() const {
    const QSize a4 = units::a4Portrait();
    return orientation_ == Orientation::Landscape ? a4.transposed() : a4;
}

void Report::setMarginsMm(const QMarginsF& mm) {
    // Checked against the short side, so the margins hold in either orientation.
    const int shortSide = units::a4Portrait().width();
    const bool negative = mm.left() < 0 || mm.top() < 0 || mm.right() < 0 || mm.bottom() < 0;
    // Opposite margins are summed before rounding and must stay under 794 units: 100 mm + 110 mm =
    // 210 mm gives exactly 794 and is refused.
    if (negative || units::fromMm(mm.left() + mm.right()) >= shortSide ||
        units::fromMm(mm.top() + mm.bottom()) >= shortSide)
        throw ReportError(QStringLiteral("Margens inválidas: as margens não podem ser negativas e devem deixar "
                                         "espaço para impressão na página."));
    marginsMm_ = mm;
}

QMargins Report::margins() const {
    return {units::fromMm(marginsMm_.left()), units::fromMm(marginsMm_.top()), units::fromMm(marginsMm_.right()),
            units::fromMm(marginsMm_.bottom())};
}

int Report::bandWidth() const {
    const QMargins m = margins();
    return pageSize().width() - m.left() - m.right();
}

Band* Report::addBand(BandKind kind, const QString& name) {
    // Both the kind and the name are checked before the band is created, so a refused call leaves
    // the report unchanged.
    if (!repeatable(kind))
        if (Band* existing = bandOfKind(kind))
            throw ReportError(QStringLiteral("O relatório já tem uma banda de %1 (%2).")
                                  .arg(bandKindName(kind), existing->objectName()));
    QString bandName = name;
    // Without a name, the first free one is taken: if Band1 is in use by a band or a printable,
    // the result is Band2. The empty test lets the loop start.
    if (bandName.isEmpty())
        for (int n = 1; bandName.isEmpty() || nameTaken(bandName); ++n) bandName = QStringLiteral("Band%1").arg(n);
    else if (nameTaken(bandName))
        throw ReportError(QStringLiteral("Já existe um item chamado \"%1\" no relatório.").arg(bandName));
    // The report becomes the parent and so owns the band; callers must not keep the pointer beyond
    // the report's life.
    auto* b = new Band(kind, this);
    b->setObjectName(bandName);
    bands_ << b;
    return b;
}

Band* Report::band(const QString& name) const {
    for (Band* b : bands_)
        if (b->objectName() == name) return b;
    return nullptr;
}

Band* Report::bandOfKind(BandKind kind) const {
    for (Band* b : bands_)
        if (b->kind() == kind) return b;
    return nullptr;
}

bool Report::removeBand(Band* b) {
    if (!b || !bands_.contains(b)) return false;
    // Links to the band are cleared while it still exists, so no other band is left pointing at a
    // deleted footer.
    for (Band* other : bands_)
        if (other->groupFooter() == b) other->setGroupFooter(nullptr);
    delete b;  // childEvent takes it off the list
    return true;
}

void Report::childEvent(QChildEvent* event) {
    // The child may be half destroyed: compare addresses only.
    if (event->removed())
        bands_.removeIf([child = event->child()](Band* b) { return static_cast<QObject*>(b) == child; });
    QObject::childEvent(event);
}

Printable* Report::findPrintable(const QString& name) const {
    for (Band* b : bands_)
        if (Printable* p = b->printable(name)) return p;
    return nullptr;
}

// Bands and printables share one set of names, so a band cannot take the name of a printable.
bool Report::nameTaken(const QString& name) const { return band(name) || findPrintable(name); }

// running_ is null outside a layout, hence the 0.
int Report::pageNumber() const { return running_ ? running_->pageNumber : 0; }

int Report::detailNumber() const { return running_ ? running_->detailNumber : 0; }

Layout Report::layout() { return Paginator(*this).run(); }

void Report::render(QPainter& painter, int pageIndex) {
    const Layout l = layout();
    // The page count is known only after the full layout. An empty report refuses even index 0,
    // and the message counts from 1.
    if (pageIndex < 0 || pageIndex >= l.pageCount())
        throw ReportError(QStringLiteral("A página %1 não existe: o relatório tem %2 página(s).")
                              .arg(pageIndex + 1)
                              .arg(l.pageCount()));
    PageRenderer::draw(painter, l.pages.at(pageIndex));
}

bool Report::exportPdf(const QString& path) {
    if (path.trimmed().isEmpty()) throw ReportError(QStringLiteral("Informe o nome do arquivo PDF."));
    // Laid out before the file is opened, so an empty report or an error during layout does not
    // touch the disk.
    const Layout l = layout();
    if (l.isEmpty()) return false;
    // Data goes to a temporary file until commit(); any exception before that leaves an existing
    // file as it was.
    QSaveFile file(path);
    const QString failed = QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path);
    if (!file.open(QIODevice::WriteOnly)) throw ReportError(failed);
    {
        // This block ends the writer's life before the commit, so nothing is still writing to the
        // file when it is renamed.
        QPdfWriter writer(&file);
        writer.setPageLayout(a4Layout(orientation_));
        writer.setTitle(title_);
        QPainter painter;
        if (!painter.begin(&writer)) throw ReportError(failed);
        drawPages(writer, painter, l, 1, l.pageCount());
        painter.end();
    }
    if (!file.commit()) throw ReportError(failed);
    return true;
}

bool Report::print(QPrinter& printer) {
    const Layout l = layout();
    if (l.isEmpty()) return false;
    // Positions count from the sheet's corner, not from the printer's printable area.
    printer.setFullPage(true);
    printer.setPageLayout(a4Layout(orientation_));
    // A document name the caller has set wins over the report's title.
    if (printer.docName().isEmpty()) printer.setDocName(title_);
    int first = 1, last = l.pageCount();
    // The chosen range is clipped to the existing pages: of 5 pages, 3 to 9 prints 3 to 5, while 7
    // to 9 leaves nothing and returns false. A last page of 0 means up to the end.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
        if (first > last) return false;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(
            QStringLiteral("Não foi possível iniciar a impressão em \"%1\".").arg(printer.printerName()));
    drawPages(printer, painter, l, first, last);
    painter.end();
    return true;
}

bool Report::printToDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) throw ReportError(QStringLiteral("Nenhuma impressora padrão está configurada."));
    QPrinter printer(info, QPrinter::HighResolution);
    return print(printer);
}

void Report::preview() {
    // The runner replaces the window entirely, and its exceptions reach the caller.
    if (previewRunner) return previewRunner(*this);
    PreviewWindow window(*this);
    window.exec();
}

}  // namespace report
