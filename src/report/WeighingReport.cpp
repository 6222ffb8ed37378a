/*
 * Turns the weighing sheet, the scale parameters and an optional inventory grid into one flat
 * record of display texts. Nothing is calculated or saved here: values are copied as the sheet
 * shows them, and a missing date, cell or logo becomes an empty string. The grids share one
 * layout, with a header in row 0 and totals in the last row, so the helpers take the rows between
 * and the main function picks up the totals separately.
 */
#include "report/WeighingReport.h"

#include <QFile>

namespace zentrova {

namespace {

// A date box left as its mask, or a date column that was null.
bool isBlankDate(const QString& text)
{
    // Empty text skips the loop and counts as blank, as does "  /  /    "; a single digit is
    // enough to make it a date.
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('/'))
            return false;
    return true;
}

// The item rows of a grid that has a header row and a totals row.
std::vector<ReportRow> itemRows(const GridModel& grid, const std::vector<int>& columns)
{
    std::vector<ReportRow> rows;
    // With 5 rows this takes rows 1 to 3; a grid of two rows or fewer gives no items.
    for (int r = 1; r <= grid.rowCount() - 2; ++r) {
        ReportRow row;
        row.label = grid.contains(0, r) ? grid.text(0, r) : QString();
        for (int c : columns)
            row.values << (grid.contains(c, r) ? grid.text(c, r) : QString());
        rows.push_back(std::move(row));
    }
    return rows;
}

QString cellOrEmpty(const GridModel& grid, int col, int row)
{
    return grid.contains(col, row) ? grid.text(col, row) : QString();
}

} // namespace

WeighingReport makeWeighingReport(const WeighingSheet& s, const TParam& param, const QString& pictureFile,
                                  const std::optional<GridModel>& inventory)
{
    WeighingReport r;
    if (!param.LOGO_FILENAME.isEmpty() && QFile::exists(param.LOGO_FILENAME))
        r.logoFile = param.LOGO_FILENAME;
    r.scaleType = param.BAL_TYPE;
    r.scaleSerial = param.BAL_SN;
    if (!isBlankDate(param.BAL_DER_ETAL))
        r.calibrationLine = QStringLiteral("Etalonnée le ") + param.BAL_DER_ETAL;

    if (!s.unreadableGrids.isEmpty())
        r.unreadableGrids = QStringLiteral("Grilles illisibles : ") + s.unreadableGrids.join(QStringLiteral(", "));

    r.aircraftType = s.StTypeAvion;
    r.registration = s.STImmatAvion;
    r.date = isBlankDate(s.MaskEditDate) ? QString() : s.MaskEditDate;
    r.place = s.EditLieu;
    r.pictureFile = pictureFile;
    r.levelling = s.EditMiseaniveau;
    r.reference = s.EditLRef;
    const QString* labels[] = {&s.Lbformul1, &s.Lbformul2, &s.Lbformul3};
    const QString* values[] = {&s.EditVar1, &s.EditVar2, &s.EditVar3};
    // The arrays count from 0 but varVisible counts from 1, so i = 0 asks about variable 1.
    for (int i = 0; i < 3; ++i)
        if (s.varVisible(i + 1))
            r.variables.push_back({*labels[i], *values[i] + QStringLiteral(" m")});
    r.computations.push_back({s.Libformul4, s.Formul4 + QStringLiteral(" = ") + s.STCalcul1});
    r.computations.push_back({s.LibFormul5, s.Formul5 + QStringLiteral(" = ") + s.StCalcul2});

    const GridModel& scale = s.AdvStringGrid1;
    // Only the third wheel's name comes from the grid; the first two are fixed texts.
    const QString wheels[] = {QStringLiteral("Roue G"), QStringLiteral("Roue D"), cellOrEmpty(scale, 0, 3)};
    for (int row = 1; row <= 3; ++row)
        r.measuredMasses.push_back(
            {wheels[row - 1], {cellOrEmpty(scale, 1, row), cellOrEmpty(scale, 2, row), cellOrEmpty(scale, 3, row)}});
    r.measuredMass = s.STMasseMesuree;
    r.measuredArm = s.StCalcul2;
    if (!s.StPrecDate.isEmpty())
        r.previous = ReportLabelled{s.StPrecDate, s.StPrecMassecorrigee};

    r.corrections = itemRows(s.AdvStringGridCorrection, {1, 2, 3});
    r.emptyMass = s.STMasseVide;
    r.emptyArm = s.STDrefcorr;
    r.payload = s.STchargeutile;

    // The chart is drawn from the envelope and the loading example even
    // when the computation failed; the verdict is the one the sheet shows.
    r.chart = s.describeChart();
    r.xTitle = s.Lblegabs;
    r.yTitle = s.Lblegord;
    // Without a verdict, verdictInside stays false, so false means "outside" only when the verdict
    // text is not empty.
    if (s.chart.visible && s.chart.inEnvelope) {
        r.verdictInside = *s.chart.inEnvelope;
        r.verdict = envelopeVerdict(s.chart);
    }
    const GridModel& loading = s.AdvStringGridDevis;
    // The report wants mass, arm, moment, but this grid holds the arm in column 1 and the mass in
    // column 2. The totals below must keep the same 2, 1, 3 order.
    r.loading = itemRows(loading, {2, 1, 3});
    const int totals = loading.rowCount() - 1;
    r.loadingTotal =
        QStringList{cellOrEmpty(loading, 2, totals), cellOrEmpty(loading, 1, totals), cellOrEmpty(loading, 3, totals)};

    if (inventory) {
        r.hasInventory = true;
        r.inventory = itemRows(*inventory, {1, 2, 3, 4});
        // Only columns 3 and 4 have their totals carried over, beside the label in column 0.
        const int footer = inventory->rowCount() - 1;
        r.inventoryTotalLabel = cellOrEmpty(*inventory, 0, footer);
        r.inventoryTotalMass = cellOrEmpty(*inventory, 3, footer);
        r.inventoryTotalMoment = cellOrEmpty(*inventory, 4, footer);
    }
    return r;
}

} // namespace zentrova
