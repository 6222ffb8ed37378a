/*
 * Prints an envelope chart to a PDF and judges the file from outside: titles and graduation labels
 * from its extracted text, shapes and colours from the page rendered as an image. The tests start
 * from the description made by drawnEnvelope, alter it as needed and paint it with printChart.
 * Painting and pixel checks both derive the chart's place from kTargetMm, one in the writer's
 * units and the other at kDpi, so they stay in step.
 */
#include "support/PdfTools.h"
#include "support/ScratchFiles.h"

#include "report/ReportChart.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <vector>

using namespace zentrova;

namespace {

// About 3.94 pixels per millimetre, which makes the target some 591 x 394 pixels. The pixel
// tolerances below are chosen at this scale.
constexpr int kDpi = 100;
// Where the chart goes on the A4 page, in millimetres: wider than the
// chart's own 411 x 332, so that it is stretched.
const QRectF kTargetMm(30, 40, 150, 100);
const QString kXTitle = QStringLiteral("Bras de levier (m)");
const QString kYTitle = QStringLiteral("Masse (kg)");

// Corners in order round the outline, the first not repeated. Their extremes, 2.0 to 2.6 and 500
// to 900, are written out again in the pixel mapping of the first test and must change with them.
const std::vector<ChartPoint> kEnvelope = {{2.0L, 500}, {2.6L, 500}, {2.6L, 800}, {2.3L, 900}, {2.0L, 800}};
const ChartPoint kLoading{2.2L, 650};

// An envelope of five points as the sheet describes it, the loading point
// inside, the bounds and increments typed in.
ChartDescription drawnEnvelope()
{
    ChartDescription d;
    d.visible = true;
    // Edge i joins corner i to the next; the modulo closes the outline, so the fifth edge runs
    // from (2.0, 800) back to (2.0, 500).
    for (size_t i = 0; i < kEnvelope.size(); ++i)
        d.edges.push_back({kEnvelope[i], kEnvelope[(i + 1) % kEnvelope.size()]});
    d.bubble = LoadingBubble{kLoading, 12};
    // From 1.9 to 2.7 by 0.1 makes nine graduations, and from 400 to 1000 by 100 makes seven: the
    // sixteen labels that the first test looks for.
    d.bottom = {false, 1.9L, 2.7L, 0.1L};
    d.left = {false, 400, 1000, 100};
    d.inEnvelope = true;
    return d;
}

// The chart painted on an A4 page of a PDF file.
QString printChart(const test::Scratch& scratch, const ChartDescription& d,
                   const QFont& font = QFont(QStringLiteral("Arial"), 8))
{
    const QString pdf = scratch.path("chart.pdf");
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the painter's origin is the corner of the paper, so positions in millimetres
    // match the rendered page.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setResolution(1200);
    QPainter painter(&writer);
    // 1200 / 25.4 is about 47.2 units per millimetre, so the 150 mm width becomes about 7087
    // units. Read after setResolution, or the scale would be wrong.
    const qreal perMm = writer.resolution() / 25.4;
    const QRectF target(kTargetMm.topLeft() * perMm, kTargetMm.size() * perMm);
    paintEnvelopeChart(painter, target, d, kXTitle, kYTitle, font);
    // The PDF is only complete once the painter has ended; it must not be read before.
    painter.end();
    test::keepForLooking(pdf);
    return pdf;
}

QRect targetPixels()
{
    const qreal perMm = kDpi / 25.4;
    return QRectF(kTargetMm.topLeft() * perMm, kTargetMm.size() * perMm).toRect();
}

// Qt's mark of a label cut short.
bool elided(const QString& text) { return text.contains(QLatin1String("...")) || text.contains(QChar(0x2026)); }

// Ranges rather than exact colours, because rendering blends the edges of lines. Pure blue half
// mixed with white is about (127, 127, 255), which is neither blue nor white here.
bool isBlue(QRgb c) { return qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90; }
bool isGreen(QRgb c) { return qGreen(c) > 180 && qRed(c) < 90 && qBlue(c) < 90; }
bool isWhite(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }

// The box of the pixels of a kind.
QRect boxOf(const QImage& page, bool (*kind)(QRgb))
{
    // Starts null, and stays so when no pixel matches; the hidden chart's test relies on that.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (kind(page.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Searches a square of 2 * within + 1 pixels a side, 5 x 5 for 2, and skips what falls off the
// page.
bool anyNear(const QImage& page, QPointF at, int within, bool (*kind)(QRgb))
{
    for (int dy = -within; dy <= within; ++dy)
        for (int dx = -within; dx <= within; ++dx)
            if (page.valid(int(at.x()) + dx, int(at.y()) + dy) && kind(page.pixel(int(at.x()) + dx, int(at.y()) + dy)))
                return true;
    return false;
}

// The chart fills the target: stretched over it, not kept to its own shape.
void expectFillsTarget(const QImage& page)
{
    const QRect target = targetPixels();
    const QRect ink = boxOf(page, [](QRgb c) { return !isWhite(c); });
    EXPECT_TRUE(target.adjusted(-1, -1, 1, 1).contains(ink))
        << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // A chart that kept its 411 x 332 shape would be about 487 pixels wide at full height, 83
    // percent of the target, and would fail this bound.
    EXPECT_GT(ink.width(), 0.85 * target.width());
    EXPECT_GT(ink.height(), 0.85 * target.height());
}

} // namespace

TEST(ReportChart, PrintsTheEnvelopeAndTheLoadingPointAsLinesAndText)
{
    test::Scratch scratch;
    const QString pdf = printChart(scratch, drawnEnvelope());

    const QString text = test::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(kXTitle)) << text.toStdString();
    EXPECT_TRUE(text.contains(kYTitle)) << text.toStdString();
    // Every graduation keeps its whole label, the bounds' included.
    for (const char* label : {"1.90", "2.00", "2.10", "2.20", "2.30", "2.40", "2.50", "2.60", "2.70", "400", "500",
                              "600", "700", "800", "900", "1000"})
        EXPECT_TRUE(text.contains(QLatin1String(label))) << label << "\n" << text.toStdString();
    EXPECT_FALSE(elided(text)) << text.toStdString();

    // No image in the file: the chart is drawn as lines and text, not pasted as a picture.
    EXPECT_EQ(test::pdfImageCount(pdf), 0);

    const QImage page(test::pdfPagePng(pdf, 1, kDpi));
    ASSERT_FALSE(page.isNull());
    expectFillsTarget(page);

    // The envelope's outermost points lie on its blue box, half a pen in;
    // every other point is placed from them along the axes.
    const QRectF blue = QRectF(boxOf(page, isBlue)).adjusted(2, 2, -2, -2);
    // The mapping below rests on this box, so a few stray blue pixels must not pass for the
    // envelope.
    ASSERT_GT(blue.width(), 0.5 * targetPixels().width());
    const auto pixel = [&](ChartPoint p) {
        // Divides by the envelope's own extent, 0.6 by 400. The loading point (2.2, 650) lands a
        // third of the way across and 150 / 400 = 0.375 of the way up; pixel rows grow downwards,
        // hence the subtraction.
        return QPointF(blue.left() + double(p.x - 2.0L) / 0.6 * blue.width(),
                       blue.bottom() - double(p.y - 500) / 400 * blue.height());
    };
    for (size_t i = 0; i < kEnvelope.size(); ++i) {
        const ChartPoint from = kEnvelope[i], to = kEnvelope[(i + 1) % kEnvelope.size()];
        // Middles rather than corners, so that the line itself has to be there.
        const ChartPoint middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
        EXPECT_TRUE(anyNear(page, pixel(middle), 2, isBlue)) << "edge " << i;
    }
    // A point well inside the outline: the envelope must not be filled.
    EXPECT_FALSE(anyNear(page, pixel({2.3L, 700}), 4, isBlue));
    EXPECT_TRUE(anyNear(page, pixel(kLoading), 1, isGreen));
    EXPECT_FALSE(anyNear(page, pixel({2.4L, 650}), 4, isGreen));
}

TEST(ReportChart, AChartTheSheetHidesPrintsItsEmptyFrame)
{
    test::Scratch scratch;
    ChartDescription hidden = drawnEnvelope();
    // Edges and bubble stay in the description, so the missing colours can only be due to this
    // flag.
    hidden.visible = false;
    const QString pdf = printChart(scratch, hidden);

    const QString text = test::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    for (const QString& shown : {kXTitle, kYTitle, QStringLiteral("1.90"), QStringLiteral("400")})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();

    const QImage page(test::pdfPagePng(pdf, 1, kDpi));
    ASSERT_FALSE(page.isNull());
    expectFillsTarget(page);
    EXPECT_TRUE(boxOf(page, isBlue).isEmpty());
    EXPECT_TRUE(boxOf(page, isGreen).isEmpty());
}

TEST(ReportChart, ALargerFontThinsTheGraduationsRatherThanElidingTheirLabels)
{
    test::Scratch scratch;
    // Steps of 0.05 and 25 ask for 17 and 25 graduations, too many for whole labels at 14 points.
    ChartDescription fine = drawnEnvelope();
    fine.bottom.increment = 0.05L;
    fine.left.increment = 25;
    const QString pdf = printChart(scratch, fine, QFont(QStringLiteral("Arial"), 14));

    const QString text = test::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(elided(text)) << text.toStdString();
    // Fewer graduations, from the same first one.
    for (const char* label : {"1.90", "400"})
        EXPECT_TRUE(text.contains(QLatin1String(label))) << label << "\n" << text.toStdString();
    // The second graduation of each axis, which must give way when they are thinned.
    for (const char* label : {"1.95", "425"})
        EXPECT_FALSE(text.contains(QLatin1String(label))) << label << "\n" << text.toStdString();
}

TEST(ReportChart, MomentsOfFourDigitsKeepTheirLabelsWhole)
{
    test::Scratch scratch;
    ChartDescription moments = drawnEnvelope();
    // Turns arms of 2.0 to 2.6 into 300 to 390, inside the new bottom axis; the masses keep their
    // values.
    for (EnvelopeEdge& e : moments.edges) {
        e.from.x *= 150;
        e.to.x *= 150;
    }
    moments.bubble->centre.x *= 150;
    // Ten graduations between 100 and 430 mkg, as the sheet makes them.
    moments.bottom = {false, 100, 430, 30};
    const QString pdf = printChart(scratch, moments, QFont(QStringLiteral("Arial"), 7));

    const QString text = test::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(elided(text)) << text.toStdString();
    // Two decimals are kept, so the first bound takes six characters where the arms took four.
    EXPECT_TRUE(text.contains(QLatin1String("100.00"))) << text.toStdString();
}
