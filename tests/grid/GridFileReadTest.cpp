// Loading grid files: what comes back from our own files, and the other
// forms that files written elsewhere may use.
#include "GridBytes.h"

#include "store/grid/GridFile.h"
#include "support/ScratchFiles.h"

#include <gtest/gtest.h>

using namespace zentrova;
using namespace std::string_view_literals;

namespace {

// A weighing-sheet-like grid with every kind of text and a few property
// records that differ in every field.
GridModel sampleGrid()
{
    GridModel grid(4, 5);
    const int widths[] = {20, 61, 0, 1000};
    const int heights[] = {18, 22, 30, 128, 70000};
    for (int c = 0; c < 4; ++c)
        grid.setColWidth(c, widths[c]);
    for (int r = 0; r < 5; ++r)
        grid.setRowHeight(r, heights[r]);

    const QString texts[5][4] = {
        {"Bras", "Masse", QString::fromUtf8("Créé par"), QString::fromUtf8("é")},
        {"12.5", "-1234.56789", "", QString(300, 'm')},
        {QString::fromUtf8("€ 12"), QString::fromUtf8("😀"), "a\tb\r\nc", QString::fromUtf8("日本語のテキスト")},
        {"", "", "0", QString::fromUtf8("Ÿ œ ‰")},
        // a text that starts with U+FEFF keeps it: it is no byte order mark
        {QString(20000, QChar(0x00E9)), "x", "", QChar(0xFEFF) + QStringLiteral("fin de ligne")},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setText(c, r, texts[r][c]);

    for (int c = 0; c < 4; ++c) {
        CellProperties header = defaultCellProperties();
        header.alignment = CellAlignment::Center;
        header.brushColor = gridcolor::None;
        grid.setProperties(c, 0, header);
    }
    CellProperties number = defaultCellProperties();
    number.alignment = CellAlignment::Right;
    grid.setProperties(0, 1, number);
    grid.setProperties(1, 1, number);

    CellProperties odd;
    odd.isBaseCell = false;
    odd.cellSpanX = 2;
    odd.cellSpanY = 300;
    odd.alignment = CellAlignment::Center;
    odd.borderColor = 0x00ABCDEF;
    odd.borderWidth = 70000;
    odd.brushColor = gridcolor::BtnFace;
    odd.brushColorTo = gridcolor::Default;
    odd.brushStyle = "bsCross";
    odd.cellObject = 0x80000001;
    odd.fontColor = gridcolor::Red;
    odd.fontName = QString::fromUtf8("Équipement Sans");
    odd.fontSize = 12;
    odd.fontStyle = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    odd.editor = "edSpinEdit";
    odd.gradientDirection = "GradientHorizontal";
    odd.readOnly = true;
    odd.vAlignment = CellVAlignment::Bottom;
    odd.wordWrap = false;
    odd.nodeLevel = -5;
    grid.setProperties(3, 2, odd);

    CellProperties plain; // no font name at all
    grid.setProperties(2, 4, plain);
    return grid;
}

} // namespace

TEST(GridFileRead, SaveThenLoadGivesTheSameGrid)
{
    const GridModel saved = sampleGrid();
    const QByteArray file = SaveToBinStream(saved);

    // A grid of another size, every cell filled and carrying properties:
    // loading must resize it and replace every cell, header cells included.
    GridModel loaded(2, 9);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 2; ++c) {
            loaded.setText(c, r, "old");
            loaded.ensureProperties(c, r).alignment = CellAlignment::Right;
        }
    const GridIoResult result = LoadFromBinStream(loaded, file);
    ASSERT_TRUE(result) << result.error.toStdString();

    EXPECT_EQ(loaded.colCount(), 4);
    EXPECT_EQ(loaded.rowCount(), 5);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(loaded.colWidth(c), saved.colWidth(c));
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(loaded.rowHeight(r), saved.rowHeight(r));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(loaded.text(c, r), saved.text(c, r)) << c << "," << r;
            const CellProperties* want = saved.properties(c, r);
            const CellProperties* got = loaded.properties(c, r);
            // a cell whose HasProp is false gets no property record
            ASSERT_EQ(got != nullptr, want != nullptr) << c << "," << r;
            if (want) {
                EXPECT_EQ(got->alignment, want->alignment) << c << "," << r;
            }
        }
    EXPECT_TRUE(loaded == saved);
    EXPECT_EQ(SaveToBinStream(loaded), file);
}

TEST(GridFileRead, PartialGridIsPlacedFromItsFirstCell)
{
    GridModel grid(4, 4);
    grid.setColWidth(1, 33);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setText(c, r, QStringLiteral("%1%2").arg(c).arg(r));
    grid.ensureProperties(3, 3).alignment = CellAlignment::Center;

    // clang-format off
    const QByteArray file = test::GridBytes()
                                .header(2, 2, "5,5", "5,5", false)
                                .cell(7, 5, "a")
                                .cell(8, 5, "b")
                                .cell(7, 6, "c", true)
                                .record("TGridCellPropIO")
                                .name("CellProperties.Alignment")
                                .ident("taRightJustify")
                                .end();
    // clang-format on
    ASSERT_TRUE(LoadFromBinStream(grid, file));

    EXPECT_EQ(grid.colCount(), 4);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.colWidth(1), 33);
    EXPECT_EQ(grid.text(0, 0), "a");
    EXPECT_EQ(grid.text(1, 0), "b");
    EXPECT_EQ(grid.text(0, 1), "c");
    ASSERT_NE(grid.properties(0, 1), nullptr);
    EXPECT_EQ(grid.properties(0, 1)->alignment, CellAlignment::Right);
    // what the file does not cover stays as it was
    EXPECT_EQ(grid.text(1, 1), "11");
    EXPECT_EQ(grid.text(3, 3), "33");
    ASSERT_NE(grid.properties(3, 3), nullptr);
    EXPECT_EQ(grid.properties(3, 3)->alignment, CellAlignment::Center);
}

TEST(GridFileRead, OneTrailingByteIsIgnoredTwoAreARecord)
{
    GridModel grid(2, 1);
    grid.setText(1, 0, "x");
    const QByteArray file = SaveToBinStream(grid);

    for (const QByteArray& tail : {QByteArray(), QByteArray(1, '\0'), QByteArray(1, '\xFF')}) {
        GridModel loaded;
        EXPECT_TRUE(LoadFromBinStream(loaded, file + tail)) << tail.size();
        EXPECT_TRUE(loaded == grid);
    }
    for (const QByteArray& tail : {QByteArray(2, '\0'), QByteArray("TP")}) {
        GridModel loaded;
        const GridIoResult result = LoadFromBinStream(loaded, file + tail);
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.error.contains("TPF0")) << result.error.toStdString();
        EXPECT_EQ(loaded.text(1, 0), "x"); // the cells read before stay
    }
}

TEST(GridFileRead, SingleByteStringsAreWindows1252)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\x80", QString(QChar(0x20AC))},
        {"\xE9t\xE9", QString::fromUtf8("été")},
        {"\x9C\x8A\x9F", QString::fromUtf8("œŠŸ")},
        {"\x85\x99\x96", QString::fromUtf8("…™–")},
        {"\xA0\xFF", QString::fromUtf8("\u00A0ÿ")},
        // no character at these in the code page: the control of that number
        {"\x81\x8D\x8F\x90\x9D", QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")},
    };
    for (const auto& c : cases) {
        const std::string_view bytes(c.bytes.constData(), size_t(c.bytes.size()));
        const std::string padded(300, ' ');
        for (bool longForm : {false, true}) {
            test::GridBytes file;
            file.header(1, 1, "64", "22").record("TGridCellIO").name("Col").int8(0).name("Row").int8(0).name("Cell");
            if (longForm)
                file.raw({0x0C}).le32(quint32(bytes.size() + padded.size())).raw(bytes).raw(padded);
            else
                file.ascii(bytes);
            file.name("HasProp").boolean(false).end();
            GridModel grid;
            ASSERT_TRUE(LoadFromBinStream(grid, file)) << c.text.toStdString();
            EXPECT_EQ(grid.text(0, 0), longForm ? c.text + QString(300, ' ') : c.text);
        }
    }
}

// Other writers may pick other integer widths, identifiers for booleans,
// integers for named colours, other property orders, class and object
// names of their own, and an empty control reference.
TEST(GridFileRead, EveryAllowedFormOfAValueIsRead)
{
    const QByteArray widths = test::bytesOf("7\x00,\x00"
                                            "8\x00"sv);
    // clang-format off
    const QByteArray file = test::GridBytes()
                                .record("Whatever")
                                .name("RowCount").int32(1)
                                .name("ColCount").int16(2)
                                .name("ID").int32(-123456)
                                .name("ColWidths").raw({0x12}).le32(3).append(widths)
                                .name("RowHeights").utf8("+40,99,junk")
                                .name("FullGrid").ident("True")
                                .end()
                                .cell(0, 0, "")
                                // a record with an object name of its own
                                .raw("TPF0").shortString("TGridCellIO").shortString("Cellule1")
                                .name("HasProp").ident("True")
                                .name("Cell").longAscii("centre")
                                .name("Row").int32(0)
                                .name("Col").int16(1)
                                .end()
                                .record("TGridCellPropIO")
                                .name("HasGraphic").ident("False")
                                .name("CellProperties.Alignment").ident("taCenter")
                                .name("CellProperties.FontStyle").raw({0x0B}).shortString("fsUnderline").shortString("fsBold").raw({0})
                                .name("CellProperties.BrushColor").int32(0x000000FF)
                                .name("CellProperties.BorderColor").ident("clTeal")
                                .name("CellProperties.IsBaseCell").boolean(false)
                                .name("CellProperties.WordWrap").ident("False")
                                .name("CellProperties.Editor").boolean(true)
                                .name("CellProperties.Control").raw({0x0D})
                                .name("CellProperties.FontName").raw({0x12}).le32(2).raw("A\x00" "B\x00"sv)
                                .end();
    // clang-format on
    GridModel grid;
    const GridIoResult result = LoadFromBinStream(grid, file);
    ASSERT_TRUE(result) << result.error.toStdString();

    GridModel expected(2, 1);
    expected.setColWidth(0, 7);
    expected.setColWidth(1, 8);
    expected.setRowHeight(0, 40);
    expected.setText(1, 0, "centre");
    CellProperties p;
    p.alignment = CellAlignment::Center;
    p.fontStyle = {"fsBold", "fsUnderline"};
    p.brushColor = gridcolor::Red;
    p.borderColor = 0x00808000;
    p.isBaseCell = false;
    p.wordWrap = false;
    p.editor = "True";
    p.fontName = "AB";
    expected.setProperties(1, 0, p);
    EXPECT_TRUE(grid == expected);
    ASSERT_NE(grid.properties(1, 0), nullptr);
    EXPECT_EQ(grid.properties(1, 0)->fontStyle, p.fontStyle);
    EXPECT_EQ(grid.properties(1, 0)->fontName, "AB");
}

TEST(GridFileRead, FileIsReadWhole)
{
    test::Scratch scratch;
    const GridModel saved = sampleGrid();
    ASSERT_TRUE(SaveToBinFile(saved, scratch.path("pesee.grd")));
    GridModel loaded;
    ASSERT_TRUE(LoadFromBinFile(loaded, scratch.path("pesee.grd")));
    EXPECT_TRUE(loaded == saved);
}

// A file brings its own rows and columns; the grid's old ones must never
// meet the file's. Here a file of no columns and the most rows, loaded
// into a very wide grid, would make 6.5e9 cells if the grid took the
// file's rows while it still had its own columns.
TEST(GridFileRead, FileOfManyRowsLoadsIntoAWideGridAtItsOwnSize)
{
    test::Scratch scratch;
    const QString name = scratch.path("rows.grd");
    test::writeFile(name, test::GridBytes().wideHeader(0, kMaxGridSide, "", test::sizeList(kMaxGridSide, 17)));

    GridModel narrow(10, 3);
    narrow.setText(9, 2, "old");
    GridModel wide(100000, 0);
    for (GridModel* grid : {&narrow, &wide}) {
        const GridIoResult result = LoadFromBinFile(*grid, name);
        ASSERT_TRUE(result) << result.error.toStdString();
        EXPECT_EQ(grid->colCount(), 0);
        ASSERT_EQ(grid->rowCount(), kMaxGridSide);
        EXPECT_EQ(grid->rowHeight(0), 17);
        EXPECT_EQ(grid->rowHeight(kMaxGridSide - 1), 17);
    }
    // and the columns come back as the next file says
    ASSERT_TRUE(LoadFromBinStream(narrow, test::GridBytes().header(2, 1, "5,6", "7").cell(0, 0, "").cell(1, 0, "b")));
    EXPECT_EQ(narrow.colCount(), 2);
    EXPECT_EQ(narrow.rowCount(), 1);
    EXPECT_EQ(narrow.text(0, 0), "");
    EXPECT_EQ(narrow.text(1, 0), "b");
}
