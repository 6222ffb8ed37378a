/*
 * Lays out the weighing report in millimetres on A4: one page for the weighing, further pages for
 * corrections that did not fit there, then the inventory; a second entry point prints the chart
 * alone. The blocks of page one return the y where they end, so they stack in call order and the
 * later ones work with the room that is left. How many corrections page one holds is settled
 * before its tables are drawn, and the same count tells the following pages where to go on. One
 * painter serves the whole document, and newPage on the device moves it to the next sheet.
 */
#include "report/ReportPainter.h"

#include "report/ReportCanvas.h"
#include "report/ReportChart.h"
#include "report/ReportFonts.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zentrova {

namespace {

// The page, in millimetres.
constexpr qreal kPageWidth = 210;
constexpr qreal kPageHeight = 297;
constexpr qreal kMargin = 10;
constexpr qreal kLeft = kMargin;
constexpr qreal kRight = kPageWidth - kMargin;
constexpr qreal kWidth = kRight - kLeft;
constexpr qreal kBottom = kPageHeight - kMargin;

// The framed body: two columns inside a padding.
constexpr qreal kPad = 2;
constexpr qreal kGap = 2;
constexpr qreal kInnerLeft = kLeft + kPad;
constexpr qreal kInnerWidth = kWidth - 2 * kPad;
// With these values a column is (186 - 2) / 2 = 92 mm wide: the left one runs from 12 to 104, the
// right one from 106 to 198, which leaves kPad before the outer frame at 200.
constexpr qreal kColumnWidth = (kInnerWidth - kGap) / 2;
constexpr qreal kRightColumn = kInnerLeft + kColumnWidth + kGap;

constexpr qreal kLine = 4.6;   // one line of body text
constexpr qreal kRow = 4.6;    // a table row at its full height
// This floor is used both where the tables choose their row height and where correctionsOnPageOne
// counts the rows that fit. The two must agree: a higher floor in the tables alone would push the
// results and the chart down past the room kept for them.
constexpr qreal kMinRow = 3.4; // a table row squeezed to keep one page
constexpr qreal kBodySize = 8;
constexpr qreal kLabelSize = 7.5;
constexpr qreal kTitleSize = 16;
constexpr qreal kSubtitleSize = 8;

constexpr qreal kPictureHeight = 46;
constexpr qreal kResultHeight = 8;
constexpr qreal kChartWidth = kColumnWidth;
// Follows from the column's width, so a wider column also makes the chart taller and leaves less
// room for the tables above it.
constexpr qreal kChartHeight = kChartWidth * kReportChartHeight / kReportChartWidth;
constexpr qreal kMinChartHeight = 38;

// The three result boxes and the inventory's summary: white bold on black.
void blackBox(ReportCanvas& c, const QRectF& box, const QString& text, int flags = Qt::AlignCenter)
{
    // The ground goes down first, since the white text would be covered by a fill drawn after it.
    c.fill(box, Qt::black);
    c.text(box.adjusted(1.5, 0, -1.5, 0), flags | Qt::AlignVCenter, text, reportBodyFont(9, true), Qt::white);
}

void sectionTitle(ReportCanvas& c, qreal x, qreal y, qreal width, const QString& title)
{
    c.text(QRectF(x, y, width, kLine), Qt::AlignLeft | Qt::AlignVCenter, title, reportBodyFont(9, true));
}

// The title and the two sub-titles, centred; returns where they end.
qreal titleBand(ReportCanvas& c, const QString& title)
{
    c.text(QRectF(kLeft, kMargin, kWidth, 9), Qt::AlignCenter, title, reportTitleFont(kTitleSize));
    c.text(QRectF(kLeft, kMargin + 9, kWidth, 4.5), Qt::AlignCenter, reporttext::subtitle1,
           reportBodyFont(kSubtitleSize));
    c.text(QRectF(kLeft, kMargin + 13.5, kWidth, 4.5), Qt::AlignCenter, reporttext::subtitle2,
           reportBodyFont(kSubtitleSize));
    // The last sub-title ends at 10 + 13.5 + 4.5 = 28 mm; the value returned, 29, leaves 1 mm of
    // air below it.
    return kMargin + 19;
}

// A label in bold followed by its value on the same line.
void labelled(ReportCanvas& c, const QRectF& line, qreal labelWidth, const QString& label, const QString& value)
{
    c.text(QRectF(line.left(), line.top(), labelWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter, label,
           reportBodyFont(kLabelSize, true));
    c.text(QRectF(line.left() + labelWidth, line.top(), line.width() - labelWidth, line.height()),
           Qt::AlignLeft | Qt::AlignVCenter, value, reportBodyFont(kBodySize));
}

// Title, logo, warning and scale side by side; returns where the framed body begins. The band has
// a fixed height, so the result is 29 + 22 + 1 = 52 mm whether or not there is a logo or a
// warning.
qreal pageHeader(ReportCanvas& c, const WeighingReport& r)
{
    const qreal top = titleBand(c, reporttext::title);
    const qreal height = 22;
    // What picture returns is not looked at: a logo that cannot be read leaves its 40 mm blank and
    // the page goes on.
    if (!r.logoFile.isEmpty())
        c.picture(QRectF(kLeft, top, 40, height), r.logoFile, Qt::AlignLeft);
    // Between the logo and the scale, where nothing else prints: the page
    // keeps its layout and the warning is the first thing read under the
    // title.
    if (!r.unreadableGrids.isEmpty())
        c.text(QRectF(kLeft + 42, top, kWidth - 42 - 72, height), Qt::AlignCenter | Qt::TextWordWrap, r.unreadableGrids,
               reportBodyFont(9, true), QColor(200, 0, 0));
    const qreal x = kRight - 70;
    c.text(QRectF(x, top, 70, kLine), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Balance :"),
           reportBodyFont(9, true));
    const QString lines[] = {r.scaleType, r.scaleSerial, r.calibrationLine};
    qreal y = top + kLine;
    // An empty entry draws nothing but still takes its line, so the other entries keep their
    // places. The heading and three lines need 4 x 4.6 = 18.4 mm of the 22.
    for (const QString& line : lines) {
        c.text(QRectF(x + 4, y, 66, kLine), Qt::AlignLeft | Qt::AlignVCenter, line, reportBodyFont(kBodySize));
        y += kLine;
    }
    return top + height + 1;
}

// Three framed boxes in a row. The third takes what the first two leave, 186 - 74 - 62 - 4 = 46
// mm, so a change to w1 or w2 is paid for by the signature box.
qreal identificationBoxes(ReportCanvas& c, const WeighingReport& r, qreal y)
{
    const qreal h = 2 * kLine + 2;
    const qreal w1 = 74, w2 = 62, w3 = kInnerWidth - w1 - w2 - 2 * kGap;
    const QRectF box1(kInnerLeft, y, w1, h), box2(box1.right() + kGap, y, w2, h), box3(box2.right() + kGap, y, w3, h);
    for (const QRectF& b : {box1, box2, box3})
        c.frame(b);
    labelled(c, QRectF(box1.left() + 1, y + 1, w1 - 2, kLine), 24, QStringLiteral("Appareil Type :"), r.aircraftType);
    labelled(c, QRectF(box1.left() + 1, y + 1 + kLine, w1 - 2, kLine), 24, QStringLiteral("Immatriculation :"),
             r.registration);
    labelled(c, QRectF(box2.left() + 1, y + 1, w2 - 2, kLine), 10, QStringLiteral("Date :"), r.date);
    labelled(c, QRectF(box2.left() + 1, y + 1 + kLine, w2 - 2, kLine), 10, QStringLiteral("Lieu :"), r.place);
    // The empty value prints nothing: only the label appears, and the rest of the box stays blank.
    labelled(c, QRectF(box3.left() + 1, y + 1, w3 - 2, kLine), 18, QStringLiteral("Signature :"), QString());
    return y + h;
}

// The aircraft's picture on the left and the weighing's set-up on the right, in frames of the same
// fixed height. An unreadable picture leaves its frame empty.
qreal pictureAndSetup(ReportCanvas& c, const WeighingReport& r, qreal y)
{
    const QRectF frame(kInnerLeft, y, kColumnWidth, kPictureHeight);
    c.frame(frame);
    c.picture(frame.adjusted(1, 1, -1, -1), r.pictureFile);

    const QRectF setup(kRightColumn, y, kColumnWidth, kPictureHeight);
    c.frame(setup);
    const qreal x = setup.left() + 1.5, w = setup.width() - 3;
    qreal line = y + 1;
    // Prints a label, then its value indented below it on up to two lines, and moves `line` past
    // both. The move is the same for a short value, 4.6 + 8.7 = 13.3 mm, so what follows stays in
    // place.
    const auto wrapped = [&](const QString& label, const QString& value) {
        c.text(QRectF(x, line, w, kLine), Qt::AlignLeft | Qt::AlignVCenter, label, reportBodyFont(kLabelSize, true));
        line += kLine;
        c.text(QRectF(x + 3, line, w - 3, 2 * kLine - 0.5), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value,
               reportBodyFont(kBodySize));
        line += 2 * kLine - 0.5;
    };
    wrapped(QStringLiteral("Mise à niveau :"), r.levelling);
    wrapped(QStringLiteral("Référence :"), r.reference);
    // The two blocks above end 1 + 2 x 13.3 = 27.6 mm below the frame's top. Of the 46 mm that
    // leaves 18.4, which is four lines of 4.6; the frame does not grow with the number of
    // variables.
    for (const ReportLabelled& v : r.variables) {
        c.text(QRectF(x, line, w * 0.6, kLine), Qt::AlignLeft | Qt::AlignVCenter, v.label, reportBodyFont(kBodySize));
        c.text(QRectF(x + w * 0.6, line, w * 0.4, kLine), Qt::AlignRight | Qt::AlignVCenter, v.value,
               reportBodyFont(kBodySize));
        line += kLine;
    }
    return y + kPictureHeight;
}

// This box grows with its content: three computations give 4.6 x 4 + 1.5 = 19.9 mm. Each one more
// takes a line from the room left to the tables and the chart below.
qreal computations(ReportCanvas& c, const WeighingReport& r, qreal y)
{
    const qreal h = kLine * (1 + r.computations.size()) + 1.5;
    const QRectF box(kInnerLeft, y, kInnerWidth, h);
    c.frame(box);
    sectionTitle(c, box.left() + 1.5, y + 0.5, 40, QStringLiteral("Calculs"));
    qreal line = y + 0.5 + kLine;
    for (const ReportLabelled& calc : r.computations) {
        c.text(QRectF(box.left() + 1.5, line, 62, kLine), Qt::AlignLeft | Qt::AlignVCenter, calc.label,
               reportBodyFont(kBodySize));
        c.text(QRectF(box.left() + 65, line, box.width() - 66.5, kLine), Qt::AlignLeft | Qt::AlignVCenter, calc.value,
               reportBodyFont(kBodySize, true));
        line += kLine;
    }
    return y + h;
}

// The corrections' columns, on page one and on the pages that go on with
// them.
const QStringList& correctionsHeader()
{
    static const QStringList header = {QString(), QStringLiteral("Masse (kg)"), QStringLiteral("Bras de levier (m)"),
                                       QStringLiteral("Moment (mkg)")};
    return header;
}

// The text names page 2 outright, which holds because the continuation pages are printed straight
// after page one, before the inventory.
const QString kCorrectionsGoOn = QStringLiteral("Suite des corrections page 2");

// The measured masses on the left, the first `shown` corrections on the
// right, and where the others go on; the row height fits both into the
// room left on the page.
qreal massesAndCorrections(ReportCanvas& c, const WeighingReport& r, qreal y, qreal room, qsizetype shown)
{
    const bool goesOn = shown < qsizetype(r.corrections.size());
    const int previousLines = r.previous ? 2 : 0;
    // These are fixed numbers, not taken from the lists: three wheels, two summary lines and, when
    // there is one, two lines of the previous weighing. A line added to the left column must be
    // added here too, or the row height is worked out for too few rows.
    const int leftRows = 1 + 3 + 2 + previousLines; // header, wheels, M and arm, previous weighing
    // A header of two lines, the lines shown, where the others go on.
    const int rightRows = 2 + int(shown) + (goesOn ? 1 : 0);
    // Both columns share one row height, set by the longer of them. With 50 mm of room and ten
    // corrections, all shown, there are 12 rows of (50 - 4.6) / 12 = 3.78 mm, and the font becomes
    // 8 x 3.78 / 4.6 = 6.6 points. At 3.4 mm that product would be 5.9, so the floor of 6 applies.
    const int rows = std::max(leftRows, rightRows);
    // The floor wins over the room: with little or even negative room the rows stay at kMinRow and
    // the tables run beyond it. The chart, drawn later, gives up that height.
    const qreal rowHeight = std::clamp((room - kLine) / rows, kMinRow, kRow);
    const qreal font = rowHeight < kRow ? std::max(6.0, kBodySize * rowHeight / kRow) : kBodySize;

    sectionTitle(c, kInnerLeft, y, kColumnWidth, QStringLiteral("Masses mesurées (kg)"));
    ReportCanvas::Table masses;
    masses.widths = {25, 22, 20, kColumnWidth - 67};
    masses.header = {QString(), QStringLiteral("Masse lue (kg)"), QStringLiteral("Tarre"),
                     QStringLiteral("Masse nette")};
    for (const ReportRow& wheel : r.measuredMasses)
        masses.rows << (QStringList{wheel.label} + wheel.values);
    masses.rowHeight = rowHeight;
    masses.fontSize = font;
    // From here `left` is the y of the next line under the table; each line printed below moves it
    // on by one row.
    qreal left = y + kLine + c.table(kInnerLeft, y + kLine, masses);

    // The summary's label spans the table's first three columns, 67 mm, and its value sits in the
    // last one. The 0.8 mm insets equal the canvas's cell padding, so the figures line up with the
    // net masses above.
    const qreal labelWidth = kColumnWidth - masses.widths.last();
    const auto summary = [&](const QString& label, const QString& value) {
        c.text(QRectF(kInnerLeft + 0.8, left, labelWidth - 1.6, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, label,
               reportBodyFont(font, true));
        c.text(QRectF(kInnerLeft + labelWidth, left, masses.widths.last() - 0.8, rowHeight),
               Qt::AlignRight | Qt::AlignVCenter, value, reportBodyFont(font, true));
        left += rowHeight;
    };
    summary(QStringLiteral("Masse mesurée M (kg)"), r.measuredMass);
    summary(QStringLiteral("Bras de levier par rapport à la référence (m)"), r.measuredArm);
    if (r.previous) {
        c.text(QRectF(kInnerLeft + 0.8, left, 30, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Pesée précédente :"), reportBodyFont(font, true));
        labelled(c, QRectF(kInnerLeft + 31, left, kColumnWidth - 31, rowHeight), 10, QStringLiteral("Date :"),
                 r.previous->label);
        left += rowHeight;
        labelled(c, QRectF(kInnerLeft + 31, left, kColumnWidth - 31, rowHeight), 34,
                 QStringLiteral("M à vide corr (kg) : "), r.previous->value);
        left += rowHeight;
    }

    sectionTitle(c, kRightColumn, y, kColumnWidth, QStringLiteral("Corrections"));
    ReportCanvas::Table corrections;
    corrections.widths = {kColumnWidth - 60, 20, 20, 20};
    corrections.header = correctionsHeader();
    for (qsizetype i = 0; i < shown; ++i)
        corrections.rows << (QStringList{r.corrections[size_t(i)].label} + r.corrections[size_t(i)].values);
    corrections.rowHeight = rowHeight;
    corrections.headerLines = 2;
    corrections.fontSize = font;
    qreal right = y + kLine + c.table(kRightColumn, y + kLine, corrections);
    if (goesOn) {
        c.text(QRectF(kRightColumn + 0.8, right, kColumnWidth - 1.6, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
               kCorrectionsGoOn, reportBodyFont(font, true));
        right += rowHeight;
    }
    // The block ends where its longer column ends, so what comes next clears both.
    return std::max(left, right);
}

// How many corrections page one holds at the smallest rows, with room left
// for the results, the chart at its smallest and the whole loading example;
// when not all of them, one line of the room says where the others go on.
qsizetype correctionsOnPageOne(const WeighingReport& r, qreal room)
{
    // The height of the title, the two-line header (1.6 rows, as the canvas draws it) and the
    // rows, all at the smallest size. It must follow Table::headerHeight if that changes.
    const auto height = [](qsizetype rows) { return kLine + (2 * 0.8 + qreal(rows)) * kMinRow; };
    const qsizetype all = qsizetype(r.corrections.size());
    if (height(all) <= room)
        return all;
    // Take 40 mm of room and twelve corrections. Eight rows need 4.6 + 9.6 x 3.4 = 37.24 mm and
    // nine need 40.64, so eight rows fit; one of them is the line that points on, which leaves
    // seven corrections. Room too small for two rows gives 0, and the table then shows only its
    // header above that line.
    qsizetype fits = 0;
    // One more correction, and the line that says where the others are.
    while (fits < all && height(fits + 1 + 1) <= room)
        ++fits;
    return fits;
}

qreal results(ReportCanvas& c, const WeighingReport& r, qreal y)
{
    const qreal w = (kInnerWidth - 2 * kGap) / 3;
    blackBox(c, QRectF(kInnerLeft, y, w, kResultHeight), QStringLiteral("Masse à vide (kg): ") + r.emptyMass);
    blackBox(c, QRectF(kInnerLeft + w + kGap, y, w, kResultHeight),
             QStringLiteral("Bras de levier (m): ") + r.emptyArm);
    blackBox(c, QRectF(kInnerLeft + 2 * (w + kGap), y, w, kResultHeight),
             QStringLiteral("Charge utile (kg): ") + r.payload);
    return y + kResultHeight;
}

// The chart under its title, in the sheet chart's proportions; smaller
// than the column when a long corrections table leaves less room.
QRectF chartFrame(qreal y, qreal room = kChartHeight + kLine)
{
    // The title's line comes off the room first. Below the minimum the chart does not shrink any
    // more, even if the room is smaller, so the caller has to keep that much free.
    const qreal height = std::clamp(room - kLine, kMinChartHeight, kChartHeight);
    const qreal width = height * kReportChartWidth / kReportChartHeight;
    return QRectF(kInnerLeft + (kChartWidth - width) / 2, y + kLine, width, height);
}

// The chart's column below its title: the chart at its smallest, the
// verdict, and the warning of an envelope drawn in part.
qreal smallestChartColumn(const WeighingReport& r)
{
    // Must match what chartAndLoading puts under the title: 38 + 0.5 + 4.6 = 43.1 mm, or 47.7 with
    // the warning.
    return kMinChartHeight + 0.5 + kLine + (envelopeCutWarning(r.chart).isEmpty() ? 0 : kLine);
}

// The frame is drawn after the chart, whose white ground would otherwise cover the inner half of
// its line. The chart is painted straight onto the painter, hence the conversion to device units
// and the saved state around it.
void chartInFrame(ReportCanvas& c, const WeighingReport& r, const QRectF& frame)
{
    c.painter().save();
    paintEnvelopeChart(c.painter(), c.toDevice(frame), r.chart, r.xTitle, r.yTitle, reportBodyFont(7));
    c.painter().restore();
    c.frame(frame);
}

// The chart with its verdict on the left, the loading example on the right; `room` is the height
// for both, titles included. Returns the lower end of the two.
qreal chartAndLoading(ReportCanvas& c, const WeighingReport& r, qreal y, qreal room)
{
    sectionTitle(c, kInnerLeft, y, kChartWidth, QStringLiteral("Limites de centrage"));
    const QString cut = envelopeCutWarning(r.chart);
    // What stands below the chart is taken off before it is sized. With 60 mm of room and no
    // warning, the chart gets 60 - 4.6 - 0.5 - 4.6 = 50.3 mm; the warning takes another 4.6 from
    // it.
    const QRectF frame = chartFrame(y, room - kLine - 0.5 - (cut.isEmpty() ? 0 : kLine));
    chartInFrame(c, r, frame);
    const QColor verdictColour = r.verdictInside ? QColor(0, 128, 0) : QColor(200, 0, 0);
    c.text(QRectF(frame.left(), frame.bottom() + 0.5, frame.width(), kLine), Qt::AlignCenter, r.verdict,
           reportBodyFont(9, true), verdictColour);
    qreal left = frame.bottom() + 0.5 + kLine;
    if (!cut.isEmpty()) {
        c.text(QRectF(kInnerLeft, left, kChartWidth, kLine), Qt::AlignCenter, cut, reportBodyFont(7),
               QColor(200, 0, 0));
        left += kLine;
    }

    sectionTitle(c, kRightColumn, y, kColumnWidth, QStringLiteral("Exemple de chargement"));
    ReportCanvas::Table loading;
    loading.widths = {kColumnWidth - 60, 20, 20, 20};
    loading.header = {QString(), QStringLiteral("Masse (kg)"), QStringLiteral("Bras de levier (m)"),
                      QStringLiteral("Moment (mkg)")};
    for (const ReportRow& row : r.loading)
        loading.rows << (QStringList{row.label} + row.values);
    loading.rows << (QStringList{QStringLiteral("Total")} + r.loadingTotal);
    // The total was appended last, so its index is the first bold row and only it is bold. Rows
    // added after it would turn bold too.
    loading.boldFrom = int(loading.rows.size()) - 1;
    loading.headerLines = 2;
    // The header counts as two rows though it is drawn 1.6 high, which leaves a little air. The
    // row height here is chosen apart from that of the tables above, so the two may differ on one
    // page.
    const int rows = 2 + int(loading.rows.size());
    loading.rowHeight = std::clamp((room - kLine) / rows, kMinRow, kRow);
    if (loading.rowHeight < kRow)
        loading.fontSize = std::max(6.0, kBodySize * loading.rowHeight / kRow);
    const qreal right = y + kLine + c.table(kRightColumn, y + kLine, loading);
    return std::max(left, right);
}

// Page one; returns how many corrections it holds.
qsizetype weighingPage(ReportCanvas& c, const WeighingReport& r)
{
    const qreal bodyTop = pageHeader(c, r);
    qreal y = bodyTop + kPad;
    y = identificationBoxes(c, r, y) + kGap;
    y = pictureAndSetup(c, r, y) + kGap;
    y = computations(c, r, y) + kGap;
    // What stays below the tables: the results, the chart with its title
    // and verdict, and the paddings; the tables squeeze first, then the
    // chart, then the corrections go on over the page.
    const qreal below = kGap + kResultHeight + kGap + kLine + kChartHeight + 0.5 + kLine + kPad;
    const qsizetype loadingRows = 2 + qsizetype(r.loading.size()) + 1;
    // The least the lower part can do with: the taller of the smallest chart column and the
    // loading table at its smallest rows. Ten loading rows make 13 x 3.4 = 44.2 mm, just over the
    // chart column's 43.1, and from there on the table decides.
    const qreal smallestBelow =
        kGap + kResultHeight + kGap + kLine + std::max(smallestChartColumn(r), qreal(loadingRows) * kMinRow) + kPad;
    // The count comes first, against the smallest lower part; only then are the rows sized,
    // against the full one. Using `below` here would send corrections to another page while the
    // chart could still shrink.
    const qsizetype shown = correctionsOnPageOne(r, kBottom - y - smallestBelow);
    y = massesAndCorrections(c, r, y, kBottom - y - below, shown) + kGap;
    y = results(c, r, y) + kGap;
    y = chartAndLoading(c, r, y, kBottom - kPad - y) + kPad;
    // The outer frame is drawn last, when the end of the body is known. It reaches the bottom
    // margin even when the content is shorter.
    c.frame(QRectF(kLeft, bodyTop, kWidth, std::max(y, kBottom) - bodyTop), 0.35);
    return shown;
}

// The corrections page one could not hold, from `from` on, on pages of
// their own under the report's title, the column headers on each.
void correctionPages(QPagedPaintDevice& device, ReportCanvas& c, const WeighingReport& r, qsizetype from)
{
    const qsizetype all = qsizetype(r.corrections.size());
    // With every correction already printed the loop does not run, and no page is added.
    while (from < all) {
        device.newPage();
        qreal y = titleBand(c, reporttext::title) + 3;
        sectionTitle(c, kLeft, y, kWidth, QStringLiteral("Corrections (suite)"));
        y += kLine;
        ReportCanvas::Table page;
        page.widths = {kWidth - 90, 30, 30, 30};
        page.header = correctionsHeader();
        page.rowHeight = kRow;
        // The rows begin at 36.6 mm, so (287 - 36.6 - 4.6) / 4.6 gives 53 corrections a page. The
        // lower bound of 1 makes each pass advance `from`, without which the loop would not end.
        const qsizetype fits =
            std::max<qsizetype>(1, qsizetype(std::floor((kBottom - y - page.headerHeight()) / kRow)));
        for (; from < all && page.rows.size() < fits; ++from)
            page.rows << (QStringList{r.corrections[size_t(from)].label} + r.corrections[size_t(from)].values);
        c.table(kLeft, y, page);
    }
}

// The inventory: its title band on a page of its own, the column headers
// and the items when there is an inventory, repeated on every page the
// items need, then the summary.
void inventoryPages(QPagedPaintDevice& device, ReportCanvas& c, const WeighingReport& r)
{
    const QList<qreal> widths = {62, 62, 18, 24, 24};
    const QStringList header = {QStringLiteral("Equipement"), QStringLiteral("Marque Type"), QStringLiteral("Nombre"),
                                QStringLiteral("Masse"), QStringLiteral("Moment")};
    qreal y = titleBand(c, reporttext::inventoryTitle) + 3;
    if (r.hasInventory) {
        qsizetype next = 0;
        // The body runs at least once, so an inventory without items still shows its column
        // headers.
        do {
            ReportCanvas::Table page;
            page.widths = widths;
            page.header = header;
            page.rowHeight = kRow;
            page.textColumns = 2;
            // Each page keeps the summary's height and 2 mm free, since the items may end on it.
            // From y = 32 that is 245 mm, or 53 rows, less one for the header: 52 items.
            const qsizetype fits = qsizetype(std::floor((kBottom - kResultHeight - 2 - y) / kRow)) - 1;
            for (; next < qsizetype(r.inventory.size()) && page.rows.size() < std::max<qsizetype>(fits, 1); ++next)
                page.rows << (QStringList{r.inventory[size_t(next)].label} + r.inventory[size_t(next)].values);
            y += c.table(kLeft, y, page) + 2;
            if (next < qsizetype(r.inventory.size())) {
                device.newPage();
                y = titleBand(c, reporttext::inventoryTitle) + 3;
            }
        } while (next < qsizetype(r.inventory.size()));
    }
    // Follows the last table, or the title directly when there is no inventory, in which case the
    // totals still print.
    const QRectF summary(kLeft, y, kWidth, kResultHeight);
    c.fill(summary, Qt::black);
    const QFont bold = reportBodyFont(9, true);
    // The table's first three columns end here, at 10 + 142 = 152 mm, so the two totals stand
    // under the mass and moment columns. The widths add up to 190, the width of the black band.
    const qreal massLeft = kLeft + widths[0] + widths[1] + widths[2];
    c.text(QRectF(kLeft + 1.5, y, massLeft - kLeft - 3, kResultHeight), Qt::AlignLeft | Qt::AlignVCenter,
           r.inventoryTotalLabel, bold, Qt::white);
    c.text(QRectF(massLeft, y, widths[3] - 0.8, kResultHeight), Qt::AlignRight | Qt::AlignVCenter, r.inventoryTotalMass,
           bold, Qt::white);
    c.text(QRectF(massLeft + widths[3], y, widths[4] - 0.8, kResultHeight), Qt::AlignRight | Qt::AlignVCenter,
           r.inventoryTotalMoment, bold, Qt::white);
}

// The layout is set before begin, which opens the first page with it. The margins are zero because
// the layout above counts from the paper's corner and keeps its own margin.
bool beginA4(QPagedPaintDevice& device, QPainter& painter)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    return painter.begin(&device);
}

} // namespace

// The inside of the picture's frame, 1 mm in on each side, at 96 pixels to the inch: 90 x 96 /
// 25.4 gives 340. The 2 must follow the inset used in pictureAndSetup.
int reportPictureWidthPixels() { return int(std::lround((kColumnWidth - 2) * 96 / 25.4)); }

bool paintWeighingReport(QPagedPaintDevice& device, const WeighingReport& report)
{
    QPainter painter;
    if (!beginA4(device, painter))
        return false;
    ReportCanvas canvas(painter, device);
    // Page one is drawn while the arguments are evaluated, so it is complete before
    // correctionPages asks for a new page. The painter's begin already opened page one, hence no
    // newPage before it.
    correctionPages(device, canvas, report, weighingPage(canvas, report));
    device.newPage();
    inventoryPages(device, canvas, report);
    return painter.end();
}

bool paintChartPage(QPagedPaintDevice& device, const WeighingReport& report)
{
    QPainter painter;
    if (!beginA4(device, painter))
        return false;
    ReportCanvas canvas(painter, device);
    // Without a room given, the chart gets its full size. Its frame starts one line below the
    // margin, where page one would have the title; here none is printed.
    chartInFrame(canvas, report, chartFrame(kMargin));
    return painter.end();
}

} // namespace zentrova
