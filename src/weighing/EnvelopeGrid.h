#pragma once

#include "store/grid/GridModel.h"
#include "weighing/CellResults.h"

#include <QString>

#include <functional>
#include <optional>

namespace zentrova {

// The centre-of-gravity envelope as the weighing sheet and the weighing-type
// editor both edit it: a header row, then one point per row, numbered in
// column 0, with its X (a lever arm or a moment) in column 1 and its mass
// in column 2.

// What the X column holds. The weighing type's X legend says it: moments
// when it names a moment, even beside an arm ("Moment / bras" plots
// moments), lever arms when it names an arm only. A legend that names
// neither leaves it to the column's header: moments under "Moment", lever
// arms otherwise. The header, the decimals of the cells and the chart all
// follow this one answer, so that they never disagree.
enum class AbscissaKind { Arm, Moment };
AbscissaKind abscissaKind(const QString& xLegend, const GridModel& envelope);

// The X header the legend gives: "Moment" or "D au C.G"; a legend that
// names neither leaves the header as it is.
void setEnvelopeXHeader(GridModel& envelope, const QString& xLegend);

// How X cells are written: arms "%.4f", moments "%.2f".
QString envelopeXPattern(AbscissaKind kind);

// The first refusal of every envelope mass: nothing weighs zero or less.
std::optional<QString> nonPositiveMassMessage(long double mass);

// What checking an edited envelope cell found: the message to show, if
// any, and whether the row now holds a whole point that may be drawn.
struct EnvelopeCellCheck {
    std::optional<CellMessage> message;
    bool pointComplete = false;
};

// An envelope cell the operator left: both number cells of its row
// right-aligned, the edited one written again (masses "%.2f", X as its kind
// for xLegend), then a mass is judged by massMessage. Header cells and
// point numbers are left alone.
EnvelopeCellCheck checkEnvelopeCell(GridModel& grid, int col, int row, const QString& xLegend,
                                    const std::function<std::optional<QString>(long double)>& massMessage);

// "+": a new point row at the end, numbered, once the last point reads
// whole; where the cursor goes.
std::optional<CellPosition> addEnvelopePoint(GridModel& grid);
// "-": the selected point removed and the points numbered again from 1.
bool removeEnvelopePoint(GridModel& grid, int selectedRow);
// The arrows: the selected point's two numbers exchanged with those of the
// point step rows away (-1 up, 1 down), once the last point reads whole;
// the numbering stays. Where the cursor follows the point.
std::optional<CellPosition> moveEnvelopePoint(GridModel& grid, int selectedRow, int step);

} // namespace zentrova
