// Pages of a report over a data set: page breaks, the frame bands on the first
// and last pages, page numbers and count, empty data, groups, the events and
// bands that grow with their text.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportError.h"

namespace {

using report::Band;
using report::BandKind;
using report::Report;

// Adds nothing to the fixture and just names the suite. Each test starts from a newly created,
// empty ITENS table.
class Pagination : public reporttest::ReportFixture {};

// Copies the texts of the elements with this name, in the order findAll gives them. The pointers
// lead into the page, so the copies stay usable after it is gone.
QStringList texts(const report::LayoutPage& page, const QString& name) {
    QStringList out;
    for (const report::PlacedElement* e : page.findAll(name)) out << e->text;
    return out;
}

TEST_F(Pagination, DetailRowsBreakIntoPagesUnderTheFrameOptions) {
    // The length of rowsPerPage is also the expected page count, and header and footer need one
    // entry for each of those pages.
    struct Case {
        const char* what;
        int rows;
        bool firstPageHeader, lastPageFooter;
        QList<int> rowsPerPage;
        QList<bool> header, footer;  // per page
    };
    // With a header, rows start at 188: eight end at 988, and a ninth would end at 1088, past the
    // footer's top at 1038. Without it they start at 88, so nine end at 988, which turns 20 rows
    // into 9 + 8 + 3.
    const Case cases[] = {
        {"header and footer everywhere", 20, true, true, {8, 8, 4}, {true, true, true}, {true, true, true}},
        {"no header on the first page: one more row there", 20, false, true, {9, 8, 3}, {false, true, true},
         {true, true, true}},
        {"no footer on the last page", 20, true, false, {8, 8, 4}, {true, true, true}, {true, true, false}},
        {"rows that fill the pages exactly leave no empty page", 16, true, true, {8, 8}, {true, true}, {true, true}},
        {"one row", 1, true, true, {1}, {true}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one table and each numbers its rows from 1, so leftovers would break the
        // primary key and the counts.
        folder_.execRaw("DELETE FROM ORBEX_MAT.ITENS");
        addRows(c.rows);
        db::Query q;
        openItems(q);
        Report r;
        buildListing(r, &q);
        r.setOptions({c.firstPageHeader, c.lastPageFooter});
        const report::Layout l = r.layout();
        ASSERT_EQ(l.pageCount(), static_cast<int>(c.rowsPerPage.size()));

        // Runs on across the pages, so a row lost or repeated at a page break puts the following
        // numbers out of step. The check after the loop catches rows missing at the end.
        int id = 0;
        for (int p = 0; p < l.pageCount(); ++p) {
            const report::LayoutPage& page = l.pages.at(p);
            SCOPED_TRACE(p + 1);
            EXPECT_EQ(page.number, p + 1);
            const QList<const report::PlacedElement*> ids = page.findAll(QStringLiteral("T_ID"));
            ASSERT_EQ(ids.size(), c.rowsPerPage.at(p));
            for (const report::PlacedElement* e : ids) EXPECT_EQ(e->text, QString::number(++id)) << "rows in order";
            // Rows start under the frame bands and follow one another.
            const int top = 38 + (c.header.at(p) ? 100 : 0) + 50;
            // The field sits 1 below the top of its band. On a page with a header the first is at
            // 38 + 100 + 50 + 1 = 189 and the eighth at 889.
            EXPECT_EQ(ids.first()->y, top + 1);
            EXPECT_EQ(ids.last()->y, top + 1 + 100 * (ids.size() - 1));
            EXPECT_EQ(page.hasBand(QStringLiteral("QRBand2")), c.header.at(p));
            EXPECT_TRUE(page.hasBand(QStringLiteral("ColumnHeaderBand1")));
            // Must stop the test on a mismatch, because the lines below take the first element of
            // the footer list.
            ASSERT_EQ(page.hasBand(QStringLiteral("QRBand4")), c.footer.at(p));
            if (c.footer.at(p)) {
                // The footer stands at the foot of the sheet, at 1038, even on a last page with
                // four rows.
                EXPECT_EQ(page.bandsNamed(QStringLiteral("QRBand4")).at(0)->y, 1123 - 38 - 47);
                EXPECT_EQ(page.find(QStringLiteral("QRSysData2"))->text, QString::number(p + 1));
                // Page 1 already shows the final total, so this text depends on the page breaks of
                // the whole report, unlike the page number above it.
                EXPECT_EQ(page.find(QStringLiteral("PageCount"))->text, QStringLiteral("de %1").arg(l.pageCount()));
                EXPECT_EQ(page.find(QStringLiteral("QRSysData1"))->text, QStringLiteral("17/05/2024 14:30:05"));
            }
        }
        EXPECT_EQ(id, c.rows);
    }
}

TEST_F(Pagination, EmptyDataSetPrintsTheFrameOnlyWhenAsked) {
    db::Query q;
    openItems(q);
    for (bool printIfEmpty : {false, true}) {
        SCOPED_TRACE(printIfEmpty);
        Report r;
        buildListing(r, &q);
        // A summary with the row counter shows that the band is printed when no row was, and that
        // the counter then reads 0.
        r.addBand(BandKind::Summary, QStringLiteral("Summary"))
            ->addSysData(QStringLiteral("Count"), report::SysData::Data::DetailNumber, 0, 0, 50, 16);
        r.setPrintIfEmpty(printIfEmpty);
        const report::Layout l = r.layout();
        if (!printIfEmpty) {
            EXPECT_TRUE(l.isEmpty());
            continue;
        }
        ASSERT_EQ(l.pageCount(), 1);
        const report::LayoutPage& page = l.pages.at(0);
        for (const char* band : {"QRBand2", "ColumnHeaderBand1", "Summary", "QRBand4"})
            EXPECT_TRUE(page.hasBand(QString::fromLatin1(band))) << band;
        EXPECT_FALSE(page.hasBand(QStringLiteral("DetailBand1")));
        EXPECT_EQ(page.find(QStringLiteral("Count"))->text, QStringLiteral("0"));
        EXPECT_EQ(page.find(QStringLiteral("PageCount"))->text, QStringLiteral("de 1"));
    }
}

TEST_F(Pagination, WithoutDataSetTheFrameOrTheRowsOnNeedData) {
    Report r;
    buildListing(r, nullptr);
    // With neither a data set nor onNeedData the frame is printed without setPrintIfEmpty. An
    // onNeedData that refuses the first row gives no page at all, as the end of this test shows.
    const report::Layout frame = r.layout();
    ASSERT_EQ(frame.pageCount(), 1) << "a listing without data still prints its frame";
    EXPECT_FALSE(frame.pages.at(0).hasBand(QStringLiteral("DetailBand1")));

    // Rows fed by the caller; expressions read the run state.
    const QStringList names{QStringLiteral("Ana"), QStringLiteral("Bia"), QStringLiteral("Caio")};
    // Shared by three callbacks: onNeedData compares it with the list, the expression advances it,
    // and beforePrint rewinds it so that another layout starts at Ana. The expression must be
    // evaluated once per row, since a second call would skip a name. After Caio it is 3, and 3 < 3
    // ends the rows.
    int next = 0;
    r.onNeedData = [&](Report&) { return next < names.size(); };
    r.beforePrint = [&](Report&) { next = 0; };
    Band* detail = r.band(QStringLiteral("DetailBand1"));
    // T_ID reads a field, and this report has no data set to read it from.
    detail->removePrintable(QStringLiteral("T_ID"));
    detail->addExpression(QStringLiteral("Nome"), [&] { return QStringLiteral("%1. %2").arg(r.detailNumber()).arg(names.at(next++)); },
                          0, 0, 100, 16);
    const report::Layout l = r.layout();
    ASSERT_EQ(l.pageCount(), 1);
    EXPECT_EQ(texts(l.pages.at(0), QStringLiteral("Nome")),
              QStringList({QStringLiteral("1. Ana"), QStringLiteral("2. Bia"), QStringLiteral("3. Caio")}));

    r.onNeedData = [](Report&) { return false; };
    EXPECT_TRUE(r.layout().isEmpty()) << "no row fed and no printIfEmpty: no page";
}

TEST_F(Pagination, LayingOutReadsRowsWithoutMovingTheDataSet) {
    addRows(20);
    db::Query q;
    openItems(q);
    // The move comes before the scroll handler is set, so the count below covers the layouts
    // alone.
    q.setRecNo(5);
    int scrolls = 0;
    q.afterScroll = [&](db::Query&) { ++scrolls; };
    Report r;
    buildListing(r, &q);
    EXPECT_EQ(r.layout().pageCount(), 3);
    EXPECT_EQ(q.recNo(), 5);
    EXPECT_EQ(scrolls, 0);

    // A closed data set is opened to be printed.
    q.close();
    EXPECT_EQ(r.layout().pageCount(), 3);
    EXPECT_TRUE(q.isActive());
}

TEST_F(Pagination, GroupsOpenAndCloseWhereTheValueChanges) {
    addRows(5, 2);  // G1: 1 2, G2: 3 4, G3: 5
    db::Query q;
    openItems(q);
    Report r;
    // Builds its own bands without a page frame, so the printed list holds nothing but group,
    // detail and summary texts.
    r.setDataSet(&q);
    Band* header = r.addBand(BandKind::GroupHeader, QStringLiteral("GH"));
    header->setGroupField(QStringLiteral("GRUPO"));
    header->setHeight(20);
    header->addDBText(QStringLiteral("Grupo"), QStringLiteral("GRUPO"), 0, 0, 50, 16);
    Band* footer = r.addBand(BandKind::GroupFooter, QStringLiteral("GF"));
    footer->setHeight(20);
    footer->addDBText(QStringLiteral("UltimoId"), QStringLiteral("ID"), 0, 0, 50, 16);
    header->setGroupFooter(footer);
    Band* detail = r.addBand(BandKind::Detail, QStringLiteral("D"));
    detail->setHeight(20);
    detail->addDBText(QStringLiteral("Id"), QStringLiteral("ID"), 0, 0, 50, 16);
    r.addBand(BandKind::Summary, QStringLiteral("S"))
        ->addSysData(QStringLiteral("Total"), report::SysData::Data::DetailNumber, 0, 0, 50, 16);

    const report::Layout l = r.layout();
    ASSERT_EQ(l.pageCount(), 1);
    QStringList printed;
    // Follows the order of the placed elements, which makes the sequence of bands part of the
    // check.
    for (const report::PlacedElement& e : l.pages.at(0).elements) printed << e.band + u':' + e.text;
    // G1 ends when row 3 brings G2, yet its footer must still print ID 2, so the footer needs the
    // values of the row before the change. The last group is closed by the end of the data, ahead
    // of the summary.
    EXPECT_EQ(printed.join(u' '), QStringLiteral("GH:G1 D:1 D:2 GF:2 GH:G2 D:3 D:4 GF:4 GH:G3 D:5 GF:5 S:5"))
        << "a footer reads the last row of its group";

    // Setting an unknown field is accepted here. The refusal comes from the layout, which is why
    // this call stands outside the try.
    header->setGroupField(QStringLiteral("NAO_EXISTE"));
    try {
        r.layout();
        ADD_FAILURE() << "a group on a missing field was laid out";
    } catch (const report::ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NAO_EXISTE"))) << e.message().toStdString();
    }
}

TEST_F(Pagination, EventsFillAndSkipBandsAndHiddenPrintablesKeepTheirPlace) {
    addRows(4);
    db::Query q;
    openItems(q);
    Report r;
    buildListing(r, &q);
    int beforePrintCalls = 0;
    r.beforePrint = [&](Report& rep) {
        ++beforePrintCalls;
        rep.find<report::Label>(QStringLiteral("QRLabel1"))->setCaption(QStringLiteral("Itens"));
    };
    QList<int> pagesSeen;
    // The handler runs before a band is placed and can drop it through print. Reading the query
    // inside it gives the row about to be printed, so IDs 2 and 4 remain of the four.
    r.beforeBand = [&](Band& b, bool& print) {
        if (b.kind() == BandKind::PageFooter) pagesSeen << r.pageNumber();
        // Even rows only.
        if (b.kind() == BandKind::Detail) print = q.fieldByName(QStringLiteral("ID")).asInteger() % 2 == 0;
    };
    // Hidden and disabled printables both stay in the layout as elements with visible false, so
    // code that reads a layout has to check that flag.
    r.findPrintable(QStringLiteral("QRLabel6"))->setVisible(false);
    r.findPrintable(QStringLiteral("QRLabel5"))->setEnabled(false);

    const report::Layout l = r.layout();
    EXPECT_EQ(beforePrintCalls, 1);
    ASSERT_EQ(l.pageCount(), 1);
    const report::LayoutPage& page = l.pages.at(0);
    EXPECT_EQ(page.find(QStringLiteral("QRLabel1"))->text, QStringLiteral("Itens"));
    EXPECT_EQ(texts(page, QStringLiteral("T_ID")), QStringList({QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(pagesSeen, QList<int>({1}));
    for (const char* hidden : {"QRLabel6", "QRLabel5"}) {
        const report::PlacedElement* e = page.find(QString::fromLatin1(hidden));
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->visible) << hidden;
    }
    EXPECT_TRUE(page.find(QStringLiteral("QRSysData2"))->visible);
    EXPECT_EQ(r.pageNumber(), 0) << "no run state outside a layout";
}

TEST_F(Pagination, WrappedTextGrowsItsBandAndPushesTheRestDown) {
    Report r;
    buildListing(r, nullptr);
    auto* title = r.find<report::Label>(QStringLiteral("QRLabel1"));
    // The label starts at 80 in a band 100 high and is 100 wide, too narrow for the caption at 14
    // points. Wrapping, stretching and the caption are all in place before the layout measures it.
    title->setGeometry(618, 80, 100, 18);
    title->setFontSize(14);
    title->setWordWrap(true);
    title->setAutoStretch(true);
    title->setCaption(QStringLiteral("Relação de inconsistências da contabilização do período"));

    // The page is copied because the layout is a temporary. A reference would dangle, and with it
    // the pointers taken from the page below.
    const report::LayoutPage page = r.layout().pages.at(0);
    const report::PlacedElement* t = page.find(QStringLiteral("QRLabel1"));
    EXPECT_GT(t->height, 18 * 3) << "several lines of 14 points";
    const report::PlacedBand* header = page.bandsNamed(QStringLiteral("QRBand2")).at(0);
    // The band ends where the text ends: a text 70 high would make it 150.
    EXPECT_EQ(header->height, 80 + t->height);
    EXPECT_EQ(page.bandsNamed(QStringLiteral("ColumnHeaderBand1")).at(0)->y, header->y + header->height);

    // Without autoStretch the band keeps its height and the text is cut.
    title->setAutoStretch(false);
    // At its fixed height the label ends at 80 + 18 = 98, inside the band's 100.
    EXPECT_EQ(r.layout().pages.at(0).bandsNamed(QStringLiteral("QRBand2")).at(0)->height, 100);
}

}  // namespace
