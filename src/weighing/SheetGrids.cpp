/*
 * Builds the sheet's four grids in their blank state, decides which cells the operator may change,
 * and aligns, formats and sums cells. Cells hold text, so a number is parsed when it is needed and
 * written back through FormateNombre. WeighingSheet starts from the make functions, and its
 * handlers then work on the grids with readCell, reformatCell and SommeColonne. Row 0 holds
 * headings, so value loops start at row 1 and column 1.
 */
#include "weighing/SheetGrids.h"

#include "engine/NumberText.h"
#include "store/grid/GridFile.h"
#include "weighing/EnvelopeGrid.h"

namespace zentrova {

namespace {

const QString kMass = QStringLiteral("%.2f");
const QString kArm = QStringLiteral("%.4f");

// Footer rows are counted back from the current row count, so the last row stays fixed as rows are
// added. In the new loading grid, 8 rows less 1 footer makes row 7 fixed, and two fixed rows on
// top leave 2 to 6 free.
bool isFixedRowOrCol(const GridModel& grid, int col, int row)
{
    return row < grid.fixedRows || col < grid.fixedCols || row >= grid.rowCount() - grid.fixedFooterRows;
}

void setValueCellsToZero(GridModel& grid)
{
    for (int r = 1; r < grid.rowCount(); ++r)
        for (int c = 1; c < grid.colCount(); ++c) {
            grid.setText(c, r, QStringLiteral("0"));
            alignCellRight(grid, c, r);
        }
}

void setHeaders(GridModel& grid, std::initializer_list<const char*> columns, std::initializer_list<const char*> rows)
{
    // The first column text lands in the corner cell, which is why the row texts start at row 1.
    int c = 0;
    for (const char* t : columns)
        grid.setText(c++, 0, QString::fromUtf8(t));
    int r = 1;
    for (const char* t : rows)
        grid.setText(0, r++, QString::fromUtf8(t));
}

void setRowHeights(GridModel& grid, int height)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        grid.setRowHeight(r, height);
}

} // namespace

std::optional<long double> readNumber(QStringView text) { return parseDecimal(text.trimmed()); }

GridModel makeScaleGrid()
{
    GridModel g(4, 4);
    g.fixedRows = 1;
    g.fixedCols = 1;
    setHeaders(g, {"", "M lue", "Tare", "M nette"}, {"Roue G", "Roue D", "Roue AV/AR"});
    setRowHeights(g, 32);
    setValueCellsToZero(g);
    return g;
}

GridModel makeCorrectionsGrid()
{
    GridModel g(4, 3);
    // Row 1 takes the weighed values that MajCorrections writes, so it is fixed along with the
    // headings, and the last row takes the corrected totals. Correction rows go between them; the
    // new grid has none.
    g.fixedRows = 2;
    g.fixedCols = 0;
    g.fixedFooterRows = 1;
    setHeaders(g, {"", "Masse (kg)", "Bras de levier", "Moment / référence"}, {"Valeurs\rlues", "Valeurs\rcorrigées"});
    const int widths[] = {80, 70, 70, 70};
    for (int c = 0; c < 4; ++c)
        g.setColWidth(c, widths[c]);
    setRowHeights(g, 32);
    setValueCellsToZero(g);
    return g;
}

GridModel makeEnvelopeGrid()
{
    GridModel g(3, 1);
    g.fixedRows = 1;
    g.fixedCols = 1;
    setHeaders(g, {"", "D au C.G", "Masse"}, {});
    return g;
}

GridModel makeLoadingGrid()
{
    GridModel g(4, 8);
    g.fixedRows = 2;
    g.fixedCols = 0;
    g.fixedFooterRows = 1;
    setHeaders(
        g, {"", "D au C.G (m)", "Masse (kg)", "Moment (mkg)"},
        {"Masse à vide", "Carburant", "Passagers AV", "Passagers AR", "Bagages AV", "Bagages AR", "Appareil équipé"});
    setValueCellsToZero(g);
    return g;
}

bool isEditableCell(SheetGridKind kind, const GridModel& grid, int col, int row)
{
    if (!grid.contains(col, row) || isFixedRowOrCol(grid, col, row))
        return false;
    switch (kind) {
    case SheetGridKind::Scale: return col == 1 || col == 2;
    case SheetGridKind::Corrections:
    case SheetGridKind::Loading: return col <= 2; // the label and the two numbers; the moment is computed
    case SheetGridKind::Envelope: return true;
    }
    return false;
}

void alignCell(GridModel& grid, int col, int row, CellAlignment alignment)
{
    if (!grid.contains(col, row))
        return;
    CellProperties initial = defaultCellProperties();
    if (isFixedRowOrCol(grid, col, row))
        initial.brushColor = gridcolor::None;
    grid.ensureProperties(col, row, initial).alignment = alignment;
}

void reformatCell(GridModel& grid, int col, int row, const QString& pattern)
{
    if (grid.contains(col, row))
        grid.setText(col, row, FormateNombre(grid.text(col, row), pattern));
}

QString SommeColonne(const GridModel& grid, int col, int first, int last, const QString& pattern)
{
    long double sum = 0;
    for (int r = first; r <= last; ++r) {
        // The grid test lets a row outside the grid reach readCell, which gives nothing, so a
        // range that runs too far returns an empty text and not a partial sum.
        if (grid.contains(col, r) && grid.text(col, r).trimmed().isEmpty())
            continue;
        const std::optional<long double> v = readCell(grid, col, r);
        if (!v)
            return {};
        sum += *v;
    }
    // FormateNombre takes text, so the sum passes through 18 decimals and the pattern does the
    // visible rounding: 1.50, a blank and 2.25 give 3.75.
    return FormateNombre(formatFixed(sum, 18), pattern);
}

void FormateGrilles(GridModel& scale, GridModel& corrections, GridModel& envelope, GridModel& loading,
                    const QString& xlegende)
{
    const auto apply = [](GridModel& grid, auto patternOf) {
        for (int r = 1; r < grid.rowCount(); ++r)
            for (int c = 1; c < grid.colCount(); ++c) {
                alignCellRight(grid, c, r);
                const std::optional<QString> pattern = patternOf(c);
                // A cell that does not read keeps its text, so a blank or damaged entry is not
                // turned into a figure.
                if (pattern && readCell(grid, c, r))
                    reformatCell(grid, c, r, *pattern);
            }
    };
    apply(scale, [](int) -> std::optional<QString> { return kMass; });
    apply(corrections, [](int c) -> std::optional<QString> { return c == 2 ? kArm : kMass; });
    // The kind depends on the envelope grid as well as the legend, so the pattern is settled
    // before that grid is rewritten.
    const QString x = envelopeXPattern(abscissaKind(xlegende, envelope));
    apply(envelope, [&](int c) -> std::optional<QString> { return c == 1 ? x : kMass; });
    apply(loading, [](int c) -> std::optional<QString> { return c == 1 ? kArm : kMass; });
}

} // namespace zentrova
