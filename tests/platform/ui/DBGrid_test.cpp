// The data grid: its selected row and the query's current record follow
// each other, columns keep their numbers and layout, titles and cells
// signal clicks, the owner-draw hook colours cells, check-box columns toggle
// their field and the footer sums up.
#include "UiFixture.h"

#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>

#include "platform/db/Field.h"
#include "platform/ui/DBGrid.h"

namespace {

using db::DataSetState;
using db::FooterKind;
using db::GridColumn;

// The field name is read as Latin-1 and the caption as UTF-8, so accented letters belong in
// captions.
GridColumn col(const char* field, const char* caption = "") {
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    return c;
}

// Places a grid on the fixture's window and turns cell numbers into mouse clicks. Rows and columns
// of the grid count from 0 while the query's recNo counts from 1, so row 2 goes with record 3
// throughout these tests.
class DBGridTest : public uitest::UiFixture {
protected:
    // Columns are set before the data source, and the tests open the query after this call, so
    // they also check that the grid fills itself when the query opens. The window gets a size that
    // leaves room for the cells the tests click and grab.
    ui::DBGrid* grid(const QList<GridColumn>& columns = {}) {
        auto* g = place(new ui::DBGrid(&window));
        g->setObjectName(QStringLiteral("DBGrid1"));
        g->setColumns(columns);
        g->setDataSource(&ds);
        window.resize(600, 400);
        return g;
    }
    // The rectangle is in viewport coordinates and is empty for a hidden cell, so the cell must be
    // shown before its centre means anything.
    static QPoint cellCentre(ui::DBGrid* g, int row, int column) {
        return g->visualRect(g->gridModel()->index(row, column)).center();
    }
    // Sent to the viewport and not to the grid, because an item view takes its mouse events there
    // and the point is in that widget's coordinates.
    static void clickCell(ui::DBGrid* g, int row, int column) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, row, column));
    }
};

TEST_F(DBGridTest, SelectedRowAndCurrentRecordFollowEachOther) {
    ui::DBGrid* g = grid({col("ID"), col("NOME"), col("VALOR")});
    q.open();
    ASSERT_TRUE(uitest::showActive(&window));
    EXPECT_EQ(g->currentIndex().row(), 0);
    q.setRecNo(3);
    EXPECT_EQ(g->currentIndex().row(), 2) << "moving the query selects its row";
    EXPECT_TRUE(g->selectionModel()->isRowSelected(2, {}));

    clickCell(g, 1, 1);
    EXPECT_EQ(q.recNo(), 2) << "clicking a row moves the query";
    // The opposite direction from setRecNo: the key moves the grid's selection and the query
    // follows, from record 2 to 3.
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(q.recNo(), 3);

    // A move the query refuses leaves the selection on the query's record.
    uitest::HookCapture hook;
    // Leaving an edited row posts it, so a beforePost that throws makes the query refuse the move.
    // The click on row 0 would lead to record 1, but the query stays on 3 and the grid has to take
    // its selection back to row 2. The message reaches the hook once.
    q.beforePost = [](db::Query&) { throw db::DatabaseError(QStringLiteral("valor obrigatório")); };
    q.edit();
    q.fieldByName("NOME").setAsString(QStringLiteral("Clara"));
    clickCell(g, 0, 1);
    EXPECT_EQ(hook.messages, QStringList({"valor obrigatório"}));
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_EQ(g->currentIndex().row(), 2);

    // The handler is removed and the edit dropped before closing, so that reopening starts without
    // an unfinished change.
    q.beforePost = nullptr;
    q.cancel();
    q.close();
    q.open();
    EXPECT_EQ(g->currentIndex().row(), 0) << "a reopened query selects its first row";
}

TEST_F(DBGridTest, SelectedColumnMovesAlongTheShownColumns) {
    ui::DBGrid* g = grid({col("ID"), col("NOME"), col("DATA"), col("VALOR")});
    q.open();
    q.setRecNo(2);
    g->setSelectedIndex(1);
    EXPECT_EQ(g->selectedIndex(), 1);
    EXPECT_EQ(g->currentIndex().row(), 1) << "the row does not change";
    // Hiding does not renumber: DATA remains column 2, and the step from column 1 lands on 3.
    g->setColumnVisible(2, false);
    g->selectNextColumn();
    EXPECT_EQ(g->selectedIndex(), 3) << "a hidden column is skipped";
    g->selectNextColumn();
    // Wrapping round stays within the record, as the check on recNo below confirms. Moving on to
    // the next row belongs to cell navigation.
    EXPECT_EQ(g->selectedIndex(), 0) << "from the last column back to the first";
    EXPECT_EQ(q.recNo(), 2);
    q.next();
    EXPECT_EQ(g->selectedIndex(), 0) << "moving the query keeps the column";
}

TEST_F(DBGridTest, HiddenColumnsKeepTheirNumbersAndLayoutAcrossReopening) {
    ui::DBGrid* g = grid({col("ID"), col("NOME", "Nome"), col("VALOR")});
    q.open();
    g->setColumnVisible(1, false);
    g->setColumnWidth(2, 123);
    // The name is matched without regard to case, and the number counts the hidden column 1 as
    // well.
    EXPECT_EQ(g->columnOfField("valor"), 2);
    // Compares addresses: the grid hands out the query's own field and not a copy.
    EXPECT_EQ(g->fieldAt(2), &q.fieldByName("VALOR"));
    q.close();
    q.open();
    EXPECT_TRUE(g->isColumnHidden(1));
    EXPECT_EQ(g->columnWidth(2), 123);
    g->setColumnVisible(1, true);
    EXPECT_FALSE(g->isColumnHidden(1));
    // Qt reports a width of 0 for a hidden column, so a width above 0 shows that the column came
    // back with a usable size.
    EXPECT_GT(g->columnWidth(1), 0);
    EXPECT_EQ(g->gridModel()->headerData(1, Qt::Horizontal).toString(), "Nome");
}

TEST_F(DBGridTest, ColumnsComeFromTheFieldsWhenNoneAreDeclared) {
    ui::DBGrid* g = grid();
    // The field is added and hidden before the query opens, and the setting has to survive the
    // opening. With no columns declared the grid makes them from the visible fields, so SEL gets
    // no column and its lookup gives -1.
    q.addField(QStringLiteral("SEL")).setVisible(false);
    q.open();
    EXPECT_EQ(g->columnCount(), 6);
    EXPECT_EQ(g->fieldNameAt(0), "ID");
    EXPECT_EQ(g->columnOfField("SEL"), -1);
}

TEST_F(DBGridTest, CellsUseTheFormatsAndAlignments) {
    GridColumn valor = col("VALOR", "Valor");
    valor.titleAlignment = Qt::AlignCenter;
    GridColumn id = col("ID");
    // The two formats come by different ways: ID takes its column's "000", which turns 1 into 001,
    // and VALOR takes its field's ",0.00", which gives 1.234,50 with a point for thousands and a
    // comma for decimals.
    id.displayFormat = QStringLiteral("000");
    ui::DBGrid* g = grid({id, col("NOME"), valor});
    q.addField(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00"));
    q.open();
    const QAbstractItemModel* m = g->model();
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), "001");
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), "1.234,50");
    // Neither alignment was set: numbers go to the right and text to the left by default. The
    // title of VALOR is centred without affecting its cells.
    EXPECT_EQ(m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(m->data(m->index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter | Qt::AlignVCenter));
}

TEST_F(DBGridTest, TitleCellAndDoubleClicksAreSignalled) {
    ui::DBGrid* g = grid({col("ID"), col("NOME"), col("VALOR")});
    q.open();
    ASSERT_TRUE(uitest::showActive(&window));
    QSignalSpy titles(g, &ui::DBGrid::titleClick);
    QSignalSpy cells(g, &ui::DBGrid::cellClick);
    QSignalSpy doubles(g, &ui::DBGrid::dblClick);
    QHeaderView* h = g->horizontalHeader();
    // Aims at the middle of the section, since a press near its edge would start a resize instead
    // of a title click.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2));
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles[0][0].toInt(), 1);
    EXPECT_EQ(titles[0][1].toString(), "NOME");

    clickCell(g, 2, 1);
    ASSERT_EQ(cells.count(), 1);
    // The signal carries row and column, both counted from 0.
    EXPECT_EQ(cells[0][0].toInt(), 2);
    EXPECT_EQ(cells[0][1].toInt(), 1);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 2, 1));
    EXPECT_EQ(doubles.count(), 1);

    // A handler that throws reaches the hook, not Qt.
    uitest::HookCapture hook;
    // Qt does not support exceptions passing through its signal delivery, so the grid has to catch
    // this one and hand its message to the hook.
    QObject::connect(g, &ui::DBGrid::titleClick, [] { throw db::DatabaseError(QStringLiteral("falhou")); });
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
    EXPECT_EQ(hook.messages, QStringList({"falhou"}));
}

TEST_F(DBGridTest, OwnerDrawHookColoursRowsFromTheirFields) {
    ui::DBGrid* g = grid({col("ID"), col("NOME"), col("TIPO")});
    const QColor yellow(255, 255, 0), darkBlue(10, 36, 106);
    // The query's fields give the values of the row being painted here, not those of the current
    // record, and the current record must be unchanged afterwards. Selection is tested first, so
    // it wins over yellow, while the red text of column 2 is decided separately from the
    // background.
    g->setDrawHook([&](const ui::GridCell& cell) {
        ui::GridCellColors c;
        if (cell.selected) {
            c.background = darkBlue;
        } else if (q.fieldByName("TIPO").asString() == "F") {
            c.background = yellow;
        }
        if (cell.column == 2 && cell.field->asString() == "F") c.foreground = Qt::red;
        return c;
    });
    q.open();
    ASSERT_TRUE(uitest::showActive(&window));
    const QImage shot = g->viewport()->grab().toImage();
    // Samples a point close to the cell's right edge at mid-height, where the background shows
    // beside the text.
    const auto at = [&](int row, int column) {
        const QRect r = g->visualRect(g->gridModel()->index(row, column));
        return shot.pixelColor(r.right() - 2, r.center().y());
    };
    EXPECT_EQ(at(1, 0), yellow) << "an employee row";
    EXPECT_EQ(at(0, 1), darkBlue) << "the selected row (away from the focused cell's frame)";
    EXPECT_NE(at(2, 0), yellow);
    // The text colour is asked of the delegate directly, because smoothed glyph edges make single
    // pixels unreliable. The last argument says that the row is not selected.
    EXPECT_EQ(g->gridDelegate()->colorsFor(1, 2, false).foreground, QColor(Qt::red));
    EXPECT_EQ(q.recNo(), 1) << "painting moves nothing";
}

// A cell or a row colour that cannot be read leaves the cell empty or the
// grid's own colours: silently for a value that does not convert, through
// the hook (after the painting) for anything unexpected.
TEST_F(DBGridTest, UnexpectedFailuresWhilePaintingReachTheHookAfterwards) {
    ui::DBGrid* g = grid({col("ID"), col("DOBRO")});
    q.addCalculatedField("DOBRO", db::FieldType::Float);
    // The calculation fails for ID 2 alone, which is grid row 1, so the rows on either side still
    // show a value.
    q.onCalcFields = [](db::Query& self) {
        if (self.fieldByName("ID").asInteger() == 2) throw std::logic_error("cálculo quebrado");
        self.fieldByName("DOBRO").setAsFloat(self.fieldByName("ID").asFloat() * 2);
    };
    // Row 0 raises the kind of error that is passed over in silence and row 2 the kind that is
    // reported. Row 1 gets empty colours.
    g->setDrawHook([&](const ui::GridCell& cell) -> ui::GridCellColors {
        if (cell.row == 0) throw db::DatabaseError(QStringLiteral("não é número"));
        if (cell.row == 2) throw std::logic_error("cor quebrada");
        return {};
    });
    q.open();
    // The window is never shown in this test, so the direct calls below stand in for the painting
    // and each failure is raised a known number of times.
    uitest::HookCapture hook;
    // The edit role gives the plain number, 1 * 2 = 2, without display formatting.
    EXPECT_EQ(g->gridModel()->data(g->gridModel()->index(0, 1), Qt::EditRole).toDouble(), 2);
    EXPECT_FALSE(g->gridModel()->data(g->gridModel()->index(1, 1)).isValid());
    EXPECT_EQ(g->gridDelegate()->colorsFor(0, 0, false).background, QColor());
    EXPECT_EQ(g->gridDelegate()->colorsFor(2, 0, false).background, QColor());
    EXPECT_TRUE(hook.messages.isEmpty()) << "nothing is shown while painting";
    // Reports are held back until the event loop runs, because a message box opened in the middle
    // of a paint could start another paint. They arrive in the order they were raised, and the
    // database error is not among them.
    QApplication::processEvents();
    EXPECT_EQ(hook.messages, QStringList({QString::fromUtf8("cálculo quebrado"), "cor quebrada"}));
}

// A selected row stays readable whatever colour the hook gives its text:
// a colour that would vanish on the highlight gives way to the highlight's
// text colour, in a focused grid and in one that lost the focus; a colour
// that reads on it stays.
TEST_F(DBGridTest, ASelectedRowStaysReadableInEveryRowColour) {
    ui::DBGrid* g = grid({col("ID"), col("NOME")});
    QColor rowColour;
    // Takes the colour by reference, so the loop below can change it between two shots without
    // setting the hook again.
    g->setDrawHook([&](const ui::GridCell&) {
        ui::GridCellColors c;
        c.foreground = rowColour;
        return c;
    });
    q.open();
    ASSERT_TRUE(uitest::showActive(&window));
    // The WCAG contrast ratio, from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0
    // + 0.05). The larger luminance goes on top, so the order of the arguments does not matter.
    const auto contrast = [](const QColor& a, const QColor& b) {
        auto lum = [](const QColor& c) {
            auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
        };
        const double la = lum(a), lb = lum(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    // The text colour of the selected row: the pixel of its name cell that
    // differs most from the highlight behind it.
    const auto selectedText = [&](QColor& background) {
        g->viewport()->update();
        QApplication::processEvents();
        const QImage shot = g->viewport()->grab().toImage();
        // Cutting 2 pixels from each side keeps grid lines and the focus frame out of the search,
        // as they could pass for text.
        const QRect r = g->visualRect(g->gridModel()->index(0, 1)).adjusted(2, 2, -2, -2);
        background = shot.pixelColor(r.right() - 1, r.center().y());
        // Starts from the background, whose contrast with itself is 1. If no text is painted, that
        // ratio stays and the check for 3 fails.
        QColor best = background;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x < r.right() - 4; ++x)
                if (contrast(shot.pixelColor(x, y), background) > contrast(best, background)) best = shot.pixelColor(x, y);
        return best;
    };
    const struct {
        const char* name;
        QColor colour;
    } colours[] = {{"red", Qt::red}, {"navy", QColor(0, 0, 128)}, {"black", Qt::black}, {"white", Qt::white}};
    // A style may paint the highlight differently once the grid loses the focus, so the row is
    // tested both ways.
    for (const bool focused : {true, false}) {
        if (focused) g->setFocus();
        else other->setFocus();
        QApplication::processEvents();
        // Without this check a focus change that did not happen would test the same state twice.
        ASSERT_EQ(g->hasFocus(), focused);
        for (const auto& c : colours) {
            SCOPED_TRACE(std::string(c.name) + (focused ? " focused" : " not focused"));
            rowColour = c.colour;
            QColor background;
            const QColor text = selectedText(background);
            // Navy on black, for example, reaches just (0.016 + 0.05) / 0.05 = 1.3. The limit of 3
            // leaves room for smoothed strokes that never show the full text colour.
            EXPECT_GE(contrast(text, background), 3.0) << text.name().toStdString() << " on "
                                                       << background.name().toStdString();
        }
    }
}

TEST_F(DBGridTest, CheckBoxColumnTogglesItsField) {
    GridColumn sel = col("SEL");
    sel.checkBox = true;
    ui::DBGrid* g = grid({sel, col("NOME")});
    q.open();
    ASSERT_TRUE(uitest::showActive(&window));
    const QAbstractItemModel* m = g->model();
    EXPECT_EQ(m->data(m->index(1, 0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(m->data(m->index(1, 0)).toString(), "") << "no text beside the box";

    // A single click does two things in order: it moves the query to record 3 and then toggles the
    // box of that record.
    clickCell(g, 2, 0);
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_EQ(q.fieldByName("SEL").asFloat(), 1);
    // Unlike typed text, which stays in Edit until the row is left, a toggle is posted straight
    // away. It then counts as a pending update.
    EXPECT_EQ(q.state(), DataSetState::Browse) << "the change is posted at once";
    EXPECT_TRUE(q.updatesPending());
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(q.fieldByName("SEL").asFloat(), 0);
    clickCell(g, 2, 1);
    EXPECT_EQ(q.fieldByName("SEL").asFloat(), 0) << "another column does not toggle";

    g->setReadOnly(true);
    // Read-only blocks the toggle but not the move: the click still takes the query to record 1.
    clickCell(g, 0, 0);
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_EQ(q.fieldByName("SEL").asFloat(), 0) << "a read-only grid changes nothing";
}

TEST_F(DBGridTest, EditableColumnsTakeTypedTextAndCellNavigationMovesOn) {
    GridColumn nome = col("NOME");
    nome.editable = true;
    ui::DBGrid* g = grid({col("ID"), nome, col("VALOR")});
    // Row selection is turned off so that a single cell is current, and cell navigation then lets
    // Enter and Tab move from cell to cell.
    g->setRowSelect(false);
    g->setCellNavigation(true);
    q.open();
    ASSERT_TRUE(uitest::showActive(&window));
    const QAbstractItemModel* m = g->model();
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);

    // Typing into a cell of another row moves there and edits that row.
    g->setFocus();
    g->setCurrentIndex(m->index(1, 1));
    // The first key opens the editor and becomes its first character, replacing the old text. The
    // editor then has the focus, so the following keys must go to it and not to the grid.
    QTest::keyClicks(g, QStringLiteral("X"));
    ASSERT_NE(QApplication::focusWidget(), g) << "the cell's editor took the key";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("yz"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Lets the editor finish closing before the record, the state and the current cell are read.
    QApplication::processEvents();
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(q.state(), DataSetState::Edit) << "posted when the row is left";
    EXPECT_EQ(value("NOME").toString(), QStringLiteral("Xyz"));
    // Navigation stops at VALOR although that column is not editable.
    EXPECT_EQ(g->currentIndex(), m->index(1, 2)) << "Enter went on to the next cell";
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex(), m->index(2, 0)) << "after a row's last cell, the next row's first";
    // Tab from the last column changes the row, and leaving the row is what posts the typed name.
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_TRUE(q.updatesPending());

    // Typing into a column that is not editable, or into a read-only grid,
    // changes nothing.
    g->setCurrentIndex(m->index(2, 0));
    QTest::keyClicks(g, QStringLiteral("9"));
    g->setReadOnly(true);
    g->setCurrentIndex(m->index(2, 1));
    QTest::keyClicks(g, QStringLiteral("Q"));
    // The focus still on the grid shows that no editor was opened. The values below are those of
    // record 3, the row last made current.
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(value("ID").toInt(), 3);
    EXPECT_EQ(value("NOME").toString(), QStringLiteral("Carla"));
}

TEST_F(DBGridTest, FooterCountsAndSums) {
    GridColumn nome = col("NOME");
    nome.footer = FooterKind::Count;
    // Text before the number pattern is printed as it stands, so a count of 3 becomes "Total:3".
    nome.footerFormat = QStringLiteral("Total:,0");
    GridColumn valor = col("VALOR");
    valor.footer = FooterKind::Sum;
    valor.footerFormat = QStringLiteral(",0.00");
    ui::DBGrid* g = grid({col("ID"), nome, valor});
    // The query is still closed, and the footer shows nothing rather than a count of 0.
    EXPECT_EQ(g->footerText(1), "");
    q.open();
    EXPECT_TRUE(g->isFooterVisible());
    EXPECT_EQ(g->footerText(0), "");
    EXPECT_EQ(g->footerText(1), "Total:3");
    EXPECT_EQ(g->footerText(2), "1.264,50") << "nulls are left out of the sum";
    q.append();
    q.fieldByName("ID").setAsFloat(4);
    q.fieldByName("VALOR").setAsFloat(1000);
    q.post();
    // Both figures are worked out again after the post: 3 + 1 rows, and 1.264,50 + 1.000,00 =
    // 2.264,50.
    EXPECT_EQ(g->footerText(1), "Total:4");
    EXPECT_EQ(g->footerText(2), "2.264,50");
    ASSERT_TRUE(uitest::showActive(&window));
    // Finds the footer by its object name, so renaming that widget breaks this test.
    const QWidget* footer = g->findChild<QWidget*>(QStringLiteral("footer"));
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    EXPECT_GE(footer->geometry().top(), g->viewport()->geometry().bottom()) << "below the rows";
}

TEST_F(DBGridTest, AnUnboundGridIsEmpty) {
    ui::DBGrid* g = grid({col("ID")});
    EXPECT_EQ(g->model()->rowCount(), 0);
    EXPECT_EQ(g->fieldAt(0), nullptr);
    // There is no row 0 to toggle here, and the call has to return without doing anything.
    g->toggleCheck(0, 0);
    // The query is detached before it opens, so its records must not reach the grid, which no
    // longer has a query to report.
    ds.setDataSet(nullptr);
    q.open();
    EXPECT_EQ(g->model()->rowCount(), 0);
    EXPECT_EQ(g->query(), nullptr);
}

}  // namespace
