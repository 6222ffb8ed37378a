#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace zentrova {

struct ChartPoint {
    long double x = 0;
    long double y = 0;
    bool operator==(const ChartPoint&) const = default;
};

// One side of the envelope polygon, drawn as its own two-point line.
struct EnvelopeEdge {
    ChartPoint from;
    ChartPoint to;
    bool operator==(const EnvelopeEdge&) const = default;
};

// The loading example's total as one bubble; its radius is in mass units.
struct LoadingBubble {
    ChartPoint centre;
    long double radius = 0;
};

// A real envelope has a few dozen points; one of thousands is a typing or
// import accident, drawn from its first points only so that drawing it
// stays quick.
constexpr int kMaxDrawnEnvelopePoints = 1000;

struct ChartAxis {
    bool automatic = true;
    long double minimum = 0;
    long double maximum = 0;
    long double increment = 0;
};

// Everything the chart shows after a drawing, for the screen and the report
// to paint: blue edges of pen 3, a green bubble, the axes' bounds and
// increments, and whether the loading point lies in the envelope.
struct ChartDescription {
    bool visible = false;
    std::vector<EnvelopeEdge> edges;
    std::optional<LoadingBubble> bubble;
    ChartAxis bottom{true, 0, 0, 0.5L};
    ChartAxis left{true, 0, 0, 50};
    // Nothing when there is no envelope of three points or no loading total.
    std::optional<bool> inEnvelope;
    // The envelope's rows past those drawn, 0 when it is drawn whole.
    int envelopePointsLeftOut = 0;
};

// What the sheet and the report say when the envelope is drawn in part;
// empty when it is drawn whole.
QString envelopeCutWarning(const ChartDescription& chart);

// What the sheet and the report say under the chart about the loading
// point; empty when the drawing gives no verdict.
QString envelopeVerdict(const ChartDescription& chart);

// Whether a point lies in the closed polygon of the vertices, a point on
// an edge or a vertex counting as inside.
bool insidePolygon(const std::vector<ChartPoint>& vertices, ChartPoint point);

// Half to even, as the bubble's radius is rounded.
long double roundHalfEven(long double value);

} // namespace zentrova
