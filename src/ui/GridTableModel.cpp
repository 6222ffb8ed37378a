/*
 * Presents a grid to Qt's views, turning their (row, column) indexes into the grid's (column, row)
 * cells. It holds the grid by value and makes changes itself, so each change of shape is announced
 * to the views before and after it happens. Which cells are fixed is worked out on demand from the
 * grid's counts and a separate set of columns, and that answer drives both the flags and the
 * fallback colours. Sizes are only stored here; the view lays them out.
 */
#include "ui/GridTableModel.h"

#include "store/grid/GridFile.h"
#include "ui/GridColors.h"

#include <QBrush>

namespace zentrova {

namespace {

Qt::Alignment toQt(CellAlignment a, CellVAlignment v)
{
    Qt::Alignment h = a == CellAlignment::Right    ? Qt::AlignRight
                      : a == CellAlignment::Center ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
    Qt::Alignment vert = v == CellVAlignment::Bottom   ? Qt::AlignBottom
                         : v == CellVAlignment::Center ? Qt::AlignVCenter
                                                       : Qt::AlignTop;
    return h | vert;
}

} // namespace

GridTableModel::GridTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QString GridTableModel::displayText(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    // Pairs go first: replacing single returns first would turn each \r\n into two line breaks.
    // The stored text keeps its own line ends, since only the display role passes through here.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// The set of columns marked fixed lies outside the grid and is not touched by a new one.
void GridTableModel::setGrid(GridModel grid)
{
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

void GridTableModel::updateGrid(const std::function<void(GridModel&)>& change)
{
    // Change a copy so that views are told of a reset only when the shape
    // changed; otherwise they keep their cursor and scrolling.
    GridModel changed = grid_;
    // Until the change returns, grid_ still holds the old state, so anything that reads the model
    // meanwhile sees a whole grid.
    change(changed);
    if (changed.colCount() != grid_.colCount() || changed.rowCount() != grid_.rowCount()) {
        setGrid(std::move(changed));
        return;
    }
    grid_ = std::move(changed);
    // The change may have touched any cell, and nothing here records which, so all are announced.
    allChanged();
}

void GridTableModel::setText(int col, int row, const QString& text)
{
    if (!grid_.contains(col, row))
        return;
    grid_.setText(col, row, text);
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void GridTableModel::setProperties(int col, int row, const CellProperties& properties)
{
    changeProperties(col, row, [&](CellProperties& p) { p = properties; });
}

CellProperties GridTableModel::initialProperties(int col, int row) const
{
    CellProperties p = defaultCellProperties();
    // None gives no colour of its own, so data() goes on painting a header cell with the button
    // colour after it has got a record.
    if (isFixedCell(col, row))
        p.brushColor = gridcolor::None;
    return p;
}

void GridTableModel::changeProperties(int col, int row, const std::function<void(CellProperties&)>& change)
{
    if (!grid_.contains(col, row))
        return;
    // The initial look is for a cell that has no record yet; the change is then made in place on
    // the grid's own record.
    change(grid_.ensureProperties(col, row, initialProperties(col, row)));
    const QModelIndex i = index(row, col);
    // Sent without roles, which means all of them: a record holds colours, alignment and the
    // read-only mark.
    emit dataChanged(i, i);
}

void GridTableModel::setColWidth(int col, int width)
{
    // No signal is sent, as dataChanged does not cover sizes; the caller also sets the header.
    if (col >= 0 && col < grid_.colCount())
        grid_.setColWidth(col, width);
}

void GridTableModel::setRowHeight(int row, int height)
{
    if (row >= 0 && row < grid_.rowCount())
        grid_.setRowHeight(row, height);
}

void GridTableModel::setColCount(int count)
{
    count = qMax(0, count);
    const int old = grid_.colCount();
    if (count > old) {
        // Qt wants the first and last column, both included, before the grid changes: 3 to 5
        // announces 3 and 4 as new, and 5 to 3 announces the same two as removed. An equal count
        // announces nothing.
        beginInsertColumns({}, old, count - 1);
        grid_.setColCount(count);
        endInsertColumns();
    } else if (count < old) {
        beginRemoveColumns({}, count, old - 1);
        grid_.setColCount(count);
        endRemoveColumns();
    }
}

void GridTableModel::setRowCount(int count)
{
    count = qMax(0, count);
    const int old = grid_.rowCount();
    if (count > old) {
        beginInsertRows({}, old, count - 1);
        grid_.setRowCount(count);
        endInsertRows();
    } else if (count < old) {
        beginRemoveRows({}, count, old - 1);
        grid_.setRowCount(count);
        endRemoveRows();
    }
    allChanged(); // the footer is wherever the last rows now are
}

void GridTableModel::insertGridRow(int at)
{
    at = qBound(0, at, grid_.rowCount());
    beginInsertRows({}, at, at);
    grid_.insertRow(at);
    endInsertRows();
    // Fixed rows go by position, so an insertion can change cells that were not touched: with one
    // fixed row, inserting at 0 makes the old header row an ordinary one.
    allChanged();
}

void GridTableModel::removeGridRow(int at)
{
    if (at < 0 || at >= grid_.rowCount())
        return;
    beginRemoveRows({}, at, at);
    grid_.removeRow(at);
    endRemoveRows();
    allChanged();
}

void GridTableModel::setFixedRows(int count)
{
    // Only negative counts are corrected; a count above the number of rows makes every row fixed.
    grid_.fixedRows = qMax(0, count);
    allChanged();
}

void GridTableModel::setFixedCols(int count)
{
    grid_.fixedCols = qMax(0, count);
    allChanged();
}

void GridTableModel::setFixedFooterRows(int count)
{
    grid_.fixedFooterRows = qMax(0, count);
    allChanged();
}

void GridTableModel::setFixedColumn(int col, bool fixed)
{
    // Marks go by column number. Removing one does not free a column that fixedCols already
    // covers.
    if (fixed)
        fixedColumns_.insert(col);
    else
        fixedColumns_.remove(col);
    allChanged();
}

bool GridTableModel::isFixedColumn(int col) const { return col < grid_.fixedCols || fixedColumns_.contains(col); }

bool GridTableModel::isFixedCell(int col, int row) const
{
    // The footer is counted from the end: with 10 rows and 2 footer rows, rows 8 and 9 are fixed,
    // and they shift by themselves as rows come and go.
    return row < grid_.fixedRows || row >= grid_.rowCount() - grid_.fixedFooterRows || isFixedColumn(col);
}

void GridTableModel::setPalette(const QPalette& palette)
{
    palette_ = palette;
    // Colours are looked up each time data() is asked, so a repaint is all a new palette needs.
    allChanged();
}

// A table has no children, so a valid parent has no rows; only the root has the grid's.
int GridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.rowCount(); }

int GridTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.colCount(); }

QVariant GridTableModel::data(const QModelIndex& index, int role) const
{
    const int col = index.column();
    const int row = index.row();
    if (!index.isValid() || !grid_.contains(col, row))
        return {};
    // Null for a cell without a record; each role below then falls back to a default.
    const CellProperties* props = grid_.properties(col, row);
    const bool fixed = isFixedCell(col, row);
    switch (role) {
    case Qt::DisplayRole: return displayText(grid_.text(col, row));
    case Qt::EditRole: return grid_.text(col, row);
    case Qt::TextAlignmentRole: {
        // Made once and shared by all cells without a record, as this is asked for every cell
        // painted.
        static const CellProperties look = defaultCellProperties();
        const CellProperties& p = props ? *props : look;
        return int(toQt(p.alignment, p.vAlignment));
    }
    case Qt::BackgroundRole: {
        // The cell's own colour comes first, then the button colour for fixed cells; an empty
        // answer leaves the background to the view.
        const QColor c = props ? toQColor(props->brushColor, palette_) : QColor();
        if (c.isValid())
            return QBrush(c);
        if (fixed)
            return QBrush(palette_.color(QPalette::Active, QPalette::Button));
        return {};
    }
    case Qt::ForegroundRole: {
        const QColor c = props ? toQColor(props->fontColor, palette_) : QColor();
        if (c.isValid())
            return QBrush(c);
        // Fixed cells are not enabled; without a colour of their own they
        // would be drawn greyed out.
        if (fixed)
            return QBrush(palette_.color(QPalette::Active, QPalette::ButtonText));
        return {};
    }
    default: return {};
    }
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !grid_.contains(index.column(), index.row()))
        return false;
    grid_.setText(index.column(), index.row(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const
{
    // Fixed cells are neither enabled nor selectable nor editable, while a read-only cell below
    // loses only the editing, so the cursor can still rest on it.
    if (!index.isValid() || isFixedCell(index.column(), index.row()))
        return Qt::ItemNeverHasChildren;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const CellProperties* props = grid_.properties(index.column(), index.row());
    if (!props || !props->readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

void GridTableModel::allChanged()
{
    // An empty grid has no corner cells to make a valid range from.
    if (grid_.rowCount() > 0 && grid_.colCount() > 0)
        emit dataChanged(index(0, 0), index(grid_.rowCount() - 1, grid_.colCount() - 1));
}

} // namespace zentrova
