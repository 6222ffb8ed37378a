#include "report/ReportChart.h"

#include "report/EnvelopeChart.h"

#include <QFont>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>

namespace zentrova {

namespace {

constexpr QSizeF kChartSize(411, 332);
// The chart's pixels are those of a screen at 96 dots per inch, so a font
// given in points keeps its size when the chart is printed at its own size.
constexpr qreal kChartDpi = 96;

QFont inChartPixels(QFont font)
{
    if (font.pointSizeF() > 0)
        font.setPixelSize(qRound(font.pointSizeF() * kChartDpi / 72));
    return font;
}

// A chart the sheet keeps hidden shows nothing of its envelope or loading
// point; the report still prints the frame, as the axes with their bounds.
ChartDescription shownOnReport(const ChartDescription& chart)
{
    if (chart.visible)
        return chart;
    ChartDescription axesOnly;
    axesOnly.bottom = chart.bottom;
    axesOnly.left = chart.left;
    return axesOnly;
}

} // namespace

void paintEnvelopeChart(QPainter& painter, const QRectF& target, const ChartDescription& chart, const QString& xTitle,
                        const QString& yTitle, const QFont& font)
{
    QGraphicsScene scene;
    auto* envelope = new EnvelopeChart;
    scene.addItem(envelope);
    envelope->setBackgroundBrush(Qt::white);
    envelope->setBackgroundPen(Qt::NoPen);
    envelope->setBackgroundRoundness(0);
    envelope->setDropShadowEnabled(false);
    // The report draws the frame; the chart may take all of it.
    envelope->layout()->setContentsMargins(0, 0, 0, 0);
    envelope->setAxisFont(inChartPixels(font));
    envelope->setGeometry(QRectF(QPointF(0, 0), kChartSize));
    envelope->display(shownOnReport(chart), xTitle, yTitle);
    // The layout normally waits for the event loop; the picture is taken now.
    envelope->layout()->activate();
    scene.render(&painter, target, QRectF(QPointF(0, 0), kChartSize), Qt::IgnoreAspectRatio);
}

} // namespace zentrova
