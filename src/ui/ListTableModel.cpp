/*
 * Presents a grid to Qt's views with its first row as column headers, so model row r is grid row r
 * + 1. The methods that take a gridRow count the header as row 0. Pictures live beside the grid,
 * keyed by column and grid row, and are replaced together with it in setGrid. Only content changes
 * are signalled; sizes are just stored for the view to read.
 */
#include "ui/ListTableModel.h"

#include "ui/GridColors.h"
#include "ui/GridTableModel.h"

namespace zentrova {

namespace {

Qt::Alignment horizontal(CellAlignment a)
{
    return a == CellAlignment::Right ? Qt::AlignRight : a == CellAlignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

} // namespace

ListTableModel::ListTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListTableModel::setGrid(GridModel grid)
{
    beginResetModel();
    grid_ = std::move(grid);
    pictures_.clear();
    // Pictures the store named in the grid (the weighing types' thumbnails).
    for (int r = 1; r < grid_.rowCount(); ++r)
        for (int c = 0; c < grid_.colCount(); ++c)
            if (const QString& path = grid_.picture(c, r); !path.isEmpty()) {
                // A file that cannot be loaded gives a null pixmap, which is left out so that the
                // cell counts as having no picture.
                const QPixmap picture(path);
                if (!picture.isNull())
                    pictures_.insert({c, r}, picture);
            }
    endResetModel();
}

void ListTableModel::setPicture(int col, int gridRow, const QPixmap& picture)
{
    if (gridRow < 1 || !grid_.contains(col, gridRow))
        return;
    // Setting a null picture is the way to remove one.
    if (picture.isNull())
        pictures_.remove({col, gridRow});
    else
        pictures_.insert({col, gridRow}, picture);
    const QModelIndex i = index(gridRow - 1, col);
    emit dataChanged(i, i, {PictureRole});
}

// A cell without a picture gives a null pixmap.
QPixmap ListTableModel::picture(int col, int gridRow) const { return pictures_.value({col, gridRow}); }

void ListTableModel::setColWidth(int col, int width)
{
    if (col >= 0 && col < grid_.colCount())
        grid_.setColWidth(col, width);
}

void ListTableModel::setRowHeight(int gridRow, int height)
{
    // Row 0 is accepted here, unlike in setPicture: the header row has a height in the grid too.
    if (gridRow >= 0 && gridRow < grid_.rowCount())
        grid_.setRowHeight(gridRow, height);
}

int ListTableModel::rowCount(const QModelIndex& parent) const
{
    // An empty grid has no header row either, and would otherwise give -1.
    return parent.isValid() ? 0 : qMax(0, grid_.rowCount() - 1);
}

int ListTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.colCount(); }

QVariant ListTableModel::data(const QModelIndex& index, int role) const
{
    const int col = index.column();
    const int gridRow = index.row() + 1;
    if (!index.isValid() || !grid_.contains(col, gridRow))
        return {};
    switch (role) {
    case Qt::DisplayRole: return GridTableModel::displayText(grid_.text(col, gridRow));
    // The unconverted text, which ListSortProxy reads as its sort role.
    case Qt::EditRole: return grid_.text(col, gridRow);
    case Qt::TextAlignmentRole: {
        // Rows grow with their pictures: texts sit in the middle of them.
        const CellProperties* p = grid_.properties(col, gridRow);
        return int(horizontal(p ? p->alignment : CellAlignment::Left) | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole: {
        // The store greys whole rows (archived weighings); a system colour
        // is the list's own text colour.
        const CellProperties* p = grid_.properties(col, gridRow);
        // A colour counts as plain only when its top byte is zero: 0x00808080 passes the mask,
        // 0xFF000008 does not. The latter leaves the colour invalid, and the empty value returned
        // lets the view use its own.
        const QColor c = p && (p->fontColor & 0xFF000000u) == 0 ? toQColor(p->fontColor, QPalette()) : QColor();
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case PictureRole: {
        const auto it = pictures_.constFind({col, gridRow});
        return it == pictures_.cend() ? QVariant() : QVariant(*it);
    }
    default: return {};
    }
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && grid_.contains(section, 0))
        return GridTableModel::displayText(grid_.text(section, 0));
    // Other roles, the vertical header and columns outside the grid get Qt's defaults.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsEditable no view can open an editor on a cell.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace zentrova
