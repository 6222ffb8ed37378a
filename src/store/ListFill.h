#pragma once

#include "store/grid/GridModel.h"

#include <QStringList>

#include <initializer_list>

class QSqlQuery;

namespace zentrova {

// Filling the list grids the screens show: one header row of centred
// titles, then one row per record.

// Resets the grid to its header row with these titles.
void setListHeaders(GridModel& grid, const QStringList& headers);
// Appends an empty data row and returns its index.
int appendListRow(GridModel& grid);
// How a column of a list statement is shown.
enum class ListColumn { Text, Date, Timestamp, Mass };

// Appends a row from the current record of a query, one cell per column
// kind; masses read "%.2f" ("0.00" for null) and are right-aligned.
int appendListRow(GridModel& grid, const QSqlQuery& query, std::initializer_list<ListColumn> columns);

// Number cells are right-aligned.
void rightAlign(GridModel& grid, int col, int row);
// The text colour of a whole row.
void setRowFontColor(GridModel& grid, int row, GridColor color);

} // namespace zentrova
