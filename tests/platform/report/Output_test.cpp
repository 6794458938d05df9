// What leaves the engine: PDF files, pages drawn on a painter, the preview
// (through its runner) and the preview window's set-up.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportError.h"

namespace {

using report::BandKind;
using report::Orientation;
using report::Report;

// Adds a file reader and a temporary folder to the report fixture. Every test gets a fresh
// instance, so a file written by one test is not there for the next, and the folder goes away with
// the instance.
class Output : public reporttest::ReportFixture {
protected:
    // A file that cannot be opened reads as empty, the same as an empty one, so a missing PDF
    // shows up in the caller's comparison and not here.
    QByteArray readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
};

// Counts the page objects in the raw file. The lookahead keeps the page tree node, "/Type /Pages",
// out of the count, and Latin-1 turns each byte into one character, so binary streams do not upset
// the search.
int pdfPages(const QByteArray& pdf) {
    return static_cast<int>(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// Width and height of the first page's media box, in points.
QSizeF mediaBox(const QByteArray& pdf) {
    // Accepts a box that starts at 0 0, with whole or decimal sizes. Without a match the result is
    // an invalid size of -1 by -1, which fails the caller's check against 842.
    const auto m = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"))
                       .match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

TEST_F(Output, PdfHasOnePagePerLaidOutPageInTheReportsOrientation) {
    addRows(20);
    db::Query q;
    openItems(q);
    for (Orientation o : {Orientation::Portrait, Orientation::Landscape}) {
        Report r;
        buildListing(r, &q);
        r.setOrientation(o);
        const QString path = dir_.filePath(QStringLiteral("listagem.pdf"));
        // The expected count is taken from the layout because the turned sheet is lower and holds
        // fewer rows: 20 rows make 3 pages upright (8, 8, 4) but not necessarily on its side.
        const int pages = r.layout().pageCount();
        ASSERT_TRUE(r.exportPdf(path));
        const QByteArray pdf = readAll(path);
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_GT(pdf.size(), 2000);
        EXPECT_EQ(pdfPages(pdf), pages);
        const QSizeF box = mediaBox(pdf);
        // The long side of A4 is 297 mm, or 841.9 points. Taking the larger side makes the check
        // independent of the orientation, which the next line tests.
        EXPECT_NEAR(std::max(box.width(), box.height()), 842, 1) << "A4";
        EXPECT_EQ(box.width() > box.height(), o == Orientation::Landscape);
    }
}

TEST_F(Output, PdfRefusalsWriteNothing) {
    db::Query q;
    openItems(q);  // no rows
    Report r;
    buildListing(r, &q);
    const QString path = dir_.filePath(QStringLiteral("existente.pdf"));
    {
        // The inner scope closes the file, so its contents are on disk before the export runs.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    EXPECT_FALSE(r.exportPdf(path)) << "an empty report has no page to write";
    EXPECT_EQ(readAll(path), QByteArray("anterior"));

    // Now the empty report has a page, so the export gets as far as the file name. A bad name is
    // refused with an exception, while an empty report just returned false.
    r.setPrintIfEmpty(true);
    struct Case {
        QString path;
        QString message;
    };
    const QString missing = dir_.filePath(QStringLiteral("nao/existe/x.pdf"));
    for (const Case& c : {Case{QStringLiteral("  "), QStringLiteral("Informe o nome do arquivo PDF.")},
                          Case{missing, QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(missing)}}) {
        try {
            r.exportPdf(c.path);
            ADD_FAILURE() << "wrote " << c.path.toStdString();
        } catch (const report::ReportError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(Output, RenderingAPageDrawsBandsAndText) {
    addRows(3);
    db::Query q;
    openItems(q);
    Report r;
    buildListing(r, &q);
    r.band(QStringLiteral("ColumnHeaderBand1"))->setColor(QColor(Qt::lightGray));
    r.find<report::Label>(QStringLiteral("QRLabel1"))->setFontSize(14);

    // One pixel per layout unit, so band positions serve directly as pixel positions. The fill is
    // needed because a new QImage holds undefined pixels.
    QImage image(r.pageSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The scope ends the painting before pixels are read, and frees the image for the second
        // painter below, as an image takes one active painter at a time.
        QPainter painter(&image);
        r.render(painter, 0);
    }
    // Column header band: 38..756 across, 138..188 down, empty.
    EXPECT_EQ(image.pixelColor(400, 160), QColor(Qt::lightGray));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white)) << "the margin stays blank";
    // The footer's top line at y 1038.
    EXPECT_EQ(qGray(image.pixel(400, 1038)), 0);
    // The right-aligned title, 14 points, in its rectangle at (356..756, 46..70).
    int dark = 0;
    // The rectangle is the label's own, moved by the margins of 38: 318 + 38 = 356 and 8 + 38 =
    // 46, with 400 by 24 added for the far corner. Fonts differ between machines, so dark pixels
    // are counted and no glyph shape is compared.
    for (int y = 46; y < 70; ++y)
        for (int x = 356; x < 756; ++x) dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
    int darkLeftHalf = 0;
    // The strip is the leftmost 100 of the 400 pixel columns, so a title up to 300 wide passes.
    for (int y = 46; y < 70; ++y)
        for (int x = 356; x < 456; ++x) darkLeftHalf += qGray(image.pixel(x, y)) < 128;
    EXPECT_EQ(darkLeftHalf, 0) << "a short title sits against the right edge";

    QPainter painter(&image);
    // Page indexes start at 0 and three rows fill a single page, so index 1 is past the end.
    EXPECT_THROW(r.render(painter, 1), report::ReportError);
}

TEST_F(Output, PreviewGoesThroughTheRunner) {
    Report r;
    buildListing(r, nullptr);
    Report* seen = nullptr;
    report::Report::previewRunner = [&](Report& shown) { seen = &shown; };
    r.preview();
    // The runner is static and its lambda refers to locals of this test, so it must not outlive
    // the test.
    report::Report::previewRunner = nullptr;
    EXPECT_EQ(seen, &r);
}

TEST_F(Output, PreviewWindowOpensMaximisedFittedAndSavesPdf) {
    addRows(2);
    db::Query q;
    openItems(q);
    Report r;
    buildListing(r, &q);
    r.setTitle(QStringLiteral("Visualização"));
    r.setOrientation(Orientation::Landscape);
    // The query, the report and the window are declared in this order so that the window is
    // destroyed first and the data it shows last.
    report::PreviewWindow w(r);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Visualização"));
    ASSERT_NE(w.previewWidget(), nullptr);
    EXPECT_EQ(w.previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_EQ(w.printer()->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(w.printer()->pageLayout().pageSize().id(), QPageSize::A4);
    ASSERT_NE(w.saveAsPdfAction(), nullptr);
    EXPECT_EQ(w.saveAsPdfAction()->text(), QStringLiteral("Salvar como PDF..."));

    const QString path = dir_.filePath(QStringLiteral("previa.pdf"));
    EXPECT_TRUE(w.saveAsPdf(path));
    EXPECT_EQ(pdfPages(readAll(path)), 1);
}

TEST_F(Output, PrintingOnTheDefaultPrinterNeedsOne) {
    // With a default printer present the call below would send it a real job.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer exists: nothing is printed here";
    Report r;
    buildListing(r, nullptr);
    try {
        r.printToDefaultPrinter();
        ADD_FAILURE() << "printed without a printer";
    } catch (const report::ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nenhuma impressora padrão está configurada."));
    }
}

}  // namespace
