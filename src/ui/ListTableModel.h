#pragma once

#include "store/grid/GridModel.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPixmap>

#include <utility>

namespace zentrova {

// A list filled by the data store, seen by Qt's item views: the grid's
// first row gives the column headers and model row r is grid row r + 1.
// Cells may carry a picture besides their text.
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PictureRole = Qt::UserRole + 1;

    explicit ListTableModel(QObject* parent = nullptr);

    const GridModel& grid() const { return grid_; }
    // Replaces the list; pictures of the previous list go with it.
    void setGrid(GridModel grid);

    void setPicture(int col, int gridRow, const QPixmap& picture);
    QPixmap picture(int col, int gridRow) const;

    // Sizes are no item data: views are not told, the list applies them.
    void setColWidth(int col, int width);
    void setRowHeight(int gridRow, int height);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    GridModel grid_;
    QHash<std::pair<int, int>, QPixmap> pictures_; // (column, grid row)
};

} // namespace zentrova
