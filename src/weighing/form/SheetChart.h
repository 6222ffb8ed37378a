#pragma once

#include "weighing/ChartDescription.h"

#include <QChartView>
#include <QList>

#include <optional>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace zentrova {

// The envelope chart of the weighing sheet: draws a chart description (one
// blue line per envelope edge, the green loading bubble, the axes) and
// reports the axis values under the pointer.
class SheetChart : public QChartView {
    Q_OBJECT
public:
    explicit SheetChart(QWidget* parent = nullptr);

    void display(const ChartDescription& description, const QString& xTitle, const QString& yTitle);

    // The axis values at a point of the view, extrapolated beyond the plot
    // area as the axes would be if they went on.
    std::optional<QPointF> valueAt(const QPoint& viewPos) const;
    // The pixel of the view where the axis values are drawn.
    QPoint pixelAt(QPointF value) const;

    QValueAxis* bottomAxis() const { return bottom_; }
    QValueAxis* leftAxis() const { return left_; }
    const QList<QLineSeries*>& edgeSeries() const { return edges_; }
    QScatterSeries* bubbleSeries() const { return bubble_; }

signals:
    void cursorMoved(const QPoint& viewPos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void sizeBubble();
    void fitTicks();
    // The increment set, 0 when Qt's own ticks are used.
    static double applyAxis(QValueAxis* axis, const ChartAxis& rule, double dataMin, double dataMax);

    QValueAxis* bottom_;
    QValueAxis* left_;
    QList<QLineSeries*> edges_;
    QScatterSeries* bubble_ = nullptr;
    long double bubbleRadius_ = 0;
    double xStep_ = 0;
    double yStep_ = 0;
};

} // namespace zentrova
