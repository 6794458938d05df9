// Exporting a grid to CSV: the bytes a spreadsheet reads (byte-order mark,
// ';', quotes, CR LF), the columns, formats and rows as the grid shows them,
// the rows a list has not read yet, text that must not run as a formula,
// and a cancel or a failure that leaves no file behind. The command itself:
// the grid's context menu (alone or after the window's pop-up menu), its
// key, the file dialog, the messages in the user's language.
#include "UiFixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

#include "platform/ui/CsvFile.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/PopupMenu.h"
#include "support/WidgetTestSupport.h"

namespace {

using db::GridColumn;

// Field names and formats are read as Latin-1 and captions as UTF-8, so only a caption may hold
// accents here. Without a format the column's displayFormat stays empty.
GridColumn col(const char* field, const char* caption, const char* format = "") {
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.displayFormat = QString::fromLatin1(format);
    return c;
}

// A file that cannot be opened gives a marker text, so a comparison shows plainly that the file is
// missing and does not take it for an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

class GridExportTest : public uitest::UiFixture {
protected:
    // The added items bring the hard cases: 4 has the separator and quotes in its name, 5 a name
    // that starts like a formula and a null date, 6 a line break inside its name.
    void SetUp() override {
        UiFixture::SetUp();
        // Day 46374 is 18/12/2026.
        folder_.execRaw(
            "INSERT INTO ORBEX_MAT.ITEM VALUES (4, 'Ação; \"X\"', 46374, -5, 1, 'A', 'CX');"
            "INSERT INTO ORBEX_MAT.ITEM VALUES (5, '=1+1', NULL, 52, 0, 'F', '@A');"
            "INSERT INTO ORBEX_MAT.ITEM VALUES (6, 'duas' || CHAR(13) || CHAR(10) || 'linhas', 46374, 0.5, 0, "
            "'A', '-x');");
        // A fatal failure here keeps the test body from running, so no test works with a folder
        // that could not be created.
        ASSERT_TRUE(dir.isValid());
    }

    // A grid over the items other than 3, highest number first, with the
    // number column hidden between the shown ones.
    ui::DBGrid* grid() {
        // Tests open the query themselves, so they can set the packet size or look at the closed
        // state first. The rows come in the order 6, 5, 4, 2, 1.
        q.setSql({QStringLiteral("SELECT ID, NOME, DATA, VALOR, SEL, TIPO, UNIDADE FROM ORBEX_MAT.ITEM "
                                 "WHERE ID <> 3 ORDER BY ID DESC")});
        auto* g = place(new ui::DBGrid(&window));
        g->setObjectName(QStringLiteral("DBGrid1"));
        GridColumn sel = col("SEL", "Sel.");
        sel.checkBox = true;
        GridColumn id = col("ID", "Chave");
        id.visible = false;
        // The tests address columns by their place in this list: 0 NOME, 1 ID, 2 VALOR, 3 DATA, 4
        // SEL, 5 UNIDADE. TIPO is read by the query but has no column, so it must not turn up in
        // the file.
        g->setColumns({col("NOME", "Nome"), id, col("VALOR", "Valor", ",0.00"), col("DATA", "Data"), sel,
                       col("UNIDADE", "Unid.")});
        g->setDataSource(&ds);
        // The colon and the slash matter to the test of the file dialog, where the proposed name
        // must have them replaced.
        window.setWindowTitle(QStringLiteral("Lista: Itens/Teste"));
        window.resize(700, 400);
        return g;
    }
    QString file(const char* name = "itens.csv") const { return dir.filePath(QString::fromLatin1(name)); }
    // What the folder holds besides `keep`.
    QStringList leftovers(const QString& keep = {}) const {
        // Hidden files are listed too, so a temporary file whose name begins with a dot also
        // counts as left behind.
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(keep);
        return names;
    }

    // gtest builds a new fixture for each test, so each has its own folder, deleted with its
    // contents when the fixture goes.
    QTemporaryDir dir;
};

// U+FEFF encoded in UTF-8; the tests expect it directly before the first title.
const char kBom[] = "\xEF\xBB\xBF";

TEST_F(GridExportTest, WritesTheColumnsFormatsAndRowsTheGridShows) {
    ui::DBGrid* g = grid();
    q.open();
    const ui::GridExportResult r = ui::GridExport::write(g, file());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.rows, 5);
    // VALOR takes its column's format with the decimal comma, so 0.5 is written as 0,50 and 1234.5
    // as 1.234,50. The number -5 keeps its bare sign while the text -x gets an apostrophe. A null
    // gives an empty field, and the check box column gives 0 or 1. Quotes inside a name are
    // doubled and the whole name is quoted.
    const QByteArray expected = QByteArray(kBom) +
                                "Nome;Valor;Data;Sel.;Unid.\r\n"
                                "\"duas\r\nlinhas\";0,50;18/12/2026;0;'-x\r\n"
                                "'=1+1;52,00;;0;'@A\r\n"
                                "\"A\xC3\xA7\xC3\xA3o; \"\"X\"\"\";-5,00;18/12/2026;1;CX\r\n"
                                "Bruno;;;1;KG\r\n"
                                "Ana;1.234,50;15/03/2023;0;UN\r\n";
    EXPECT_EQ(readAll(file()), expected);
    EXPECT_EQ(leftovers(QStringLiteral("itens.csv")), QStringList());
}

TEST_F(GridExportTest, FollowsTheColumnsAsShownNow) {
    ui::DBGrid* g = grid();
    q.open();
    g->setColumnVisible(1, true);                // the number shown again
    g->setColumnVisible(5, false);               // the unit hidden
    // moveSection takes visual positions, and hidden sections count among them. Nothing has moved
    // yet, so VALOR, column 2, is also at position 2.
    g->horizontalHeader()->moveSection(2, 0);    // the value dragged first
    ASSERT_TRUE(ui::GridExport::write(g, file()).ok());
    // Splitting at LF leaves the CR on the lines and also cuts the break inside the name of item
    // 6, so that row takes up entries 1 and 2.
    const QList<QByteArray> lines = readAll(file()).split('\n');
    EXPECT_EQ(lines.value(0), QByteArray(kBom) + "Valor;Nome;Chave;Data;Sel.\r");
    EXPECT_EQ(lines.value(1), "0,50;\"duas\r");
    EXPECT_EQ(lines.value(2), "linhas\";6;18/12/2026;0\r");
}

// Cells a spreadsheet would take for a formula get an apostrophe when they
// are text; numbers keep their sign. Quoting comes after the guard.
TEST(CsvField, QuotesAndGuardsAsASpreadsheetNeeds) {
    struct Case {
        const char* text;
        bool number;
        const char* written;
    } cases[] = {
        {"Ação", false, "Ação"},
        {"", false, ""},
        {"a;b", false, "\"a;b\""},
        {"diz \"oi\"", false, "\"diz \"\"oi\"\"\""},
        {"l1\nl2", false, "\"l1\nl2\""},
        {"=HYPERLINK(\"x\")", false, "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+55 11 5555", false, "'+55 11 5555"},
        {"-5,00", false, "'-5,00"},
        {"-5,00", true, "-5,00"},
        {"@SUM(A1)", false, "'@SUM(A1)"},
        {"\tx", false, "'\tx"},
        {"=1;2", false, "\"'=1;2\""},
        {"a=b", false, "a=b"},
    };
    // The table fixes the order of the two steps: "=1;2" first becomes '=1;2, then its semicolon
    // puts quotes around the apostrophe as well. "a=b" shows that an equals sign further in is
    // left alone, and "-5,00" appears both as text and as a number.
    for (const Case& c : cases)
        EXPECT_EQ(ui::csvField({QString::fromUtf8(c.text), c.number}), QString::fromUtf8(c.written)) << c.text;
    // The last cell is empty, so nothing stands between its separator and the CR LF. The comma in
    // 1,5 calls for no quotes because the separator is the semicolon.
    EXPECT_EQ(ui::csvLine({{QStringLiteral("a")}, {QStringLiteral("1,5"), true}, {}}), QStringLiteral("a;1,5;\r\n"));
}

TEST_F(GridExportTest, ReadsTheRowsAListHasNotReadYet) {
    ui::DBGrid* g = grid();
    // Set before opening, so that opening reads two of the five rows. The two assertions below
    // make sure of it; with the whole list already read, the test would prove nothing.
    q.setPacketRecords(2);
    q.open();
    ASSERT_FALSE(q.allRowsRead());
    ASSERT_EQ(g->gridModel()->rowCount(), 2);
    QList<std::pair<int, int>> reports;
    // Returning true lets the export go on; the cancel test returns false from the same callback.
    const ui::GridExportResult r = ui::GridExport::write(g, file(), [&](int written, int total) {
        reports << std::pair{written, total};
        return true;
    });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.rows, 5);
    EXPECT_EQ(readAll(file()).count("\r\n"), 7) << "title, five rows, one of them on two lines";
    // The first report already has the full total of 5, though the grid held two rows before the
    // call.
    EXPECT_EQ(reports.value(0), std::pair(0, 5));
    EXPECT_EQ(reports.value(reports.size() - 1), std::pair(5, 5));
    EXPECT_EQ(g->gridModel()->rowCount(), 5) << "the grid shows the rows read for the export";
}

TEST_F(GridExportTest, CancelLeavesNoFileAndTheOldOneAsItWas) {
    ui::DBGrid* g = grid();
    q.open();
    {
        // The inner block closes the file, so its six bytes are on disk before the export starts.
        QFile old(file());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    // The callback agrees until written reaches total, so it refuses at 5 of 5. Even a cancel this
    // late must leave the old content in place.
    const ui::GridExportResult r =
        ui::GridExport::write(g, file(), [](int written, int total) { return written < total; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(readAll(file()), "antigo");
    EXPECT_EQ(leftovers(QStringLiteral("itens.csv")), QStringList());
}

// Keeps files this process writes under `bytes` (writing past it fails as on
// a full disk) while alive.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error instead,
        // so this has to come before the limit is lowered.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Only the soft limit changes. The hard limit is kept, because an unprivileged process
        // could not raise it again afterwards.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler does, so there is no moment with the low limit
        // and the deadly signal together.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    // The limit holds for the whole process and not just for the export, so an object of this
    // class should live as briefly as possible.
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(GridExportTest, AFailureLeavesNoPartialFile) {
    ui::DBGrid* g = grid();
    q.open();
    const ui::GridExportResult missing = ui::GridExport::write(g, dir.filePath(QStringLiteral("falta/itens.csv")));
    EXPECT_EQ(missing.error, ui::CsvError::CannotCreate);
    // The export must not create the missing folder on its way to the error.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("falta"))));

    {
        QFile old(file());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    ui::GridExportResult full;
    {
        // The mark and the title line take 31 bytes and the row of item 6 another 38, 69 in all.
        // With 60 the export can begin but cannot finish even its first row.
        FileSizeLimit limit(60);
        full = ui::GridExport::write(g, file());
    }
    EXPECT_EQ(full.error, ui::CsvError::CannotWrite);
    EXPECT_EQ(readAll(file()), "antigo") << "the old file is only replaced by a complete one";
    EXPECT_EQ(leftovers(QStringLiteral("itens.csv")), QStringList());
}

class GridExportCommandTest : public GridExportTest {
protected:
    void SetUp() override {
        GridExportTest::SetUp();
        ui::LanguageDispatcher::setMain(&languages);
    }
    void TearDown() override {
        // The dispatcher is a member of the fixture, so the global pointer has to be cleared
        // before the fixture is destroyed.
        ui::LanguageDispatcher::setMain(nullptr);
        GridExportTest::TearDown();
    }
    // Right-clicks the grid's cells; returns the menu that opened.
    static QMenu* rightClick(ui::DBGrid* g) {
        // Needs an open query with at least one row and a window on the screen, or there is no
        // cell to click on.
        const QPoint at = g->visualRect(g->gridModel()->index(0, 0)).center();
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, g->viewport()->mapToGlobal(at));
        // sendEvent delivers at once, so the menu is already the active popup on the next line.
        // That works only while the menu opens without a loop of its own. The result is null when
        // no menu opened.
        QApplication::sendEvent(g->viewport(), &e);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static QStringList captions(const QMenu* menu) {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('|') + a->shortcut().toString());
        return out;
    }

    // Languages are numbered from 1 in this order, so 2 is Spanish and 3 English.
    ui::LanguageDispatcher languages{{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}};
    testsupport::ScriptedMessages messages;
    testsupport::ScriptedFileDialogs files;
};

TEST_F(GridExportCommandTest, TheKeyAsksTheFileWritesItAndSaysSo) {
    ui::DBGrid* g = grid();
    // The hook is static and would outlive this test, which is why it is cleared right after the
    // key.
    ui::GridExport::setProgressHook([](int, int) { return true; });
    q.setPacketRecords(2);
    q.open();
    ASSERT_TRUE(uitest::showActive(&window));
    g->setFocus();
    files.answer(file());
    QTest::keyClick(g, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ui::GridExport::setProgressHook({});

    ASSERT_EQ(files.asked().size(), 1);
    EXPECT_EQ(files.asked()[0].caption, QStringLiteral("Exportar para CSV"));
    // The window's title "Lista: Itens/Teste" gives the name: the colon and the slash each become
    // an underscore, and the extension is added.
    EXPECT_EQ(QFileInfo(files.asked()[0].path).fileName(), QStringLiteral("Lista_ Itens_Teste.csv"));
    EXPECT_EQ(files.asked()[0].filter, QStringLiteral("Arquivos CSV (*.csv)"));
    EXPECT_EQ(readAll(file()).count("\r\n"), 7);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, ui::MsgKind::Information);
    // Compared only up to the line break, since the path after it differs from run to run.
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("5 registro(s) exportado(s) para\r")));

    // The next export offers the folder used last; cancelling writes nothing.
    QTest::keyClick(g, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    // No answer was queued for this second dialog, which counts as a cancel; the message count
    // below therefore stays at 1.
    ASSERT_EQ(files.asked().size(), 2);
    EXPECT_EQ(QFileInfo(files.asked()[1].path).absolutePath(), QFileInfo(file()).absolutePath());
    EXPECT_EQ(messages.messages().size(), 1);
}

TEST_F(GridExportCommandTest, AFailureIsReportedInTheUsersLanguage) {
    ui::DBGrid* g = grid();
    q.open();
    languages.setActiveLanguage(3);
    files.answer(dir.filePath(QStringLiteral("falta/itens.csv")));
    // Triggering the action needs neither a shown window nor the focus, unlike the key.
    g->exportAction()->trigger();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("Error"));
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("The file\r")));
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("could not be created")));
    EXPECT_EQ(files.asked()[0].caption, QStringLiteral("Export to CSV"));
}

TEST_F(GridExportCommandTest, TheContextMenuOffersItAfterTheWindowsItems) {
    ui::DBGrid* g = grid();
    QAction* export1 = g->exportAction();
    EXPECT_FALSE(export1->isEnabled()) << "nothing to export before the query opens";
    q.open();
    EXPECT_TRUE(export1->isEnabled());
    ASSERT_TRUE(uitest::showActive(&window));

    // A grid without a menu around it offers the item alone.
    QMenu* own = rightClick(g);
    ASSERT_TRUE(own);
    EXPECT_EQ(captions(own), QStringList({"Exportar para CSV...|Ctrl+Shift+E"}));
    // Closed before the next right-click, which looks for whichever popup is active.
    own->close();

    // The window's menu opens with its items, then the grid's.
    auto* menu = new ui::PopupMenu(&window, QStringLiteral("PopupMenu1"));
    menu->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert), [] {});
    // The grid's item changes to Spanish with the dispatcher, while the window's own item keeps
    // the caption it was given.
    languages.setActiveLanguage(2);
    ASSERT_EQ(rightClick(g), menu);
    EXPECT_EQ(captions(menu), QStringList({"&Novo|Ins", "-", "Exportar a CSV...|Ctrl+Shift+E"}));
    menu->close();
    // One pass of events gives a removal put off until after the close the chance to run before
    // the captions are read again.
    QCoreApplication::processEvents();
    EXPECT_EQ(captions(menu), QStringList({"&Novo|Ins"})) << "the grid's items leave with the menu";

    // Choosing the item runs the export.
    ASSERT_EQ(rightClick(g), menu);
    files.answer(file());
    messages.answer(ui::MsgButton::Ok);
    // Triggered while the menu is still open, as when a user picks the item.
    export1->trigger();
    menu->close();
    EXPECT_TRUE(QFile::exists(file()));
}

}  // namespace
