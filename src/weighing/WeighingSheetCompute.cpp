#include "weighing/WeighingSheet.h"

#include "engine/FormulaCatalogue.h"
#include "engine/NumberText.h"

#include <algorithm>
#include <cmath>

namespace zentrova {

namespace {

QString mass(long double v) { return formatFixed(v, 2); }
QString arm(long double v) { return formatFixed(v, 4); }

bool isBlankRow(const GridModel& g, int row)
{
    for (int c = 1; c <= 3; ++c)
        if (!g.text(c, row).trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

std::optional<QString> WeighingSheet::AdvStringGrid1EditCellDone(int ACol, int ARow)
{
    Q_UNUSED(ACol);
    if (ARow < 1 || ARow > 3)
        return std::nullopt;
    GridModel& g = AdvStringGrid1;
    reformatCell(g, 1, ARow, QStringLiteral("%.2f"));
    reformatCell(g, 2, ARow, QStringLiteral("%.2f"));
    const std::optional<long double> read = readCell(g, 1, ARow);
    const std::optional<long double> tare = readCell(g, 2, ARow);
    g.setText(3, ARow, mass(read.value_or(0) - tare.value_or(0)));
    const std::optional<long double> n1 = readCell(g, 3, 1), n2 = readCell(g, 3, 2), n3 = readCell(g, 3, 3);
    // A net cell a damaged grid file left unreadable gives no measured mass,
    // and so no computation, rather than a sum that skips a wheel.
    STMasseMesuree = n1 && n2 && n3 ? mass(*n1 + *n2 + *n3) : QString();
    return EditVarExit();
}

std::optional<QString> WeighingSheet::EditVarExit()
{
    for (QString* v : {&EditVar1, &EditVar2, &EditVar3})
        *v = FormateNombre(*v, QStringLiteral("%.4f"));
    STCalcul1.clear();
    StCalcul2.clear();
    RazCalculs();

    const std::optional<long double> v1 = readNumber(EditVar1), v2 = readNumber(EditVar2), v3 = readNumber(EditVar3);
    const std::optional<long double> M = readNumber(STMasseMesuree);
    const std::optional<long double> wl = readCell(AdvStringGrid1, 3, 1), wr = readCell(AdvStringGrid1, 3, 2),
                                     wn = readCell(AdvStringGrid1, 3, 3);
    if (!v1 || !v2 || !v3 || !M || !wl || !wr || !wn || *M == 0)
        return std::nullopt;

    // The corrected mass is shown even when the formula pair then fails;
    // until the pair gives the arm as weighed there is no arm to show.
    MajCorrections(*M, std::nullopt);

    const FormulaResult r =
        CalculeFormules(Formul4, Formul5, Lbformul1, Lbformul2, Lbformul3, *wl, *wr, *wn, *M, *v1, *v2, *v3);
    if (!r.error.isEmpty())
        return r.error;
    STCalcul1 = arm(r.result1);
    StCalcul2 = arm(r.result2);
    armAsWeighed_ = Unrounded{StCalcul2, r.result2};
    MajCorrections(*M, r.result2);
    DessineGraphe();
    groupBoxesVisible = true;
    return std::nullopt;
}

void WeighingSheet::RazCalculs()
{
    armAsWeighed_.reset();
    correctedArm_.reset();
    STMasseVide = mass(0);
    STchargeutile = StMTow;
    // No arm until a computation gives one: an arm of 0 would be printed
    // as a figure, and so would every moment and point made from it.
    STDrefcorr.clear();
    GridModel& g = AdvStringGridCorrection;
    // A stored grid narrower than the sheet's has no result cells to clear.
    const int n = g.colCount() >= 4 ? g.rowCount() : 0;
    if (n >= 2) {
        g.setText(1, 1, QStringLiteral("0.00"));
        g.setText(2, 1, QString());
        g.setText(3, 1, QString());
    }
    if (n >= 3)
        for (int c = 1; c <= 3; ++c)
            g.setText(c, n - 1, QString());
    chart.bubble.reset();
    chart.inEnvelope.reset();
    fillLoadingRows();
}

void WeighingSheet::MajCorrections(long double M, std::optional<long double> armAsWeighed)
{
    GridModel& g = AdvStringGridCorrection;
    const int n = g.rowCount();
    if (n < 3 || g.colCount() < 4)
        return;
    for (int r = 1; r < n; ++r) {
        alignCellRight(g, 1, r);
        alignCellRight(g, 2, r);
    }
    g.setText(1, 1, mass(M));
    g.setText(2, 1, armAsWeighed ? arm(*armAsWeighed) : QString());
    g.setText(3, 1, armAsWeighed ? mass(M * *armAsWeighed) : QString());

    // The masses add up whatever the arm; the moments only from a known one.
    long double total = M;
    std::optional<long double> moment;
    if (armAsWeighed)
        moment = M * *armAsWeighed;
    for (int r = 2; r <= n - 2; ++r) {
        if (const std::optional<long double> m = readCell(g, 1, r))
            total += *m;
        if (moment)
            *moment += correctionMoment(r);
    }
    g.setText(1, n - 1, mass(total));
    STMasseVide = g.text(1, n - 1);
    if (moment) {
        const long double correctedArm = total != 0 ? *moment / total : 0;
        g.setText(2, n - 1, arm(correctedArm));
        g.setText(3, n - 1, mass(*moment));
        STDrefcorr = g.text(2, n - 1);
        correctedArm_ = Unrounded{STDrefcorr, correctedArm};
    } else {
        g.setText(2, n - 1, QString());
        g.setText(3, n - 1, QString());
        STDrefcorr.clear();
        correctedArm_.reset();
    }
    const std::optional<long double> T = mtow();
    const std::optional<long double> E = correctedEmptyMass();
    STchargeutile = T && E ? mass(*T - *E) : QString();
    // The loading example starts from the empty aircraft as corrected here.
    fillLoadingRows();
}

std::optional<long double> WeighingSheet::valueOf(const QString& text, const std::optional<Unrounded>& kept)
{
    if (kept && kept->shown == text)
        return kept->value;
    return readNumber(text);
}

long double WeighingSheet::correctionMoment(int row) const
{
    // The mass and the arm are what the operator typed, the moment cell
    // only their product rounded to the cent; that cell counts alone where
    // a stored file left the mass or the arm unreadable.
    const GridModel& g = AdvStringGridCorrection;
    const std::optional<long double> m = readCell(g, 1, row), d = readCell(g, 2, row);
    if (m && d)
        return *m * *d;
    return readCell(g, 3, row).value_or(0);
}

std::optional<long double> WeighingSheet::loadingMoment(int row) const
{
    const GridModel& g = AdvStringGridDevis;
    // The empty aircraft sits at the corrected arm the corrections worked
    // out, not at its four decimals.
    const std::optional<long double> d = row == 1 ? valueOf(g.text(1, 1), correctedArm_) : readCell(g, 1, row);
    const std::optional<long double> m = readCell(g, 2, row);
    if (!d || !m)
        return std::nullopt;
    return *d * *m;
}

void WeighingSheet::fillLoadingTotals()
{
    GridModel& g = AdvStringGridDevis;
    const int n = g.rowCount();
    if (n < 3 || g.colCount() < 4)
        return;
    const QString totalMass = SommeColonne(g, 2, 1, n - 2, QStringLiteral("%.2f"));
    // A row added and not yet filled in carries nothing; any other moment
    // that does not read (the empty aircraft without an arm) leaves the
    // total unknown. A row's moment is its arm times its mass, its own
    // cell where one of them does not read.
    std::optional<long double> moment = 0;
    for (int r = 1; r <= n - 2 && moment; ++r) {
        if (isBlankRow(g, r))
            continue;
        const std::optional<long double> shown = readCell(g, 3, r);
        moment = shown ? std::optional(*moment + loadingMoment(r).value_or(*shown)) : std::nullopt;
    }
    g.setText(2, n - 1, totalMass);
    g.setText(3, n - 1, moment ? mass(*moment) : QString());
    const std::optional<long double> tm = readNumber(totalMass);
    // An arm left from an earlier total would put the bubble where the
    // loading no longer is.
    g.setText(1, n - 1, tm && moment && *tm != 0 ? arm(*moment / *tm) : QString());
}

void WeighingSheet::fillLoadingRows()
{
    GridModel& g = AdvStringGridDevis;
    const int n = g.rowCount();
    if (n < 3 || g.colCount() < 4)
        return;
    g.setText(1, 1, STDrefcorr);
    g.setText(2, 1, STMasseVide);
    const std::optional<long double> moment = loadingMoment(1);
    g.setText(3, 1, moment ? mass(*moment) : QString());
    fillLoadingTotals();
}

std::optional<ChartPoint> WeighingSheet::loadingTotal() const
{
    const GridModel& g = AdvStringGridDevis;
    const int n = g.rowCount();
    if (n <= 1)
        return std::nullopt;
    const std::optional<long double> x = readCell(g, xIsMoment() ? 3 : 1, n - 1);
    const std::optional<long double> y = readCell(g, 2, n - 1);
    if (!x || !y)
        return std::nullopt;
    return ChartPoint{*x, *y};
}

std::vector<ChartPoint> WeighingSheet::envelopePoints() const
{
    std::vector<ChartPoint> points;
    const GridModel& g = AdvStringGridEnveloppe;
    for (int r = 1; r < g.rowCount(); ++r) {
        const std::optional<long double> x = readCell(g, 1, r), y = readCell(g, 2, r);
        if (x && y)
            points.push_back({*x, *y});
    }
    return points;
}

void WeighingSheet::setMassBounds(long double E, long double T)
{
    // Both bounds are settled before either is widened, so that each is
    // widened by a fifth of the span it makes with the other, the first
    // drawing included.
    const std::optional<long double> typedMin = readNumber(EditYmin), typedMax = readNumber(EditYmax);
    const bool minDefault = !typedMin || *typedMin == 0;
    const bool maxDefault = !typedMax || *typedMax == 0;
    ydebu = minDefault ? E : *typedMin;
    yfinu = maxDefault ? T : *typedMax;
    const long double margin = std::fabs(ydebu - yfinu) / 5;
    if (minDefault)
        EditYmin = mass(ydebu - margin);
    if (maxDefault)
        EditYmax = mass(yfinu + margin);
}

void WeighingSheet::setXBounds(long double T)
{
    const bool moment = xIsMoment();
    // Without bounds of its own the X axis takes the span of what it has to
    // show: the envelope's points and the loading point.
    std::vector<long double> xs;
    for (const ChartPoint& p : envelopePoints())
        xs.push_back(p.x);
    if (const std::optional<ChartPoint> total = loadingTotal())
        xs.push_back(total->x);
    const long double dataMin = xs.empty() ? 0 : *std::min_element(xs.begin(), xs.end());
    const long double dataMax = xs.empty() ? 0 : *std::max_element(xs.begin(), xs.end());

    const std::optional<long double> typedMin = readNumber(EditXmin), typedMax = readNumber(EditXmax);
    const bool minDefault = !typedMin || *typedMin == 0;
    const bool maxDefault = !typedMax || *typedMax == 0;
    xdebu = minDefault ? dataMin : *typedMin;
    if (maxDefault) {
        xfinu = dataMax;
        if (xfinu <= xdebu)
            xfinu = xdebu + (moment ? T : 1);
    } else {
        xfinu = *typedMax;
    }
    const long double margin = std::fabs(xdebu - xfinu) / 5;
    if (minDefault)
        EditXmin = arm(xdebu - margin);
    if (maxDefault)
        EditXmax = arm(xfinu + margin);
}

bool WeighingSheet::PrepareGraphe()
{
    const QString* vars[] = {&EditVar1, &EditVar2, &EditVar3};
    for (int i = 1; i <= 3; ++i)
        if (varVisible(i) && vars[i - 1]->trimmed().isEmpty())
            return false;
    if (STDrefcorr.isEmpty() || STCalcul1.isEmpty() || StCalcul2.isEmpty())
        return false;
    const std::optional<long double> E = correctedEmptyMass(), T = mtow();
    if (!E || !T)
        return false;
    // The loading rows come first: the default X bounds take in the total.
    fillLoadingRows();
    setMassBounds(*E, *T);
    setXBounds(*T);
    return true;
}

void WeighingSheet::DessineGraphe()
{
    if (!PrepareGraphe())
        return;
    chart = describeChart();
}

ChartDescription WeighingSheet::describeChart() const
{
    ChartDescription c;

    const GridModel& env = AdvStringGridEnveloppe;
    const int last = std::min(env.rowCount() - 1, kMaxDrawnEnvelopePoints);
    c.envelopePointsLeftOut = env.rowCount() - 1 - last;
    const auto point = [&](int r) -> std::optional<ChartPoint> {
        const std::optional<long double> x = readCell(env, 1, r), y = readCell(env, 2, r);
        if (!x || !y)
            return std::nullopt;
        return ChartPoint{*x, *y};
    };
    for (int r = 1; r <= last; ++r) {
        const std::optional<ChartPoint> from = point(r);
        if (!from)
            continue;
        const std::optional<ChartPoint> to = r < last ? point(r + 1) : point(1);
        if (to)
            c.edges.push_back({*from, *to});
    }

    if (const std::optional<ChartPoint> total = loadingTotal()) {
        // The radius follows the mass axis as it stood before this drawing;
        // on the first drawing there is none yet, and this drawing's own
        // bounds give the bubble a size instead of none.
        long double span = chart.left.maximum - chart.left.minimum;
        if (span <= 0) {
            const std::optional<long double> lo = readNumber(EditYmin), hi = readNumber(EditYmax);
            span = lo && hi ? *hi - *lo : 0;
        }
        c.bubble = LoadingBubble{*total, roundHalfEven(span / 50)};
    }

    const auto bounds = [](ChartAxis& axis, const QString& lo, const QString& hi, int minors) {
        const std::optional<long double> min = readNumber(lo), max = readNumber(hi);
        if (!min || !max)
            return;
        axis.automatic = false;
        axis.minimum = *min;
        axis.maximum = *max;
        if (minors > 0)
            axis.increment = ArrondiPremierChiffre(std::fabs(*max - *min) / minors);
    };
    bounds(c.bottom, EditXmin, EditXmax, SpinEditXMineur);
    bounds(c.left, EditYmin, EditYmax, SpinEditYMineur);

    const std::vector<ChartPoint> polygon = envelopePoints();
    if (polygon.size() >= 3 && c.bubble)
        c.inEnvelope = insidePolygon(polygon, c.bubble->centre);

    c.visible = true;
    return c;
}

void WeighingSheet::ButtonGraphClick()
{
    DessineGraphe();
    groupBoxesVisible = true;
}

void WeighingSheet::EditXExit(AxisEdit left)
{
    QString& edit = left == AxisEdit::Xmin   ? EditXmin
                    : left == AxisEdit::Xmax ? EditXmax
                    : left == AxisEdit::Ymin ? EditYmin
                                             : EditYmax;
    edit = FormateNombre(edit, QStringLiteral("%.4f"));
    ButtonGraphClick();
}

void WeighingSheet::Chart1MouseMove(long double x, long double y)
{
    if (!chart.visible)
        return;
    // X as the envelope writes it, so that a point added from here reads
    // like one typed in its grid.
    stx = xIsMoment() ? mass(x) : arm(x);
    sty = mass(y);
    // Judged on the mass as shown, so that a read-out showing a limit is
    // never red.
    const long double shown = readNumber(sty).value_or(y);
    const std::optional<long double> E = correctedEmptyMass(), T = mtow();
    styRed = E && T && (shown < *E || shown > *T);
}

} // namespace zentrova
