#pragma once

#include "store/grid/GridModel.h"
#include "ui/ListSortProxy.h"

#include <QHash>
#include <QTableView>

#include <functional>

class QImage;
class QPixmap;

namespace zentrova {

class ListTableModel;
class PictureCellDelegate;

// The read-only list of the pickers and of the weighing-type list: a grid
// model filled by the data store, its first row as column headers. Whole
// rows are selected, one at a time; clicking a header sorts the list. Rows
// are named by their grid row (1 for the first row under the headers)
// whatever the order on screen.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);
    ~ListGrid() override;

    // Shows a new list in the order on screen the operator last chose;
    // widths, heights and the picture files its cells name come from grid;
    // pictures set before are dropped.
    void setGrid(const GridModel& grid);
    // The same, taking the grid over: a long list is not copied.
    void setGrid(GridModel&& grid);
    const GridModel& grid() const;
    // Counts of the grid, header row included.
    int rowCount() const;
    int colCount() const;
    QString cellText(int col, int row) const;

    void setPicture(int col, int row, const QPixmap& picture);
    void setPicture(int col, int row, const QImage& picture);
    QPixmap picture(int col, int row) const;
    // The size pictures are fitted into by fitToContent.
    void setThumbnailSize(const QSize& size);
    QSize thumbnailSize() const;

    // How a column sorts; columns left Automatic are judged on their
    // content each time the list is filled.
    void setColumnSort(int col, ColumnSort sort);
    // The way the column sorts now, Automatic resolved.
    ColumnSort columnSort(int col) const;

    // How the texts of a column read on screen (the grid keeps them as
    // they are); searching finds what is shown.
    void setColumnText(int col, std::function<QString(const QString&)> shown);
    QString shownText(int col, int row) const;

    // Lays the list out to be read whole, and keeps it so as it is filled
    // again or resized: every column as wide as its content except col,
    // which takes the room the others leave (no more than its widest text,
    // no less than minWidth unless its texts are narrower), its texts
    // wrapping within it; every row as high as its content. -1 leaves the
    // widths and heights to the grid.
    void setWrappingColumn(int col, int minWidth);
    int wrappingColumn() const { return wrapCol_; }

    void setGridRowHeight(int row, int height);
    int gridRowHeight(int row) const;
    // Widths and heights fitted to texts, headers and pictures; the grid
    // model keeps them.
    void fitToContent();

    // The selected row, -1 when none. rowSelected follows it, however it
    // was chosen (click, keys, search).
    int currentGridRow() const;
    void setCurrentGridRow(int row);
    // Between grid rows and rows on screen (0 for the first under the
    // headers); -1 when there is no such row.
    int gridRowAt(int viewRow) const;
    int viewRowOf(int gridRow) const;

    // Moves the selection to the next (or previous) cell holding text,
    // ignoring case, in the order on screen, from the current cell and
    // coming round at the end. False, with the selection left alone, when
    // no cell holds it.
    bool find(const QString& text, bool forward);

signals:
    // A row chosen by a double click or the Enter key.
    void rowActivated(int row);
    void rowClicked(int row);
    // The selection moved to this row, -1 when no row is selected now.
    void rowSelected(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Also told when the viewport alone changes size (a scroll bar came
    // or went).
    void resizeEvent(QResizeEvent* event) override;

private:
    void applySizes();
    void applyRowHeights();
    void resolveSorts();
    void fitAroundWrappingColumn();
    void fitOnce();
    void columnResized(int col, int oldSize, int newSize);
    void rowResized(int viewRow, int oldSize, int newSize);
    int gridRowOf(const QModelIndex& viewIndex) const;

    ListTableModel* model_;
    ListSortProxy* proxy_;
    PictureCellDelegate* delegate_;
    QHash<int, ColumnSort> chosenSorts_;
    bool applyingSizes_ = false;
    int wrapCol_ = -1;
    int wrapMinWidth_ = 0;
    bool fitting_ = false;
    bool refitAsked_ = false;
};

} // namespace zentrova
