#pragma once

#include "store/grid/GridModel.h"

#include <QAbstractTableModel>
#include <QPalette>
#include <QSet>

#include <functional>

namespace zentrova {

// A grid model seen by Qt's item views: model row r, column c is the grid
// cell (c, r), header rows and columns included. Fixed cells (the leading
// fixed rows and columns, the footer rows and any column marked fixed) are
// shown in the header look and offer no interaction at all, so that the
// cursor neither lands nor stops on them. Cells show the alignment and
// colours of their property records; cells without one show the grid's
// default look.
class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridTableModel(QObject* parent = nullptr);

    // A cell's text as item views show it: grid texts separate their lines
    // with carriage returns, item views break lines on "\n" only.
    static QString displayText(const QString& text);

    const GridModel& grid() const { return grid_; }
    // The whole content and fixed layout at once.
    void setGrid(GridModel grid);
    // Runs a change on the grid model, then tells the views what it did:
    // for computations that read and write many cells.
    void updateGrid(const std::function<void(GridModel&)>& change);

    void setText(int col, int row, const QString& text);
    void setProperties(int col, int row, const CellProperties& properties);
    // The record the grid shows for a cell without one of its own; a header
    // cell's record has no background of its own (clNone) so that it keeps
    // the header look.
    CellProperties initialProperties(int col, int row) const;
    // Changes a cell's property record, made from initialProperties when
    // the cell has none.
    void changeProperties(int col, int row, const std::function<void(CellProperties&)>& change);

    // Sizes are no item data: views are not told, the widget applies them.
    void setColWidth(int col, int width);
    void setRowHeight(int row, int height);

    void setColCount(int count);
    void setRowCount(int count);
    void insertGridRow(int at);
    void removeGridRow(int at);

    void setFixedRows(int count);
    void setFixedCols(int count);
    void setFixedFooterRows(int count);
    // A column that is fixed without being one of the leading ones (a
    // computed column at the right).
    void setFixedColumn(int col, bool fixed);
    bool isFixedColumn(int col) const;
    bool isFixedCell(int col, int row) const;

    // The palette that system colours are taken from.
    void setPalette(const QPalette& palette);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void allChanged();

    GridModel grid_;
    QSet<int> fixedColumns_;
    QPalette palette_;
};

} // namespace zentrova
