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

// The most a grid file may hold. Our grids have a few thousand cells at
// most; these bounds sit far above that and only keep a damaged or hostile
// file (they also arrive as BLOBs written by other installations) from
// taking the workstation's memory; files beyond them are refused before
// the grid they would load into is touched.
inline constexpr qint64 kMaxGridFileBytes = 64 * 1024 * 1024;
// Cells are addressed by 16-bit column and row numbers.
inline constexpr int kMaxGridSide = 65536;
// As many cells as fit in 64 MB before any of them holds a text.
inline constexpr qint64 kMaxGridCells = qint64(64 * 1024 * 1024 / GridModel::kCellBytes);

// Whether a grid of this many columns and rows may be read from a grid
// file; writers hold to it too, so as to make no file we would refuse.
bool gridSizeAllowed(qint64 cols, qint64 rows);

// Grid files: the binary image of a grid kept in BLOB columns and working
// files. Writing covers the whole grid, header rows and columns included.

// The bytes of the grid file for a grid; id goes into the header's ID.
QByteArray SaveToBinStream(const GridModel& grid, qint32 id = 0);
// Writes the grid file, replacing an existing file.
GridIoResult SaveToBinFile(const GridModel& grid, const QString& fileName);

// Replaces the grid's content with the grid file in bytes. Bytes or a grid
// beyond the bounds above are refused before the grid is touched. A failure
// after the header leaves the grid emptied and resized, with the cells read
// so far; the fixed rows, columns and footer of the grid are kept.
GridIoResult LoadFromBinStream(GridModel& grid, const QByteArray& bytes);
// Reads the file, then loads it as above. A file larger than a grid file
// may be, or that does not start as one, is refused without being read
// through.
GridIoResult LoadFromBinFile(GridModel& grid, const QString& fileName);

} // namespace zentrova
