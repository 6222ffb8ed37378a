#pragma once

#include "store/grid/GridModel.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace zentrova {

// A cell as the sheet reads it: the whole text, spaces around it aside, as
// a decimal with a point; nothing when it is anything else.
std::optional<long double> readNumber(QStringView text);
inline std::optional<long double> readCell(const GridModel& grid, int col, int row)
{
    return grid.contains(col, row) ? readNumber(grid.text(col, row)) : std::nullopt;
}

// The four grids of the sheet as they are before anything is loaded into
// them: sizes, header texts, fixed parts and value cells "0" right-aligned.
GridModel makeScaleGrid();
GridModel makeCorrectionsGrid();
GridModel makeEnvelopeGrid();
GridModel makeLoadingGrid();

// Whether the operator may type into a cell: fixed rows, columns and
// footer are not, nor the computed columns (the net masses of the scale
// grid, the moments of the corrections and the loading example).
enum class SheetGridKind { Scale, Corrections, Envelope, Loading };
bool isEditableCell(SheetGridKind kind, const GridModel& grid, int col, int row);

// Aligns a cell, giving it the system's cell look first when it has none
// (header cells without a background of their own).
void alignCell(GridModel& grid, int col, int row, CellAlignment alignment);
inline void alignCellRight(GridModel& grid, int col, int row) { alignCell(grid, col, row, CellAlignment::Right); }

// Re-formats a cell through FormateNombre.
void reformatCell(GridModel& grid, int col, int row, const QString& pattern);

// The sum of a column from first to last row, formatted; a blank cell (a
// row added and not yet filled in) counts 0, and any other cell that does
// not read leaves the sum empty.
QString SommeColonne(const GridModel& grid, int col, int first, int last, const QString& pattern);

// Every value cell of the four grids right-aligned and, when it reads,
// written again with its column's pattern; the envelope's X as its kind
// for the legend.
void FormateGrilles(GridModel& scale, GridModel& corrections, GridModel& envelope, GridModel& loading,
                    const QString& xlegende);

} // namespace zentrova
