/*
 * Turns a chart description into the French lines shown under it, and holds the arithmetic for a
 * polygon test and half-to-even rounding. The polygon test walks the edges once, settling boundary
 * points first and counting crossings for the rest. Each function depends on its arguments alone.
 */
#include "weighing/ChartDescription.h"

#include <cmath>
#include <cstddef>

namespace zentrova {

namespace {

bool onSegment(ChartPoint a, ChartPoint b, ChartPoint p)
{
    // A cross product near zero only puts p on the endless line through a and b; the bounds below
    // limit it to the segment.
    const long double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // Sheet values carry at most four decimals, so a tolerance far below
    // that keeps a point typed on an edge from falling out by rounding.
    const long double scale = std::fabs(b.x - a.x) + std::fabs(b.y - a.y) + 1;
    if (std::fabs(cross) > 1e-9L * scale * scale)
        return false;
    return p.x >= std::fmin(a.x, b.x) - 1e-12L && p.x <= std::fmax(a.x, b.x) + 1e-12L &&
           p.y >= std::fmin(a.y, b.y) - 1e-12L && p.y <= std::fmax(a.y, b.y) + 1e-12L;
}

} // namespace

QString envelopeVerdict(const ChartDescription& chart)
{
    if (!chart.visible || !chart.inEnvelope)
        return {};
    return *chart.inEnvelope ? QStringLiteral("Centrage dans l'enveloppe") : QStringLiteral("Centrage HORS enveloppe");
}

QString envelopeCutWarning(const ChartDescription& chart)
{
    // With 200 points left out, the text gives 1200 points and the first 1000 drawn.
    if (chart.envelopePointsLeftOut <= 0)
        return {};
    return QStringLiteral("Enveloppe de %1 points : seuls les %2 premiers sont tracés")
        .arg(chart.envelopePointsLeftOut + kMaxDrawnEnvelopePoints)
        .arg(kMaxDrawnEnvelopePoints);
}

bool insidePolygon(const std::vector<ChartPoint>& vertices, ChartPoint point)
{
    const std::size_t n = vertices.size();
    if (n == 0)
        return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const ChartPoint a = vertices[j];
        const ChartPoint b = vertices[i];
        if (onSegment(a, b, point))
            return true;
        // Strict comparisons count a vertex level with the point once and skip horizontal edges,
        // which would divide by zero.
        if ((b.y > point.y) != (a.y > point.y)) {
            const long double xCross = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (point.x < xCross)
                inside = !inside;
        }
    }
    return inside;
}

long double roundHalfEven(long double value)
{
    const long double down = std::floor(value);
    const long double diff = value - down;
    if (diff < 0.5L)
        return down;
    if (diff > 0.5L)
        return down + 1;
    // 2.5 gives 2 and 3.5 gives 4; -2.5 floors to the odd -3, so it gives -2.
    return std::fmod(down, 2.0L) == 0 ? down : down + 1;
}

} // namespace zentrova
