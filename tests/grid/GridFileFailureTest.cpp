// Files the reader must refuse, and the state they leave the grid in: a
// refusal in the header leaves the grid alone, one after it leaves the
// grid resized with the cells read so far.
#include "GridBytes.h"

#include "store/grid/GridFile.h"
#include "support/ScratchFiles.h"

#include <gtest/gtest.h>

using namespace zentrova;
using test::GridBytes;

namespace {

// The grid the files are loaded into; it must come out untouched from a
// failure in the header.
GridModel before()
{
    // Three by three, unlike the two by one of goodStart(), so that a resize shows in the
    // comparison.
    GridModel grid(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.setText(c, r, "keep");
    // Properties on the first cell reveal whether a load cleared them: they must survive a header
    // failure and be gone after a later one.
    grid.ensureProperties(0, 0).alignment = CellAlignment::Right;
    return grid;
}

// Two columns of widths 10 and 20, one row of height 30, and the first
// cell "a": what every failure after the header has already loaded.
GridBytes goodStart() { return GridBytes().header(2, 1, "10,20", "30").cell(0, 0, "a"); }

// The record is left open after its position, so each case adds its own faulty property. Column 1
// is the cell that follows the one goodStart() has already supplied.
GridBytes cellStart(int col = 1) { return goodStart().record("TGridCellIO").name("Col").int8(col).name("Row").int8(0); }

// The grid goodStart() describes, with "b" in its second cell, as this
// system saves it, cut before the record of that cell.
QByteArray savedAndCut()
{
    GridModel grid(2, 1);
    grid.setColWidth(0, 10);
    grid.setColWidth(1, 20);
    grid.setRowHeight(0, 30);
    grid.setText(0, 0, "a");
    grid.setText(1, 0, "b");
    const QByteArray bytes = SaveToBinStream(grid);
    // Neither cell has properties, so the last signature in the file opens the record of the
    // second cell. Cutting there leaves the header and one whole cell record.
    return bytes.left(bytes.lastIndexOf("TPF0"));
}

// The second cell is complete and announces properties, so the reader is inside the property
// record when it meets the fault. That is why these cases expect the text "b" to have been stored.
GridBytes propStart() { return goodStart().cell(1, 0, "b", true).record("TGridCellPropIO"); }

// One faulty file and what its refusal must look like. The afterHeader flag selects which of the
// two grid states the loop checks.
struct Failure {
    const char* what;
    QByteArray file;
    const char* mentions; // a piece of the message that names the fault
    bool afterHeader;
    const char* secondCell = ""; // text of cell (1, 0) when the failure is in its properties
};

} // namespace

TEST(GridFileFailure, EveryFaultIsReportedAndLeavesTheExpectedGrid)
{
    // Lists of the right length for a grid of 100 by 100, so the only thing wrong with that file
    // is that it claims 10,000 cells and holds one.
    const std::string hundred = test::sizeList(100);
    // One entry more than the longest side allowed, matching the count in the header, so the list
    // length cannot be what is refused.
    const std::string beyondSide = test::sizeList(kMaxGridSide + 1);
    // More cells than a grid may have, in a file long enough to hold a
    // smallest record for each of them.
    const int manyCols = 1024;
    // The division rounds down and the added row takes the product past the limit. With a limit of
    // 10,000, for example, it would give 9 + 1 = 10 rows and 10,240 cells.
    const int manyRows = int(kMaxGridCells / manyCols) + 1;
    QByteArray manyCells =
        GridBytes().wideHeader(manyCols, manyRows, test::sizeList(manyCols), test::sizeList(manyRows)).bytes();
    // Each record takes 8 bytes: the signature, an empty class name, an empty object name and the
    // two closing zeros. With one for every cell, the file is not too short for its counts, which
    // leaves the cell limit as the reason to refuse it.
    for (qint64 i = 0; i < qint64(manyCols) * manyRows; ++i)
        manyCells += GridBytes().raw("TPF0").raw({0, 0}).end().bytes();
    // Each file should have a single fault, or the message could name another one and the case
    // would prove nothing. Some values sit right at an edge: 2147483648 is one more than a signed
    // 32-bit integer holds, and column 2 is the first one outside a grid of two. The UTF-16 length
    // of 0x80000000 units doubles to 2^32 bytes, which is 0 in 32-bit arithmetic, so a length
    // check that wraps would accept it. One stray byte still counts as a missing cell, while two
    // are taken for the start of a record.
    const Failure failures[] = {
        // in the header: the grid is left alone
        {"empty file", QByteArray(), "TPF0", false},
        {"bad signature", GridBytes().raw("TPF1").shortString("TGridPropIO").raw({0}).end(), "TPF0", false},
        {"flag prefix", GridBytes().raw("TPF0").raw({0xF1, 0x00}).shortString("TGridPropIO").raw({0}).end(),
         "indicateurs", false},
        {"unknown tag", GridBytes().record("TGridPropIO").name("ColCount").raw({0x05, 0, 0}), "0x05", false},
        {"unknown property", GridBytes().record("TGridPropIO").name("Colour").int8(1).end(), "« Colour »", false},
        {"count as text", GridBytes().record("TGridPropIO").name("ColCount").ascii("2").end(), "« ColCount »", false},
        {"full grid as number", GridBytes().record("TGridPropIO").name("FullGrid").int8(1).end(), "« FullGrid »",
         false},
        {"full grid as other name", GridBytes().record("TGridPropIO").name("FullGrid").ident("Yes").end(),
         "« FullGrid »", false},
        {"short width list", GridBytes().header(2, 1, "10", "30").cell(0, 0, "a"), "ColWidths a 1 entrée(s) pour 2",
         false},
        {"missing width list", GridBytes().header(2, 1, "", "30").cell(0, 0, "a"), "ColWidths a 0 entrée(s) pour 2",
         false},
        {"short height list", GridBytes().header(2, 2, "10,20", "30").cell(0, 0, "a"),
         "RowHeights a 1 entrée(s) pour 2", false},
        {"width not a number", GridBytes().header(2, 1, "10,x", "30").cell(0, 0, "a"), "« x »", false},
        {"empty width entry", GridBytes().header(3, 1, "10,,20", "30").cell(0, 0, "a"), "«  » dans la liste ColWidths",
         false},
        {"height with spaces", GridBytes().header(2, 1, "10,20", " 30").cell(0, 0, "a"),
         "«  30 » dans la liste RowHeights", false},
        {"width beyond 32 bits", GridBytes().header(2, 1, "10,2147483648", "30").cell(0, 0, "a"), "2147483648", false},
        {"negative count", GridBytes().header(-1, 1, "", "30"), "négative", false},
        {"length past the end in the header",
         GridBytes().record("TGridPropIO").name("ColWidths").raw({0x0C}).le32(1000).raw("10,20"), "longueur", false},
        {"child object", GridBytes().record("TGridPropIO").name("ColCount").int8(0).raw({0x00, 0x01}), "enfants",
         false},
        {"more cells than the file holds", GridBytes().header(100, 100, hundred, hundred).cell(0, 0, "a"), "dépasse",
         false},
        {"more columns than cells can address", GridBytes().wideHeader(kMaxGridSide + 1, 0, beyondSide, ""),
         "dépasse la taille admise", false},
        {"more rows than cells can address", GridBytes().wideHeader(0, kMaxGridSide + 1, "", beyondSide),
         "dépasse la taille admise", false},
        {"more cells than a grid may have", manyCells, "dépasse la taille admise", false},

        // after the header: resized, emptied, the first cell read
        {"cut after a cell record", goodStart(), "1 cellule(s) sur les 2", true},
        {"a saved grid cut before its last record", savedAndCut(), "1 cellule(s) sur les 2", true},
        {"cut after a cell record, one stray byte", goodStart().raw({0}), "1 cellule(s) sur les 2", true},
        {"bad signature of a cell", goodStart().raw("TPF1").shortString("TGridCellIO").raw({0}).end(), "TPF0", true},
        {"two trailing bytes", goodStart().raw({0, 0}), "TPF0", true},
        {"missing property record", goodStart().cell(1, 0, "b", true), "TPF0", true, "b"},
        {"unknown tag in a cell", cellStart().name("Cell").raw({0x01, 'b'}).end(), "0x01", true},
        {"unknown property in a cell", cellStart().name("Colonne").int8(1).end(), "« Colonne »", true},
        {"unknown property in a property record", propStart().name("CellProperties.Color").int8(1).end(),
         "« CellProperties.Color »", true, "b"},
        {"text as number", cellStart().name("Cell").int8(5).end(), "« Cell »", true},
        {"has-prop as text", cellStart().name("HasProp").ascii("True").end(), "« HasProp »", true},
        {"column as identifier", goodStart().record("TGridCellIO").name("Col").ident("B").end(), "« Col »", true},
        {"alignment not an enumerator", propStart().name("CellProperties.Alignment").ident("taJustify").end(),
         "« CellProperties.Alignment »", true, "b"},
        {"alignment as text", propStart().name("CellProperties.Alignment").ascii("taCenter").end(),
         "« CellProperties.Alignment »", true, "b"},
        {"unknown colour name", propStart().name("CellProperties.BrushColor").ident("clOrange").end(),
         "« CellProperties.BrushColor »", true, "b"},
        {"unknown font style",
         propStart().name("CellProperties.FontStyle").raw({0x0B}).shortString("fsBlink").raw({0}).end(),
         "« CellProperties.FontStyle »", true, "b"},
        {"editor that is not UTF-8", propStart().name("CellProperties.Editor").ident("ed\xFF").end(),
         "« CellProperties.Editor »", true, "b"},
        {"4-byte length past the end", cellStart().name("Cell").raw({0x14}).le32(1000).raw("abc"), "longueur", true},
        {"UTF-16 length past the end", cellStart().name("Cell").raw({0x12}).le32(0x80000000u).raw("ab"), "longueur",
         true},
        {"record cut short", cellStart().name("Cell").raw({0x06, 10}).raw("abc"), "fin de fichier", true},
        {"cell outside the grid", goodStart().cell(2, 0, "b"), "hors de la grille", true},
        {"negative cell", goodStart().cell(-1, 0, "b"), "hors de la grille", true},
        {"graphic in a cell", propStart().name("HasGraphic").boolean(true).end(), "images", true, "b"},
        {"control in a cell", propStart().name("CellProperties.Control").ident("Edit1").end(),
         "« CellProperties.Control »", true, "b"},
    };

    for (const Failure& f : failures) {
        // Names the case in every failure message below, since all cases share the same checks.
        SCOPED_TRACE(f.what);
        // A new grid for each case, so that what one failed load leaves behind cannot affect the
        // next.
        GridModel grid = before();
        const GridIoResult result = LoadFromBinStream(grid, f.file);
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.error.startsWith(QString::fromUtf8("Fichier de grille invalide : ")))
            << result.error.toStdString();
        // The shared prefix only shows that the file was refused. This fragment shows that it was
        // refused for the intended reason.
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(f.mentions))) << result.error.toStdString();
        if (!f.afterHeader) {
            // Compares the whole grid with a newly built one, so a changed size, text or property
            // would show.
            EXPECT_TRUE(grid == before());
            continue;
        }
        // Fatal, because the checks below read cells that exist only at this size. A failure here
        // also ends the loop, and the remaining cases do not run.
        ASSERT_EQ(grid.colCount(), 2);
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.colWidth(0), 10);
        EXPECT_EQ(grid.colWidth(1), 20);
        EXPECT_EQ(grid.rowHeight(0), 30);
        EXPECT_EQ(grid.text(0, 0), "a");
        // Empty when the fault lies in the second cell's own record: a record that fails halfway
        // must not store its text. In the "unknown property in a cell" case the cell stays empty,
        // while "unknown colour name" expects "b".
        EXPECT_EQ(grid.text(1, 0), QString::fromUtf8(f.secondCell));
        // The right alignment set by before() must be gone, because the load replaced that cell.
        EXPECT_EQ(grid.properties(0, 0), nullptr);
        // A property record that fails must not be attached to its cell, even though the cell
        // announced one.
        EXPECT_EQ(grid.properties(1, 0), nullptr);
    }
}

TEST(GridFileFailure, UnreadableFileLeavesTheGridAlone)
{
    test::Scratch scratch;
    // A name that does not exist, and the scratch folder itself, which exists but cannot be read
    // as a file.
    for (const QString& name : {scratch.path("absent.grd"), scratch.path()}) {
        GridModel grid = before();
        const GridIoResult result = LoadFromBinFile(grid, name);
        EXPECT_FALSE(result);
        // The message must carry the path, so that the user can tell which file could not be read.
        EXPECT_TRUE(result.error.contains(name)) << result.error.toStdString();
        EXPECT_TRUE(grid == before());
    }
}

// A file beyond what any grid file may hold is refused before it is read,
// whatever it starts with.
TEST(GridFileFailure, OversizedFileIsRefusedUnread)
{
    test::Scratch scratch;
    const QString name = scratch.path("huge.grd");
    {
        // The inner block closes the file at its end, so the written bytes and the new size are in
        // place before the load.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A valid header, so that the refusal cannot come from the first bytes of the file.
        const QByteArray start = GridBytes().header(1, 1, "1", "1");
        ASSERT_EQ(file.write(start), start.size());
        // One byte over the limit is the smallest size that must be refused.
        ASSERT_TRUE(file.resize(kMaxGridFileBytes + 1)); // sparse: nothing more is written
    }
    // a well-formed file, made too long by the text of its one cell
    const QByteArray bytes = GridBytes()
                                 .header(1, 1, "1", "1")
                                 .record("TGridCellIO")
                                 .name("Col")
                                 .int8(0)
                                 .name("Row")
                                 .int8(0)
                                 .name("Cell")
                                 .longAscii(std::string(kMaxGridFileBytes, 'x'))
                                 .name("HasProp")
                                 .boolean(false)
                                 .end();

    // The size limit is checked on both ways in, by file name and from bytes in memory, each with
    // its own grid.
    GridModel fromFile = before();
    const GridIoResult file = LoadFromBinFile(fromFile, name);
    GridModel fromBytes = before();
    const GridIoResult stream = LoadFromBinStream(fromBytes, bytes);
    // Both ways must report the same kind of error, whether the size came from the file or from
    // the byte array.
    for (const GridIoResult& result : {file, stream}) {
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.error.startsWith(QString::fromUtf8("Fichier de grille invalide : ")))
            << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QString::fromUtf8("dépasse la taille admise"))) << result.error.toStdString();
    }
    // The stream version has a header that could be loaded, so an unchanged grid shows that the
    // size was checked before the header was applied.
    EXPECT_TRUE(fromFile == before());
    EXPECT_TRUE(fromBytes == before());
}
