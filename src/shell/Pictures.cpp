/*
 * Paints the program's pictures at run time with QPainter instead of loading image files. Each
 * public function creates a pixmap, paints it and returns it; the button pictures start from a
 * transparent canvas, while the banner covers its whole area with a gradient. Shapes are placed as
 * fractions of the size asked for, so they scale with it, while pen widths and corner radii stay
 * fixed. QPixmap needs a running QGuiApplication, so none of these functions can be called before
 * one exists.
 */
#include "shell/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zentrova::pictures {

namespace {

const QColor kNavy(0x1f, 0x3a, 0x5f);
const QColor kSky(0x6f, 0xa8, 0xdc);

// A side view of a light aircraft, nose to the right, in a box of w x h.
QPainterPath aircraftSilhouette(qreal w, qreal h)
{
    // Tail, fin and wing are subpaths of one path, so a single drawPath paints them all with the
    // caller's pen and brush. y grows downwards, and the nose reaches 0.97 of the width.
    QPainterPath p;
    // fuselage
    p.moveTo(0.05 * w, 0.45 * h);
    p.lineTo(0.20 * w, 0.38 * h);
    p.lineTo(0.80 * w, 0.36 * h);
    p.quadTo(0.97 * w, 0.40 * h, 0.97 * w, 0.48 * h);
    p.quadTo(0.95 * w, 0.56 * h, 0.78 * w, 0.58 * h);
    p.lineTo(0.20 * w, 0.52 * h);
    p.closeSubpath();
    // fin
    p.moveTo(0.05 * w, 0.45 * h);
    p.lineTo(0.08 * w, 0.18 * h);
    p.lineTo(0.16 * w, 0.18 * h);
    p.lineTo(0.22 * w, 0.40 * h);
    p.closeSubpath();
    // high wing
    p.addRoundedRect(QRectF(0.42 * w, 0.31 * h, 0.34 * w, 0.05 * h), 2, 2);
    return p;
}

void drawGear(QPainter& g, qreal w, qreal h)
{
    g.setBrush(Qt::black);
    // Both radii are taken from w, which keeps the wheels round when the box is not square. The
    // struts use the caller's pen, and the black brush stays set after the return.
    g.drawEllipse(QPointF(0.86 * w, 0.70 * h), 0.04 * w, 0.04 * w);
    g.drawEllipse(QPointF(0.55 * w, 0.70 * h), 0.05 * w, 0.05 * w);
    g.drawLine(QPointF(0.86 * w, 0.58 * h), QPointF(0.86 * w, 0.66 * h));
    g.drawLine(QPointF(0.58 * w, 0.56 * h), QPointF(0.55 * w, 0.66 * h));
}

QPixmap canvas(int size)
{
    QPixmap pm(size, size);
    // A new pixmap has undefined contents, so it is cleared before any painter opens on it.
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

QPixmap loginBanner(int width, int height)
{
    QPixmap pm(width, height);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, kSky);
    sky.setColorAt(1, kNavy);
    g.fillRect(pm.rect(), sky);
    // The aircraft's box is 2.0 heights wide and starts 2.2 heights from the right edge. At 420 x
    // 84 it runs from 235.2 to 403.2, leaving 16.8 pixels free.
    g.translate(width - height * 2.2, height * 0.05);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 255, 255, 220));
    g.drawPath(aircraftSilhouette(height * 2.0, height * 0.9));
    // Puts the origin back in the pixmap's corner; the text would otherwise be shifted along with
    // the aircraft.
    g.resetTransform();
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPointSizeF(height * 0.28);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRectF(14, 0, width, height * 0.62), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Zentrova 2.0"));
    f.setPointSizeF(height * 0.12);
    f.setBold(false);
    g.setFont(f);
    g.drawText(QRectF(16, height * 0.64, width, height * 0.3), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Pesée et centrage des aéronefs légers"));
    return pm;
}

QPixmap usersButton(int size)
{
    QPixmap pm = canvas(size);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    g.setPen(Qt::NoPen);
    g.setBrush(kSky);
    g.drawEllipse(QPointF(0.36 * s, 0.32 * s), 0.13 * s, 0.13 * s);
    // Angles are in sixteenths of a degree, so 180 * 16 is the half turn that draws the shoulders
    // as an upper half disc.
    g.drawPie(QRectF(0.14 * s, 0.48 * s, 0.44 * s, 0.44 * s), 0, 180 * 16);
    g.setBrush(kNavy);
    // key
    g.drawEllipse(QPointF(0.70 * s, 0.52 * s), 0.10 * s, 0.10 * s);
    g.drawRect(QRectF(0.66 * s, 0.58 * s, 0.07 * s, 0.28 * s));
    g.drawRect(QRectF(0.73 * s, 0.74 * s, 0.07 * s, 0.05 * s));
    g.setBrush(Qt::white);
    g.drawEllipse(QPointF(0.70 * s, 0.50 * s), 0.035 * s, 0.035 * s);
    return pm;
}

QPixmap aircraftButton(int size)
{
    QPixmap pm = canvas(size);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    // The aircraft's box is 0.8 of the size high, so moving it down by 0.1 centres it: at 72
    // pixels, 57.6 high with 7.2 above and below.
    g.translate(0, size * 0.1);
    g.setPen(QPen(Qt::black, 1.5));
    drawGear(g, size, size * 0.8);
    g.setPen(Qt::NoPen);
    g.setBrush(kNavy);
    g.drawPath(aircraftSilhouette(size, size * 0.8));
    return pm;
}

QPixmap scaleButton(int size)
{
    QPixmap pm = canvas(size);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    g.setPen(Qt::NoPen);
    g.setBrush(kNavy);
    g.drawRoundedRect(QRectF(0.12 * s, 0.62 * s, 0.76 * s, 0.16 * s), 4, 4);
    g.setBrush(Qt::white);
    g.drawRect(QRectF(0.40 * s, 0.65 * s, 0.20 * s, 0.08 * s));
    g.setPen(QPen(kNavy, 1));
    QFont f = g.font();
    // The conversion truncates: 72 gives 5 pixels. A size under 15 would give 0, which QFont does
    // not accept.
    f.setPixelSize(int(0.07 * s));
    g.setFont(f);
    g.drawText(QRectF(0.40 * s, 0.65 * s, 0.20 * s, 0.08 * s), Qt::AlignCenter, QStringLiteral("kg"));
    // a wheel on the pad
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);
    // Centre 0.46 plus radius 0.16 gives 0.62, the top edge of the pad, so the wheel rests on it.
    g.drawEllipse(QPointF(0.5 * s, 0.46 * s), 0.16 * s, 0.16 * s);
    g.setBrush(kSky);
    g.drawEllipse(QPointF(0.5 * s, 0.46 * s), 0.07 * s, 0.07 * s);
    return pm;
}

QPixmap templatesButton(int size)
{
    QPixmap pm = canvas(size);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    g.setPen(QPen(kNavy, 2));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(0.18 * s, 0.12 * s, 0.64 * s, 0.76 * s));
    // an envelope chart on the sheet
    QPolygonF envelope;
    envelope << QPointF(0.30 * s, 0.76 * s) << QPointF(0.28 * s, 0.45 * s) << QPointF(0.40 * s, 0.28 * s)
             << QPointF(0.70 * s, 0.28 * s) << QPointF(0.72 * s, 0.76 * s);
    g.setPen(QPen(kSky, 2.5));
    // Without a brush the sheet stays white inside the outline; drawPolygon joins the last point
    // to the first.
    g.setBrush(Qt::NoBrush);
    g.drawPolygon(envelope);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xc0, 0x30, 0x30));
    g.drawEllipse(QPointF(0.52 * s, 0.52 * s), 0.04 * s, 0.04 * s);
    return pm;
}

} // namespace zentrova::pictures
