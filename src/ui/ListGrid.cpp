/*
 * Shows a grid in a read-only table view whose rows can be sorted. Cells pass from the table
 * model, which leaves out the header row, through the sort proxy to the view, so a row has three
 * numbers: grid row, model row and row on screen. Callers use grid rows, and gridRowOf and
 * viewRowOf translate. The grid holds the sizes: a filled or sorted list takes them from it, and
 * resizes on screen are written back unless applyingSizes_ is set. With a wrapping column chosen,
 * every fill or resize ends in a new fit.
 */
#include "ui/ListGrid.h"

#include "ui/ListTableModel.h"
#include "ui/PictureCellDelegate.h"

#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>

namespace zentrova {

ListGrid::ListGrid(QWidget* parent)
    : QTableView(parent), model_(new ListTableModel(this)), proxy_(new ListSortProxy(this)),
      delegate_(new PictureCellDelegate(this))
{
    proxy_->setSourceModel(model_);
    // Must come before the connections below: setModel creates the selection model that
    // rowSelected listens to, and the view's own reset handling, connected here, then runs before
    // applySizes.
    setModel(proxy_);
    setItemDelegate(delegate_);

    verticalHeader()->hide();
    // Without a minimum of 0 the style's smallest section size would override smaller heights held
    // by the grid.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(GridModel::kDefaultRowHeight);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(GridModel::kDefaultColWidth);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // The list first shows the rows in the store's order; sorting starts
    // with the first header clicked.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the current indicator, so the indicator has to be
    // cleared first.
    setSortingEnabled(true);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &ListGrid::columnResized);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &ListGrid::rowResized);
    // Sorting moves rows on screen; their heights must move with them.
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, &ListGrid::applyRowHeights);
    connect(proxy_, &QAbstractItemModel::modelReset, this, &ListGrid::applySizes);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const int row = gridRowOf(index); row > 0)
            emit rowActivated(row);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (const int row = gridRowOf(index); row > 0)
            emit rowClicked(row);
    });
    // Told before the current index moves: the row comes from the
    // selection itself.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList chosen = selectionModel()->selectedIndexes();
        emit rowSelected(chosen.isEmpty() ? -1 : gridRowOf(chosen.first()));
    });
}

// The model and the proxy are QObject children of the view and are deleted with it.
ListGrid::~ListGrid() = default;

void ListGrid::setGrid(const GridModel& grid) { setGrid(GridModel(grid)); }

void ListGrid::setGrid(GridModel&& grid)
{
    // The reset runs applySizes before this returns. Sorts are resolved afterwards because
    // Automatic columns are judged on the new content; that sorts the rows again and reapplies
    // their heights.
    model_->setGrid(std::move(grid));
    resolveSorts();
}

const GridModel& ListGrid::grid() const { return model_->grid(); }

int ListGrid::rowCount() const { return grid().rowCount(); }

int ListGrid::colCount() const { return grid().colCount(); }

QString ListGrid::cellText(int col, int row) const
{
    return grid().contains(col, row) ? grid().text(col, row) : QString();
}

void ListGrid::setPicture(int col, int row, const QPixmap& picture) { model_->setPicture(col, row, picture); }

void ListGrid::setPicture(int col, int row, const QImage& picture)
{
    model_->setPicture(col, row, QPixmap::fromImage(picture));
}

QPixmap ListGrid::picture(int col, int row) const { return model_->picture(col, row); }

void ListGrid::setThumbnailSize(const QSize& size) { delegate_->setThumbnailSize(size); }

QSize ListGrid::thumbnailSize() const { return delegate_->thumbnailSize(); }

void ListGrid::setColumnSort(int col, ColumnSort sort)
{
    // Kept by column number across fills, even for a column the present grid does not have yet.
    chosenSorts_.insert(col, sort);
    resolveSorts();
}

ColumnSort ListGrid::columnSort(int col) const { return proxy_->columnSort(col); }

void ListGrid::setColumnText(int col, std::function<QString(const QString&)> shown)
{
    delegate_->setColumnText(col, std::move(shown));
    // The new texts may be wider or narrower than the old ones. Without a wrapping column this
    // does nothing, hence the separate repaint.
    fitAroundWrappingColumn();
    viewport()->update();
}

QString ListGrid::shownText(int col, int row) const
{
    const int viewRow = viewRowOf(row);
    // The header row has no row on screen, so row 0 gives an empty string like any row out of
    // range.
    return viewRow < 0 || col < 0 || col >= colCount() ? QString() : delegate_->shownText(proxy_->index(viewRow, col));
}

void ListGrid::setWrappingColumn(int col, int minWidth)
{
    wrapCol_ = col;
    wrapMinWidth_ = minWidth;
    setWordWrap(col >= 0);
    fitAroundWrappingColumn();
}

void ListGrid::fitAroundWrappingColumn()
{
    if (wrapCol_ < 0 || wrapCol_ >= colCount())
        return;
    // Fitting moves scroll bars, which resizes the viewport and asks for
    // another fit: that one runs once this one is done.
    if (fitting_) {
        refitAsked_ = true;
        return;
    }
    fitting_ = true;
    // A fit can bring a scroll bar that narrows the viewport, and the next fit can remove it
    // again; the limit of three passes keeps that from going on for ever.
    for (int pass = 0; pass < 3; ++pass) {
        refitAsked_ = false;
        fitOnce();
        if (!refitAsked_)
            break;
    }
    fitting_ = false;
}

void ListGrid::fitOnce()
{
    int others = 0;
    for (int c = 0; c < colCount(); ++c) {
        if (c == wrapCol_ || isColumnHidden(c))
            continue;
        resizeColumnToContents(c);
        others += columnWidth(c);
    }
    // The header counts as content too: a column of short texts stays wide enough for its title.
    const int widest = qMax(sizeHintForColumn(wrapCol_), horizontalHeader()->sectionSizeHint(wrapCol_));
    const int room = viewport()->width() - others;
    // With 600 of viewport and 400 taken by the others, room is 200. A widest text of 350 and a
    // minimum of 250 give max(200, 250) = 250, and the list scrolls sideways; a widest text of 180
    // gives 180. A negative room falls back to the minimum in the same way.
    setColumnWidth(wrapCol_, qMax(qMin(room, widest), qMin(wrapMinWidth_, widest)));
    // Comes last, as the heights depend on where the texts wrap. applyingSizes_ is normally clear
    // here, so rowResized stores the heights in the grid and a later sort finds them there.
    resizeRowsToContents();
}

void ListGrid::setGridRowHeight(int row, int height)
{
    if (row < 1 || row >= rowCount())
        return;
    model_->setRowHeight(row, height);
    applyingSizes_ = true;
    setRowHeight(viewRowOf(row), height);
    applyingSizes_ = false;
}

int ListGrid::gridRowHeight(int row) const { return row >= 0 && row < rowCount() ? grid().rowHeight(row) : 0; }

void ListGrid::fitToContent()
{
    resizeColumnsToContents();
    resizeRowsToContents();
    // A section whose size did not change sends no sectionResized, so every size is copied here.
    // Heights go by grid row, not by place on screen.
    for (int c = 0; c < colCount(); ++c)
        model_->setColWidth(c, columnWidth(c));
    for (int viewRow = 0; viewRow < proxy_->rowCount(); ++viewRow)
        model_->setRowHeight(gridRowAt(viewRow), rowHeight(viewRow));
}

int ListGrid::currentGridRow() const
{
    const QModelIndex i = currentIndex();
    // The current index can stay valid after its row is deselected, so the selection is checked as
    // well.
    return i.isValid() && selectionModel()->isRowSelected(i.row(), {}) ? gridRowOf(i) : -1;
}

void ListGrid::setCurrentGridRow(int row)
{
    const int viewRow = viewRowOf(row);
    if (viewRow < 0)
        return;
    // Staying in the current column keeps the view from scrolling sideways to the first one.
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex i = proxy_->index(viewRow, col);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

int ListGrid::gridRowAt(int viewRow) const { return gridRowOf(proxy_->index(viewRow, 0)); }

int ListGrid::viewRowOf(int gridRow) const
{
    if (gridRow < 1 || gridRow >= rowCount())
        return -1;
    // Grid row 5 is model row 4, which the sort may have put anywhere on screen.
    return proxy_->mapFromSource(model_->index(gridRow - 1, 0)).row();
}

bool ListGrid::find(const QString& text, bool forward)
{
    const int rows = proxy_->rowCount();
    const int cols = proxy_->columnCount();
    const qsizetype total = qsizetype(rows) * cols;
    if (text.isEmpty() || total == 0)
        return false;
    // Cells in reading order on screen: rows as sorted, columns as placed.
    const QHeaderView* header = horizontalHeader();
    auto cellAt = [&](qsizetype pos) { return proxy_->index(int(pos / cols), header->logicalIndex(int(pos % cols))); };
    const QModelIndex current = currentIndex();
    // With no current cell the search starts just outside the list: the first step forward lands
    // on 0, the first step back on total - 1.
    qsizetype start = forward ? -1 : total;
    if (current.isValid())
        start = qsizetype(current.row()) * cols + header->visualIndex(current.column());
    for (qsizetype step = 1; step <= total; ++step) {
        // The remainder of a negative number is negative in C++, hence the added total. With 12
        // cells, one step back from 0 gives -1, then 11; one step on from 11 gives 0. The last
        // step returns to the current cell, so a lone match there is still found.
        const qsizetype pos = ((start + (forward ? step : -step)) % total + total) % total;
        const QModelIndex cell = cellAt(pos);
        if (delegate_->shownText(cell).contains(text, Qt::CaseInsensitive)) {
            selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(cell);
            return true;
        }
    }
    return false;
}

void ListGrid::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentGridRow() > 0) {
        emit rowActivated(currentGridRow());
        // An accepted key does not travel on to a surrounding dialog, where Enter would press the
        // default button.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitAroundWrappingColumn();
}

void ListGrid::applySizes()
{
    // While this is set, columnResized returns at once: it neither writes the widths back nor
    // refits all rows when the wrapping column is set.
    applyingSizes_ = true;
    for (int c = 0; c < colCount(); ++c)
        setColumnWidth(c, grid().colWidth(c));
    applyingSizes_ = false;
    applyRowHeights();
    fitAroundWrappingColumn();
}

void ListGrid::applyRowHeights()
{
    applyingSizes_ = true;
    for (int viewRow = 0; viewRow < proxy_->rowCount(); ++viewRow)
        setRowHeight(viewRow, grid().rowHeight(gridRowAt(viewRow)));
    applyingSizes_ = false;
}

void ListGrid::resolveSorts()
{
    // Automatic is replaced here by the detected kind, so the proxy only receives kinds it can
    // compare by.
    QHash<int, ColumnSort> sorts;
    for (int c = 0; c < colCount(); ++c) {
        const ColumnSort chosen = chosenSorts_.value(c, ColumnSort::Automatic);
        sorts.insert(c, chosen == ColumnSort::Automatic ? detectColumnSort(grid(), c) : chosen);
    }
    proxy_->setColumnSorts(sorts);
}

void ListGrid::columnResized(int col, int, int newSize)
{
    if (applyingSizes_)
        return;
    model_->setColWidth(col, newSize);
    // The operator widened or narrowed the wrapping texts: their rows
    // follow.
    if (col == wrapCol_ && !fitting_)
        resizeRowsToContents();
}

void ListGrid::rowResized(int viewRow, int, int newSize)
{
    if (!applyingSizes_)
        model_->setRowHeight(gridRowAt(viewRow), newSize);
}

int ListGrid::gridRowOf(const QModelIndex& viewIndex) const
{
    // Model row 0 is grid row 1, so the result is never 0: callers testing for more than 0 are
    // ruling out the -1 of an invalid index.
    const QModelIndex source = proxy_->mapToSource(viewIndex);
    return source.isValid() ? source.row() + 1 : -1;
}

} // namespace zentrova
