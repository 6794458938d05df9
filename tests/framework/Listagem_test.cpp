// The grid listings TF_Listagem and TF_Listagem5 on their frames: column
// placement and the landscape switch, the columns and alignments each way of
// taking a grid's columns, a grid without data, the company logo, the print
// helper of the list windows, and pages drawn to PDF and to a picture.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/U_Listagem.h"
#include "platform/report/TextPrintable.h"
#include "framework/U_Listagem5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/Image.h"
#include "platform/report/Label.h"
#include "platform/report/Layout.h"
#include "platform/report/SysData.h"
#include "platform/ui/DBGrid.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

using report::Orientation;

// Design units run at 96 to the inch, so 10 mm is 37.8, rounded to 38. The sheet of 794 x 1123
// then leaves a band of 794 - 76 = 718 standing and 1123 - 76 = 1047 lying, the two limits the
// placement cases are built around.
constexpr int kMargin = 38;  // 10 mm

// Each way of filling a listing from a grid: TF_Listagem has one, TF_Listagem5 three. build() maps
// a value to the class and the call.
enum class Variant { Listagem, Grade5, TableView, BandedView };

const char* variantName(Variant v) {
    switch (v) {
    case Variant::Listagem: return "TF_Listagem";
    case Variant::Grade5: return "TF_Listagem5 grade";
    case Variant::TableView: return "TF_Listagem5 table view";
    case Variant::BandedView: return "TF_Listagem5 banded view";
    }
    // Reached only by a value outside the enumerators; it keeps each path returning a string.
    return "";
}

// A listing of either class behind one interface, for tables of cases.
struct Built {
    // Owns the listing. The three pointers below point into it, so they are valid only while this
    // Built lives.
    std::unique_ptr<report::Report> report;
    report::Band* header = nullptr;
    report::Band* detail = nullptr;
    report::Label* title = nullptr;
};

// Makes a fresh listing on each call, so no case sees a page turn or a logo left by an earlier
// one. A null grid is passed on as it is.
Built build(Variant v, ui::DBGrid* grid) {
    Built b;
    if (v == Variant::Listagem) {
        auto r = std::make_unique<TF_Listagem>();
        r->CriaRelatorio(grid);
        b.header = r->ColumnHeaderBand1;
        b.detail = r->DetailBand1;
        b.title = r->QRLabel1;
        // Moving the unique_ptr hands over ownership without moving the listing itself, so the
        // band and label pointers taken above stay good.
        b.report = std::move(r);
        return b;
    }
    auto r = std::make_unique<TF_Listagem5>();
    // The three calls fill the same bands of the same class but differ in the columns they take
    // and how they align them.
    if (v == Variant::Grade5) r->CriaRelatorio(grid);
    else if (v == Variant::TableView) r->CriaRelatorioTableView(grid);
    else r->CriaRelatorioBandedView(grid);
    b.header = r->ColumnHeaderBand1;
    b.detail = r->DetailBand1;
    b.title = r->QRLabel1;
    b.report = std::move(r);
    return b;
}

// Texts of a band's labels in the order the layout placed them. Elements of another kind are
// skipped, so a data text never counts as a column title.
QStringList captions(const report::LayoutPage& page, const QString& band) {
    QStringList out;
    for (const report::PlacedElement& e : page.elements)
        if (e.band == band && e.kind == report::ElementKind::Label) out << e.text;
    return out;
}

// The placed elements of a band on a page, left to right as added.
QList<const report::PlacedElement*> elementsOf(const report::LayoutPage& page, const QString& band) {
    // The list points into `page`, which must be a named object that outlives it. This is why the
    // tests copy a page out of layout() before calling this.
    QList<const report::PlacedElement*> out;
    for (const report::PlacedElement& e : page.elements)
        if (e.band == band) out << &e;
    return out;
}

QByteArray readAll(const QString& path) {
    // A file that can't be opened gives an empty array, so the "%PDF" check fails instead of the
    // test crashing.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Width and height of the first page's media box, in points.
QSizeF mediaBox(const QByteArray& pdf) {
    // Latin-1 turns each byte into one character, so the binary parts of the file can't upset the
    // search. Only a box starting at 0 0 matches: "/MediaBox [0 0 595 842]" gives 595 x 842.
    const auto m = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"))
                       .match(QString::fromLatin1(pdf));
    // Without a match the size is the invalid one, -1 by -1, which can't pass for A4.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The footer fields that must follow the page's right edge when it turns. QRLabel4 is not among
// them because it stays at the left margin.
const QStringList kFooterFields{"QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"};

// A suite folder reached through "Data_Base" (current company 5) with a
// table of three rows of every field kind, shown in a grid.
class Listagem : public ::testing::Test {
protected:
    // The order matters: the tables exist before the session opens, the database has its handle
    // before anything runs on it, and the query is open before the grid is bound to it through the
    // source.
    void SetUp() override {
        folder.execRaw(
            "INSERT INTO ORBEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (5, 'Metalúrgica Ação Ltda');"
            "CREATE TABLE ORBEX_MAT.LISTA (CODIGO NUMBER, NOME VARCHAR2(40), DATA DATE, FOTO BLOB);"
            "INSERT INTO ORBEX_MAT.LISTA VALUES (1, 'Parafuso', 46100, x'01');"
            "INSERT INTO ORBEX_MAT.LISTA VALUES (2, 'Porca', 46101, NULL);"
            "INSERT INTO ORBEX_MAT.LISTA VALUES (3, 'Arruela', 46102, NULL);");
        session = folder.ownerSession();
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(session.get());
        // Makes company 5 current on this connection. It is the EMPRESA row inserted above and the
        // one setLogo() writes to.
        database.connection().exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(5); END;"));
        query.setSql({QStringLiteral("SELECT CODIGO, NOME, DATA, FOTO FROM ORBEX_MAT.LISTA ORDER BY CODIGO")});
        query.open();
        source.setDataSet(&query);
        grid.setDataSource(&source);
    }

    // Columns CODIGO, NOME, DATA, ... of the given widths, captioned A, B, C ...
    void columnsOfWidths(const QList<int>& widths) {
        // Six names, so at most six widths may be given; at() does not accept an index beyond
        // them. CODIGO and NOME come twice to allow more columns than the table has.
        static const QStringList fields{"CODIGO", "NOME", "DATA", "FOTO", "CODIGO", "NOME"};
        QList<db::GridColumn> cols;
        for (int i = 0; i < widths.size(); ++i) {
            db::GridColumn c;
            c.fieldName = fields.at(i);
            // Captions come from the index: 0 gives A, 1 gives B. {60, 120} thus makes CODIGO
            // titled A at 60 and NOME titled B at 120.
            c.caption = QString(QChar(u'A' + i));
            c.width = widths[i];
            cols << c;
        }
        grid.setColumns(cols);
    }

    // Stores the picture as PNG bytes in company 5's row. The assertion inside returns from this
    // helper only, so the calling test runs on after a failure here.
    void setLogo(const QImage& picture) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
        // Hex digits let the bytes travel inside an x'...' literal. The string is kept in a
        // variable so that c_str() stays valid during the call.
        const std::string sql =
            "UPDATE ORBEX_FIS.EMPRESA SET LOGOTIPO = x'" + png.toHex().toStdString() + "' WHERE CODIGO_EMPRESA = 5";
        folder.execRaw(sql.c_str());
    }

    // Members are destroyed in reverse order: the grid goes before its source, the source before
    // the query, the query before the database, then the session and last the folder. Keep this
    // order when adding one.
    testsupport::TempSuiteFolder folder;
    std::unique_ptr<suite::Session> session;
    db::Database database;
    db::Query query;
    db::DataSource source;
    ui::DBGrid grid;
    QTemporaryDir dir;
};

// ---- placement and the landscape switch -------------------------------------

TEST_F(Listagem, ColumnsAreLaidSideBySideAndTurnThePageWhenTheyMustTo) {
    struct Case {
        const char* name;
        QList<int> widths;
        // Relative to the band, without the page margin; the checks add kMargin.
        QList<int> lefts;  // of the printed columns, in order
        QStringList printed;
        bool landscape;
    };
    // The first column starts at 1 and each next one 10 after the previous right edge: 1 + 100 +
    // 10 = 111, then 111 + 200 + 10 = 321. With {358, 349} the second ends at 369 + 349 = 718,
    // just the standing band; 350 makes 719 and turns the page. Lying, 1 + 1046 = 1047 still fits,
    // while 1 + 1047 = 1048 is left out and uses no room.
    const QList<Case> cases{
        {"fits standing", {100, 200, 150}, {1, 111, 321}, {"A", "B", "C"}, false},
        {"ends exactly at the band's edge", {358, 349}, {1, 369}, {"A", "B"}, false},
        {"one unit too wide turns the page", {358, 350}, {1, 369}, {"A", "B"}, true},
        {"third column too wide standing", {300, 300, 200}, {1, 311, 621}, {"A", "B", "C"}, true},
        {"wider than lying: left out, the next placed after A", {200, 1100, 150}, {1, 211}, {"A", "C"}, true},
        {"first column left out, the next starts at 1", {1047, 100}, {1}, {"B"}, true},
        {"a whole lying band fits", {1046}, {1}, {"A"}, true},
    };
    for (Variant v : {Variant::Listagem, Variant::Grade5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(variantName(v)) + ": " + c.name);
            columnsOfWidths(c.widths);
            Built b = build(v, &grid);
            // Kept in a variable because `page`, `labels` and `texts` all refer into it.
            const report::Layout layout = b.report->layout();
            ASSERT_EQ(layout.pageCount(), 1);
            const report::LayoutPage& page = layout.pages.first();
            // A4 in design units, with the sides swapped when the listing turned.
            EXPECT_EQ(layout.pageSize, c.landscape ? QSize(1123, 794) : QSize(794, 1123));

            EXPECT_EQ(captions(page, QStringLiteral("ColumnHeaderBand1")), c.printed);
            const auto labels = elementsOf(page, QStringLiteral("ColumnHeaderBand1"));
            const auto texts = elementsOf(page, QStringLiteral("DetailBand1"));
            // Fatal, as is the next check, because the loop below indexes both lists by column.
            ASSERT_EQ(labels.size(), c.lefts.size());
            ASSERT_EQ(texts.size(), c.lefts.size() * 3) << "one text per column on each of three rows";
            // The first lefts.size() texts are the first row's, so text i belongs under title i.
            for (int i = 0; i < c.lefts.size(); ++i) {
                EXPECT_EQ(labels[i]->x, kMargin + c.lefts[i]) << i;
                EXPECT_EQ(texts[i]->x, labels[i]->x) << i;
                EXPECT_EQ(texts[i]->width, labels[i]->width) << i;
                EXPECT_TRUE(labels[i]->font.bold());
            }

            // The footer's right-hand fields move with the page, once; the
            // title keeps to the band's right edge.
            TF_Listagem design;
            // The positions to compare with come from a TF_Listagem that never took a grid. They
            // serve both classes, so the two footers must share their design positions.
            for (const QString& name : kFooterFields) {
                const int designLeft = design.findPrintable(name)->left();
                // Turned pages shift these fields by 328, exactly once; a second shift would give
                // 656 and also break the right-edge check below.
                EXPECT_EQ(page.find(name)->x - kMargin, designLeft + (c.landscape ? 328 : 0)) << name.toStdString();
                EXPECT_LE(page.find(name)->right(), layout.pageSize.width() - kMargin) << name.toStdString();
            }
            EXPECT_EQ(page.find(QStringLiteral("QRLabel4"))->x, kMargin) << "the suite's name stays";
            // The title is checked by its right edge, since its left side depends on the text's
            // width.
            EXPECT_EQ(page.find(QStringLiteral("QRLabel1"))->right(), layout.pageSize.width() - kMargin);
            EXPECT_EQ(page.find(QStringLiteral("QRLabel1"))->alignment, Qt::AlignRight);
        }
    }
}

TEST_F(Listagem, PdfPageLiesWhenTheListingTurnedAndShowsTheRows) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "turned" : "standing");
        // The wide set ends at 621 + 200 = 821, beyond the standing band of 718; the other ends at
        // 321 + 150 = 471 and stays upright.
        columnsOfWidths(wide ? QList<int>{300, 300, 200} : QList<int>{100, 200, 150});
        TF_Listagem r;
        r.CriaRelatorio(&grid);
        r.QRLabel1->setCaption(QStringLiteral("Listagem de Materiais"));
        // Both passes write the same file, so each must export before it reads.
        const QString path = dir.filePath(QStringLiteral("listagem.pdf"));
        ASSERT_TRUE(r.exportPdf(path));
        const QByteArray pdf = readAll(path);
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        const QSizeF box = mediaBox(pdf);
        // The long side of A4 is 841.89 points. Taking the larger side makes the check hold for
        // both orientations; the next line tells them apart.
        EXPECT_NEAR(std::max(box.width(), box.height()), 842, 1) << "A4";
        EXPECT_EQ(box.width() > box.height(), wide);

        const report::LayoutPage page = r.layout().pages.first();
        // Data texts carry no column name here, so the NOME column is recognised by the x it
        // shares with the second title.
        const int nameColumn = elementsOf(page, QStringLiteral("ColumnHeaderBand1")).at(1)->x;
        QStringList names;
        for (const report::PlacedElement* e : elementsOf(page, QStringLiteral("DetailBand1")))
            if (e->x == nameColumn) names << e->text;
        // One name per row in CODIGO order, which shows that the detail band moved through the
        // whole data set.
        EXPECT_EQ(names, (QStringList{"Parafuso", "Porca", "Arruela"}));
    }
}

// ---- columns taken and their alignment ---------------------------------------

TEST_F(Listagem, HiddenColumnsByVariant) {
    columnsOfWidths({60, 120, 90});
    // Hides B, the middle column, so a variant that drops it must also close the gap it leaves.
    grid.setColumnVisible(1, false);
    struct Case {
        Variant variant;
        QStringList printed;
    };
    // The plain listing and the banded view honour the hidden flag; the grid-suite grade and the
    // table view print the column all the same.
    for (const Case& c : {Case{Variant::Listagem, {"A", "C"}}, Case{Variant::Grade5, {"A", "B", "C"}},
                          Case{Variant::TableView, {"A", "B", "C"}}, Case{Variant::BandedView, {"A", "C"}}}) {
        SCOPED_TRACE(variantName(c.variant));
        Built b = build(c.variant, &grid);
        const report::LayoutPage page = b.report->layout().pages.first();
        EXPECT_EQ(captions(page, QStringLiteral("ColumnHeaderBand1")), c.printed);
        const auto labels = elementsOf(page, QStringLiteral("ColumnHeaderBand1"));
        // C stands at 1 + 60 + 10 + 120 + 10 = 201 when B is printed, and at 71 when B is dropped
        // and takes no room.
        EXPECT_EQ(labels.last()->x, kMargin + (c.printed.size() == 3 ? 1 + 60 + 10 + 120 + 10 : 1 + 60 + 10))
            << "placed after the last printed column";
    }
}

TEST_F(Listagem, GridSuiteAlignmentFollowsTheFieldKind) {
    columnsOfWidths({60, 120, 90, 60});  // CODIGO number, NOME text, DATA date, FOTO blob
    // The grid's own alignments do not count in the grid-suite listing.
    for (int i = 0; i < 4; ++i) {
        // column() is changed as a local copy and put back with setColumn(). Centre appears in
        // none of the expected lists, so an alignment taken from the grid would show up at once.
        db::GridColumn c = grid.column(i);
        c.alignment = Qt::AlignHCenter;
        c.titleAlignment = Qt::AlignHCenter;
        grid.setColumn(i, c);
    }
    const Qt::Alignment L = Qt::AlignLeft, R = Qt::AlignRight;
    struct Case {
        Variant variant;
        QList<Qt::Alignment> expected;  // number, text, date, blob
    };
    // A number goes right and a blob left in all three. Text and date differ: left in the grade,
    // right in the table and banded views.
    for (const Case& c : {Case{Variant::Grade5, {R, L, L, L}}, Case{Variant::TableView, {R, R, R, L}},
                          Case{Variant::BandedView, {R, R, R, L}}}) {
        SCOPED_TRACE(variantName(c.variant));
        Built b = build(c.variant, &grid);
        const report::LayoutPage page = b.report->layout().pages.first();
        const auto labels = elementsOf(page, QStringLiteral("ColumnHeaderBand1"));
        const auto texts = elementsOf(page, QStringLiteral("DetailBand1"));
        // Guards the indexing by four below. The texts looked at are those of the first row.
        ASSERT_EQ(labels.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(labels[i]->alignment, c.expected[i]) << "label " << i;
            EXPECT_EQ(texts[i]->alignment, c.expected[i]) << "text " << i;
        }
    }
}

TEST_F(Listagem, PlainListingTakesTheGridsTitleAndCellAlignments) {
    columnsOfWidths({60, 120, 90});
    // NOME gets different alignments for title and cells, so a listing that used one for both
    // would fail.
    db::GridColumn nome = grid.column(1);
    nome.alignment = Qt::AlignHCenter;
    nome.titleAlignment = Qt::AlignRight;
    grid.setColumn(1, nome);
    db::GridColumn data = grid.column(2);
    data.alignment = Qt::AlignRight;  // no title alignment: as the cells
    data.caption.clear();             // no caption: the field's label
    grid.setColumn(2, data);

    TF_Listagem r;
    r.CriaRelatorio(&grid);
    const report::LayoutPage page = r.layout().pages.first();
    const auto labels = elementsOf(page, QStringLiteral("ColumnHeaderBand1"));
    const auto texts = elementsOf(page, QStringLiteral("DetailBand1"));
    ASSERT_EQ(labels.size(), 3);
    // CODIGO declares nothing: a number field is right-aligned in the grid.
    EXPECT_EQ(labels[0]->alignment, Qt::AlignRight);
    // The title falls back in the same way as the cells, so a column with no alignment of its own
    // stays lined up with its heading.
    EXPECT_EQ(texts[0]->alignment, Qt::AlignRight);
    EXPECT_EQ(labels[1]->alignment, Qt::AlignRight);
    EXPECT_EQ(texts[1]->alignment, Qt::AlignHCenter);
    EXPECT_EQ(labels[2]->alignment, Qt::AlignRight);
    // With the caption cleared the heading shows DATA, the field's own label, instead of staying
    // empty.
    EXPECT_EQ(labels[2]->text, QStringLiteral("DATA"));
}

// A title wider than its grid column widens the printed column (title and
// texts alike), in both listings, so no title is cut; the next column
// follows it.
TEST_F(Listagem, AColumnIsNeverNarrowerThanItsTitle) {
    columnsOfWidths({30, 40});
    db::GridColumn longa = grid.column(0);
    longa.caption = QStringLiteral("Descrição Tp.Movimentação");
    grid.setColumn(0, longa);
    // Reads the column back and sets the width once more through setColumns(), so the column is
    // narrower than its title whatever setColumn() did with it.
    longa = grid.column(0);
    longa.width = 30;  // narrower than its title, as a grid column may be declared
    grid.setColumns({longa, grid.column(1)});
    for (Variant v : {Variant::Listagem, Variant::Grade5}) {
        SCOPED_TRACE(variantName(v));
        Built b = build(v, &grid);
        const report::LayoutPage page = b.report->layout().pages.first();
        const auto labels = elementsOf(page, QStringLiteral("ColumnHeaderBand1"));
        const auto texts = elementsOf(page, QStringLiteral("DetailBand1"));
        ASSERT_EQ(labels.size(), 2);
        // Measured with the font the label prints in, which is bold and so wider than the regular
        // face.
        const double precisa = report::TextPrintable::measure(labels[0]->font, labels[0]->text).width();
        EXPECT_GE(labels[0]->width, precisa) << labels[0]->text.toStdString();
        EXPECT_EQ(texts[0]->width, labels[0]->width);
        // Had the first column kept its 30 units, the second would start at 1 + 30 + 10 = 41, in
        // the middle of the long title.
        EXPECT_GE(labels[1]->x, labels[0]->x + labels[0]->width);
    }
}

// ---- a grid without data --------------------------------------------------------

TEST_F(Listagem, GridWithoutDataSetGivesTheFrameOnly) {
    ui::DBGrid withoutSource;
    // Declared before the grid that uses it, so that it outlives that grid.
    db::DataSource emptySource;
    ui::DBGrid withoutQuery;
    withoutQuery.setDataSource(&emptySource);
    // Three ways of having no data: a grid without a source, a source without a data set, and no
    // grid at all. The cast gives the braced list a single element type; a bare nullptr would stop
    // it from being deduced.
    for (ui::DBGrid* g : {&withoutSource, &withoutQuery, static_cast<ui::DBGrid*>(nullptr)}) {
        for (Variant v : {Variant::Listagem, Variant::Grade5, Variant::TableView, Variant::BandedView}) {
            SCOPED_TRACE(variantName(v));
            Built b = build(v, g);
            // Without a data set the listing still lays out one page, unlike an open but empty
            // query in TF_Listagem, which gives none.
            EXPECT_EQ(b.report->dataSet(), nullptr);
            EXPECT_TRUE(b.header->printables().isEmpty());
            EXPECT_TRUE(b.detail->printables().isEmpty());
            const report::Layout layout = b.report->layout();
            ASSERT_EQ(layout.pageCount(), 1);
            const report::LayoutPage& page = layout.pages.first();
            // The title set in the design remains, since these calls put no other in its place.
            EXPECT_EQ(page.find(QStringLiteral("QRLabel1"))->text, QStringLiteral("Título do Relatório"));
            EXPECT_NE(page.find(QStringLiteral("QRSysData2")), nullptr);
            EXPECT_TRUE(elementsOf(page, QStringLiteral("DetailBand1")).isEmpty());
            EXPECT_EQ(layout.pageSize, QSize(794, 1123));
        }
    }
}

TEST_F(Listagem, EmptyDataSetPrintsOnlyInTheGridSuiteListing) {
    query.close();
    // The condition is false for each row, so the query opens with its fields known and no
    // records.
    query.setSql({QStringLiteral("SELECT CODIGO, NOME, DATA, FOTO FROM ORBEX_MAT.LISTA WHERE 1 = 0")});
    query.open();
    columnsOfWidths({60, 120});
    // TF_Listagem with a data set but no rows has no page at all. The temporary Built lives to the
    // end of the statement, long enough for layout() and isEmpty().
    EXPECT_TRUE(build(Variant::Listagem, &grid).report->layout().isEmpty());
    Built b = build(Variant::Grade5, &grid);
    const report::Layout layout = b.report->layout();
    ASSERT_EQ(layout.pageCount(), 1);
    // The grid-suite listing still gives one page, with its column titles and no rows.
    EXPECT_EQ(captions(layout.pages.first(), QStringLiteral("ColumnHeaderBand1")), (QStringList{"A", "B"}));
    EXPECT_EQ(b.report->title(), QStringLiteral("Visualização"));
}

// ---- the logo ------------------------------------------------------------------

TEST_F(Listagem, LogoIsLoadedOncePerReportAndItsAbsenceIgnored) {
    columnsOfWidths({60});
    for (Variant v : {Variant::Listagem, Variant::Grade5}) {
        SCOPED_TRACE(variantName(v));
        // Must come first in each pass: it needs company 5 to have no logo stored.
        Built none = build(v, &grid);
        auto* logo = none.report->find<report::Image>(QStringLiteral("QRImage1"));
        EXPECT_EQ(none.report->layout().pageCount(), 1) << "no logo stored: prints without one";
        // The image's tag records the attempt, not the result: 0 before the first layout and 1
        // after it, even when no logo was found.
        EXPECT_EQ(logo->tag(), 1);
        EXPECT_TRUE(logo->picture().isNull());

        QImage red(4, 2, QImage::Format_RGB32);
        red.fill(Qt::red);
        setLogo(red);
        Built b = build(v, &grid);
        logo = b.report->find<report::Image>(QStringLiteral("QRImage1"));
        EXPECT_EQ(logo->tag(), 0) << "not read before the report prints";
        // The first layout reads the logo. The stored picture is 4 x 2, so the pixel at (1, 1)
        // lies within it.
        report::Layout layout = b.report->layout();
        EXPECT_EQ(logo->tag(), 1);
        EXPECT_EQ(layout.pages.first().find(QStringLiteral("QRImage1"))->image.pixelColor(1, 1), QColor(Qt::red));

        // fill() detaches the copy, so `red` keeps its colour.
        QImage blue = red;
        blue.fill(Qt::blue);
        setLogo(blue);
        // The same report laid out again keeps the picture it already holds, though the database
        // now has the blue one.
        layout = b.report->layout();
        EXPECT_EQ(layout.pages.first().find(QStringLiteral("QRImage1"))->image.pixelColor(1, 1), QColor(Qt::red))
            << "read once per report";

        // A blue logo is stored at this point, so the empty picture comes from the disabled image
        // and not from missing data.
        Built disabled = build(v, &grid);
        logo = disabled.report->find<report::Image>(QStringLiteral("QRImage1"));
        logo->setEnabled(false);
        disabled.report->layout();
        EXPECT_EQ(logo->tag(), 0);
        EXPECT_TRUE(logo->picture().isNull());
        // Clears the logo for the next variant, whose first check expects none.
        folder.execRaw("UPDATE ORBEX_FIS.EMPRESA SET LOGOTIPO = NULL");
    }
}

// ---- printing from a list window ---------------------------------------------------

class ImprimeListagemTest : public Listagem {
protected:
    // The runner is static and shared by all reports, and the tests' lambdas hold references to
    // their locals. Without this reset a later preview would call into a finished test.
    void TearDown() override { report::Report::previewRunner = nullptr; }
};

TEST_F(ImprimeListagemTest, PreviewsTheTitledListingAndFreesIt) {
    columnsOfWidths({60, 120});
    grid.setColumnVisible(1, false);
    struct Case {
        TipoListagem tipo;
        const char* className;
        // Columns expected in the header band with B hidden: 1 where the hidden flag counts, 2
        // where it doesn't.
        int columns;
    };
    for (const Case& c : {Case{TipoListagem::Grade, "TF_Listagem", 1}, Case{TipoListagem::Grade5, "TF_Listagem5", 2},
                          Case{TipoListagem::TabelaSuite, "TF_Listagem5", 2},
                          Case{TipoListagem::BandasSuite, "TF_Listagem5", 1}}) {
        SCOPED_TRACE(c.className);
        // A QPointer turns null when its object is destroyed, so it shows after the call whether
        // the report was freed without owning it.
        QPointer<report::Report> shown;
        // Counted so that a listing that never reached the preview can't pass, since `shown` would
        // then be null as well.
        int previews = 0;
        report::Report::previewRunner = [&](report::Report& r) {
            ++previews;
            shown = &r;
            EXPECT_STREQ(r.metaObject()->className(), c.className);
            // The report belongs to the application object while it is shown. It must be freed
            // right after the preview all the same, not when the application ends.
            EXPECT_EQ(r.parent(), QCoreApplication::instance());
            EXPECT_EQ(r.find<report::Label>(QStringLiteral("QRLabel1"))->caption(), QStringLiteral("Listagem Teste"));
            EXPECT_EQ(r.band(QStringLiteral("ColumnHeaderBand1"))->printables().size(), c.columns);
        };
        // Returns after the runner has run, so the checks below see the finished state.
        ImprimeListagem(&grid, QStringLiteral("Listagem Teste"), c.tipo);
        EXPECT_EQ(previews, 1);
        EXPECT_TRUE(shown.isNull()) << "freed after the preview";
    }

    int previews = 0;
    // The runner set in the loop refers to variables of an iteration that is over, so it is
    // replaced before the next call.
    report::Report::previewRunner = [&](report::Report&) { ++previews; };
    ImprimeListagem(nullptr, QStringLiteral("Listagem"), TipoListagem::Grade);
    EXPECT_EQ(previews, 0) << "no grid: nothing happens";
    // A bool does not convert to the scoped enum TipoListagem, so this goes through a separate
    // overload; it previews once like the other.
    ImprimeListagem(&grid, QStringLiteral("Listagem"), true);
    EXPECT_EQ(previews, 1);
}

TEST_F(ImprimeListagemTest, FailingPreviewPropagatesAndTheReportIsStillFreed) {
    columnsOfWidths({60});
    QPointer<report::Report> shown;
    report::Report::previewRunner = [&](report::Report& r) {
        // Noted before the throw, so the later null check speaks about a report that did exist.
        shown = &r;
        throw std::runtime_error("impressora indisponível");
    };
    // The exception leaves ImprimeListagem with its type unchanged. The report must be freed on
    // this path too, although the code after the preview is never reached.
    EXPECT_THROW(ImprimeListagem(&grid, QStringLiteral("Listagem"), false), std::runtime_error);
    EXPECT_TRUE(shown.isNull());
}

// ---- a page of a listing as a picture ------------------------------------------------

// Draws the first page of a listing of requisition-like rows at twice the
// design size into <build>/screens/listagem.png.
TEST_F(Listagem, ScreenOfAListingPage) {
    // The statements are gathered in one string and run together, the CREATE TABLE first.
    std::string sql =
        "CREATE TABLE ORBEX_MAT.REQ_DEMO (REQUISICAO VARCHAR2(20), DATA DATE, SOLICITANTE VARCHAR2(40), "
        "ALMOXARIFADO NUMBER, SITUACAO VARCHAR2(20), VALOR NUMBER);";
    const char* people[] = {"Ana Souza", "Bruno Lima", "Carla Dias", "Eduardo Reis", "Fernanda Rocha"};
    const char* states[] = {"Não Atendida", "Atendida", "Cancelada"};
    for (int i = 1; i <= 24; ++i) {
        // Padding to nine digits makes the text order of REQUISICAO the same as the numeric one;
        // unpadded, 10 would sort before 2.
        const std::string numero = QString::number(i).rightJustified(9, u'0').toStdString();
        // The remainders cycle through the short lists. Row 1 takes people[1] and states[1],
        // ALMOXARIFADO 11 and VALOR 137.5; the check of the first row's name depends on this.
        sql += "INSERT INTO ORBEX_MAT.REQ_DEMO VALUES ('2026 / " + numero + "', " + std::to_string(46080 + i) +
               ", '" + people[i % 5] + "', " + std::to_string(10 + i % 3) + ", '" + states[i % 3] + "', " +
               std::to_string(i * 137.5) + ");";
    }
    folder.execRaw(sql.c_str());
    query.close();
    query.setSql({QStringLiteral("SELECT * FROM ORBEX_MAT.REQ_DEMO ORDER BY REQUISICAO")});
    query.open();
    // Asked for after open(), because VALOR belongs to this SELECT and not to the one SetUp()
    // opened.
    query.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00"));
    auto col = [](const char* field, const char* caption, int width) {
        db::GridColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.caption = QString::fromUtf8(caption);
        c.width = width;
        return c;
    };
    // The widths end at 601 + 100 = 701, within the standing band of 718, so the page stays
    // upright.
    grid.setColumns({col("REQUISICAO", "Requisição", 130), col("DATA", "Data", 80),
                     col("SOLICITANTE", "Solicitante", 170), col("ALMOXARIFADO", "Almox.", 60),
                     col("SITUACAO", "Situação", 110), col("VALOR", "Valor", 100)});
    QImage logo(320, 90, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with `logo` before setLogo()
        // encodes it.
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x1F, 0x4E, 0x79));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRect(4, 4, 312, 82), 14, 14);
        // The shape was filled without an outline; text is drawn with the pen, so one is needed
        // again here.
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(34);
        f.setBold(true);
        p.setFont(f);
        p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("METALÚRGICA"));
    }
    setLogo(logo);
    TF_Listagem r;
    r.CriaRelatorio(&grid);
    r.QRLabel1->setCaption(QStringLiteral("Listagem Manutenção de Requisições"));

    // Twice the design size, matched by scale(2, 2) below. A new QImage holds undefined pixels,
    // hence the fill before any drawing.
    QImage page(r.pageSize() * 2, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(2, 2);
    r.render(painter, 0);
    // Ends the drawing before the pixels are read and the picture is saved.
    painter.end();

    // Layout positions are in design units, so each coordinate is doubled before it is looked up
    // in the picture.
    const report::LayoutPage laid = r.layout().pages.first();
    const QRect header = laid.bandsNamed(QStringLiteral("ColumnHeaderBand1")).first()->rect();
    // Four pixels in from the right edge is beyond the last column, which ends at 701 of 718, so
    // no title can cover the band's colour.
    EXPECT_EQ(page.pixelColor(header.right() * 2 - 4, header.center().y() * 2), QColor(0xC0, 0xC0, 0xC0))
        << "silver column header";
    // DBText3 is the third column's text, SOLICITANTE, and find() is expected to give the one of
    // the first row.
    const report::PlacedElement* firstName = laid.find(QStringLiteral("DBText3"));
    ASSERT_NE(firstName, nullptr);
    EXPECT_EQ(firstName->text, QStringLiteral("Bruno Lima"));
    bool inked = false;
    const QRect text(firstName->x * 2, firstName->y * 2, firstName->width * 2, firstName->height * 2);
    // Looks for a single dark pixel within the text's area and stops at the first one. A blank or
    // very pale area fails.
    for (int y = text.top(); y <= text.bottom() && !inked; ++y)
        for (int x = text.left(); x <= text.right() && !inked; ++x) inked = page.pixelColor(x, y).lightness() < 128;
    EXPECT_TRUE(inked) << "the first row's name is drawn";

    const QString screens = QCoreApplication::applicationDirPath() + QStringLiteral("/../screens");
    // mkpath() also creates missing parent folders and succeeds when the folder is already there.
    ASSERT_TRUE(QDir().mkpath(screens));
    EXPECT_TRUE(page.save(screens + QStringLiteral("/listagem.png")));
}

}  // namespace
