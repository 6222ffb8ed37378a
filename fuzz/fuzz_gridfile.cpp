// Any bytes must load or be refused without harm; a grid that loads must
// save and load back to the same grid, and a whole grid must load the same
// whatever grid it replaces.
#include "store/grid/GridFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The grid a screen would load into: a few cells with text and properties,
// so that files which do not cover the whole grid meet real content.
zentrova::GridModel startingGrid()
{
    zentrova::GridModel grid(4, 3);
    grid.setText(0, 0, QStringLiteral("Bras"));
    grid.setText(3, 2, QStringLiteral("12.5"));
    grid.ensureProperties(3, 2, zentrova::defaultCellProperties()).alignment = zentrova::CellAlignment::Right;
    return grid;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const zentrova::GridModel start = startingGrid();
    // As wide as a grid may be, and cheap to copy: the rows a file brings
    // must never be sized by the columns of the grid they replace.
    static const zentrova::GridModel wide(zentrova::kMaxGridSide, 0);

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    zentrova::GridModel grid = start;
    const bool loaded = bool(zentrova::LoadFromBinStream(grid, bytes));
    if (loaded) {
        const QByteArray saved = zentrova::SaveToBinStream(grid);
        zentrova::GridModel again = start;
        if (!zentrova::LoadFromBinStream(again, saved) || !(again == grid))
            std::abort();
    }

    // Only a whole grid changes an empty grid and loads; it must then have
    // loaded just the same into the other one.
    zentrova::GridModel fromWide = wide;
    if (zentrova::LoadFromBinStream(fromWide, bytes) && !(fromWide == wide) && !(loaded && fromWide == grid))
        std::abort();
    return 0;
}
