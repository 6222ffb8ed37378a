#pragma once

#include "weighing/ChartDescription.h"

#include <QChart>
#include <QPainterPath>

class QFont;
class QScatterSeries;
class QValueAxis;

namespace zentrova {

// The envelope chart as the sheet draws it and the report prints it: the
// envelope's edges in blue, the green loading bubble, the axes with their
// bounds and increments.
class EnvelopeChart : public QChart {
    Q_OBJECT
public:
    explicit EnvelopeChart(QGraphicsItem* parent = nullptr);

    void display(const ChartDescription& description, const QString& xTitle, const QString& yTitle);

    // The font of the tick labels and of the axis titles; the ticks are
    // fitted again, since the room a label needs grows with its font.
    void setAxisFont(const QFont& font);

    QValueAxis* bottomAxis() const { return bottom_; }
    QValueAxis* leftAxis() const { return left_; }
    // The envelope's edges in axis values, as one path: an edge that
    // follows the one before goes on from it, another starts anew.
    const QPainterPath& envelopePath() const { return envelope_; }
    // How many edges the path draws.
    int edgeCount() const;
    QScatterSeries* bubbleSeries() const { return bubble_; }

private:
    void sizeBubble();
    void placeOutline();
    void fitTicks();
    // The increment set, 0 when Qt's own ticks are used.
    static double applyAxis(QValueAxis* axis, const ChartAxis& rule, double dataMin, double dataMax);

    QValueAxis* bottom_;
    QValueAxis* left_;
    // A series per edge made the chart's cost grow with the square of the
    // points (each series joins every axis and the presenter's lists): the
    // edges are one item drawn over the plot area.
    QPainterPath envelope_;
    class Outline;
    Outline* outline_;
    QScatterSeries* bubble_ = nullptr;
    long double bubbleRadius_ = 0;
    // The sheet's label font sets the room a label needs; another font
    // scales that room by its height.
    qreal sheetLabelHeight_ = 0;
    qreal labelScale_ = 1;
    double xStep_ = 0;
    double yStep_ = 0;
};

} // namespace zentrova
