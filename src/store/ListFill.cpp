/*
 * Builds list grids in two stages: the headers fix the columns and leave a single row, then
 * records are appended below it. Alignment and colour are set per cell through its properties, so
 * they apply to rows that already exist.
 */
#include "store/ListFill.h"

#include "store/ColumnText.h"
#include "store/grid/GridFile.h"

#include <QSqlQuery>

namespace zentrova {

void setListHeaders(GridModel& grid, const QStringList& headers)
{
    // Going through zero rows drops the previous list before the columns change. Three titles
    // leave a grid of 3 columns and 1 row, so the first record gets index 1.
    grid.setRowCount(0);
    grid.setColCount(int(headers.size()));
    grid.setRowCount(1);
    grid.fixedRows = 1;
    grid.fixedCols = 0;
    grid.fixedFooterRows = 0;
    CellProperties header = defaultCellProperties();
    header.brushColor = gridcolor::None;
    header.alignment = CellAlignment::Center;
    for (int c = 0; c < headers.size(); ++c) {
        grid.setText(c, 0, headers[c]);
        grid.setProperties(c, 0, header);
    }
}

int appendListRow(GridModel& grid)
{
    grid.insertRow(grid.rowCount());
    return grid.rowCount() - 1;
}

int appendListRow(GridModel& grid, const QSqlQuery& query, std::initializer_list<ListColumn> columns)
{
    const int row = appendListRow(grid);
    int col = 0;
    for (ListColumn kind : columns) {
        // Columns pair up by position: the first kind formats the query's field 0 into grid column
        // 0, so the SELECT order must match the list.
        const QVariant value = query.value(col);
        switch (kind) {
        case ListColumn::Text: grid.setText(col, row, plainText(value)); break;
        case ListColumn::Date: grid.setText(col, row, dateText(value)); break;
        case ListColumn::Timestamp: grid.setText(col, row, timestampText(value)); break;
        case ListColumn::Mass:
            grid.setText(col, row, numberText(value, 2, QStringLiteral("0.00")));
            rightAlign(grid, col, row);
            break;
        }
        ++col;
    }
    return row;
}

void rightAlign(GridModel& grid, int col, int row)
{
    grid.ensureProperties(col, row, defaultCellProperties()).alignment = CellAlignment::Right;
}

void setRowFontColor(GridModel& grid, int row, GridColor color)
{
    // Covers the columns present now, so the column count must be set beforehand.
    for (int c = 0; c < grid.colCount(); ++c)
        grid.ensureProperties(c, row, defaultCellProperties()).fontColor = color;
}

} // namespace zentrova
