#include "report/EnvelopeChart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QPainter>
#include <QScatterSeries>
#include <QTransform>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// Qt Charts stacks the grid, then the axes, then the series; the envelope
// goes over the axes and under the loading bubble.
constexpr qreal kOutlineZ = 3.5;

bool drawable(const ChartPoint& p) { return std::isfinite(double(p.x)) && std::isfinite(double(p.y)); }

} // namespace

// The envelope's path, mapped from axis values onto the plot area and cut
// at its edges as a series would be.
class EnvelopeChart::Outline : public QGraphicsItem {
public:
    explicit Outline(QGraphicsItem* parent) : QGraphicsItem(parent)
    {
        pen_.setColor(Qt::blue);
        pen_.setWidth(3);
        setZValue(kOutlineZ);
    }

    void place(const QPainterPath& path, const QRectF& plot)
    {
        prepareGeometryChange();
        path_ = path;
        plot_ = plot;
    }

    QRectF boundingRect() const override { return plot_; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        if (path_.isEmpty() || plot_.isEmpty())
            return;
        painter->save();
        painter->setClipRect(plot_, Qt::IntersectClip);
        painter->setPen(pen_);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path_);
        painter->restore();
    }

private:
    QPen pen_;
    QPainterPath path_;
    QRectF plot_;
};

EnvelopeChart::EnvelopeChart(QGraphicsItem* parent) : QChart(parent), outline_(new Outline(this))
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
        placeOutline();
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
    bubble_ = nullptr;
    envelope_.clear();

    double xMin = std::numeric_limits<double>::max(), xMax = std::numeric_limits<double>::lowest();
    double yMin = xMin, yMax = xMax;
    const auto extend = [&](const ChartPoint& p) {
        xMin = std::min(xMin, double(p.x));
        xMax = std::max(xMax, double(p.x));
        yMin = std::min(yMin, double(p.y));
        yMax = std::max(yMax, double(p.y));
    };

    std::optional<ChartPoint> end, start;
    for (const EnvelopeEdge& e : d.edges) {
        if (!drawable(e.from) || !drawable(e.to)) {
            end.reset();
            continue;
        }
        if (!end || !(*end == e.from)) {
            envelope_.moveTo(double(e.from.x), double(e.from.y));
            start = e.from;
        }
        envelope_.lineTo(double(e.to.x), double(e.to.y));
        end = e.to;
        // Closed, the last corner is joined as the others are.
        if (start && e.to == *start) {
            envelope_.closeSubpath();
            end.reset();
        }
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
    placeOutline();
}

int EnvelopeChart::edgeCount() const
{
    int edges = 0;
    for (int i = 0; i < envelope_.elementCount(); ++i)
        edges += envelope_.elementAt(i).isLineTo() ? 1 : 0;
    return edges;
}

void EnvelopeChart::placeOutline()
{
    const QRectF plot = plotArea();
    const double xSpan = bottom_->max() - bottom_->min(), ySpan = left_->max() - left_->min();
    if (envelope_.isEmpty() || plot.isEmpty() || !(xSpan > 0) || !(ySpan > 0)) {
        outline_->place({}, plot);
        return;
    }
    const double sx = plot.width() / xSpan, sy = plot.height() / ySpan;
    const QTransform toPlot(sx, 0, 0, -sy, plot.left() - bottom_->min() * sx, plot.bottom() + left_->min() * sy);
    outline_->place(toPlot.map(envelope_), plot);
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
