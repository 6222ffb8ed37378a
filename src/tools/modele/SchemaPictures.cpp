/*
 * Paints a side view of an aircraft: title, fuselage, wing, wheels, datum line, then a dimension
 * arrow for each entry. Positions along the aircraft come in metres and pass through one linear
 * scale, while heights are fixed pixels, so the type's figures move things sideways and not up or
 * down. Shapes painted later cover earlier ones, so the order of the steps matters.
 */
#include "tools/modele/SchemaPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace zentrova::modele {

namespace {

const QColor kBody(0x2d, 0x4f, 0x7c);
const QColor kDatum(0xc0, 0x30, 0x30);
const QColor kDimension(0x20, 0x20, 0x20);

// The direction is 1 for a tip pointing right and -1 for one pointing left. The base lies 7 pixels
// behind the tip, so a tip at x 100 with direction 1 has its base at 93.
void arrowHead(QPainter& g, QPointF tip, double direction)
{
    QPolygonF head;
    head << tip << QPointF(tip.x() - direction * 7, tip.y() - 3.5) << QPointF(tip.x() - direction * 7, tip.y() + 3.5);
    g.drawPolygon(head);
}

} // namespace

QImage drawSchema(const StandardSchema& s, bool tailWheel)
{
    QImage image(400, 210, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);

    const double left = 30, right = 370;
    // Maps 0 to 30 and the full length to 370, so half the length lands on 200. The length is the
    // divisor and must not be zero.
    const auto px = [&](double metres) { return left + (right - left) * metres / s.length; };
    const double ground = 128;
    const double wheelR = 7;

    // Title.
    QFont title = g.font();
    title.setPixelSize(15);
    title.setBold(true);
    g.setFont(title);
    g.setPen(Qt::black);
    g.drawText(QRectF(8, 4, 384, 20), Qt::AlignLeft | Qt::AlignVCenter, s.title);

    // Fuselage, nose on the left, tail on the right.
    const double top = tailWheel ? 58 : 62;
    QPainterPath body;
    body.moveTo(px(0), 88);
    body.quadTo(px(0.05 * s.length), top + 8, px(0.22 * s.length), top + 4);
    body.lineTo(px(0.45 * s.length), top);
    body.lineTo(px(0.92 * s.length), 74);
    body.lineTo(px(s.length), 74);
    body.lineTo(px(s.length), 90);
    body.lineTo(px(0.45 * s.length), 104);
    body.quadTo(px(0.10 * s.length), 106, px(0), 88);
    g.setPen(Qt::NoPen);
    g.setBrush(kBody);
    g.drawPath(body);
    // fin and tailplane
    QPolygonF fin;
    fin << QPointF(px(0.86 * s.length), 76) << QPointF(px(0.95 * s.length), 38) << QPointF(px(s.length), 38)
        << QPointF(px(s.length), 76);
    g.drawPolygon(fin);
    // canopy
    g.setBrush(QColor(0xa8, 0xc8, 0xe8));
    // Taking px(0) off turns a length into a width without the left margin: a fifth of the length
    // gives 68 pixels.
    g.drawEllipse(QRectF(px(0.22 * s.length), top - 10, px(0.2 * s.length) - px(0), 18));
    // wing section
    g.setBrush(QColor(0x1b, 0x33, 0x55));
    g.drawRoundedRect(QRectF(px(0.27 * s.length), 92, px(0.2 * s.length) - px(0), 7), 3, 3);

    // Wheels and legs.
    g.setPen(QPen(Qt::black, 2));
    g.setBrush(Qt::black);
    for (double at : {s.firstWheel, s.lastWheel}) {
        // The loop value is a copy of one of these two fields, so comparing doubles exactly is
        // enough here.
        const bool small = (tailWheel && at == s.lastWheel) || (!tailWheel && at == s.firstWheel);
        const double r = small ? wheelR - 2 : wheelR;
        g.drawLine(QPointF(px(at), 96), QPointF(px(at), ground - r));
        // Centred one radius above the ground, so a wheel of either size touches the line: at 121
        // with radius 7, at 123 with radius 5.
        g.drawEllipse(QPointF(px(at), ground - r), r, r);
    }
    g.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    g.drawLine(QPointF(8, ground), QPointF(392, ground));

    // Datum.
    QFont small = g.font();
    small.setPixelSize(11);
    small.setBold(false);
    g.setFont(small);
    g.setPen(QPen(kDatum, 1.5, Qt::DashLine));
    g.drawLine(QPointF(px(s.datum), 28), QPointF(px(s.datum), 200));
    g.setPen(kDatum);
    const double labelWidth = g.fontMetrics().horizontalAdvance(s.datumText) + 4;
    // The label starts 4 pixels right of the line and moves left when it would pass 392: a datum
    // at 370 with a label 60 wide starts it at 332.
    const double labelX = qBound(8.0, px(s.datum) + 4, 392.0 - labelWidth);
    g.drawText(QRectF(labelX, 24, labelWidth, 14), Qt::AlignLeft | Qt::AlignVCenter, s.datumText);

    // Arms, measured from the datum (or between wheels).
    g.setFont(small);
    double y = ground + 20;
    for (const SchemaDimension& d : s.dimensions) {
        const double x1 = px(d.from), x2 = px(d.to);
        g.setPen(QPen(kDimension, 1));
        g.setBrush(kDimension);
        g.drawLine(QPointF(x1, y), QPointF(x2, y));
        // With both ends within a pixel of each other there is no direction to point in, so the
        // heads are left out.
        if (qAbs(x2 - x1) > 1) {
            const double dir = x2 > x1 ? 1 : -1;
            arrowHead(g, QPointF(x2, y), dir);
            arrowHead(g, QPointF(x1, y), -dir);
        }
        g.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DotLine));
        g.drawLine(QPointF(x2, ground), QPointF(x2, y + 4));
        g.setPen(kDimension);
        const double mid = (x1 + x2) / 2;
        // The box is centred on the arrow but its left edge stays between 8 and 212: an arrow
        // centred at 60 would start it at -30 and gets 8.
        const QRectF box(qBound(8.0, mid - 90, 392.0 - 180), y + 2, 180, 14);
        g.drawText(box, Qt::AlignCenter, d.label);
        y += 26;
    }
    // The painter would otherwise still be active on the image while it is being returned.
    g.end();
    return image;
}

} // namespace zentrova::modele
