/*
 * Checks that a grid written to a file comes back with its texts, alignments, colours and sizes,
 * and that a failed load or save is reported. The file is read once into a bare GridModel, which
 * shows what it holds, and once into another grid, which shows what a screen keeps of its own.
 */
#include "GridTestSupport.h"

#include "store/grid/GridFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// A loading example as the weighing sheet keeps it: centred headers,
// right-aligned numbers, a totals footer.
void makeLoadingGrid(EditableGrid& grid)
{
    // The grid is given its size first, since the fixed parts and the cells set afterwards refer
    // to its rows and columns.
    grid.setGrid(GridModel(4, 4));
    grid.setFixedRows(2);
    grid.setFixedCols(0);
    grid.setFixedColumn(3);
    grid.setFixedFooterRows(1);
    const QStringList headers = {"", "D au C.G (m)", "Masse (kg)", "Moment (mkg)"};
    for (int c = 0; c < 4; ++c) {
        grid.setCellText(c, 0, headers[c]);
        grid.setCellAlignment(c, 0, CellAlignment::Center);
    }
    // The last row is the sum of the two above: 512.30 + 72.00 = 584.30 and 435.46 + 80.64 =
    // 516.10.
    const QStringList rows[] = {{"Masse à vide", "0.8500", "512.30", "435.46"},
                                {"Carburant", "1.1200", "72.00", "80.64"},
                                {"Appareil équipé", "0.8830", "584.30", "516.10"}};
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // rows has no header entry, so grid row 1 is rows[0].
            grid.setCellText(c, r, rows[r - 1][c]);
            if (c > 0)
                grid.setCellAlignment(c, r, CellAlignment::Right);
        }
    grid.setColumnWidth(0, 120);
    grid.setRowHeight(3, 30);
}

} // namespace

TEST(EditableGridFile, SavedGridReadsBackWithItsRecords)
{
    test::Scratch scratch;
    EditableGrid grid;
    makeLoadingGrid(grid);
    grid.setCellColors(3, 3, gridcolor::BtnFace, gridcolor::Red);
    const QString file = scratch.path(QStringLiteral("devis_7.bin"));
    // The second save is run only if the first one fails, to get its error text.
    ASSERT_TRUE(grid.saveToFile(file)) << grid.saveToFile(file).error.toStdString();

    GridModel read;
    const GridIoResult loaded = LoadFromBinFile(read, file);
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    ASSERT_EQ(read.colCount(), 4);
    ASSERT_EQ(read.rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(read.text(c, r), grid.cellText(c, r)) << c << "," << r;
            const CellProperties* saved = grid.cellProperties(c, r);
            const CellProperties* back = read.properties(c, r);
            // A cell may have no record at all, so null must match null before the contents are
            // compared.
            ASSERT_EQ(back != nullptr, saved != nullptr) << c << "," << r;
            if (back) {
                EXPECT_EQ(*back, *saved) << c << "," << r;
            }
        }
    EXPECT_EQ(read.properties(2, 2)->alignment, CellAlignment::Right);
    // This header cell was given only an alignment, so its colour must still read as none.
    EXPECT_EQ(read.properties(1, 0)->brushColor, gridcolor::None);
    EXPECT_EQ(read.properties(3, 3)->fontColor, gridcolor::Red);
    EXPECT_EQ(read.colWidth(0), 120);
    EXPECT_EQ(read.rowHeight(3), 30);
    // Row 1 was never given a height.
    EXPECT_EQ(read.rowHeight(1), GridModel::kDefaultRowHeight);
}

// How many rows and columns are fixed belongs to the screen: the saved grid had 2, 0 and 1 footer
// row, and the loading grid keeps its own 1, 1 and 0. The size, texts, alignments, widths and
// heights come from the file.
TEST(EditableGridFile, LoadingKeepsTheScreensFixedPartsAndShowsTheRecords)
{
    test::Scratch scratch;
    const QString file = scratch.path(QStringLiteral("devis_7.bin"));
    {
        EditableGrid saved;
        makeLoadingGrid(saved);
        ASSERT_TRUE(saved.saveToFile(file));
    }

    // another screen's grid, of another size and layout
    EditableGrid grid;
    grid.setGrid(GridModel(2, 9));
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setFixedFooterRows(0);
    const GridIoResult loaded = grid.loadFromFile(file);
    ASSERT_TRUE(loaded) << loaded.error.toStdString();

    EXPECT_EQ(grid.colCount(), 4);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.fixedCols(), 1);
    EXPECT_EQ(grid.fixedFooterRows(), 0);
    EXPECT_EQ(grid.cellText(2, 1), "512.30");
    // The model takes the row first, so this is the same cell as cellText(2, 1) above.
    const auto align = Qt::Alignment(grid.model()->index(1, 2).data(Qt::TextAlignmentRole).toInt());
    EXPECT_EQ(align & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(grid.columnWidth(0), 120);
    EXPECT_EQ(grid.rowHeight(3), 30);
    EXPECT_EQ(grid.rowHeight(2), GridModel::kDefaultRowHeight);
    // the last row is no footer here: its numbers can be typed over
    EXPECT_TRUE(grid.editCell(2, 3));
}

TEST(EditableGridFile, FilesThatCannotBeUsedAreReported)
{
    test::Scratch scratch;
    EditableGrid grid;
    // Filled beforehand, so that a failed load which touched the grid would show.
    makeLoadingGrid(grid);

    const GridIoResult missing = grid.loadFromFile(scratch.path(QStringLiteral("absent.bin")));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_EQ(grid.cellText(2, 1), "512.30"); // nothing read, nothing changed

    const QString garbage = scratch.path(QStringLiteral("garbage.bin"));
    test::writeFile(garbage, "not a grid file");
    EXPECT_FALSE(grid.loadFromFile(garbage));

    // Saving does not create the folders missing from the path.
    EXPECT_FALSE(grid.saveToFile(scratch.path(QStringLiteral("no/such/folder/x.bin"))));
}
