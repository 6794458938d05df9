// Data-bound texts show what the field shows: its display format, or the
// text's own mask, on the row being printed.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "platform/report/ReportError.h"

namespace {

using report::Band;
using report::BandKind;
using report::Report;

class DBTextTest : public reporttest::ReportFixture {
protected:
    void SetUp() override {
        // The base class must set up first, since the rows go into the folder it provides.
        ReportFixture::SetUp();
        // Day 45000 is 2023-03-15.
        folder_.execRaw(
            "INSERT INTO ORBEX_MAT.ITENS VALUES (1, 'Ana', 1234.5, 45000, 'G1');"
            "INSERT INTO ORBEX_MAT.ITENS VALUES (2, 'Bia', NULL, NULL, 'G1');"
            "INSERT INTO ORBEX_MAT.ITENS VALUES (3, 'Caio', -1234567.891, 45000.75, 'G2');");
    }
};

// Each case prints three rows through one text. The mask wins over the field's display format, and
// with neither the plain value appears, with a decimal comma and no thousands separator.
TEST_F(DBTextTest, ShowsTheFieldThroughItsDisplayFormatOrTheMask) {
    struct Case {
        const char* field;
        const char* displayFormat;
        const char* mask;
        QStringList expected;  // rows 1, 2, 3
    };
    // Row 2 holds NULL and must give an empty text under either kind of format, not a zero or a
    // missing element. Row 3 falls on day 45000.75, so three quarters of the day read as 18:00
    // once the mask shows the time. With two decimals, its value ends in ,89 instead of ,891.
    const Case cases[] = {
        {"VALOR", ",0.00", "", {"1.234,50", "", "-1.234.567,89"}},
        {"VALOR", "", "", {"1234,5", "", "-1234567,891"}},
        {"VALOR", ",0.00", ",0.000", {"1.234,500", "", "-1.234.567,891"}},
        {"DATA", "dd/mm/yyyy", "", {"15/03/2023", "", "15/03/2023"}},
        {"DATA", "", "dd/mm/yyyy hh:nn", {"15/03/2023 00:00", "", "15/03/2023 18:00"}},
        {"NOME", "", "", {"Ana", "Bia", "Caio"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.displayFormat + "' '" + c.mask + "'");
        // The query is declared before the report that points to it, so it is destroyed after it.
        db::Query q;
        openItems(q);
        q.fieldByName(QString::fromLatin1(c.field)).setDisplayFormat(QString::fromLatin1(c.displayFormat));
        Report r;
        r.setDataSet(&q);
        report::DBText* text =
            r.addBand(BandKind::Detail)->addDBText(QStringLiteral("Campo"), QString::fromLatin1(c.field), 0, 0, 100, 16);
        text->setMask(QString::fromLatin1(c.mask));
        const report::Layout l = r.layout();
        QStringList shown;
        for (const report::PlacedElement* e : l.pages.at(0).findAll(QStringLiteral("Campo"))) shown << e->text;
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(DBTextTest, ATextBoundToAnotherDataSetReadsItsCurrentRow) {
    db::Query items;
    openItems(items);
    db::Query header;
    openItems(header);
    // Both queries hold the same rows, but each has its own position. The report steps through
    // items only, so the header text must show row 3 rather than the first item.
    header.setRecNo(3);
    Report r;
    r.setDataSet(&items);
    r.addBand(BandKind::PageHeader)
        ->addDBText(QStringLiteral("Solicitante"), QStringLiteral("NOME"), 0, 0, 100, 16)
        ->setDataSet(&header);
    r.addBand(BandKind::Detail)->addDBText(QStringLiteral("Item"), QStringLiteral("NOME"), 0, 0, 100, 16);
    // The page is copied because the layout it comes from is a temporary that ends with this
    // statement.
    const report::LayoutPage page = r.layout().pages.at(0);
    EXPECT_EQ(page.find(QStringLiteral("Solicitante"))->text, QStringLiteral("Caio"));
    EXPECT_EQ(page.findAll(QStringLiteral("Item")).size(), 3);
}

TEST_F(DBTextTest, AFieldTheDataSetLacksIsNamedInTheError) {
    db::Query q;
    openItems(q);
    Report r;
    r.setDataSet(&q);
    // Adding the text outside the try block is deliberate: an unknown field is accepted here and
    // reported only when the report is laid out.
    r.addBand(BandKind::Detail)->addDBText(QStringLiteral("DBText7"), QStringLiteral("PRECO"), 0, 0, 100, 16);
    try {
        r.layout();
        ADD_FAILURE() << "laid out a missing field";
    } catch (const report::ReportError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O campo \"PRECO\" de DBText7 não existe no conjunto de dados do relatório."));
    }
    // A failed layout must leave no page count behind and the data set on its first row.
    EXPECT_EQ(r.pageNumber(), 0);
    EXPECT_EQ(q.recNo(), 1);
}

}  // namespace
