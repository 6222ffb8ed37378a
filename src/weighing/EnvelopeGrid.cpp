/*
 * Edits and checks envelope points in the caller's grid, where a point's row index is also its
 * number. The legend, or failing that the column's header, decides between arm and moment, and
 * this sets the decimals an edited X cell is rewritten with. Adding and moving wait until the last
 * point reads whole, while removal does not. A refused add, move or removal leaves the grid as it
 * was.
 */
#include "weighing/EnvelopeGrid.h"

#include "weighing/SheetGrids.h"

namespace zentrova {

namespace {

const QString kMass = QStringLiteral("%.2f");
const QString kArm = QStringLiteral("%.4f");

bool lastPointReads(const GridModel& grid)
{
    // A grid holding only its header passes, so the first point can be added.
    const int n = grid.rowCount();
    return n <= 1 || (readCell(grid, 1, n - 1) && readCell(grid, 2, n - 1));
}

void renumber(GridModel& grid)
{
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.setText(0, r, QString::number(r));
}

std::optional<AbscissaKind> namedKind(const QString& text)
{
    // Moment is looked for first, so a text naming both kinds counts as a moment.
    const QString lower = text.toLower();
    if (lower.contains(QStringLiteral("moment")))
        return AbscissaKind::Moment;
    if (lower.contains(QStringLiteral("bras")))
        return AbscissaKind::Arm;
    return std::nullopt;
}

} // namespace

AbscissaKind abscissaKind(const QString& xLegend, const GridModel& envelope)
{
    if (const std::optional<AbscissaKind> kind = namedKind(xLegend))
        return *kind;
    if (envelope.contains(1, 0))
        if (const std::optional<AbscissaKind> kind = namedKind(envelope.text(1, 0)))
            return *kind;
    return AbscissaKind::Arm;
}

void setEnvelopeXHeader(GridModel& envelope, const QString& xLegend)
{
    const std::optional<AbscissaKind> kind = namedKind(xLegend);
    if (!kind || !envelope.contains(1, 0))
        return;
    envelope.setText(1, 0, *kind == AbscissaKind::Moment ? QStringLiteral("Moment") : QStringLiteral("D au C.G"));
}

QString envelopeXPattern(AbscissaKind kind) { return kind == AbscissaKind::Arm ? kArm : kMass; }

std::optional<QString> nonPositiveMassMessage(long double mass)
{
    if (mass <= 0)
        return QStringLiteral("Une masse <=0 est impossible");
    return std::nullopt;
}

EnvelopeCellCheck checkEnvelopeCell(GridModel& g, int col, int row, const QString& xLegend,
                                    const std::function<std::optional<QString>(long double)>& massMessage)
{
    // A grid file with a footer (none of ours has one) keeps it computed.
    if (row <= 0 || col <= 0 || !g.contains(col, row) || row >= g.rowCount() - g.fixedFooterRows || g.colCount() < 3)
        return {};
    alignCellRight(g, 1, row);
    alignCellRight(g, 2, row);
    if (col == 2)
        reformatCell(g, 2, row, kMass);
    else if (col == 1)
        reformatCell(g, 1, row, envelopeXPattern(abscissaKind(xLegend, g)));
    // Read after the rewriting above, so the checks judge the cell as it now stands.
    const std::optional<long double> x = readCell(g, 1, row);
    const std::optional<long double> y = readCell(g, 2, row);
    if (col == 1 && !x)
        return {CellMessage{g.text(1, 0) + QStringLiteral(" incorrect"), col, row}};
    if (col == 2) {
        if (!y)
            return {CellMessage{g.text(2, 0) + QStringLiteral(" incorrect"), col, row}};
        // massMessage is called without a test and must hold a function; an empty one would throw.
        if (const std::optional<QString> why = massMessage(*y))
            return {CellMessage{*why, col, row}};
    }
    // Editing X beside a missing or refused mass gives no message, but the point stays incomplete.
    return {std::nullopt, x && y && !massMessage(*y)};
}

std::optional<CellPosition> addEnvelopePoint(GridModel& g)
{
    if (!lastPointReads(g))
        return std::nullopt;
    // The count includes the header: with three points n is 4, which is both the new row's index
    // and its number.
    const int n = g.rowCount();
    g.insertRow(n);
    g.setText(0, n, QString::number(n));
    return CellPosition{1, n};
}

bool removeEnvelopePoint(GridModel& g, int selectedRow)
{
    if (selectedRow < 1 || selectedRow >= g.rowCount())
        return false;
    g.removeRow(selectedRow);
    // Removing point 2 of 3 leaves 1 and 3 in column 0 until this makes them 1 and 2.
    renumber(g);
    return true;
}

std::optional<CellPosition> moveEnvelopePoint(GridModel& g, int selectedRow, int step)
{
    if (!lastPointReads(g))
        return std::nullopt;
    const int n = g.rowCount();
    const int other = selectedRow + step;
    // Moving point 1 up would give row 0, the header, and moving the last point down would leave
    // the grid.
    if (selectedRow < 1 || other < 1 || selectedRow >= n || other >= n)
        return std::nullopt;
    for (int c = 1; c <= 2; ++c) {
        const QString t = g.text(c, selectedRow);
        g.setText(c, selectedRow, g.text(c, other));
        g.setText(c, other, t);
    }
    return CellPosition{1, other};
}

} // namespace zentrova
