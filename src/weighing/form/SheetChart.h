#pragma once

#include "report/EnvelopeChart.h"
#include "weighing/ChartDescription.h"

#include <QChartView>

#include <optional>

class QScatterSeries;
class QValueAxis;

namespace zentrova {

// The envelope chart of the weighing sheet on screen: the report's chart
// in a view that reports the axis values under the pointer.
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

    EnvelopeChart* envelope() const { return chart_; }
    QValueAxis* bottomAxis() const { return chart_->bottomAxis(); }
    QValueAxis* leftAxis() const { return chart_->leftAxis(); }
    int edgeCount() const { return chart_->edgeCount(); }
    QScatterSeries* bubbleSeries() const { return chart_->bubbleSeries(); }

signals:
    void cursorMoved(const QPoint& viewPos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    EnvelopeChart* chart_;
};

} // namespace zentrova
