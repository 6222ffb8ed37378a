/*
 * Holds the vocabulary of the grid's binary records: the byte that announces each kind of value,
 * and the tables that turn property names into indexes. Each record has an enum and a name array
 * kept in step, so code can switch on the index that findProperty() returns. The name order is
 * also the order in which the reader expects properties, though it accepts others.
 */
#pragma once

// What the grid file reader and writer share: value tags, record classes
// and the property names of each record. Private to store/grid.

#include "store/grid/GridNames.h"

#include <QString>

#include <array>

namespace zentrova::gridrecords {

using gridnames::indexOf;

// Value tags.
enum : uchar {
    kTagEnd = 0x00,
    kTagInt8 = 0x02,
    kTagInt16 = 0x03,
    kTagInt32 = 0x04,
    kTagString = 0x06,
    kTagIdent = 0x07,
    kTagFalse = 0x08,
    kTagTrue = 0x09,
    kTagSet = 0x0B,
    kTagLongString = 0x0C,
    kTagNil = 0x0D,
    kTagUtf16String = 0x12,
    kTagUtf8String = 0x14,
};

// The reader uses this only to choose its error message: a tag listed here but out of place is a
// wrong value, any other an unknown type.
inline bool isKnownTag(uchar tag)
{
    switch (tag) {
    case kTagEnd:
    case kTagInt8:
    case kTagInt16:
    case kTagInt32:
    case kTagString:
    case kTagIdent:
    case kTagFalse:
    case kTagTrue:
    case kTagSet:
    case kTagLongString:
    case kTagNil:
    case kTagUtf16String:
    case kTagUtf8String: return true;
    default: return false;
    }
}

constexpr QByteArrayView kSignature{"TPF0"};
// The reader steps over class names without comparing them with these three.
constexpr QByteArrayView kHeaderClass{"TGridPropIO"};
constexpr QByteArrayView kCellClass{"TGridCellIO"};
constexpr QByteArrayView kCellPropClass{"TGridCellPropIO"};

// Property names of each record, in the order they are written.
namespace header {
// Each enumerator is an index into kNames just below, so a property has to be inserted at the same
// place in both. The same holds for the two other records.
enum { ColCount, RowCount, ColWidths, RowHeights, FullGrid, Id };
constexpr std::array<QByteArrayView, 6> kNames{"ColCount", "RowCount", "ColWidths", "RowHeights", "FullGrid", "ID"};
} // namespace header

namespace cell {
enum { Col, Row, Text, HasProp };
// Spellings may differ from the enumerators: Text is stored as "Cell".
constexpr std::array<QByteArrayView, 4> kNames{"Col", "Row", "Cell", "HasProp"};
} // namespace cell

namespace cellprop {
enum {
    IsBaseCell,
    CellSpanX,
    CellSpanY,
    Alignment,
    BorderColor,
    BorderWidth,
    BrushColor,
    BrushColorTo,
    BrushStyle,
    CellObject,
    FontColor,
    FontName,
    FontSize,
    FontStyle,
    Editor,
    GradientDirection,
    ReadOnly,
    VAlignment,
    WordWrap,
    NodeLevel,
    Control,
    HasGraphic
};
// HasGraphic is the one name without the common prefix.
constexpr std::array<QByteArrayView, 22> kNames{"CellProperties.IsBaseCell",  "CellProperties.CellSpanX",
                                                "CellProperties.CellSpanY",   "CellProperties.Alignment",
                                                "CellProperties.BorderColor", "CellProperties.BorderWidth",
                                                "CellProperties.BrushColor",  "CellProperties.BrushColorTo",
                                                "CellProperties.BrushStyle",  "CellProperties.CellObject",
                                                "CellProperties.FontColor",   "CellProperties.FontName",
                                                "CellProperties.FontSize",    "CellProperties.FontStyle",
                                                "CellProperties.Editor",      "CellProperties.GradientDirection",
                                                "CellProperties.ReadOnly",    "CellProperties.VAlignment",
                                                "CellProperties.WordWrap",    "CellProperties.NodeLevel",
                                                "CellProperties.Control",     "HasGraphic"};
} // namespace cellprop

// Files list their properties in a fixed order, so the one after the last
// match is tried first.
template <std::size_t N> int findProperty(const std::array<QByteArrayView, N>& names, QByteArrayView name, int expected)
{
    // After the last property expected equals N, hence the bound. When RowHeights (3) is expected
    // but "FullGrid" comes, the full search finds 4.
    if (expected >= 0 && std::size_t(expected) < N && gridnames::sameName(names[std::size_t(expected)], name))
        return expected;
    return indexOf(names, name);
}

template <std::size_t N> QByteArrayView nameAt(const std::array<QByteArrayView, N>& names, int index)
{
    // An index out of range yields the first name instead of reading outside the array.
    return index >= 0 && std::size_t(index) < N ? names[std::size_t(index)] : names[0];
}

// Adds the final full stop, so detail should come without one.
inline QString invalid(const QString& detail) { return QStringLiteral("Fichier de grille invalide : %1.").arg(detail); }

} // namespace zentrova::gridrecords
