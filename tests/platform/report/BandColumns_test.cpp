// Page geometry in report units, and the band operations the listing builds
// its columns with: labels placed side by side, the rightmost edge, removal,
// names, the landscape switch and moving named printables.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "platform/report/ReportError.h"
#include "platform/report/Shape.h"

namespace {

using report::Band;
using report::BandKind;
using report::Orientation;
using report::Report;

// A4 is 210 by 297 mm, which comes to 794 by 1123 units, about 3.78 per mm. The default margin of
// 38 units is taken off on both sides, so a portrait band is 794 - 76 = 718 wide and a landscape
// one 1123 - 76 = 1047.
TEST(ReportPage, A4InUnitsAndBandsFollowTheOrientation) {
    Report r;
    Band* header = r.addBand(BandKind::PageHeader);
    EXPECT_EQ(r.margins(), QMargins(38, 38, 38, 38));
    struct Case {
        Orientation orientation;
        QSize page;
        int bandWidth;
    };
    // Portrait comes back as the third case, so a switch that only worked one way, or added up
    // widths from turn to turn, would show.
    for (const Case& c : {Case{Orientation::Portrait, {794, 1123}, 718}, Case{Orientation::Landscape, {1123, 794}, 1047},
                          Case{Orientation::Portrait, {794, 1123}, 718}}) {
        r.setOrientation(c.orientation);
        EXPECT_EQ(r.pageSize(), c.page);
        EXPECT_EQ(r.bandWidth(), c.bandWidth);
        EXPECT_EQ(header->width(), c.bandWidth) << "a band is as wide as the page between the margins";
        // No data set is given to the report, yet the page header alone still makes one page. The
        // layout must carry the same width as the live band.
        const report::Layout l = r.layout();
        ASSERT_EQ(l.pageCount(), 1);
        EXPECT_EQ(l.pageSize, c.page);
        ASSERT_TRUE(l.pages.at(0).hasBand(header->objectName()));
        EXPECT_EQ(l.pages.at(0).bandsNamed(header->objectName()).at(0)->width, c.bandWidth);
    }
}

TEST(ReportPage, BadMarginsAreRefusedAndKeepTheOldOnes) {
    Report r;
    r.setMarginsMm({20, 15, 20, 15});
    // 20 mm round to 76 units on each side, which leaves 642.
    EXPECT_EQ(r.bandWidth(), 794 - 76 - 76);
    // The arguments run left, top, right, bottom. The first set has a negative side, the second
    // uses up the whole width (10 + 200 = 210 mm) and the third is taller than the page (150 + 150
    // = 300 mm against 297).
    for (const QMarginsF& bad : {QMarginsF(-1, 10, 10, 10), QMarginsF(10, 10, 200, 10), QMarginsF(10, 150, 10, 150)}) {
        try {
            r.setMarginsMm(bad);
            ADD_FAILURE() << "accepted " << bad.left() << "," << bad.top() << "," << bad.right() << "," << bad.bottom();
        } catch (const report::ReportError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Margens inválidas"))) << e.message().toStdString();
        }
        // The millimetres must read back exactly as given. Worked out again from the rounded 76
        // units they would be about 20.1.
        EXPECT_EQ(r.marginsMm(), QMarginsF(20, 15, 20, 15));
    }
}

TEST(BandColumns, LabelsGoTenUnitsRightOfTheRightmostPrintable) {
    Report r;
    Band* b = r.addBand(BandKind::ColumnHeader);
    b->setHeight(18);
    EXPECT_EQ(b->rightmostEdge(), 0);
    // An empty band is the special case: its edge is 0 and the first label starts at 1, not at 10.
    EXPECT_EQ(b->addLabelToRight(QStringLiteral("Código"), 100)->left(), 1);
    // The first label ends at 1 + 100 = 101, and the gap of ten puts the next one at 111. That one
    // ends at 161.
    EXPECT_EQ(b->addLabelToRight(QStringLiteral("Nome"), 50)->left(), 111);
    EXPECT_EQ(b->rightmostEdge(), 161);

    // The rightmost printable is not necessarily the last one added.
    b->addShape(QStringLiteral("Far"), report::ShapeKind::VerticalLine, 400, 0, 10, 18);
    // This label is added last but ends at 10, so the edge must still come from the shape, at 400
    // + 10 = 410.
    b->addLabel(QStringLiteral("Near"), QStringLiteral("x"), 5, 0, 5, 18);
    EXPECT_EQ(b->rightmostEdge(), 410);
    report::Label* after = b->addLabelToRight(QStringLiteral("Valor"), 30);
    EXPECT_EQ(after->left(), 420);
    EXPECT_EQ(after->top(), 1);
    EXPECT_EQ(after->height(), 17) << "the label fills the band below its top";

    // Removed printables no longer count, whoever deletes them.
    EXPECT_TRUE(b->removePrintable(after));
    // Removal works by pointer or by name. With the label and the shape gone, the edge falls back
    // to the end of the second label.
    EXPECT_TRUE(b->removePrintable(QStringLiteral("Far")));
    EXPECT_EQ(b->rightmostEdge(), 161);
    // A plain delete goes around removePrintable, so the band must drop the entry itself.
    // Otherwise the count and the next column's place would still include a printable that no
    // longer exists.
    delete b->printable(QStringLiteral("Near"));
    EXPECT_EQ(b->printables().size(), 2);
    EXPECT_EQ(b->nextColumnLeft(), 171);
    EXPECT_FALSE(b->removePrintable(QStringLiteral("Near")));
}

TEST(BandColumns, NamesAreUniqueAcrossTheReport) {
    Report r;
    Band* header = r.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"));
    Band* detail = r.addBand(BandKind::Detail, QStringLiteral("DetailBand1"));
    header->addLabel(QStringLiteral("QRLabel5"), QStringLiteral("Emissão:"), 0, 0, 10, 10);
    // Bands and printables share one set of names: the detail band can take neither the name of a
    // label in another band nor that of a band.
    for (const QString& taken : {QStringLiteral("QRLabel5"), QStringLiteral("ColumnHeaderBand1")}) {
        try {
            detail->addDBText(taken, QStringLiteral("ID"), 0, 0, 10, 10);
            ADD_FAILURE() << "accepted a second " << taken.toStdString();
        } catch (const report::ReportError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Já existe um item chamado \"%1\" no relatório.").arg(taken));
        }
    }
    // A refused name must leave nothing half added in the band.
    EXPECT_TRUE(detail->printables().isEmpty());
    EXPECT_THROW(r.addBand(BandKind::Detail), report::ReportError) << "one detail band per report";
    EXPECT_NO_THROW(r.addBand(BandKind::GroupHeader));
    EXPECT_NO_THROW(r.addBand(BandKind::GroupHeader));

    // Run-time printables get fresh names.
    QStringList names;
    for (int i = 0; i < 3; ++i) names << header->addLabelToRight(QStringLiteral("c"), 10)->objectName();
    // An empty name asks for a generated one. Labels and data texts in different bands draw on the
    // same set, so the four names must all differ.
    names << detail->addDBText({}, QStringLiteral("ID"), 0, 0, 10, 10)->objectName();
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 4);
    EXPECT_FALSE(names.contains(QStringLiteral("QRLabel5")));
}

// The column building of the listing, as its windows run it on this engine.
class ListingColumns : public reporttest::ReportFixture {
protected:
    // Adds one column per width; returns the lefts of the texts kept.
    QList<int> build(Report& r, const QList<int>& widths) {
        Band* header = r.bandOfKind(BandKind::ColumnHeader);
        header->setHeight(18);
        Band* detail = r.bandOfKind(BandKind::Detail);
        detail->setHeight(14);
        detail->removePrintable(QStringLiteral("T_ID"));  // the listing starts with no columns
        for (int w : widths) {
            report::Label* label = header->addLabelToRight(QStringLiteral("Coluna"), w);
            label->setBold(true);
            // The text copies the left and width the label was given, which keeps heading and data
            // aligned in their two bands.
            report::DBText* text = detail->addDBText({}, QStringLiteral("NOME"), label->left(), 0, label->width(), 14);
            // Only a portrait page can turn, so the switch and the shift below happen at most once
            // per report, however many columns follow.
            if (text->right() > detail->width() && r.orientation() == Orientation::Portrait) {
                r.setOrientation(Orientation::Landscape);
                for (const char* name : {"QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"})
                    r.findPrintable(QString::fromLatin1(name))->moveBy(328);
            }
            // This is a second test, not an else, because the switch has just changed the band's
            // width. A text ending at 821 passes 718 but fits in 1047 and stays. If it still does
            // not fit, label and text must go together: a label left behind would push the next
            // column past it.
            if (text->right() > detail->width()) {
                header->removePrintable(label);
                detail->removePrintable(text);
            }
        }
        QList<int> lefts;
        for (report::Printable* p : detail->printables()) lefts << p->left();
        return lefts;
    }
};

TEST_F(ListingColumns, PortraitLandscapeOrLeftOut) {
    struct Case {
        const char* what;
        QList<int> widths;
        Orientation orientation;
        QList<int> lefts;
    };
    // In the last case the 1100 column would end at 311 + 1100 = 1411, too far even for landscape.
    // It is dropped and the 100 column takes its place at 311, but the page stays landscape.
    const Case cases[] = {
        {"fits portrait", {300, 300}, Orientation::Portrait, {1, 311}},
        {"one column too wide for portrait", {300, 300, 200}, Orientation::Landscape, {1, 311, 621}},
        {"wider than landscape is left out, the next one follows the last printed",
         {300, 1100, 100},
         Orientation::Landscape,
         {1, 311}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Report r;
        buildListing(r, nullptr);
        EXPECT_EQ(build(r, c.widths), c.lefts);
        EXPECT_EQ(r.orientation(), c.orientation);
        const int moved = c.orientation == Orientation::Landscape ? 328 : 0;
        EXPECT_EQ(r.findPrintable(QStringLiteral("QRLabel5"))->left(), 300 + moved);
        EXPECT_EQ(r.findPrintable(QStringLiteral("QRSysData2"))->left(), 620 + moved);

        const report::Layout l = r.layout();
        ASSERT_EQ(l.pageCount(), 1);
        const report::LayoutPage& page = l.pages.at(0);
        // Positions in the layout count from the edge of the paper, so the left margin of 38 is
        // added to the printable's place in its band.
        EXPECT_EQ(page.find(QStringLiteral("QRSysData2"))->x, 38 + 620 + moved);
        EXPECT_LE(page.find(QStringLiteral("QRSysData2"))->right(), 38 + r.bandWidth())
            << "the page number stays on the paper";
        EXPECT_EQ(page.bandsNamed(QStringLiteral("QRBand4")).at(0)->width, r.bandWidth());
    }
}

}  // namespace
