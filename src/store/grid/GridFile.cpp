/*
 * Supplies the starting look of a cell and translates alignments to and from their names in grid
 * files.
 */
#include "store/grid/GridFile.h"

#include "store/grid/GridRecords.h"

namespace zentrova {

CellProperties defaultCellProperties()
{
    CellProperties p;
    p.fontName = QStringLiteral("Tahoma");
    p.fontSize = 8;
    p.fontColor = gridcolor::WindowText;
    p.brushColor = gridcolor::Window;
    p.vAlignment = CellVAlignment::Top;
    p.wordWrap = true;
    return p;
}

QString alignmentName(CellAlignment alignment)
{
    return QString::fromLatin1(gridrecords::nameAt(gridnames::kAlignments, int(alignment)));
}

std::optional<CellAlignment> alignmentFromName(QStringView name)
{
    // The index is cast straight to the enum, so the table must keep its order: index 1 becomes
    // Right. Unknown names give nullopt.
    for (std::size_t i = 0; i < gridnames::kAlignments.size(); ++i)
        if (name == QLatin1StringView(gridnames::kAlignments[i]))
            return CellAlignment(i);
    return std::nullopt;
}

} // namespace zentrova
