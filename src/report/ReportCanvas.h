#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class QPaintDevice;

namespace zentrova {

// Drawing on a printed page in millimetres from its top-left corner.
// Texts that would not fit their box are set smaller, down to a floor, and
// cut with an ellipsis only below it, so that nothing runs out of its
// frame.
class ReportCanvas {
public:
    ReportCanvas(QPainter& painter, const QPaintDevice& device);

    QRectF toDevice(const QRectF& mm) const;
    qreal unitsPerMm() const { return unitsPerMm_; }

    void text(const QRectF& mm, int flags, const QString& text, const QFont& font, const QColor& colour = Qt::black);
    void frame(const QRectF& mm, qreal penMm = 0.25);
    void fill(const QRectF& mm, const QColor& colour);
    void line(qreal x1, qreal y1, qreal x2, qreal y2, qreal penMm = 0.15);
    // The picture file fitted into the box, its proportions kept, centred;
    // false when it cannot be read.
    bool picture(const QRectF& mm, const QString& file, Qt::Alignment alignment = Qt::AlignCenter);

    // A table: a header row on grey, then the rows; text columns
    // left-aligned, numbers right-aligned. rowHeight is in millimetres; the height used
    // is returned.
    struct Table {
        QList<qreal> widths;
        QStringList header;
        QList<QStringList> rows;
        qreal rowHeight = 4.6;
        qreal fontSize = 8;
        // A header of two lines lets long column titles wrap.
        int headerLines = 1;
        // The first columns hold text, left-aligned; the others numbers.
        int textColumns = 1;
        // Rows after this many drawn in bold (the totals line), -1: none.
        int boldFrom = -1;

        qreal headerHeight() const { return rowHeight * headerLines * (headerLines > 1 ? 0.8 : 1); }
    };
    qreal table(qreal x, qreal y, const Table& table);

    QPainter& painter() { return painter_; }

private:
    // The font a text is set in, and whether all of it fits the box so.
    struct Fit {
        QFont font;
        bool whole = false;
    };
    Fit fitted(const QRectF& box, int flags, const QString& text, const QFont& font) const;
    QSizeF extent(const QRectF& box, int flags, const QString& text, const QFont& font) const;

    QPainter& painter_;
    const QPaintDevice& device_;
    qreal unitsPerMm_;
};

} // namespace zentrova
