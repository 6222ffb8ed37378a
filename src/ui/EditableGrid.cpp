/*
 * Shows a grid cell for cell in a table view and lets the operator edit cells and drag their
 * borders. The table model holds text, looks and sizes, and the hidden Qt headers hold a copy of
 * the sizes for layout; a size changed in a header is written back to the model, except while
 * applyingSizes_ says it came from there. When an edit ends, commitData notes the cell,
 * closeEditor reports it with editDone, and only then does the cursor move on, unless the handler
 * called refuseCell.
 */
#include "ui/EditableGrid.h"

#include "platform/MessageService.h"
#include "ui/GridTableModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

namespace zentrova {

namespace {

// How close to a border the pointer must be to grab it.
constexpr int kBorderGrip = 3;

} // namespace

EditableGrid::EditableGrid(QWidget* parent)
    : QTableView(parent), model_(new GridTableModel(this)), delegate_(new CellEditorDelegate(this))
{
    // The model colours cells from its own copy of the palette, so it gets one here and a fresh
    // one from changeEvent whenever the palette changes.
    model_->setPalette(palette());
    setModel(model_);
    setItemDelegate(delegate_);

    // The header rows and columns are cells of the grid; Qt's own headers
    // would show a second set of them.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->hide();
        // Sizes come from grid files and screens and must survive exactly,
        // narrow ones included.
        header->setMinimumSectionSize(0);
    }
    horizontalHeader()->setDefaultSectionSize(defaultColWidth_);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // As in a spreadsheet, a click only puts the cursor on a cell: typing
    // replaces its text, a double click, F2 or Return opens it. (Opening on
    // a second click would swallow the keys typed before it opened.)
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, move events come only while a button is held, and the pointer would not
    // change shape over a border.
    viewport()->setMouseTracking(true);

    // A dragged border resizes the header section, and these two signals carry the new size into
    // the model, where saveToFile finds it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &EditableGrid::columnResized);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &EditableGrid::rowResized);
    // Connected after setModel, so the view's own reset handling runs first and the grid's sizes
    // are laid over the default ones it leaves behind.
    connect(model_, &QAbstractItemModel::modelReset, this, &EditableGrid::applySizes);
    connect(
        delegate_, &CellEditorDelegate::editTextChanged, this,
        [this](const QModelIndex& index, const QString& text) { emit editChanged(index.column(), index.row(), text); });
}

EditableGrid::~EditableGrid() = default;

const GridModel& EditableGrid::grid() const { return model_->grid(); }

void EditableGrid::setGrid(const GridModel& grid) { model_->setGrid(grid); }

void EditableGrid::updateGrid(const std::function<void(GridModel&)>& change)
{
    // Read before the change, because a change of shape resets the model and the reset clears the
    // current index.
    const int col = currentCol();
    const int row = currentRow();
    model_->updateGrid(change);
    // A change that keeps the shape causes no reset, so sizes altered by it would not reach the
    // headers without this call.
    applySizes();
    // The cursor goes back only if its cell still exists: with the cursor on row 5 and 4 rows
    // left, the grid is left without one.
    if (!currentIndex().isValid() && grid().contains(col, row))
        setCurrentCell(col, row);
}

int EditableGrid::colCount() const { return grid().colCount(); }

int EditableGrid::rowCount() const { return grid().rowCount(); }

void EditableGrid::setColCount(int count)
{
    const int old = colCount();
    model_->setColCount(count);
    // Only columns that were added get the default width: going from 3 to 5 sets columns 3 and 4,
    // and a smaller count skips the loop. The bound is read back from the model because it turns a
    // negative count into 0.
    for (int c = old; c < colCount(); ++c) {
        // The model is told directly, since a section that already has this width sends no
        // sectionResized to pass it on.
        model_->setColWidth(c, defaultColWidth_);
        setColumnWidth(c, defaultColWidth_);
    }
    fitWidthToColumns();
}

void EditableGrid::setRowCount(int count)
{
    const int old = rowCount();
    model_->setRowCount(count);
    for (int r = old; r < rowCount(); ++r) {
        model_->setRowHeight(r, defaultRowHeight_);
        // The new row's section starts at the header's default; this takes the height from the
        // model without sending it back there.
        applyRowHeight(r);
    }
}

QString EditableGrid::cellText(int col, int row) const
{
    return grid().contains(col, row) ? grid().text(col, row) : QString();
}

void EditableGrid::setCellText(int col, int row, const QString& text) { model_->setText(col, row, text); }

int EditableGrid::fixedRows() const { return grid().fixedRows; }

int EditableGrid::fixedCols() const { return grid().fixedCols; }

int EditableGrid::fixedFooterRows() const { return grid().fixedFooterRows; }

void EditableGrid::setFixedRows(int count) { model_->setFixedRows(count); }

void EditableGrid::setFixedCols(int count) { model_->setFixedCols(count); }

void EditableGrid::setFixedFooterRows(int count) { model_->setFixedFooterRows(count); }

void EditableGrid::setFixedColumn(int col, bool fixed) { model_->setFixedColumn(col, fixed); }

bool EditableGrid::isFixedCell(int col, int row) const { return model_->isFixedCell(col, row); }

void EditableGrid::setDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    verticalHeader()->setDefaultSectionSize(height);
    for (int r = 0; r < rowCount(); ++r) {
        model_->setRowHeight(r, height);
        applyRowHeight(r);
    }
}

void EditableGrid::setDefaultColWidth(int width)
{
    defaultColWidth_ = width;
    horizontalHeader()->setDefaultSectionSize(width);
    for (int c = 0; c < colCount(); ++c) {
        model_->setColWidth(c, width);
        // A width that really changes comes back through columnResized, which also renews the
        // minimum width when all columns are to show.
        setColumnWidth(c, width);
    }
}

void EditableGrid::setShowsAllColumns(bool shows)
{
    showsAllColumns_ = shows;
    fitWidthToColumns();
}

int EditableGrid::widthForAllColumns() const
{
    // The scroll bar is counted whether or not it is visible, so its appearing takes no room from
    // the columns. With a frame of 1, a bar of 16 and three columns of 64, the width is 2 + 16 +
    // 192 = 210.
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c = 0; c < colCount(); ++c)
        width += columnWidth(c);
    return width;
}

QSize EditableGrid::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    if (showsAllColumns_)
        hint.setWidth(widthForAllColumns());
    return hint;
}

void EditableGrid::fitWidthToColumns()
{
    if (!showsAllColumns_)
        return;
    // The minimum keeps the layout from squeezing the grid, and updateGeometry makes it ask for
    // the size hint again, which has changed along with the columns.
    setMinimumWidth(widthForAllColumns());
    updateGeometry();
}

CellAlignment EditableGrid::cellAlignment(int col, int row) const
{
    if (!grid().contains(col, row))
        return CellAlignment::Left;
    const CellProperties* p = grid().properties(col, row);
    // A cell without a record answers with the look it would get on its first change; asking does
    // not create the record.
    return p ? p->alignment : model_->initialProperties(col, row).alignment;
}

void EditableGrid::setCellAlignment(int col, int row, CellAlignment alignment)
{
    model_->changeProperties(col, row, [&](CellProperties& p) { p.alignment = alignment; });
}

void EditableGrid::setCellColors(int col, int row, GridColor brushColor, GridColor fontColor)
{
    model_->changeProperties(col, row, [&](CellProperties& p) {
        p.brushColor = brushColor;
        p.fontColor = fontColor;
    });
}

void EditableGrid::setCellBrushColor(int col, int row, GridColor color)
{
    model_->changeProperties(col, row, [&](CellProperties& p) { p.brushColor = color; });
}

void EditableGrid::setCellFontColor(int col, int row, GridColor color)
{
    model_->changeProperties(col, row, [&](CellProperties& p) { p.fontColor = color; });
}

const CellProperties* EditableGrid::cellProperties(int col, int row) const
{
    return grid().contains(col, row) ? grid().properties(col, row) : nullptr;
}

void EditableGrid::setCellProperties(int col, int row, const CellProperties& properties)
{
    model_->setProperties(col, row, properties);
}

void EditableGrid::setColumnEditor(int col, CellEditorKind kind) { delegate_->setColumnKind(col, kind); }

void EditableGrid::setCellEditor(int col, int row, CellEditorKind kind) { delegate_->setCellKind(col, row, kind); }

CellEditorKind EditableGrid::editorKind(int col, int row) const { return delegate_->kind(col, row); }

void EditableGrid::insertRow(int at)
{
    // Clamped here as well as in the model, so that the model, the delegate and the height below
    // all mean the same row: 12 in a grid of 8 rows becomes 8 for each of them.
    at = qBound(0, at, rowCount());
    model_->insertGridRow(at);
    delegate_->rowInserted(at);
    model_->setRowHeight(at, defaultRowHeight_);
    applyRowHeight(at);
}

void EditableGrid::removeRow(int at)
{
    // The model would ignore such a row by itself, but the delegate would still be told of a
    // removal that never happened.
    if (at < 0 || at >= rowCount())
        return;
    model_->removeGridRow(at);
    delegate_->rowRemoved(at);
}

int EditableGrid::currentCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

int EditableGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void EditableGrid::setCurrentCell(int col, int row)
{
    if (!grid().contains(col, row))
        return;
    // Qt's index takes the row first, the reverse of the (column, row) order used by this class.
    const QModelIndex i = model_->index(row, col);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

bool EditableGrid::editCell(int col, int row)
{
    if (!grid().contains(col, row))
        return false;
    setCurrentCell(col, row);
    // AllEditTriggers opens the editor whatever setEditTriggers allows, but the cell must still be
    // editable: on a fixed or read-only cell the result is false.
    return edit(model_->index(row, col), QAbstractItemView::AllEditTriggers, nullptr);
}

void EditableGrid::commitEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // The order matters: commitData writes the text and notes the cell, and closeEditor reports
    // what was noted. NoHint leaves the cursor where it is.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

GridIoResult EditableGrid::saveToFile(const QString& fileName) const { return SaveToBinFile(grid(), fileName); }

GridIoResult EditableGrid::loadFromFile(const QString& fileName)
{
    GridIoResult result;
    // A file knows nothing of fixed rows, columns or footers: those belong
    // to the screen that shows the grid.
    updateGrid([&](GridModel& g) {
        // Taken before the load, which may overwrite them, and put back inside the same change, so
        // that views never see the grid without its fixed cells.
        const int rows = g.fixedRows, cols = g.fixedCols, footer = g.fixedFooterRows;
        result = LoadFromBinFile(g, fileName);
        g.fixedRows = rows;
        g.fixedCols = cols;
        g.fixedFooterRows = footer;
    });
    // Already set here, because updateGrid runs the change before it returns.
    return result;
}

void EditableGrid::commitData(QWidget* editor)
{
    // Passing through a cell (Tab into it, then a click elsewhere) is no
    // edit: only an editor the operator typed in is reported done, so the
    // screen's check never fires on a cell nobody touched.
    QTableView::commitData(editor);
    const QModelIndex cell = CellEditorDelegate::editedIndex(editor);
    // The note waits in committed_ under its editor until closeEditor takes it. It is a persistent
    // index, so it follows the cell if rows are inserted or removed in between.
    if (cell.isValid() && CellEditorDelegate::typedIn(editor))
        committed_.insert(editor, cell);
}

void EditableGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The screen hears of the edit once the editor is gone and before the
    // cursor moves on: its check may refuse the cell and keep the cursor
    // there, and whatever it redraws cannot touch the next cell's editor,
    // which opens only afterwards.
    const QPersistentModelIndex cell = committed_.take(editor);
    // The base class would move to the next cell and open it at once. It is given NoHint instead,
    // and the move is made below, after editDone.
    const bool moveOn = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, moveOn ? QAbstractItemDelegate::NoHint : hint);
    // Nothing to report: Tab through an untouched cell still moves on, but while refuseCell is
    // putting the cursor back, neither a report nor a move may come between.
    if (!cell.isValid() || refusing_) {
        if (moveOn && !refusing_)
            moveToEditable(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    const int col = cell.column();
    const int row = cell.row();
    // Cleared just before the signal, so that only a refusal made by this edit's own handler holds
    // the cursor.
    refused_ = false;
    // A handler may delete the grid, for example by closing its screen, so self is tested before
    // any member is read again.
    const QPointer<EditableGrid> self(this);
    emit editDone(col, row);
    // If the handler opened an editor itself, that is where the operator goes on, and moving would
    // close it.
    if (!self || !moveOn || refused_ || state() == QAbstractItemView::EditingState)
        return;
    // A handler that put the cursor elsewhere chose where the operator goes.
    if (currentCol() == col && currentRow() == row)
        moveToEditable(hint == QAbstractItemDelegate::EditNextItem);
}

void EditableGrid::moveToEditable(bool forward)
{
    const std::optional<std::pair<int, int>> to = nextEditableCell(currentCol(), currentRow(), forward);
    if (!to)
        return;
    setCurrentCell(to->first, to->second);
    // nextEditableCell returned this cell as editable, so an editor can be opened on it; with no
    // such cell the cursor has already been left alone above.
    edit(currentIndex());
}

std::optional<std::pair<int, int>> EditableGrid::nextEditableCell(int col, int row, bool forward) const
{
    const int cols = colCount();
    const int cells = cols * rowCount();
    if (cells == 0)
        return std::nullopt;
    // Cells are numbered row by row. With 4 columns and 3 rows, column 3 of row 0 is number 3, and
    // the next one tried is 4, column 0 of row 1. Without a cursor the count starts just outside,
    // at -1 or 12, so the first cell tried is 0 or 11.
    int at = (col < 0 || row < 0) ? (forward ? -1 : cells) : row * cols + col;
    for (at += forward ? 1 : -1; at >= 0 && at < cells; at += forward ? 1 : -1) {
        // The model's flags decide, so fixed and read-only cells are passed over here by the same
        // rule that keeps them from being edited. The search ends at the last or first cell and
        // does not wrap round.
        if (model_->flags(model_->index(at / cols, at % cols)) & Qt::ItemIsEditable)
            return std::pair{at % cols, at / cols};
    }
    return std::nullopt;
}

void EditableGrid::refuseCell(int col, int row, const QString& message)
{
    // Read by closeEditor once the editDone handler returns; it is what stops Tab from moving on.
    refused_ = true;
    messages().plain(message);
    // The earlier value is restored afterwards, so a refusal inside another one does not end the
    // outer one's silence.
    const bool was = refusing_;
    refusing_ = true;
    // Moving the cursor can close an editor open on another cell; refusing_ keeps closeEditor from
    // reporting that one.
    setCurrentCell(col, row);
    refusing_ = was;
    setFocus();
}

QModelIndex EditableGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Tab and Shift+Tab go from one cell the operator types in to the
    // next, as in a spreadsheet: computed and header cells are passed by,
    // and the last cell keeps the cursor.
    if (cursorAction == MoveNext || cursorAction == MovePrevious) {
        // The pair is (column, row), so its parts change places when the index is made below.
        // Returning the current index means no move.
        const std::optional<std::pair<int, int>> to =
            nextEditableCell(currentCol(), currentRow(), cursorAction == MoveNext);
        return to ? model_->index(to->second, to->first) : currentIndex();
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void EditableGrid::keyPressEvent(QKeyEvent* event)
{
    // Return opens the cell under the cursor, its text selected, so that
    // what is typed replaces it; closing the editor is the editor's own.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return in an open editor, or with a modifier held, takes Qt's usual course, as it does on a
    // cell that cannot be edited.
    if (enter && state() != QAbstractItemView::EditingState && event->modifiers() == Qt::NoModifier) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && (model_->flags(current) & Qt::ItemIsEditable)) {
            edit(current);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void EditableGrid::contextMenuEvent(QContextMenuEvent* event)
{
    QModelIndex cell;
    QPoint globalPos = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        cell = indexAt(event->pos());
    } else {
        // Opened from the keyboard, the menu belongs to the cell under the cursor and appears at
        // its centre; without a cursor the event's own position is kept.
        cell = currentIndex();
        if (cell.isValid())
            globalPos = viewport()->mapToGlobal(visualRect(cell).center());
    }
    // The menu acts on the row it was opened on, as the operator expects.
    if (cell.isValid() && (model_->flags(cell) & Qt::ItemIsSelectable))
        setCurrentCell(cell.column(), cell.row());
    // A fixed cell is not selectable, so the cursor stays where it was, but its column and row are
    // still reported.
    emit cellContextMenuRequested(cell.isValid() ? cell.column() : -1, cell.isValid() ? cell.row() : -1, globalPos);
    event->accept();
}

void EditableGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->position().toPoint();
        // Borders are tried before the base class sees the press, so grabbing one does not move
        // the cursor. Where fixed rows and fixed columns cross, a column border wins over a row
        // border.
        if (const int col = columnBorderAt(pos); col >= 0) {
            drag_ = Drag{Qt::Horizontal, col, pos.x(), columnWidth(col)};
            return;
        }
        if (const int row = rowBorderAt(pos); row >= 0) {
            drag_ = Drag{Qt::Vertical, row, pos.y(), QTableView::rowHeight(row)};
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void EditableGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (drag_) {
        // The size is worked out from the press, not from the last move, so it cannot drift. A
        // column of 64 grabbed at x = 200 is 94 wide at 230; at 100 it would be -36 and is held at
        // 0.
        if (drag_->orientation == Qt::Horizontal)
            setColumnWidth(drag_->section, qMax(0, drag_->startSize + pos.x() - drag_->startPos));
        else
            QTableView::setRowHeight(drag_->section, qMax(0, drag_->startSize + pos.y() - drag_->startPos));
        return;
    }
    // With a button held the pointer keeps its shape, so selecting across a border does not make
    // it flicker.
    if (event->buttons() == Qt::NoButton) {
        if (columnBorderAt(pos) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else if (rowBorderAt(pos) >= 0)
            viewport()->setCursor(Qt::SplitVCursor);
        else
            viewport()->unsetCursor();
    }
    QTableView::mouseMoveEvent(event);
}

void EditableGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class never saw the press that began the drag, so it is not given the release
    // either.
    if (drag_ && event->button() == Qt::LeftButton) {
        drag_.reset();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void EditableGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        model_->setPalette(palette());
    QTableView::changeEvent(event);
}

void EditableGrid::applySizes()
{
    // These sizes come from the model and must not be written back to it. The flag also holds off
    // fitWidthToColumns for each column, so it runs once, after the last.
    applyingSizes_ = true;
    for (int c = 0; c < colCount(); ++c)
        setColumnWidth(c, grid().colWidth(c));
    for (int r = 0; r < rowCount(); ++r)
        QTableView::setRowHeight(r, grid().rowHeight(r));
    applyingSizes_ = false;
    fitWidthToColumns();
}

void EditableGrid::applyRowHeight(int row)
{
    applyingSizes_ = true;
    QTableView::setRowHeight(row, grid().rowHeight(row));
    applyingSizes_ = false;
}

void EditableGrid::columnResized(int col, int, int newSize)
{
    // Reached with the flag down for drags and for widths set in code; both become part of the
    // grid.
    if (!applyingSizes_) {
        model_->setColWidth(col, newSize);
        fitWidthToColumns();
    }
}

void EditableGrid::rowResized(int row, int, int newSize)
{
    if (!applyingSizes_)
        model_->setRowHeight(row, newSize);
}

int EditableGrid::columnBorderAt(const QPoint& pos) const
{
    // Columns are sized from the fixed rows, as on a header.
    const int row = rowAt(pos.y());
    if (row < 0 || row >= fixedRows() || colCount() == 0)
        return -1;
    for (int c = 0; c < colCount(); ++c) {
        // Positions are in the viewport and follow scrolling. A column at 0 with width 64 is
        // grabbed from x = 61 to 67; if two borders are in reach, the lower column is taken.
        const int right = columnViewportPosition(c) + columnWidth(c);
        if (qAbs(pos.x() - right) <= kBorderGrip)
            return c;
    }
    return -1;
}

int EditableGrid::rowBorderAt(const QPoint& pos) const
{
    // The counterpart of columnBorderAt: rows are sized from the fixed columns only, so a grid
    // without any offers no row border to grab.
    const int col = columnAt(pos.x());
    if (col < 0 || col >= fixedCols() || rowCount() == 0)
        return -1;
    for (int r = 0; r < rowCount(); ++r) {
        const int bottom = rowViewportPosition(r) + QTableView::rowHeight(r);
        if (qAbs(pos.y() - bottom) <= kBorderGrip)
            return r;
    }
    return -1;
}

} // namespace zentrova
