// The bytes a grid turns into, checked against sequences written out by
// hand: databases in use hold files of exactly this form.
#include "GridBytes.h"

#include "store/grid/GridFile.h"
#include "store/grid/GridNames.h"
#include "support/ScratchFiles.h"

#include <gtest/gtest.h>

using namespace zentrova;
using namespace std::string_view_literals;

namespace {

// Returns all that follows the first match of name, up to the end of the file, so a caller checks
// the start of the result or the whole tail. A missing name gives an empty array, which no
// expected value matches. Callers put the length byte in front of the name to fix the match: plain
// "Cell" would already hit inside "TGridCellIO", while "\x04" followed by "Cell" can only be the
// property.
QByteArray valueAfter(const QByteArray& file, const QByteArray& name)
{
    const qsizetype at = file.indexOf(name);
    return at < 0 ? QByteArray() : file.mid(at + name.size());
}

// The cell records and what follows, without the grid header.
QByteArray afterHeader(const QByteArray& file) { return file.mid(file.indexOf("TPF0", 4)); }

} // namespace

// Each record is the signature, a class name behind its length byte, an empty object name, then
// properties as length, name, type tag and value; two zero bytes close it. "TGridPropIO" has 11
// letters, hence "\x0B". A cell without text has no "Cell" property at all, and without a property
// record it says HasProp "\x08", false. The literals are split after each hex escape because an
// escape swallows every hex digit that follows, such as the C of "ColCount".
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

// With no columns and no rows the two size lists are left out instead of being written as empty
// strings. The ID shows the four-byte integer form: tag "\x04", then 0x12345678 with its lowest
// byte first, 78 56 34 12. The sv suffix gives the literal its full length, so the zero bytes
// inside it do not end it.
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

// Here HasProp is "\x09", true, and the property record follows its cell directly. The length byte
// covers the whole dotted name: "CellProperties.IsBaseCell" is 14 + 1 + 10 = 25 letters, "\x19".
// The spans show that one-byte integers are signed, since "\xFF" stands for -1. The order of the
// properties is part of what is compared.
TEST(GridFileWrite, CellPropertyRecordLayout)
{
    // One cell keeps the expected bytes to a single cell record and its property record once
    // afterHeader has cut the grid header off.
    GridModel grid(1, 1);
    grid.setText(0, 0, "12.5");
    // Only three fields are changed below, so the other values in the expected bytes, such as
    // "Tahoma", size 8 and "clNone", pin the defaults. Changing a default breaks this test even
    // when the layout stays the same.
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
    // The font size is followed at once by the style, so nothing takes the place of the missing
    // name. The set is its tag "\x0B" and the closing zero, and the "\x15" after it is the length
    // byte of "CellProperties.Editor", which proves that the set ends there.
    EXPECT_TRUE(valueAfter(bare, "\x17"
                                 "CellProperties.FontSize")
                    .startsWith(test::bytesOf("\x02\x08"
                                              "\x18"
                                              "CellProperties.FontStyle"
                                              "\x0B\x00"
                                              "\x15"sv)));
}

// Plain ASCII takes tag "\x06" with a one-byte length, or "\x0C" with a four-byte length once it
// passes 255 characters. Other text goes out as UTF-8, tag "\x14", only when that is strictly
// shorter than two bytes per UTF-16 unit; otherwise it is UTF-16, tag "\x12". "Créé par" needs 10
// bytes against 16 and becomes UTF-8, while "é" needs 2 against 2 and stays UTF-16.
TEST(GridFileWrite, TextTakesTheSmallestForm)
{
    // The four-byte length counts bytes for UTF-8 but units for UTF-16: "ab€" has length 5 for its
    // five bytes, while "a€" has length 2 for its four.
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
        // This compares the whole rest of the file, not just its start: the value, HasProp false
        // and the two closing zeros. A stray byte after the text therefore fails too.
        EXPECT_EQ(valueAfter(SaveToBinStream(grid), "\x04"
                                                    "Cell"),
                  c.value +
                      "\x07"
                      "HasProp" +
                      test::bytesOf("\x08\x00\x00"sv))
            << c.text.toStdString();
    }
}

// A hundred times "18" and 99 commas make 200 + 99 = 299 characters, too many for a one-byte
// length. The list therefore takes tag "\x0C" and the length 0x0000012B, written as 2B 01 00 00.
TEST(GridFileWrite, HundredRowsOfHeightEighteenTakeTheLongForm)
{
    GridModel grid(1, 100);
    for (int r = 0; r < 100; ++r)
        grid.setRowHeight(r, 18);
    QByteArray list = "18";
    for (int r = 1; r < 100; ++r)
        list += ",18";
    // The length bytes expected below are written out for 299, so the list must have that size
    // before the comparison means anything.
    ASSERT_EQ(list.size(), 299);

    const QByteArray file = SaveToBinStream(grid);
    // Expecting "FullGrid" right after the list shows that the length covers the list exactly.
    EXPECT_TRUE(valueAfter(file, "\x0A"
                                 "RowHeights")
                    .startsWith(test::bytesOf("\x0C\x2B\x01\x00\x00"sv) + list +
                                "\x08"
                                "FullGrid"));
}

// The forms are signed, so the steps lie at 127 and 32767: 128 in one byte would read back as
// -128, and 32768 does not fit two bytes. The cases sit on both sides of each step.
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
    // Numbers start at 0, so 32769 columns are needed for a cell numbered 32768. The wide grid
    // tests the Col values and the tall one the Row values, with the other number held at zero.
    const QByteArray wide = SaveToBinStream(GridModel(32769, 1));
    const QByteArray tall = SaveToBinStream(GridModel(1, 32769));
    for (const auto& c : cases) {
        // The names on both sides pin where the value starts and ends. HasProp directly after Row
        // also shows that these cells carry no text, since "Cell" would stand between the two.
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

namespace {

// The bytes of a property record whose brush colour is the identifier name.
QByteArray brushColourFile(const QByteArray& name)
{
    // BrushColor is the only property in the record, so the loader must accept a record that lacks
    // the others. The name goes in unchecked, which lets the test pass one the reader does not
    // know.
    return test::GridBytes()
        .header(1, 1, "64", "22")
        .cell(0, 0, "", true)
        .record("TGridCellPropIO")
        .name("CellProperties.BrushColor")
        .ident(std::string_view(name.constData(), size_t(name.size())))
        .end();
}

} // namespace

// A named colour goes out under its name and comes back to its value; any
// other colour is an integer.
TEST(GridFileWrite, ColoursAreNamedBothWays)
{
    // The length byte "\x19" (25) keeps this from matching "CellProperties.BrushColorTo", whose
    // length byte is "\x1B".
    const QByteArray brush = "\x19"
                             "CellProperties.BrushColor";
    // Saves a one-cell grid and takes the name out of the value: "\x07\x05" and "clRed" give
    // "clRed", because mid(2) skips tag and length. A colour written as an integer has another tag
    // and gives an empty array. The uchar cast keeps a length above 127 from turning negative.
    const auto writtenName = [&](GridColor value) {
        GridModel grid(1, 1);
        CellProperties props;
        props.brushColor = value;
        grid.setProperties(0, 0, props);
        const QByteArray v = valueAfter(SaveToBinStream(grid), brush);
        return v.startsWith('\x07') && v.size() > 1 ? v.mid(2, uchar(v[1])) : QByteArray();
    };
    // The optional keeps a name that cannot be read apart from clBlack, whose value is 0.
    const auto readValue = [](const QByteArray& name) -> std::optional<GridColor> {
        GridModel loaded;
        if (!LoadFromBinStream(loaded, brushColourFile(name)) || !loaded.properties(0, 0))
            return std::nullopt;
        return loaded.properties(0, 0)->brushColor;
    };

    // Values as the files of the grid component hold them: plain colours
    // 0x00BBGGRR, system colours 0xFF000000 plus the desktop colour's index.
    const struct {
        const char* name;
        GridColor value;
    } known[] = {
        {"clBlack", 0x00000000},      {"clRed", 0x000000FF},        {"clNavy", 0x00800000},
        {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6},    {"clCream", 0x00F0FBFF},
        {"clMedGray", 0x00A4A0A0},    {"clScrollBar", 0xFF000000},  {"clBtnFace", 0xFF00000F},
        {"clWindow", 0xFF000005},     {"clWindowText", 0xFF000008}, {"clMenuBar", 0xFF00001E},
        {"clNone", 0x1FFFFFFF},       {"clDefault", 0x20000000},
    };
    // Both directions are held against fixed values. A round trip alone would still pass if writer
    // and reader shared the same wrong number.
    for (const auto& c : known) {
        EXPECT_EQ(writtenName(c.value), c.name) << std::hex << c.value;
        EXPECT_EQ(readValue(c.name), c.value) << c.name;
    }

    // Every name the writer knows reads back to a value that is written
    // under that same name: no two names for one colour, none lost.
    const std::vector<QByteArrayView> names = gridnames::colorNames();
    // The loop below would pass on an empty list; this floor makes sure it has at least as many
    // names to go through as the table above.
    EXPECT_GE(names.size(), std::size(known));
    for (QByteArrayView name : names) {
        const std::optional<GridColor> value = readValue(name.toByteArray());
        ASSERT_TRUE(value) << name.data();
        EXPECT_EQ(writtenName(*value), name.toByteArray()) << name.data();
    }
    EXPECT_FALSE(readValue("clNoSuchColour"));

    // Integers take the smallest signed form here as well. 0xFFFFFFFF is -1 as a signed number and
    // fits one byte, "\xFF"; 0xFF000019 is -16777191 and needs all four.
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
        // Reading must bring the sign back into the full 32 bits: the single byte "\xFF" has to
        // become 0xFFFFFFFF again, not 0x000000FF.
        EXPECT_EQ(loaded.properties(0, 0)->brushColor, c.value);
    }
}

TEST(GridFileWrite, FileIsReplacedAndFailuresAreReported)
{
    test::Scratch scratch;
    const QString path = scratch.path("grille.tmp");
    // The old content is far longer than the new file, so a save that wrote over it without
    // cutting it off would leave a tail of z and fail the comparison.
    test::writeFile(path, QByteArray(10000, 'z'));
    GridModel grid(2, 2);
    grid.setText(1, 1, "x");
    ASSERT_TRUE(SaveToBinFile(grid, path));
    EXPECT_EQ(test::readFile(path), SaveToBinStream(grid));

    // The folder "absent" does not exist, so the file cannot be created. The save must report that
    // in its result, with the path in the error text.
    const GridIoResult failed = SaveToBinFile(grid, scratch.path("absent/grille.tmp"));
    EXPECT_FALSE(failed);
    EXPECT_TRUE(failed.error.contains("absent/grille.tmp")) << failed.error.toStdString();
}
