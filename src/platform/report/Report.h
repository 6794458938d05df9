#pragma once
// A banded report: an A4 page in either orientation with margins, the bands
// that make it up, an optional data set with one detail band per row, and the
// events its owner handles. Layout is computed as plain data (Layout.h), then
// drawn on a printer, on a PDF file or on any painter; the preview goes
// through a replaceable runner, so callers under test never open a window.
//
// All positions and sizes are report units: pixels of a 96 dpi screen
// (Units.h). An A4 page is 794 x 1123 units standing, 1123 x 794 lying; with
// the default 10 mm margins a band is 718 units wide standing, 1047 lying.
#include <QDateTime>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <functional>

#include "platform/db/Query.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportTypes.h"

class QPainter;
class QPrinter;

namespace report {

class Band;
class Printable;

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    // ---- page
    Orientation orientation() const { return orientation_; }
    // Landscape swaps the sheet's sides; bands take the new width at once.
    void setOrientation(Orientation o) { orientation_ = o; }
    QSize pageSize() const;
    QMarginsF marginsMm() const { return marginsMm_; }
    // Throws ReportError, keeping the old margins, when a margin is negative
    // or the margins leave no room on the page.
    void setMarginsMm(const QMarginsF& mm);
    QMargins margins() const;  // in units
    int bandWidth() const;     // page width minus the left and right margins

    ReportOptions options() const { return options_; }
    void setOptions(const ReportOptions& o) { options_ = o; }
    // Whether a report over a data set without rows still prints its frame
    // (one page, no detail); otherwise it has no page at all.
    bool printIfEmpty() const { return printIfEmpty_; }
    void setPrintIfEmpty(bool on) { printIfEmpty_ = on; }
    const QString& title() const { return title_; }
    void setTitle(const QString& t) { title_ = t; }

    // The rows of the detail band; null: none (onNeedData may feed rows). A
    // closed data set is opened when the report is laid out. Laying out reads
    // the rows in place: the data set's current row does not move and its
    // readers are not notified.
    db::Query* dataSet() const { return dataSet_; }
    void setDataSet(db::Query* q) { dataSet_ = q; }

    // The time system data prints; invalid (the default): the clock, read
    // once when each layout starts.
    QDateTime printTime() const { return printTime_; }
    void setPrintTime(const QDateTime& t) { printTime_ = t; }

    // ---- bands, top to bottom in the order of their kinds; group bands nest
    // in the order they were added (the first is the outermost).
    // Throws ReportError when the name is taken or when a second band of a
    // kind other than group header or footer is added.
    Band* addBand(BandKind kind, const QString& name = {});
    QList<Band*> bands() const { return bands_; }
    Band* band(const QString& name) const;
    Band* bandOfKind(BandKind kind) const;  // the first of that kind, or null
    // Deletes the band and its printables; false when it is not in this report.
    bool removeBand(Band* b);
    // The printable of that name in any band, or null.
    Printable* findPrintable(const QString& name) const;
    template <typename T>
    T* find(const QString& name) const {
        return qobject_cast<T*>(findPrintable(name));
    }
    // Whether a band or a printable already has the name.
    bool nameTaken(const QString& name) const;

    // ---- events
    // Once at the start of every layout (each preview page request, print or export).
    std::function<void(Report&)> beforePrint;
    // Before each band is laid out; setting printBand false skips it this time.
    std::function<void(Band&, bool& printBand)> beforeBand;
    // Without a data set: asked before each detail band whether there is one more row.
    std::function<bool(Report&)> onNeedData;

    // ---- run state, for events and expressions during a layout (0 outside)
    int pageNumber() const;
    int detailNumber() const;

    // ---- output
    Layout layout();
    // Draws one page (0-based) of a fresh layout with one report unit per unit
    // of the painter's coordinates. Throws ReportError for a page that is not there.
    void render(QPainter& painter, int pageIndex);
    // Writes the report as a PDF file, replacing the file only when the whole
    // document was written. False, writing nothing, when there is no page.
    // Throws ReportError for an empty path or a file that cannot be written.
    bool exportPdf(const QString& path);
    // Prints every page, or the printer's page range when one is chosen, on
    // A4 in the report's orientation. False, printing nothing, when there is no page.
    bool print(QPrinter& printer);
    // Prints on the system's default printer; throws ReportError when there is none.
    bool printToDefaultPrinter();
    // Shows the print preview (PreviewWindow), or hands the report to
    // previewRunner when one is installed. Errors of the preview propagate.
    void preview();
    static std::function<void(Report&)> previewRunner;

protected:
    // A band deleted by anyone leaves the list.
    void childEvent(QChildEvent* event) override;

private:
    friend class Paginator;

    Orientation orientation_ = Orientation::Portrait;
    QMarginsF marginsMm_{10.0, 10.0, 10.0, 10.0};
    ReportOptions options_;
    bool printIfEmpty_ = false;
    QString title_;
    QPointer<db::Query> dataSet_;
    QDateTime printTime_;
    QList<Band*> bands_;
    const PrintContext* running_ = nullptr;  // set by the paginator while it runs
};

}  // namespace report
