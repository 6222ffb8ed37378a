#pragma once

#include "weighing/ChartDescription.h"

#include <QRectF>
#include <QString>

class QFont;
class QPainter;

namespace zentrova {

// The report's copy of the sheet's envelope chart: a chart of 411 x 332
// pixels on a plain white ground, stretched over the target rectangle. On
// a PDF writer it comes out as lines and text, not as a picture.
void paintEnvelopeChart(QPainter& painter, const QRectF& target, const ChartDescription& chart, const QString& xTitle,
                        const QString& yTitle, const QFont& font);

} // namespace zentrova
