// The bytes a grid turns into, checked against sequences written out by
// hand: databases in use hold files of exactly this form.
#include "GridBytes.h"

#include "store/grid/GridFile.h"
#include "support/ScratchFiles.h"

#include <gtest/gtest.h>

using namespace zentrova;
using namespace std::string_view_literals;

namespace {

QByteArray valueAfter(const QByteArray& file, const QByteArray& name)
{
    const qsizetype at = file.indexOf(name);
    return at < 0 ? QByteArray() : file.mid(at + name.size());
}

// The cell records and what follows, without the grid header.
QByteArray afterHeader(const QByteArray& file) { return file.mid(file.indexOf("TPF0", 4)); }

} // namespace

TEST(GridFileWrite, EmptyHeaderRowIsAHeaderAndThreeBareCellRecords)
{
    GridModel grid(3, 1);
    grid.setColWidth(0, 20);
    grid.setColWidth(1, 61);
    grid.setColWidth(2, 61);
    grid.setRowHeight(0, 22);

    // clang-format off
    const QByteArray expected = test::bytesOf(
        "TPF0" "\x0B" "TGridPropIO" "\x00"
        "\x08" "ColCount" "\x02\x03"
        "\x08" "RowCount" "\x02\x01"
        "\x09" "ColWidths" "\x06\x08" "20,61,61"
        "\x0A" "RowHeights" "\x06\x02" "22"
        "\x08" "FullGrid" "\x09"
        "\x02" "ID" "\x02\x00"
        "\x00\x00"
        "TPF0" "\x0B" "TGridCellIO" "\x00"
        "\x03" "Col" "\x02\x00"
        "\x03" "Row" "\x02\x00"
        "\x07" "HasProp" "\x08"
        "\x00\x00"
        "TPF0" "\x0B" "TGridCellIO" "\x00"
        "\x03" "Col" "\x02\x01"
        "\x03" "Row" "\x02\x00"
        "\x07" "HasProp" "\x08"
        "\x00\x00"
        "TPF0" "\x0B" "TGridCellIO" "\x00"
        "\x03" "Col" "\x02\x02"
        "\x03" "Row" "\x02\x00"
        "\x07" "HasProp" "\x08"
        "\x00\x00"sv);
    // clang-format on
    EXPECT_EQ(SaveToBinStream(grid), expected);
}

TEST(GridFileWrite, EmptyGridHasNoSizeLists)
{
    // clang-format off
    const QByteArray expected = test::bytesOf(
        "TPF0" "\x0B" "TGridPropIO" "\x00"
        "\x08" "ColCount" "\x02\x00"
        "\x08" "RowCount" "\x02\x00"
        "\x08" "FullGrid" "\x09"
        "\x02" "ID" "\x04\x78\x56\x34\x12"
        "\x00\x00"sv);
    // clang-format on
    EXPECT_EQ(SaveToBinStream(GridModel(), 0x12345678), expected);
}

TEST(GridFileWrite, CellPropertyRecordLayout)
{
    GridModel grid(1, 1);
    grid.setText(0, 0, "12.5");
    CellProperties props = defaultCellProperties();
    props.alignment = CellAlignment::Right;
    props.brushColor = 0x00123456;               // no name: an integer
    props.fontStyle = {"fsStrikeOut", "fsBold"}; // written in declaration order
    grid.setProperties(0, 0, props);

    // clang-format off
    const QByteArray expected = test::bytesOf(
        "TPF0" "\x0B" "TGridCellIO" "\x00"
        "\x03" "Col" "\x02\x00"
        "\x03" "Row" "\x02\x00"
        "\x04" "Cell" "\x06\x04" "12.5"
        "\x07" "HasProp" "\x09"
        "\x00\x00"
        "TPF0" "\x0F" "TGridCellPropIO" "\x00"
        "\x19" "CellProperties.IsBaseCell" "\x09"
        "\x18" "CellProperties.CellSpanX" "\x02\xFF"
        "\x18" "CellProperties.CellSpanY" "\x02\xFF"
        "\x18" "CellProperties.Alignment" "\x07\x0E" "taRightJustify"
        "\x1A" "CellProperties.BorderColor" "\x07\x07" "clBlack"
        "\x1A" "CellProperties.BorderWidth" "\x02\x00"
        "\x19" "CellProperties.BrushColor" "\x04\x56\x34\x12\x00"
        "\x1B" "CellProperties.BrushColorTo" "\x07\x06" "clNone"
        "\x19" "CellProperties.BrushStyle" "\x07\x07" "bsSolid"
        "\x19" "CellProperties.CellObject" "\x02\x00"
        "\x18" "CellProperties.FontColor" "\x07\x0C" "clWindowText"
        "\x17" "CellProperties.FontName" "\x06\x06" "Tahoma"
        "\x17" "CellProperties.FontSize" "\x02\x08"
        "\x18" "CellProperties.FontStyle" "\x0B" "\x06" "fsBold" "\x0B" "fsStrikeOut" "\x00"
        "\x15" "CellProperties.Editor" "\x07\x08" "edNormal"
        "\x20" "CellProperties.GradientDirection" "\x07\x10" "GradientVertical"
        "\x17" "CellProperties.ReadOnly" "\x08"
        "\x19" "CellProperties.VAlignment" "\x07\x06" "vtaTop"
        "\x17" "CellProperties.WordWrap" "\x09"
        "\x18" "CellProperties.NodeLevel" "\x02\x00"
        "\x0A" "HasGraphic" "\x08"
        "\x00\x00"sv);
    // clang-format on
    EXPECT_EQ(afterHeader(SaveToBinStream(grid)), expected);

    // An empty font name and an empty style are the two ways a property
    // shrinks: the first is left out, the second is the bare set.
    props.fontName.clear();
    props.fontStyle.clear();
    grid.setProperties(0, 0, props);
    const QByteArray bare = SaveToBinStream(grid);
    EXPECT_FALSE(bare.contains("FontName"));
    EXPECT_TRUE(valueAfter(bare, "\x17"
                                 "CellProperties.FontSize")
                    .startsWith(test::bytesOf("\x02\x08"
                                              "\x18"
                                              "CellProperties.FontStyle"
                                              "\x0B\x00"
                                              "\x15"sv)));
}

TEST(GridFileWrite, TextTakesTheSmallestForm)
{
    const struct {
        QString text;
        QByteArray value; // tag and payload after the "Cell" name
    } cases[] = {
        {"12.5", test::bytesOf("\x06\x04"
                               "12.5"sv)},
        {QString::fromUtf8("Créé par"), test::bytesOf("\x14\x0A\x00\x00\x00"
                                                      "Cr\xC3\xA9\xC3\xA9 par"sv)},
        {QString::fromUtf8("é"), test::bytesOf("\x12\x01\x00\x00\x00"
                                               "\xE9\x00"sv)},
        // three UTF-8 bytes for one unit: UTF-16 is shorter
        {QString::fromUtf8("€"), test::bytesOf("\x12\x01\x00\x00\x00"
                                               "\xAC\x20"sv)},
        // four bytes against two units of two bytes: a tie goes to UTF-16
        {QString::fromUtf8("a€"), test::bytesOf("\x12\x02\x00\x00\x00"
                                                "a\x00\xAC\x20"sv)},
        {QString::fromUtf8("ab€"), test::bytesOf("\x14\x05\x00\x00\x00"
                                                 "ab\xE2\x82\xAC"sv)},
        // a surrogate pair: four UTF-8 bytes, two units
        {QString::fromUtf8("\xF0\x9F\x98\x80"), test::bytesOf("\x12\x02\x00\x00\x00"
                                                              "\x3D\xD8\x00\xDE"sv)},
        {QString::fromUtf8("xy\xF0\x9F\x98\x80"), test::bytesOf("\x14\x06\x00\x00\x00"
                                                                "xy\xF0\x9F\x98\x80"sv)},
        // no UTF-8 form at all: kept as UTF-16
        {QStringLiteral("ab") + QChar(0xD800), test::bytesOf("\x12\x03\x00\x00\x00"
                                                             "a\x00"
                                                             "b\x00"
                                                             "\x00\xD8"sv)},
        {QString(255, 'x'), test::bytesOf("\x06\xFF") + QByteArray(255, 'x')},
        {QString(256, 'x'), test::bytesOf("\x0C\x00\x01\x00\x00"sv) + QByteArray(256, 'x')},
    };
    for (const auto& c : cases) {
        GridModel grid(1, 1);
        grid.setText(0, 0, c.text);
        EXPECT_EQ(valueAfter(SaveToBinStream(grid), "\x04"
                                                    "Cell"),
                  c.value +
                      "\x07"
                      "HasProp" +
                      test::bytesOf("\x08\x00\x00"sv))
            << c.text.toStdString();
    }
}

TEST(GridFileWrite, HundredRowsOfHeightEighteenTakeTheLongForm)
{
    GridModel grid(1, 100);
    for (int r = 0; r < 100; ++r)
        grid.setRowHeight(r, 18);
    QByteArray list = "18";
    for (int r = 1; r < 100; ++r)
        list += ",18";
    ASSERT_EQ(list.size(), 299);

    const QByteArray file = SaveToBinStream(grid);
    EXPECT_TRUE(valueAfter(file, "\x0A"
                                 "RowHeights")
                    .startsWith(test::bytesOf("\x0C\x2B\x01\x00\x00"sv) + list +
                                "\x08"
                                "FullGrid"));
}

TEST(GridFileWrite, CellNumbersTakeTheSmallestIntegerForm)
{
    const struct {
        int number;
        QByteArray value;
    } cases[] = {
        {127, test::bytesOf("\x02\x7F"sv)},
        {128, test::bytesOf("\x03\x80\x00"sv)},
        {32767, test::bytesOf("\x03\xFF\x7F"sv)},
        {32768, test::bytesOf("\x04\x00\x80\x00\x00"sv)},
    };
    const QByteArray zero = test::bytesOf("\x02\x00"sv);
    const QByteArray wide = SaveToBinStream(GridModel(32769, 1));
    const QByteArray tall = SaveToBinStream(GridModel(1, 32769));
    for (const auto& c : cases) {
        EXPECT_TRUE(wide.contains("\x03"
                                  "Col" +
                                  c.value +
                                  "\x03"
                                  "Row" +
                                  zero +
                                  "\x07"
                                  "HasProp"))
            << c.number;
        EXPECT_TRUE(tall.contains("\x03"
                                  "Col" +
                                  zero +
                                  "\x03"
                                  "Row" +
                                  c.value +
                                  "\x07"
                                  "HasProp"))
            << c.number;
    }
}

// Every named colour goes out under its name and comes back to its value;
// any other colour is an integer.
TEST(GridFileWrite, ColoursAreNamedBothWays)
{
    const struct {
        const char* name;
        GridColor value;
    } named[] = {
        {"clBlack", 0x00000000},
        {"clMaroon", 0x00000080},
        {"clGreen", 0x00008000},
        {"clOlive", 0x00008080},
        {"clNavy", 0x00800000},
        {"clPurple", 0x00800080},
        {"clTeal", 0x00808000},
        {"clGray", 0x00808080},
        {"clSilver", 0x00C0C0C0},
        {"clRed", 0x000000FF},
        {"clLime", 0x0000FF00},
        {"clYellow", 0x0000FFFF},
        {"clBlue", 0x00FF0000},
        {"clFuchsia", 0x00FF00FF},
        {"clAqua", 0x00FFFF00},
        {"clWhite", 0x00FFFFFF},
        {"clMoneyGreen", 0x00C0DCC0},
        {"clSkyBlue", 0x00F0CAA6},
        {"clCream", 0x00F0FBFF},
        {"clMedGray", 0x00A4A0A0},
        {"clActiveBorder", 0xFF00000A},
        {"clActiveCaption", 0xFF000002},
        {"clAppWorkSpace", 0xFF00000C},
        {"clBackground", 0xFF000001},
        {"clBtnFace", 0xFF00000F},
        {"clBtnHighlight", 0xFF000014},
        {"clBtnShadow", 0xFF000010},
        {"clBtnText", 0xFF000012},
        {"clCaptionText", 0xFF000009},
        {"clDefault", 0x20000000},
        {"clGradientActiveCaption", 0xFF00001B},
        {"clGradientInactiveCaption", 0xFF00001C},
        {"clGrayText", 0xFF000011},
        {"clHighlight", 0xFF00000D},
        {"clHighlightText", 0xFF00000E},
        {"clHotLight", 0xFF00001A},
        {"clInactiveBorder", 0xFF00000B},
        {"clInactiveCaption", 0xFF000003},
        {"clInactiveCaptionText", 0xFF000013},
        {"clInfoBk", 0xFF000018},
        {"clInfoText", 0xFF000017},
        {"clMenu", 0xFF000004},
        {"clMenuBar", 0xFF00001E},
        {"clMenuHighlight", 0xFF00001D},
        {"clMenuText", 0xFF000007},
        {"clNone", 0x1FFFFFFF},
        {"clScrollBar", 0xFF000000},
        {"cl3DDkShadow", 0xFF000015},
        {"cl3DLight", 0xFF000016},
        {"clWindow", 0xFF000005},
        {"clWindowFrame", 0xFF000006},
        {"clWindowText", 0xFF000008},
    };
    ASSERT_EQ(std::size(named), 52u);
    const QByteArray brush = "\x19"
                             "CellProperties.BrushColor";
    for (const auto& c : named) {
        const QByteArray name = c.name;
        GridModel grid(1, 1);
        CellProperties props;
        props.brushColor = c.value;
        grid.setProperties(0, 0, props);
        EXPECT_TRUE(valueAfter(SaveToBinStream(grid), brush).startsWith(QByteArray(1, 0x07) + char(name.size()) + name))
            << c.name;

        const QByteArray file = test::GridBytes()
                                    .header(1, 1, "64", "22")
                                    .cell(0, 0, "", true)
                                    .record("TGridCellPropIO")
                                    .name("CellProperties.BrushColor")
                                    .ident(c.name)
                                    .end();
        GridModel loaded;
        ASSERT_TRUE(LoadFromBinStream(loaded, file)) << c.name;
        ASSERT_NE(loaded.properties(0, 0), nullptr);
        EXPECT_EQ(loaded.properties(0, 0)->brushColor, c.value) << c.name;
    }

    const struct {
        GridColor value;
        QByteArray bytes;
    } unnamed[] = {
        {0x00000001, test::bytesOf("\x02\x01"sv)},
        {0x00123456, test::bytesOf("\x04\x56\x34\x12\x00"sv)},
        {0xFF000019, test::bytesOf("\x04\x19\x00\x00\xFF"sv)}, // a system colour without a name
        {0xFFFFFFFF, test::bytesOf("\x02\xFF"sv)},
    };
    for (const auto& c : unnamed) {
        GridModel grid(1, 1);
        CellProperties props;
        props.brushColor = c.value;
        grid.setProperties(0, 0, props);
        const QByteArray file = SaveToBinStream(grid);
        EXPECT_TRUE(valueAfter(file, brush).startsWith(c.bytes)) << std::hex << c.value;
        GridModel loaded;
        ASSERT_TRUE(LoadFromBinStream(loaded, file));
        EXPECT_EQ(loaded.properties(0, 0)->brushColor, c.value);
    }
}

TEST(GridFileWrite, FileIsReplacedAndFailuresAreReported)
{
    test::Scratch scratch;
    const QString path = scratch.path("grille.tmp");
    test::writeFile(path, QByteArray(10000, 'z'));
    GridModel grid(2, 2);
    grid.setText(1, 1, "x");
    ASSERT_TRUE(SaveToBinFile(grid, path));
    EXPECT_EQ(test::readFile(path), SaveToBinStream(grid));

    const GridIoResult failed = SaveToBinFile(grid, scratch.path("absent/grille.tmp"));
    EXPECT_FALSE(failed);
    EXPECT_TRUE(failed.error.contains("absent/grille.tmp")) << failed.error.toStdString();
}
