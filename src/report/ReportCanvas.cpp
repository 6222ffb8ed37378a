#include "report/ReportCanvas.h"

#include "report/ReportFonts.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace zentrova {

namespace {

constexpr qreal kMinFontShare = 0.6;
constexpr qreal kMinFontSize = 5;
constexpr qreal kFitStep = 0.25;
constexpr qreal kCellPaddingMm = 0.8;

} // namespace

ReportCanvas::ReportCanvas(QPainter& painter, const QPaintDevice& device)
    : painter_(painter), device_(device), unitsPerMm_(device.logicalDpiX() / 25.4)
{
}

QRectF ReportCanvas::toDevice(const QRectF& mm) const
{
    return QRectF(mm.x() * unitsPerMm_, mm.y() * unitsPerMm_, mm.width() * unitsPerMm_, mm.height() * unitsPerMm_);
}

namespace {

// No glyph worth counting is narrower than this share of the font's size
// (the narrowest of the report's fonts, an apostrophe, is about a fifth),
// and no line is closer to the next than the size itself.
constexpr qreal kNarrowestGlyphShare = 0.15;

// The beginning of the text that the box can show at the smallest size it
// may be set in; what lies beyond could never be seen. A cell of megabytes
// then costs what a full box costs.
QString showable(const QString& text, const QRectF& box, qreal smallestPixels)
{
    const qreal em = std::max(qreal(0.1), smallestPixels);
    const qsizetype perLine = qsizetype(std::ceil(box.width() / (em * kNarrowestGlyphShare))) + 1;
    const qsizetype lines = qsizetype(std::ceil(box.height() / em)) + 1;
    const qsizetype most = perLine * lines;
    if (text.size() <= most)
        return text;
    qsizetype cut = most;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

bool oneLine(int flags, const QString& text)
{
    return !(flags & Qt::TextWordWrap) && !text.contains(QLatin1Char('\n')) && !text.contains(QChar::LineSeparator);
}

} // namespace

// A line is measured by its advance, cheaper than laying it out in the
// box; wrapped text needs the layout.
QSizeF ReportCanvas::extent(const QRectF& box, int flags, const QString& text, const QFont& font) const
{
    const QFontMetricsF metrics(font, &device_);
    if (oneLine(flags, text))
        return QSizeF(metrics.horizontalAdvance(text), metrics.height());
    return metrics.boundingRect(box, flags, text).size();
}

ReportCanvas::Fit ReportCanvas::fitted(const QRectF& box, int flags, const QString& text, const QFont& font) const
{
    const qreal floor = std::max(kMinFontSize, font.pointSizeF() * kMinFontShare);
    const auto fits = [&box](const QSizeF& need) {
        return need.width() <= box.width() + 0.5 && need.height() <= box.height() + 0.5;
    };
    const QSizeF need = extent(box, flags, text, font);
    if (fits(need))
        return {font, true};
    // A line's extent grows with the size: one measure says where to try
    // next; wrapped text, which breaks anew at each size, may need a few
    // steps more.
    qreal size = font.pointSizeF();
    if (need.width() > 0 && need.height() > 0) {
        const qreal share = std::min((box.width() + 0.5) / need.width(), (box.height() + 0.5) / need.height());
        size = std::floor(size * share / kFitStep) * kFitStep;
    }
    QFont f = font;
    for (size = std::clamp(size, floor, font.pointSizeF() - kFitStep); size > floor; size -= kFitStep) {
        f.setPointSizeF(size);
        if (fits(extent(box, flags, text, f)))
            return {f, true};
    }
    f.setPointSizeF(floor);
    return {f, fits(extent(box, flags, text, f))};
}

void ReportCanvas::text(const QRectF& mm, int flags, const QString& text, const QFont& font, const QColor& colour)
{
    if (text.isEmpty())
        return;
    const QRectF box = toDevice(mm);
    const qreal smallest = std::max(kMinFontSize, font.pointSizeF() * kMinFontShare);
    const QString part = showable(text, box, smallest * unitsPerMm_ * 25.4 / 72);
    const Fit fit = fitted(box, flags, part, font);
    QString shown = part;
    if (!fit.whole && !(flags & Qt::TextWordWrap))
        shown = QFontMetricsF(fit.font, &device_).elidedText(part, Qt::ElideRight, box.width());
    painter_.setFont(fit.font);
    painter_.setPen(colour);
    painter_.drawText(box, flags, shown);
}

void ReportCanvas::frame(const QRectF& mm, qreal penMm)
{
    QPen pen(Qt::black);
    pen.setWidthF(penMm * unitsPerMm_);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(toDevice(mm));
}

void ReportCanvas::fill(const QRectF& mm, const QColor& colour) { painter_.fillRect(toDevice(mm), colour); }

void ReportCanvas::line(qreal x1, qreal y1, qreal x2, qreal y2, qreal penMm)
{
    QPen pen(Qt::black);
    pen.setWidthF(penMm * unitsPerMm_);
    painter_.setPen(pen);
    painter_.drawLine(QPointF(x1 * unitsPerMm_, y1 * unitsPerMm_), QPointF(x2 * unitsPerMm_, y2 * unitsPerMm_));
}

bool ReportCanvas::picture(const QRectF& mm, const QString& file, Qt::Alignment alignment)
{
    if (file.isEmpty())
        return false;
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return false;
    const QRectF box = toDevice(mm);
    QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    qreal x = box.left() + (box.width() - size.width()) / 2;
    if (alignment & Qt::AlignLeft)
        x = box.left();
    const qreal y = box.top() + (box.height() - size.height()) / 2;
    painter_.drawImage(QRectF(QPointF(x, y), size), image);
    return true;
}

qreal ReportCanvas::table(qreal x, qreal y, const Table& t)
{
    const qreal h = t.rowHeight;
    const qreal width = std::accumulate(t.widths.begin(), t.widths.end(), qreal(0));
    const auto row = [&](qreal top, const QStringList& cells, const QFont& font) {
        qreal left = x;
        for (qsizetype c = 0; c < t.widths.size(); ++c) {
            const QRectF cell(left + kCellPaddingMm, top, t.widths[c] - 2 * kCellPaddingMm, h);
            const int align = Qt::AlignVCenter | (c < t.textColumns ? Qt::AlignLeft : Qt::AlignRight);
            text(cell, align, cells.value(c), font);
            left += t.widths[c];
        }
    };
    qreal top = y;
    const qreal headerHeight = t.headerHeight();
    if (!t.header.isEmpty()) {
        fill(QRectF(x, top, width, headerHeight), QColor(225, 225, 225));
        qreal left = x;
        const int wrap = t.headerLines > 1 ? int(Qt::TextWordWrap) : 0;
        for (qsizetype c = 0; c < t.widths.size(); ++c) {
            const QRectF cell(left + kCellPaddingMm, top, t.widths[c] - 2 * kCellPaddingMm, headerHeight);
            text(cell, Qt::AlignCenter | wrap, t.header.value(c), reportBodyFont(t.fontSize, true));
            left += t.widths[c];
        }
        top += headerHeight;
    }
    for (qsizetype r = 0; r < t.rows.size(); ++r) {
        const bool bold = t.boldFrom >= 0 && r >= t.boldFrom;
        row(top, t.rows[r], reportBodyFont(t.fontSize, bold));
        top += h;
    }
    // Rules between the rows and the columns, then the outline.
    const qreal firstRule = y + (t.header.isEmpty() ? h : headerHeight);
    for (qreal ruleY = firstRule; ruleY < top - 0.01; ruleY += h)
        line(x, ruleY, x + width, ruleY, 0.1);
    qreal ruleX = x;
    for (qsizetype c = 0; c + 1 < t.widths.size(); ++c) {
        ruleX += t.widths[c];
        line(ruleX, y, ruleX, top, 0.1);
    }
    frame(QRectF(x, y, width, top - y), 0.2);
    return top - y;
}

} // namespace zentrova
