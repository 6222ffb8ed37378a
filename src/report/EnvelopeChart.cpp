#include "report/EnvelopeChart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zentrova {

namespace {

// Beyond this many ticks an axis is unreadable and slow to paint: an
// increment that small (a span typed in by mistake) falls back to Qt's own.
constexpr double kMaxTicks = 200;
// A bubble smaller than this is lost under the envelope's lines.
constexpr qreal kMinBubblePixels = 8;
// The room a tick label of the sheet's font needs along its axis.
constexpr qreal kMinLabelPixelsX = 32;
constexpr qreal kMinLabelPixelsY = 16;
constexpr int kSheetLabelPoints = 7;

// Qt places the ticks by adding the interval again and again and drops the
// last one when the sum overshoots the axis maximum by a rounding error, so
// that 1.9 to 2.7 by 0.1 loses its 2.70: an interval short by far less than
// a pixel keeps the tick on the bound.
void setTickStep(QValueAxis* axis, double step)
{
    const double magnitude = std::max(std::fabs(axis->min()), std::fabs(axis->max()));
    const double shortened = step - step * 1e-9 - magnitude * 1e-13;
    axis->setTickInterval(shortened > 0 ? shortened : step);
}

} // namespace

EnvelopeChart::EnvelopeChart(QGraphicsItem* parent) : QChart(parent)
{
    legend()->hide();
    setMargins(QMargins(4, 4, 4, 4));
    setBackgroundRoundness(0);
    bottom_ = new QValueAxis(this);
    left_ = new QValueAxis(this);
    for (QValueAxis* axis : {bottom_, left_}) {
        axis->setMinorTickCount(0);
        axis->setMinorGridLineVisible(false);
        QFont font = axis->labelsFont();
        font.setPointSize(kSheetLabelPoints);
        axis->setLabelsFont(font);
    }
    sheetLabelHeight_ = QFontMetricsF(bottom_->labelsFont()).height();
    bottom_->setLabelFormat(QStringLiteral("%.2f"));
    left_->setLabelFormat(QStringLiteral("%.0f"));
    addAxis(bottom_, Qt::AlignBottom);
    addAxis(left_, Qt::AlignLeft);
    connect(this, &QChart::plotAreaChanged, this, [this] {
        fitTicks();
        sizeBubble();
    });
}

void EnvelopeChart::setAxisFont(const QFont& font)
{
    for (QValueAxis* axis : {bottom_, left_}) {
        axis->setLabelsFont(font);
        axis->setTitleFont(font);
    }
    labelScale_ = sheetLabelHeight_ > 0 ? QFontMetricsF(font).height() / sheetLabelHeight_ : 1;
    fitTicks();
}

double EnvelopeChart::applyAxis(QValueAxis* axis, const ChartAxis& rule, double dataMin, double dataMax)
{
    double lo = double(rule.minimum);
    double hi = double(rule.maximum);
    if (rule.automatic || !(hi > lo)) {
        lo = dataMin;
        hi = dataMax;
        if (!(hi > lo)) {
            lo -= 1;
            hi += 1;
        }
        const double pad = (hi - lo) / 20;
        lo -= pad;
        hi += pad;
    }
    // The range changes under the ticks of the last drawing: with a wide new
    // range and the old fine step, the axis would lay out hundreds of
    // thousands of ticks (a bound typed with a slip froze the sheet for
    // minutes). A few fixed ticks first, the step after.
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setTickCount(5);
    axis->setRange(lo, hi);
    const double step = double(rule.increment);
    if (step > 0 && (hi - lo) / step <= kMaxTicks) {
        setTickStep(axis, step);
        axis->setTickAnchor(lo);
        axis->setTickType(QValueAxis::TicksDynamic);
        return step;
    }
    return 0;
}

// Every tick carries a label and Qt elides labels that overlap, leaving
// dots: when the increment is too fine for the room, ticks go to the
// smallest multiple of it whose labels fit.
void EnvelopeChart::fitTicks()
{
    const QRectF plot = plotArea();
    const auto fit = [](QValueAxis* axis, double step, qreal pixels, qreal labelPixels) {
        if (step <= 0 || pixels <= 0)
            return;
        const double ticks = (axis->max() - axis->min()) / step;
        const double every = std::max(1.0, std::ceil(ticks * labelPixels / pixels));
        setTickStep(axis, step * every);
    };
    // Moments run to four digits before the point: the widest label of the
    // axis, with room between it and the next, decides when it is wider
    // than the usual arm.
    const QFontMetricsF metrics(bottom_->labelsFont());
    qreal widest = 0;
    for (double bound : {bottom_->min(), bottom_->max()})
        widest = std::max(widest, metrics.horizontalAdvance(QString::asprintf("%.2f", bound)));
    const qreal room = std::max(kMinLabelPixelsX * labelScale_, widest + 2 * metrics.averageCharWidth());
    fit(bottom_, xStep_, plot.width(), room);
    fit(left_, yStep_, plot.height(), kMinLabelPixelsY * labelScale_);
}

void EnvelopeChart::display(const ChartDescription& d, const QString& xTitle, const QString& yTitle)
{
    removeAllSeries();
    edges_.clear();
    bubble_ = nullptr;

    double xMin = std::numeric_limits<double>::max(), xMax = std::numeric_limits<double>::lowest();
    double yMin = xMin, yMax = xMax;
    const auto extend = [&](const ChartPoint& p) {
        xMin = std::min(xMin, double(p.x));
        xMax = std::max(xMax, double(p.x));
        yMin = std::min(yMin, double(p.y));
        yMax = std::max(yMax, double(p.y));
    };

    QPen edgePen(Qt::blue);
    edgePen.setWidth(3);
    for (const EnvelopeEdge& e : d.edges) {
        auto* line = new QLineSeries(this);
        line->setPen(edgePen);
        line->append(double(e.from.x), double(e.from.y));
        line->append(double(e.to.x), double(e.to.y));
        addSeries(line);
        line->attachAxis(bottom_);
        line->attachAxis(left_);
        edges_.append(line);
        extend(e.from);
        extend(e.to);
    }
    if (d.bubble) {
        bubble_ = new QScatterSeries(this);
        bubble_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        bubble_->setColor(Qt::green);
        bubble_->setBorderColor(Qt::darkGreen);
        bubble_->append(double(d.bubble->centre.x), double(d.bubble->centre.y));
        addSeries(bubble_);
        bubble_->attachAxis(bottom_);
        bubble_->attachAxis(left_);
        bubbleRadius_ = d.bubble->radius;
        extend(d.bubble->centre);
    }
    if (xMin > xMax) {
        xMin = xMax = 0;
        yMin = yMax = 0;
    }
    xStep_ = applyAxis(bottom_, d.bottom, xMin, xMax);
    yStep_ = applyAxis(left_, d.left, yMin, yMax);
    fitTicks();
    bottom_->setTitleText(xTitle);
    left_->setTitleText(yTitle);
    sizeBubble();
}

// The bubble's radius is a mass; the marker is sized in pixels of the mass
// axis, so it follows the plot area when the chart is resized.
void EnvelopeChart::sizeBubble()
{
    if (!bubble_)
        return;
    const double span = left_->max() - left_->min();
    const qreal height = plotArea().height();
    qreal diameter = kMinBubblePixels;
    if (span > 0 && height > 0)
        diameter = std::max(kMinBubblePixels, qreal(2 * double(bubbleRadius_) * height / span));
    bubble_->setMarkerSize(diameter);
}

} // namespace zentrova
