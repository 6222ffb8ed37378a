/*
 * Shows the envelope chart in a view and converts between view pixels and axis values, passing
 * through scene and chart coordinates. valueAt and pixelAt are inverses of each other, up to the
 * rounding to whole pixels.
 */
#include "weighing/form/SheetChart.h"

#include <QMouseEvent>
#include <QValueAxis>

namespace zentrova {

SheetChart::SheetChart(QWidget* parent) : QChartView(parent), chart_(new EnvelopeChart)
{
    setRenderHint(QPainter::Antialiasing);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setChart(chart_);
}

void SheetChart::display(const ChartDescription& description, const QString& xTitle, const QString& yTitle)
{
    chart_->display(description, xTitle, yTitle);
}

std::optional<QPointF> SheetChart::valueAt(const QPoint& viewPos) const
{
    const QRectF plot = chart_->plotArea();
    // Guards the divisions below while the chart has no size.
    if (plot.width() <= 0 || plot.height() <= 0)
        return std::nullopt;
    const QValueAxis* bottom = chart_->bottomAxis();
    const QValueAxis* left = chart_->leftAxis();
    const QPointF p = chart_->mapFromScene(mapToScene(viewPos));
    // With the plot 400 wide from 50 and an axis from 0.2 to 0.6, p.x() = 150 gives 0.2 + 0.25 *
    // 0.4 = 0.3.
    const double x = bottom->min() + (p.x() - plot.left()) / plot.width() * (bottom->max() - bottom->min());
    // Pixels grow downwards and values upwards, so this counts from the maximum.
    const double y = left->max() - (p.y() - plot.top()) / plot.height() * (left->max() - left->min());
    return QPointF(x, y);
}

QPoint SheetChart::pixelAt(QPointF value) const
{
    const QRectF plot = chart_->plotArea();
    const QValueAxis* bottom = chart_->bottomAxis();
    const QValueAxis* left = chart_->leftAxis();
    const double px = plot.left() + (value.x() - bottom->min()) / (bottom->max() - bottom->min()) * plot.width();
    const double py = plot.top() + (left->max() - value.y()) / (left->max() - left->min()) * plot.height();
    return mapFromScene(chart_->mapToScene(QPointF(px, py)));
}

void SheetChart::mouseMoveEvent(QMouseEvent* event)
{
    QChartView::mouseMoveEvent(event);
    emit cursorMoved(event->position().toPoint());
}

} // namespace zentrova
