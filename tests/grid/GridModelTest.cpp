// The grid model: cells keep their text and property record through
// resizing and row moves.
#include "store/grid/GridModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// Each cell's text names where it started: "c,r".
GridModel labelled(int cols, int rows)
{
    // Sizes differ by index just as the texts do: row 2 is 12 high and column 1 is 101 wide. A
    // size found after a move therefore tells which row or column it came from.
    GridModel grid(cols, rows);
    for (int r = 0; r < rows; ++r) {
        grid.setRowHeight(r, 10 + r);
        for (int c = 0; c < cols; ++c)
            grid.setText(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    }
    for (int c = 0; c < cols; ++c)
        grid.setColWidth(c, 100 + c);
    return grid;
}

} // namespace

TEST(GridModel, ResizingKeepsTheCellsThatRemain)
{
    GridModel grid = labelled(3, 3);
    grid.ensureProperties(1, 2).alignment = CellAlignment::Right;

    // Going down to two columns and up to four must bring columns 2 and 3 back empty; the old
    // texts of column 2 may not reappear.
    grid.setColCount(2);
    grid.setColCount(4);
    grid.setRowCount(5);
    ASSERT_EQ(grid.colCount(), 4);
    ASSERT_EQ(grid.rowCount(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            const bool kept = c < 2 && r < 3;
            EXPECT_EQ(grid.text(c, r), kept ? QStringLiteral("%1,%2").arg(c).arg(r) : QString()) << c << "," << r;
            // Just one cell was given a record, so resizing must neither lose it nor create
            // others.
            EXPECT_EQ(grid.properties(c, r) != nullptr, c == 1 && r == 2) << c << "," << r;
        }
    EXPECT_EQ(grid.colWidth(1), 101);
    EXPECT_EQ(grid.colWidth(2), GridModel::kDefaultColWidth); // the dropped column's width went with it
    EXPECT_EQ(grid.rowHeight(2), 12);
    EXPECT_EQ(grid.rowHeight(4), GridModel::kDefaultRowHeight);
    EXPECT_EQ(grid.properties(1, 2)->alignment, CellAlignment::Right);

    // Passing through zero rows drops "0,0" too, so the row added afterwards starts empty.
    grid.setRowCount(0);
    grid.setRowCount(1);
    EXPECT_EQ(grid.text(0, 0), QString());
}

TEST(GridModel, InsertedAndRemovedRowsMoveCellsAndHeights)
{
    GridModel grid = labelled(2, 3);
    grid.ensureProperties(1, 1).alignment = CellAlignment::Center;

    // Old row 1 becomes row 2 and takes its texts, height and property record along. The new row
    // copies the height but gets no record.
    grid.insertRow(1);
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.text(0, 0), "0,0");
    EXPECT_EQ(grid.text(0, 1), "");
    EXPECT_EQ(grid.text(1, 2), "1,1");
    // below the header, a new row looks like the body row it pushes down
    EXPECT_EQ(grid.rowHeight(1), 11);
    EXPECT_EQ(grid.rowHeight(2), 11);
    EXPECT_EQ(grid.properties(1, 1), nullptr);
    ASSERT_NE(grid.properties(1, 2), nullptr);
    EXPECT_EQ(grid.properties(1, 2)->alignment, CellAlignment::Center);

    // An index equal to the row count is valid and appends.
    grid.insertRow(grid.rowCount());
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.text(1, 3), "1,2");
    EXPECT_EQ(grid.text(1, 4), "");
    EXPECT_EQ(grid.rowHeight(4), grid.rowHeight(3)) << "an appended row looks like the one above";

    // The first call removes the original row 0, the second the blank row inserted at 1, which has
    // moved up meanwhile. Old row 1 is now on top.
    grid.removeRow(0);
    grid.removeRow(0);
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.text(1, 0), "1,1");
    EXPECT_EQ(grid.rowHeight(0), 11);
    ASSERT_NE(grid.properties(1, 0), nullptr);
    EXPECT_EQ(grid.text(0, 1), "0,2");

    grid.removeRow(3); // past the end: nothing
    grid.removeRow(-1);
    EXPECT_EQ(grid.rowCount(), 3);
}

TEST(GridModel, ClearingEmptiesCellsButKeepsTheShape)
{
    GridModel grid = labelled(2, 2);
    // Called only to create a record, so that the null check after clearing proves something.
    grid.ensureProperties(0, 1);
    grid.clearCells();
    EXPECT_EQ(grid.colCount(), 2);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.colWidth(1), 101);
    EXPECT_EQ(grid.text(1, 1), "");
    EXPECT_EQ(grid.properties(0, 1), nullptr);
}
