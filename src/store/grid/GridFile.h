#pragma once

#include "store/grid/GridModel.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace zentrova {

// The outcome of reading or writing a grid file: ok, or the reason it
// failed, for the caller to show.
struct GridIoResult {
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
    static GridIoResult failure(const QString& why) { return {false, why}; }
};

// The look a cell's property record starts from in this system's grids:
// Tahoma 8 in the window text colour on the window colour, top-aligned,
// word-wrapped. Screens change the alignment (and the background of header
// cells) from there.
CellProperties defaultCellProperties();

// "taLeftJustify", "taRightJustify", "taCenter": the alignment as grid
// files name it.
QString alignmentName(CellAlignment alignment);
std::optional<CellAlignment> alignmentFromName(QStringView name);

// Grid files: the binary image of a grid kept in BLOB columns and working
// files. Writing covers the whole grid, header rows and columns included.

// The bytes of the grid file for a grid; id goes into the header's ID.
QByteArray SaveToBinStream(const GridModel& grid, qint32 id = 0);
// Writes the grid file, replacing an existing file.
GridIoResult SaveToBinFile(const GridModel& grid, const QString& fileName);

// Replaces the grid's content with the grid file in bytes. A failure after
// the header leaves the grid emptied and resized, with the cells read so
// far; the fixed rows, columns and footer of the grid are kept.
GridIoResult LoadFromBinStream(GridModel& grid, const QByteArray& bytes);
// Reads the whole file, then loads it as above.
GridIoResult LoadFromBinFile(GridModel& grid, const QString& fileName);

} // namespace zentrova
