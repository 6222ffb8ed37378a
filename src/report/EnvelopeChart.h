#pragma once

#include "weighing/ChartDescription.h"

#include <QChart>
#include <QList>

class QFont;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace zentrova {

// The envelope chart as the sheet draws it and the report prints it: one
// blue line per envelope edge, the green loading bubble, the axes with
// their bounds and increments.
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
    const QList<QLineSeries*>& edgeSeries() const { return edges_; }
    QScatterSeries* bubbleSeries() const { return bubble_; }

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
    // The sheet's label font sets the room a label needs; another font
    // scales that room by its height.
    qreal sheetLabelHeight_ = 0;
    qreal labelScale_ = 1;
    double xStep_ = 0;
    double yStep_ = 0;
};

} // namespace zentrova
