/*
 * Checks how an EditableGrid lays out its cells: which ones can be edited or reached, how they
 * look, and how rows, sizes and property records stay in step between the GridModel and the view.
 * All tests but the one on sizes start from a 4 by 4 corrections grid with two fixed rows, a
 * computed last column and a footer; some insert a row 3 to get a second editable row. The grid's
 * own calls name a cell column first, while model()->index takes the row first, so the two orders
 * meet in many lines. Tests that send mouse or key events show the grid as the active window
 * beforehand.
 */
#include "GridTestSupport.h"

#include "store/grid/GridFile.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// Counts from row 0, so an expected list starts with the header's text and ends with the footer's.
QStringList column(const EditableGrid& grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid.rowCount(); ++r)
        texts << grid.cellText(col, r);
    return texts;
}

// Reads through the Qt model, so it gives what the view would paint rather than what the grid
// stores. The arguments come column first and are swapped for index().
QVariant role(const EditableGrid& grid, int col, int row, int role) { return grid.model()->index(row, col).data(role); }

// The corrections grid of the weighing sheet: header and "Valeurs lues"
// rows fixed, labels editable, a computed column and a totals footer.
void makeCorrectionsGrid(EditableGrid& grid)
{
    // Of these four rows two are fixed at the top and one at the bottom, so row 2 alone is left
    // for corrections, in columns 0 to 2.
    grid.setGrid(GridModel(4, 4));
    grid.setFixedRows(2);
    grid.setFixedCols(0);
    grid.setFixedColumn(3);
    grid.setFixedFooterRows(1);
    grid.setDefaultRowHeight(32);
    const QStringList labels = {"", "Valeurs\rlues", "Carburant", "Valeurs\rcorrigées"};
    for (int r = 0; r < 4; ++r)
        grid.setCellText(0, r, labels[r]);
}

} // namespace

TEST(EditableGridLayout, FixedPartsCanNeitherBeEditedNorReached)
{
    EditableGrid grid;
    makeCorrectionsGrid(grid);
    // The footer moves down to row 4, and rows 2 and 3 are now both open to editing.
    grid.insertRow(3);
    // Starting from the defaults leaves readOnly as the only difference. Cell (2, 3) lies in an
    // editable row and column, so nothing but its record can refuse the edit.
    CellProperties locked = defaultCellProperties();
    locked.readOnly = true;
    grid.setCellProperties(2, 3, locked);
    ASSERT_TRUE(test::showActive(grid));

    const struct {
        int col, row;
        bool editable;
    } cells[] = {
        {1, 0, false},                              // header row
        {1, 1, false},                              // second fixed row
        {3, 2, false},                              // computed column
        {1, 4, false},                              // footer
        {0, 2, true},                               // a correction's label
        {1, 2, true},  {2, 2, true}, {2, 3, false}, // read-only record
        {1, 3, true},
    };
    for (const auto& c : cells) {
        // The answer of editCell and the editor widget itself are checked apart, so a call that
        // returns true without opening anything fails too.
        EXPECT_EQ(grid.editCell(c.col, c.row), c.editable) << c.col << "," << c.row;
        EXPECT_EQ(test::cellEditor(grid, c.col, c.row) != nullptr, c.editable) << c.col << "," << c.row;
        // Escape closes the editor, so the next case starts with none open.
        if (auto* editor = test::cellEditor(grid, c.col, c.row))
            test::endEdit(editor, Qt::Key_Escape);
    }

    // the cursor stops at the edge of the editable cells
    const struct {
        int col, row;
        Qt::Key key;
        int toCol, toRow;
    } moves[] = {
        {1, 2, Qt::Key_Up, 1, 2},   {1, 3, Qt::Key_Down, 1, 3}, {2, 2, Qt::Key_Right, 2, 2},
        {0, 2, Qt::Key_Left, 0, 2}, {1, 2, Qt::Key_Down, 1, 3}, {2, 3, Qt::Key_Up, 2, 2},
    };
    grid.setFocus();
    // Each move sets its own starting cell, so no case depends on the one before. Up from (1, 2)
    // stays because row 1 is fixed, while Down goes to row 3. The last move starts on the
    // read-only cell (2, 3): the cursor may stand there although no editor opens.
    for (const auto& m : moves) {
        grid.setCurrentCell(m.col, m.row);
        QTest::keyClick(&grid, m.key);
        EXPECT_EQ(QPoint(grid.currentCol(), grid.currentRow()), QPoint(m.toCol, m.toRow))
            << "from " << m.col << "," << m.row << " key " << m.key;
    }

    // nor does typing on them change them
    grid.setCellText(1, 4, QStringLiteral("12.00"));
    // Only the text is checked afterwards: wherever the cursor ends up after this call, the 9 must
    // not get into the footer.
    grid.setCurrentCell(1, 4);
    QTest::keyClicks(&grid, "9");
    EXPECT_EQ(grid.cellText(1, 4), "12.00");
}

TEST(EditableGridLayout, FixedCellsLookLikeHeaders)
{
    EditableGrid grid;
    makeCorrectionsGrid(grid);
    // Taken from the widget's own palette, so the test doesn't depend on the colours of the
    // desktop.
    const QColor face = grid.palette().color(QPalette::Button);
    // One cell for each way of being fixed: the header row, the second fixed row, the computed
    // column and the footer.
    for (QPoint fixed : {QPoint(0, 0), QPoint(2, 1), QPoint(3, 2), QPoint(1, 3)}) {
        EXPECT_EQ(role(grid, fixed.x(), fixed.y(), Qt::BackgroundRole).value<QBrush>().color(), face)
            << fixed.x() << "," << fixed.y();
        // not greyed out although they offer no interaction
        EXPECT_EQ(role(grid, fixed.x(), fixed.y(), Qt::ForegroundRole).value<QBrush>().color(),
                  grid.palette().color(QPalette::ButtonText));
    }
    // An ordinary cell without a record gives no background at all, which leaves the view to paint
    // its own.
    EXPECT_FALSE(role(grid, 1, 2, Qt::BackgroundRole).isValid());
    // lines of a header are separated by carriage returns in the grid
    EXPECT_EQ(role(grid, 0, 1, Qt::DisplayRole).toString(), "Valeurs\nlues");
    EXPECT_EQ(grid.cellText(0, 1), "Valeurs\rlues");
}

TEST(EditableGridLayout, RowsComeAndGoWithTheirCellsAndSizes)
{
    EditableGrid grid;
    makeCorrectionsGrid(grid);
    grid.setCellText(1, 2, QStringLiteral("-45.00"));
    grid.setCellAlignment(1, 2, CellAlignment::Right);
    grid.setRowHeight(2, 40); // as the operator would drag it
    ASSERT_EQ(grid.grid().rowHeight(2), 40);

    // a correction added just above the totals
    grid.insertRow(3);
    EXPECT_EQ(column(grid, 0), (QStringList{"", "Valeurs\rlues", "Carburant", "", "Valeurs\rcorrigées"}));
    EXPECT_EQ(grid.cellText(1, 2), "-45.00");
    EXPECT_EQ(grid.cellAlignment(1, 2), CellAlignment::Right);
    // The inserted row starts without records: the right alignment stays with "Carburant" in row 2
    // and isn't copied to the row below.
    EXPECT_EQ(grid.cellProperties(1, 3), nullptr);
    EXPECT_FALSE(grid.isFixedCell(1, 3));
    EXPECT_TRUE(grid.isFixedCell(1, 4)); // the footer is still the last row
    // Row 2 keeps its 40 and the new row gets the default 32. Model and view each hold heights, so
    // both are read: a row inserted in one only would leave the 40 on different rows.
    const int heights[] = {32, 32, 40, 32, 32};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(grid.grid().rowHeight(r), heights[r]) << r;
        EXPECT_EQ(grid.rowHeight(r), heights[r]) << r;
    }

    grid.setCellText(0, 3, QStringLiteral("Huile"));
    // The text, the alignment record and the height of 40 all go with row 2. "Huile" moves up from
    // row 3 to row 2, still without a record and 32 high.
    grid.removeRow(2);
    EXPECT_EQ(column(grid, 0), (QStringList{"", "Valeurs\rlues", "Huile", "Valeurs\rcorrigées"}));
    EXPECT_EQ(grid.cellProperties(1, 2), nullptr);
    EXPECT_EQ(grid.rowHeight(2), 32);

    // appended past the end: the new row is now the footer
    grid.insertRow(grid.rowCount());
    // The footer is counted from the end, so the old totals row at index 3 becomes an ordinary
    // row.
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_FALSE(grid.isFixedCell(1, 3));
    EXPECT_TRUE(grid.isFixedCell(1, 4));

    // Row numbers outside the grid, past the end or negative, are ignored.
    grid.removeRow(9);
    grid.removeRow(-1);
    EXPECT_EQ(grid.rowCount(), 5);
}

TEST(EditableGridLayout, AlignmentAndColoursLiveInThePropertyRecord)
{
    EditableGrid grid;
    makeCorrectionsGrid(grid);

    grid.setCellAlignment(1, 2, CellAlignment::Right);
    // Comparing whole records shows that setting the alignment created one from the defaults and
    // changed nothing else in it.
    CellProperties expected = defaultCellProperties();
    expected.alignment = CellAlignment::Right;
    ASSERT_NE(grid.cellProperties(1, 2), nullptr);
    EXPECT_EQ(*grid.cellProperties(1, 2), expected);
    // The role holds horizontal and vertical flags in one integer; the mask leaves the horizontal
    // part to compare.
    const auto alignment = Qt::Alignment(role(grid, 1, 2, Qt::TextAlignmentRole).toInt());
    EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // a header cell's record keeps the header look
    grid.setCellAlignment(1, 0, CellAlignment::Center);
    expected = defaultCellProperties();
    expected.alignment = CellAlignment::Center;
    // A record made for a fixed cell carries None as its brush, so the cell goes on showing the
    // palette's Button colour.
    expected.brushColor = gridcolor::None;
    EXPECT_EQ(*grid.cellProperties(1, 0), expected);
    EXPECT_EQ(role(grid, 1, 0, Qt::BackgroundRole).value<QBrush>().color(), grid.palette().color(QPalette::Button));
    EXPECT_EQ(Qt::Alignment(role(grid, 1, 0, Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);

    // a later change keeps what the record already says
    grid.setCellColors(1, 2, gridcolor::Red, gridcolor::White);
    EXPECT_EQ(grid.cellProperties(1, 2)->alignment, CellAlignment::Right);
    EXPECT_EQ(role(grid, 1, 2, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(role(grid, 1, 2, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));

    // system colours are the widget's, and follow its palette
    grid.setCellBrushColor(2, 2, gridcolor::Window);
    // The cell stores the code for the window colour, not the colour it stood for when it was set.
    // Changing Base afterwards therefore turns the cell yellow without touching its record.
    QPalette yellow = grid.palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    grid.setPalette(yellow);
    EXPECT_EQ(role(grid, 2, 2, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_EQ(role(grid, 2, 2, Qt::ForegroundRole).value<QBrush>().color(), yellow.color(QPalette::Text));
}

TEST(EditableGridLayout, SizesGoBothWaysBetweenModelAndView)
{
    GridModel model(3, 3);
    model.setColWidth(0, 20);
    model.setColWidth(1, 61);
    model.setColWidth(2, 5);
    model.setRowHeight(1, 9);
    EditableGrid grid;
    // The model was sized before the grid received it, so setGrid has to bring its widths and
    // heights into the view.
    grid.setGrid(model);
    EXPECT_EQ(grid.columnWidth(0), 20);
    EXPECT_EQ(grid.columnWidth(1), 61);
    EXPECT_EQ(grid.columnWidth(2), 5); // narrow widths stay as stored
    EXPECT_EQ(grid.rowHeight(1), 9);

    // the operator drags the border of column 1 in the header row
    ASSERT_TRUE(test::showActive(grid));
    QWidget* cells = grid.viewport();
    // Viewport coordinates: the left edge of column 1 plus its width. The fixed parts are not set
    // in this test, so the drags rely on row 0 and column 0 being headers by default.
    const int border = grid.columnViewportPosition(1) + grid.columnWidth(1);
    const int headerY = grid.rowViewportPosition(0) + grid.rowHeight(0) / 2;
    QTest::mouseMove(cells, QPoint(border, headerY));
    EXPECT_EQ(cells->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(cells, Qt::LeftButton, {}, QPoint(border, headerY));
    QTest::mouseMove(cells, QPoint(border + 30, headerY));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, QPoint(border + 30, headerY));
    // 61 stored plus 30 dragged; the model must learn the new width as well as the view.
    EXPECT_EQ(grid.columnWidth(1), 91);
    EXPECT_EQ(grid.grid().colWidth(1), 91);

    // and the bottom of row 1 in the header column
    const int bottom = grid.rowViewportPosition(1) + grid.rowHeight(1);
    QTest::mousePress(cells, Qt::LeftButton, {}, QPoint(10, bottom));
    QTest::mouseMove(cells, QPoint(10, bottom + 15));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, QPoint(10, bottom + 15));
    EXPECT_EQ(grid.grid().rowHeight(1), 24);

    // a border between editable cells is no handle: the press picks a cell
    const int innerBorder = grid.columnViewportPosition(1) + grid.columnWidth(1);
    const int innerY = grid.rowViewportPosition(2) + 5;
    QTest::mousePress(cells, Qt::LeftButton, {}, QPoint(innerBorder - 1, innerY));
    QTest::mouseMove(cells, QPoint(innerBorder + 20, innerY));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, QPoint(innerBorder + 20, innerY));
    EXPECT_EQ(grid.grid().colWidth(1), 91);

    // screens set sizes through the view too
    grid.setColumnWidth(2, 70);
    EXPECT_EQ(grid.grid().colWidth(2), 70);
    // Applies to rows already sized as well: the 24 just dragged onto row 1 is replaced.
    grid.setDefaultRowHeight(32);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(grid.grid().rowHeight(r), 32);
    grid.setRowCount(4);
    EXPECT_EQ(grid.rowHeight(3), 32);
}

TEST(EditableGridLayout, RightClickNamesTheCellAndSelectsIt)
{
    EditableGrid grid;
    makeCorrectionsGrid(grid);
    grid.insertRow(3);
    ASSERT_TRUE(test::showActive(grid));
    QSignalSpy menu(&grid, &EditableGrid::cellContextMenuRequested);
    grid.setCurrentCell(1, 2);

    auto rightClick = [&](QPoint pos) {
        // The event carries both the viewport position, which finds the cell, and the global one,
        // which the signal passes on as its third argument.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, grid.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(grid.viewport(), &event);
    };
    const QPoint onRow3 = grid.visualRect(grid.model()->index(3, 2)).center();
    rightClick(onRow3);
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu[0], (QList<QVariant>{2, 3, grid.viewport()->mapToGlobal(onRow3)}));
    EXPECT_EQ(QPoint(grid.currentCol(), grid.currentRow()), QPoint(2, 3));

    // on the footer: named, but the cursor stays where it can be
    rightClick(grid.visualRect(grid.model()->index(4, 1)).center());
    EXPECT_EQ(menu[1].mid(0, 2), (QList<QVariant>{1, 4}));
    EXPECT_EQ(QPoint(grid.currentCol(), grid.currentRow()), QPoint(2, 3));

    // below the last row
    grid.resize(400, 400);
    const QPoint below(5, grid.rowViewportPosition(4) + grid.rowHeight(4) + 20);
    rightClick(below);
    EXPECT_EQ(menu[2].mid(0, 2), (QList<QVariant>{-1, -1}));
}

TEST(EditableGridLayout, ComputationsOnTheModelShowWithoutLosingTheCursor)
{
    EditableGrid grid;
    makeCorrectionsGrid(grid);
    grid.setCurrentCell(1, 2);
    // Column 3 is closed to the operator but not to code that works on the model, which is how
    // computed cells get their text.
    grid.updateGrid([](GridModel& g) {
        g.setText(1, 2, QStringLiteral("12.50"));
        g.setText(3, 2, QStringLiteral("25.00"));
    });
    EXPECT_EQ(role(grid, 3, 2, Qt::DisplayRole).toString(), "25.00");
    EXPECT_EQ(QPoint(grid.currentCol(), grid.currentRow()), QPoint(1, 2));

    // The row goes in below the cursor's row 2, so the cursor's cell keeps its number while the
    // view picks up the fifth row.
    grid.updateGrid([](GridModel& g) { g.insertRow(3); });
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(QPoint(grid.currentCol(), grid.currentRow()), QPoint(1, 2));
}
