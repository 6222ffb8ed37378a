#pragma once

#include "store/grid/GridModel.h"

#include <QStringList>

namespace zentrova {

// Filling the list grids the screens show: one header row of centred
// titles, then one row per record.

// Resets the grid to its header row with these titles.
void setListHeaders(GridModel& grid, const QStringList& headers);
// Appends an empty data row and returns its index.
int appendListRow(GridModel& grid);
// Number cells are right-aligned.
void rightAlign(GridModel& grid, int col, int row);
// The text colour of a whole row.
void setRowFontColor(GridModel& grid, int row, GridColor color);

} // namespace zentrova
