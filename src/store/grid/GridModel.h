#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace zentrova {

// Colours as grid files keep them: 0x00BBGGRR for plain colours,
// 0xFF0000nn for the desktop's system colour nn, and two special values.
using GridColor = quint32;
namespace gridcolor {
inline constexpr GridColor Black = 0x00000000;
inline constexpr GridColor White = 0x00FFFFFF;
inline constexpr GridColor Red = 0x000000FF;
inline constexpr GridColor Silver = 0x00C0C0C0;
inline constexpr GridColor None = 0x1FFFFFFF;
inline constexpr GridColor Default = 0x20000000;
inline constexpr GridColor Window = 0xFF000005;
inline constexpr GridColor WindowText = 0xFF000008;
inline constexpr GridColor BtnFace = 0xFF00000F;
} // namespace gridcolor

enum class CellAlignment { Left, Right, Center };
enum class CellVAlignment { Top, Center, Bottom };

// The display properties a cell may carry, kept with the cell through
// saving and loading. Only the alignment (and the colours, for the cells a
// screen paints) changes what is shown; the rest travels unchanged.
struct CellProperties {
    bool isBaseCell = true;
    int cellSpanX = -1;
    int cellSpanY = -1;
    CellAlignment alignment = CellAlignment::Left;
    GridColor borderColor = gridcolor::Black;
    int borderWidth = 0;
    GridColor brushColor = gridcolor::Window;
    GridColor brushColorTo = gridcolor::None;
    QString brushStyle = QStringLiteral("bsSolid");
    quint32 cellObject = 0;
    GridColor fontColor = gridcolor::WindowText;
    QString fontName;
    int fontSize = 8;
    QStringList fontStyle; // members among "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"
    QString editor = QStringLiteral("edNormal");
    QString gradientDirection = QStringLiteral("GradientVertical");
    bool readOnly = false;
    CellVAlignment vAlignment = CellVAlignment::Top;
    bool wordWrap = true;
    int nodeLevel = 0;

    bool operator==(const CellProperties&) const = default;
};

// A grid's content without any widget: sizes, texts and property records
// of every cell, header rows and columns included. Cells are addressed
// (column, row). The fixed rows, columns and footer rows are how a screen
// shows the grid; grid files do not keep them.
class GridModel {
public:
    static constexpr int kDefaultColWidth = 64;
    static constexpr int kDefaultRowHeight = 22;

    GridModel() = default;
    GridModel(int colCount, int rowCount);

    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    // Resizing keeps the cells that remain; new cells are empty, new columns
    // and rows take the default width and height.
    void setColCount(int count);
    void setRowCount(int count);

    int colWidth(int col) const { return widths_.at(col); }
    void setColWidth(int col, int width)
    {
        if (col >= 0 && col < cols_)
            widths_[col] = width;
    }
    int rowHeight(int row) const { return heights_.at(row); }
    void setRowHeight(int row, int height)
    {
        if (row >= 0 && row < rows_)
            heights_[row] = height;
    }

    bool contains(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }
    const QString& text(int col, int row) const { return cell(col, row).text; }
    void setText(int col, int row, const QString& text) { cell(col, row).text = text; }
    void setText(int col, int row, QString&& text) { cell(col, row).text = std::move(text); }

    // The cell's property record, or nullptr when it has none.
    const CellProperties* properties(int col, int row) const;
    // The cell's property record, made from initial when it has none yet.
    CellProperties& ensureProperties(int col, int row, const CellProperties& initial = {});
    void setProperties(int col, int row, const CellProperties& properties);
    void setProperties(int col, int row, CellProperties&& properties);
    void clearProperties(int col, int row);

    // A picture file shown in the cell by list grids (a weighing type's
    // thumbnail); grid files do not keep it.
    const QString& picture(int col, int row) const { return cell(col, row).picture; }
    void setPicture(int col, int row, const QString& path) { cell(col, row).picture = path; }

    // Empties every cell: texts and property records.
    void clearCells();
    // A new empty row before row at (at == rowCount() appends), as high as
    // the body row above it (or the one it pushes down), and the removal of
    // one row; the rows below move with their cells and heights.
    void insertRow(int at);
    void removeRow(int at);

    int fixedRows = 1;
    int fixedCols = 1;
    int fixedFooterRows = 0;

    bool operator==(const GridModel&) const = default;

private:
    // Most cells carry no properties of their own: they are kept apart so
    // that a cell without them costs a few words, which large lists feel.
    struct Cell {
        QString text;
        std::unique_ptr<CellProperties> props;
        QString picture;

        Cell() = default;
        Cell(const Cell& other)
            : text(other.text), props(other.props ? std::make_unique<CellProperties>(*other.props) : nullptr),
              picture(other.picture)
        {
        }
        Cell& operator=(const Cell& other)
        {
            if (this != &other)
                *this = Cell(other);
            return *this;
        }
        Cell(Cell&&) noexcept = default;
        Cell& operator=(Cell&&) noexcept = default;
        bool operator==(const Cell& other) const
        {
            return text == other.text && picture == other.picture &&
                   (props ? other.props && *props == *other.props : !other.props);
        }
    };
    Cell& cell(int col, int row) { return cells_.at(std::size_t(row) * std::size_t(cols_) + std::size_t(col)); }
    const Cell& cell(int col, int row) const
    {
        return cells_.at(std::size_t(row) * std::size_t(cols_) + std::size_t(col));
    }

public:
    // What a cell costs in memory at most before it holds any text, its
    // own properties included: the bounds on the grids read from files are
    // reckoned in it.
    static constexpr std::size_t kCellBytes = sizeof(Cell) + sizeof(CellProperties);

private:
    int cols_ = 0;
    int rows_ = 0;
    QList<int> widths_;
    QList<int> heights_;
    std::vector<Cell> cells_; // row by row
};

} // namespace zentrova
