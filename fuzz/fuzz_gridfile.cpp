// Any bytes must load or be refused without harm; a grid that loads must
// save and load back to the same grid.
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
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    zentrova::GridModel grid = start;
    if (!zentrova::LoadFromBinStream(grid, bytes))
        return 0;
    const QByteArray saved = zentrova::SaveToBinStream(grid);
    zentrova::GridModel again = start;
    if (!zentrova::LoadFromBinStream(again, saved) || !(again == grid))
        std::abort();
    return 0;
}
