/*
 * Translates grid colours to and from their names and decodes Windows-1252 bytes into a QString.
 * Both colour lookups scan the same constant table, so a name and its value stay paired in either
 * direction. The decoder uses a second table for the one byte range where the code page differs
 * from Latin-1.
 */
#include "store/grid/GridNames.h"

namespace zentrova::gridnames {

namespace {

// The name views point at string literals, which last for the whole program, so they can be handed
// out without copying.
struct NamedColor {
    QByteArrayView name;
    GridColor value;
};

// Plain colours are 0x00BBGGRR; system colours 0xFF000000 plus the index of
// the desktop colour.
constexpr std::array<NamedColor, 52> kColors{{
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
}};

// 0x80-0x9F of Windows-1252; the five bytes the code page leaves undefined
// map to the control character of the same number, as Windows itself
// converts them. 0xA0-0xFF are the Latin-1 characters of the same number.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

// Each value occurs once in the table, so the first match is the only one. A colour without a name
// gives an empty view, which callers must handle.
QByteArrayView colorName(GridColor value)
{
    for (const NamedColor& c : kColors)
        if (c.value == value)
            return c.name;
    return {};
}

std::optional<GridColor> colorFromName(QByteArrayView name)
{
    for (const NamedColor& c : kColors)
        if (sameName(c.name, name))
            return c.value;
    return std::nullopt;
}

std::vector<QByteArrayView> colorNames()
{
    std::vector<QByteArrayView> names;
    names.reserve(kColors.size());
    for (const NamedColor& c : kColors)
        names.push_back(c.name);
    return names;
}

QString fromWindows1252(const char* bytes, qsizetype size)
{
    // One byte becomes exactly one UTF-16 unit, so the length is known up front and the loop fills
    // every position left uninitialized here.
    QString text(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < size; ++i) {
        // Plain char may be signed; without the cast a byte such as 0x80 could turn negative and
        // spoil both the table index and the widening.
        const uchar b = uchar(bytes[i]);
        // The mask keeps the top three bits, which equal 0x80 just for 0x80-0x9F. Byte 0x80 takes
        // entry 0, 0x20AC; byte 0xE9 masks to 0xE0 and passes through as 0x00E9.
        out[i] = (b & 0xE0) == 0x80 ? kWindows1252High[b - 0x80] : char16_t(b);
    }
    return text;
}

} // namespace zentrova::gridnames
