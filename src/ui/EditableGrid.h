#pragma once

#include "store/grid/GridFile.h"
#include "store/grid/GridModel.h"
#include "ui/CellEditorDelegate.h"

#include <QHash>
#include <QTableView>

#include <functional>
#include <optional>
#include <utility>

namespace zentrova {

class GridTableModel;

// The editable grid of the screens: a grid model shown cell for cell,
// header rows and columns included, so that (column, row) means the same
// cell on screen, in the model and in the grid file. Fixed rows, fixed
// columns and footer rows look like headers and cannot be edited or
// selected; columns are resized by dragging their border in a fixed row,
// rows by dragging theirs in a fixed column.
class EditableGrid : public QTableView {
    Q_OBJECT
public:
    explicit EditableGrid(QWidget* parent = nullptr);
    ~EditableGrid() override;

    const GridModel& grid() const;
    // Content, sizes and fixed rows, columns and footer all come from grid;
    // editor kinds and columns marked fixed are the screen's and stay.
    void setGrid(const GridModel& grid);
    // Runs a computation on the grid model and shows its result; the cursor
    // stays where it was. Rows the change adds have the model's default
    // height, not this grid's: screens add rows with insertRow.
    void updateGrid(const std::function<void(GridModel&)>& change);

    int colCount() const;
    int rowCount() const;
    void setColCount(int count);
    void setRowCount(int count);
    QString cellText(int col, int row) const;
    void setCellText(int col, int row, const QString& text);

    int fixedRows() const;
    int fixedCols() const;
    int fixedFooterRows() const;
    void setFixedRows(int count);
    void setFixedCols(int count);
    void setFixedFooterRows(int count);
    void setFixedColumn(int col, bool fixed = true);
    bool isFixedCell(int col, int row) const;

    // The height every row gets now and every row added later gets.
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const { return defaultRowHeight_; }
    // The width every column gets now and every column added later gets.
    void setDefaultColWidth(int width);
    int defaultColWidth() const { return defaultColWidth_; }

    // Asks the layout for room to show every column side by side, a
    // vertical scroll bar beside them, whatever the widths the grid file
    // brings; the size hint is that width too.
    void setShowsAllColumns(bool shows);
    int widthForAllColumns() const;
    QSize sizeHint() const override;

    // A cell's look. The first change to a cell gives it a property record
    // made from the grid's default look (header cells without a background
    // of their own), which the grid file then keeps.
    CellAlignment cellAlignment(int col, int row) const;
    void setCellAlignment(int col, int row, CellAlignment alignment);
    void setCellColors(int col, int row, GridColor brushColor, GridColor fontColor);
    void setCellBrushColor(int col, int row, GridColor color);
    void setCellFontColor(int col, int row, GridColor color);
    // The cell's record, nullptr when it has none; and a whole new record
    // for the cell.
    const CellProperties* cellProperties(int col, int row) const;
    void setCellProperties(int col, int row, const CellProperties& properties);

    void setColumnEditor(int col, CellEditorKind kind);
    void setCellEditor(int col, int row, CellEditorKind kind);
    CellEditorKind editorKind(int col, int row) const;

    // A new empty row before row at (at == rowCount() appends) and the
    // removal of a row; the footer stays the last rows.
    void insertRow(int at);
    void removeRow(int at);

    // The cell under the cursor, -1 when there is none.
    int currentCol() const;
    int currentRow() const;
    void setCurrentCell(int col, int row);
    // Opens the editor of a cell, as a double click does.
    bool editCell(int col, int row);
    // Ends the edit in progress, if any, as leaving the cell does: its text
    // goes into the cell and the edit is reported done. For a screen that
    // closes while the operator is still typing.
    void commitEdit();
    // A cell whose edit the screen's check refused: the message, then the
    // cursor back on that cell. Called from an editDone handler, it also
    // keeps Tab from moving on to the next cell; no edit is reported while
    // the cursor goes back.
    void refuseCell(int col, int row, const QString& message);
    // The editable cell after (forward) or before the cell, row by row,
    // fixed and read-only cells skipped; nothing when there is none.
    std::optional<std::pair<int, int>> nextEditableCell(int col, int row, bool forward) const;

    // The grid file of the whole grid, cells' property records included.
    GridIoResult saveToFile(const QString& fileName) const;
    // Replaces content and sizes with the grid file's; the fixed rows,
    // columns and footer stay those of this grid.
    GridIoResult loadFromFile(const QString& fileName);

signals:
    // Every keystroke that changes the text of a cell's editor.
    void editChanged(int col, int row, const QString& text);
    // An edit that ended with its text written into the cell (Enter, Tab,
    // leaving the cell); an edit abandoned with Escape, or an editor left
    // without a key typed in it, is not reported.
    void editDone(int col, int row);
    // A right click (or the menu key): the cell under the pointer, -1 and
    // -1 outside the cells, and where the menu should appear.
    void cellContextMenuRequested(int col, int row, const QPoint& globalPos);

protected:
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The cursor to the next (or previous) editable cell, its editor open.
    void moveToEditable(bool forward);
    void applySizes();
    void fitWidthToColumns();
    void applyRowHeight(int row);
    void columnResized(int col, int oldSize, int newSize);
    void rowResized(int row, int oldSize, int newSize);
    int columnBorderAt(const QPoint& pos) const;
    int rowBorderAt(const QPoint& pos) const;

    GridTableModel* model_;
    CellEditorDelegate* delegate_;
    int defaultRowHeight_ = GridModel::kDefaultRowHeight;
    int defaultColWidth_ = GridModel::kDefaultColWidth;
    bool applyingSizes_ = false;
    bool showsAllColumns_ = false;
    QHash<QWidget*, QPersistentModelIndex> committed_;
    // The screen refused the cell just reported done.
    bool refused_ = false;
    // The cursor is going back to a refused cell.
    bool refusing_ = false;

    struct Drag {
        Qt::Orientation orientation;
        int section;
        int startPos;
        int startSize;
    };
    std::optional<Drag> drag_;
};

} // namespace zentrova
