/*
 * Turns the report's bands and rows into positioned pages in one pass. A body band goes through
 * wantsBand, compose and put, and placeBody breaks the page before put when the band would pass
 * bodyBottom_. Printables read the page and row numbers from ctx_, so it must be up to date before
 * a band is composed. The page count is known only at the end, so elements showing it wait in
 * pending_ and are placed a second time. The members fill up during run and are not reset, so one
 * Paginator serves one run.
 */
#include "platform/report/Paginator.h"

#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/Printable.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/SysData.h"

namespace report {

namespace {

// Publishes the run state to the report for the length of a run.
class RunningScope {
public:
    RunningScope(const PrintContext*& slot, const PrintContext* ctx) : slot_(slot) { slot_ = ctx; }
    // Runs on an exception too, so the report is not left pointing at the context of a finished
    // run.
    ~RunningScope() { slot_ = nullptr; }

private:
    const PrintContext*& slot_;
};

bool isPageCount(const Printable* p) {
    auto* s = qobject_cast<const SysData*>(p);
    return s && s->needsPageCount();
}

}  // namespace

Paginator::Paginator(Report& report) : r_(report) {}

Layout Paginator::run() {
    RunningScope running(r_.running_, &ctx_);
    ctx_.report = &r_;
    ctx_.printTime = r_.printTime().isValid() ? r_.printTime() : QDateTime::currentDateTime();
    layout_.pageSize = r_.pageSize();
    if (r_.beforePrint) r_.beforePrint(r_);
    // The order of the bands sets the nesting, outermost first. A disabled header takes its whole
    // group out, footer included.
    for (Band* b : r_.bands())
        if (b->kind() == BandKind::GroupHeader && b->isEnabled()) groups_ << b;

    db::Query* data = r_.dataSet();
    if (data && !data->isActive()) data->open();
    if (data && data->isEmpty() && !r_.printIfEmpty()) return {r_.pageSize(), {}};
    bool more = false;
    // The first row is fetched before any page exists, so an empty report can still return no
    // pages.
    if (!data && r_.onNeedData) {
        more = r_.onNeedData(r_);
        if (!more && !r_.printIfEmpty()) return {r_.pageSize(), {}};
    }

    startPage();
    if (data) {
        feedRows();
    } else if (more) {
        QVariantList previous;
        for (bool firstRow = true; more; firstRow = false, more = r_.onNeedData(r_)) {
            // Without a data set there is no looking ahead: a group closes when
            // the next row shows a new value, and its footer reads that row.
            const QVariantList keys = groupKeys();
            const int level = firstRow ? 0 : changedLevel(previous, keys);
            if (!firstRow) closeGroups(level);
            openGroups(level);
            printRow();
            previous = keys;
        }
        closeGroups(0);
    }
    placeBody(r_.bandOfKind(BandKind::Summary));
    finishPage(true);

    ctx_.pageCount = layout_.pageCount();
    for (const PendingCount& p : pending_) {
        PlacedElement& e = layout_.pages[p.page].elements[p.element];
        // The copy keeps the page and row numbers from when the element was put; only the count is
        // new.
        PrintContext ctx = p.ctx;
        ctx.pageCount = ctx_.pageCount;
        // The position is written relative to the band again, so the band's origin is added back:
        // x 10 in a band at 40 becomes 50.
        p.source->place(e, ctx);
        e.x += p.dx;
        e.y += p.dy;
    }
    return layout_;
}

// Rows of the data set, read in place. A group ends on a row when the next
// row has another value, so its footer reads the group's last row.
void Paginator::feedRows() {
    db::Query& q = *r_.dataSet();
    const int rows = q.recordCount();
    int open = 0;
    for (int row = 0; row < rows; ++row) {
        db::Query::RowScope scope(q, row);
        openGroups(open);
        printRow();
        const QVariantList keys = groupKeys();
        int level = 0;
        if (row + 1 < rows) {
            db::Query::RowScope next(q, row + 1);
            level = changedLevel(keys, groupKeys());
        }
        // Must follow the end of the look-ahead scope. With one group and keys A, A, B the levels
        // are 1, 0, 0: nothing closes after the first row, A's footer follows the second, and B's
        // footer ends the data.
        closeGroups(level);
        open = level;
    }
}

void Paginator::printRow() {
    ++ctx_.detailNumber;
    placeBody(r_.bandOfKind(BandKind::Detail));
}

QVariantList Paginator::groupKeys() const {
    QVariantList keys;
    db::Query* q = r_.dataSet();
    for (Band* g : groups_) {
        if (g->groupExpression) {
            keys << g->groupExpression();
        } else if (!g->groupField().isEmpty() && q) {
            db::Field* f = q->findField(g->groupField());
            if (!f)
                throw ReportError(
                    QStringLiteral("O campo \"%1\" do grupo %2 não existe no conjunto de dados do relatório.")
                        .arg(g->groupField(), g->objectName()));
            keys << f->value();
        } else {
            // The placeholder keeps keys and groups_ aligned. It never differs, so such a group
            // breaks only with an outer one.
            keys << QVariant();
        }
    }
    return keys;
}

// Gives the outermost group whose value changed, or the number of keys when none did: (A,1) to
// (A,2) gives 1, to (B,1) gives 0, and equal pairs give 2, which opens and closes nothing.
int Paginator::changedLevel(const QVariantList& a, const QVariantList& b) {
    for (int i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return i;
    return static_cast<int>(std::min(a.size(), b.size()));
}

void Paginator::openGroups(int from) {
    for (int i = from; i < groups_.size(); ++i) placeBody(groups_[i]);
}

void Paginator::closeGroups(int from) {
    for (int i = static_cast<int>(groups_.size()) - 1; i >= from; --i) placeBody(groups_[i]->groupFooter());
}

bool Paginator::wantsBand(Band* b) {
    if (!b || !b->isEnabled()) return false;
    bool print = true;
    // Asked before compose, so changes the callback makes to the band are laid out.
    if (r_.beforeBand) r_.beforeBand(*b, print);
    return print;
}

// Only a printable that outgrew its designed height can stretch the band: in a band 20 high, one
// at y 4 growing from 16 to 32 makes it 36.
Paginator::Composed Paginator::compose(Band& b) const {
    Composed c;
    c.band.name = b.objectName();
    c.band.kind = b.kind();
    c.band.width = b.width();
    c.band.height = b.height();
    c.band.color = b.color();
    c.band.frameTop = b.frameTop();
    c.band.frameBottom = b.frameBottom();
    for (const Printable* p : b.printables()) {
        PlacedElement e;
        e.band = c.band.name;
        e.bandKind = c.band.kind;
        p->place(e, ctx_);
        // A printable that grew with its text takes the band down with it.
        if (e.height > p->height()) c.band.height = std::max(c.band.height, e.y + e.height);
        c.elements << e;
        c.sources << p;
    }
    return c;
}

// Page numbers are read again after a band moved to a new page.
void Paginator::refreshSysData(Composed& c) const {
    for (int i = 0; i < c.elements.size(); ++i)
        if (c.sources[i]->kind() == ElementKind::SysData) c.sources[i]->place(c.elements[i], ctx_);
}

void Paginator::put(Composed& c, int y) {
    const int x = r_.margins().left();
    LayoutPage& page = layout_.pages.last();
    c.band.x = x;
    c.band.y = y;
    page.bands << c.band;
    for (int i = 0; i < c.elements.size(); ++i) {
        PlacedElement e = c.elements[i];
        e.x += x;
        e.y += y;
        // The list size is the index this element is about to take, so it must be read before the
        // append below.
        if (isPageCount(c.sources[i]))
            pending_.push_back(
                {layout_.pageCount() - 1, static_cast<int>(page.elements.size()), x, y, c.sources[i], ctx_});
        page.elements << e;
    }
}

void Paginator::placeBody(Band* b) {
    if (!wantsBand(b)) return;
    Composed c = compose(*b);
    // A band ending exactly at bodyBottom_ still fits. The first body band on a page is placed
    // whatever its height, since a new page would give it no more room.
    if (bodyOnPage_ && y_ + c.band.height > bodyBottom_) {
        finishPage(false);
        startPage();
        refreshSysData(c);
    }
    put(c, y_);
    y_ += c.band.height;
    bodyOnPage_ = true;
}

void Paginator::startPage() {
    LayoutPage page;
    page.number = layout_.pageCount() + 1;
    // The page is added and numbered before its header bands are composed, because put writes to
    // the last page.
    layout_.pages << page;
    ctx_.pageNumber = page.number;
    const QMargins m = r_.margins();
    y_ = m.top();
    bodyOnPage_ = false;
    Band* footer = r_.bandOfKind(BandKind::PageFooter);
    // The footer's designed height is reserved on every page, even where finishPage later prints
    // none.
    bodyBottom_ = r_.pageSize().height() - m.bottom() - (footer && footer->isEnabled() ? footer->height() : 0);

    auto top = [&](Band* b) {
        if (!wantsBand(b)) return;
        Composed c = compose(*b);
        put(c, y_);
        y_ += c.band.height;
    };
    if (page.number > 1 || r_.options().firstPageHeader) top(r_.bandOfKind(BandKind::PageHeader));
    if (page.number == 1) top(r_.bandOfKind(BandKind::Title));
    top(r_.bandOfKind(BandKind::ColumnHeader));
}

void Paginator::finishPage(bool last) {
    if (last && !r_.options().lastPageFooter) return;
    Band* footer = r_.bandOfKind(BandKind::PageFooter);
    if (!wantsBand(footer)) return;
    Composed c = compose(*footer);
    // Measured with the composed height, so a footer that grew still ends at the bottom margin.
    put(c, r_.pageSize().height() - r_.margins().bottom() - c.band.height);
}

}  // namespace report
