#pragma once

// Names that grid files spell out instead of numbers: colours, enumerators
// and set members, plus the single-byte code page of old text values.
// Private to the grid file reader and writer.

#include "store/grid/GridModel.h"

#include <QByteArrayView>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace zentrova::gridnames {

// The colour written as an identifier for value, or an empty view when the
// colour has no name and goes out as an integer.
QByteArrayView colorName(GridColor value);
std::optional<GridColor> colorFromName(QByteArrayView name);
// Every colour that has a name, by name.
std::vector<QByteArrayView> colorNames();

// Enumerators in the order of their values, as the grid component declares
// them; the index is the value.
inline constexpr std::array<QByteArrayView, 3> kAlignments{"taLeftJustify", "taRightJustify", "taCenter"};
inline constexpr std::array<QByteArrayView, 3> kVAlignments{"vtaTop", "vtaCenter", "vtaBottom"};
inline constexpr std::array<QByteArrayView, 8> kBrushStyles{
    "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
inline constexpr std::array<QByteArrayView, 2> kGradientDirections{"GradientVertical", "GradientHorizontal"};
// Set members are written in this order, whatever order a file lists them in.
inline constexpr std::array<QByteArrayView, 4> kFontStyles{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// Whether two names are the same bytes. The reader compares a name or two
// for every property of every cell, almost all short and equal: inline,
// eight bytes at a time, this beats a library call per comparison.
inline bool sameName(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 u, v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        if (u != v)
            return false;
    }
    for (; i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

// The index of name in names, or -1.
template <std::size_t N> int indexOf(const std::array<QByteArrayView, N>& names, QByteArrayView name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (sameName(names[i], name))
            return int(i);
    return -1;
}

// Text of the single-byte string values. Files only ever carry ASCII there,
// but older Windows installations may have written their ANSI code page,
// which for French desktops is Windows-1252.
QString fromWindows1252(const char* bytes, qsizetype size);

} // namespace zentrova::gridnames
