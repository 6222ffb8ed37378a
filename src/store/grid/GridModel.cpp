/*
 * Keeps a grid's cells in one vector, row by row, beside separate lists of widths and heights.
 * Each change of size must update the vector, the matching list and the count together, because a
 * cell's index is row * cols_ + column.
 */
#include "store/grid/GridModel.h"

namespace zentrova {

GridModel::GridModel(int colCount, int rowCount)
{
    setColCount(colCount);
    setRowCount(rowCount);
}

void GridModel::setColCount(int count)
{
    count = qMax(0, count);
    if (count == cols_)
        return;
    // A new column count shifts every later row, so cells move to a fresh vector: going from 3 to
    // 5 columns, cell (1, 2) moves from index 7 to 11. cols_ changes only afterwards, as cell()
    // still needs the old count.
    std::vector<Cell> cells(std::size_t(rows_) * std::size_t(count));
    const int keep = qMin(cols_, count);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < keep; ++c)
            cells[std::size_t(r) * std::size_t(count) + std::size_t(c)] = std::move(cell(c, r));
    cells_ = std::move(cells);
    widths_.resize(count, kDefaultColWidth);
    cols_ = count;
}

void GridModel::setRowCount(int count)
{
    count = qMax(0, count);
    // The row length is unchanged, so cells are only added or dropped at the end.
    cells_.resize(std::size_t(count) * std::size_t(cols_));
    heights_.resize(count, kDefaultRowHeight);
    rows_ = count;
}

const CellProperties* GridModel::properties(int col, int row) const
{
    const Cell& c = cell(col, row);
    return c.props ? &*c.props : nullptr;
}

CellProperties& GridModel::ensureProperties(int col, int row, const CellProperties& initial)
{
    Cell& c = cell(col, row);
    // An existing record wins and initial is ignored.
    if (!c.props)
        c.props = std::make_unique<CellProperties>(initial);
    return *c.props;
}

void GridModel::setProperties(int col, int row, const CellProperties& properties)
{
    Cell& c = cell(col, row);
    if (c.props)
        *c.props = properties;
    else
        c.props = std::make_unique<CellProperties>(properties);
}

void GridModel::setProperties(int col, int row, CellProperties&& properties)
{
    Cell& c = cell(col, row);
    if (c.props)
        *c.props = std::move(properties);
    else
        c.props = std::make_unique<CellProperties>(std::move(properties));
}

void GridModel::clearProperties(int col, int row) { cell(col, row).props.reset(); }

void GridModel::clearCells()
{
    // Pictures go too, while sizes, widths and heights stay.
    for (Cell& c : cells_)
        c = Cell{};
}

void GridModel::insertRow(int at)
{
    at = qBound(0, at, rows_);
    // A row among others looks like them: it takes the height of the body
    // row above it, or else of the row it pushes down.
    int height = kDefaultRowHeight;
    // With one fixed row, inserting at 1 skips the header's height and takes that of the old row
    // 1, if there is one.
    if (at - 1 >= fixedRows && at - 1 < rows_)
        height = heights_.at(at - 1);
    else if (at < rows_ && at >= fixedRows)
        height = heights_.at(at);
    cells_.insert(cells_.begin() + std::ptrdiff_t(at) * cols_, std::size_t(cols_), Cell{});
    heights_.insert(at, height);
    ++rows_;
}

void GridModel::removeRow(int at)
{
    if (at < 0 || at >= rows_)
        return;
    const auto first = cells_.begin() + std::ptrdiff_t(at) * cols_;
    cells_.erase(first, first + cols_);
    heights_.removeAt(at);
    --rows_;
}

} // namespace zentrova
