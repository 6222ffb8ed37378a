/*
 * Builds the standard input of the report tests: a filled-in sheet, the settings of the scale and
 * a short inventory. Values go in as an operator would enter them, cell by cell with the grids'
 * own edit handlers called afterwards, so the totals are computed by the program and not set here.
 * The tests quote the resulting figures literally, so changing a number here means changing them
 * there.
 */
#pragma once

#include "report/WeighingReport.h"
#include "weighing/InventoryGrid.h"
#include "weighing/SheetFixture.h"

namespace zentrova::test {

// The sheet of a weighing as an operator leaves it before printing: M =
// 650 kg at 2.30 m, a correction of −45 kg at 2.41 m (605.00 kg at
// 2.2918 m), a four-point envelope, 60 l of fuel, a previous weighing.
inline WeighingSheet reportSheet()
{
    // Starts from a sheet that is already computed; the lines below fill in what the report prints
    // besides.
    WeighingSheet s = computedSheet();
    s.StTypeAvion = QStringLiteral("DR400-120");
    s.STImmatAvion = QStringLiteral("F-GKEP");
    s.MaskEditDate = QStringLiteral("12/11/2026");
    s.EditLieu = QStringLiteral("Lognes");
    s.EditMiseaniveau = QStringLiteral("Longeron de porte horizontal");
    s.EditLRef = QStringLiteral("Bord d'attaque de l'aile");
    s.Libformul4 = QStringLiteral("Moment à vide");
    s.LibFormul5 = QStringLiteral("Centre de gravité");
    s.AdvStringGrid1.setText(0, 3, QStringLiteral("Roue AV"));
    s.StPrecDate = QStringLiteral("03/04/2022");
    s.StPrecMassecorrigee = QStringLiteral("598.50");

    const std::optional<CellPosition> at = s.ButtonAddCorrectionClick();
    s.AdvStringGridCorrection.setText(0, at->row, QStringLiteral("Radio retirée"));
    s.AdvStringGridCorrection.setText(1, at->row, QStringLiteral("-45"));
    // Each cell is confirmed right after it is typed, and the sheet is recomputed once the row is
    // complete: 1495.00 - 45 × 2.41 = 1386.55, and 1386.55 / 605 = 2.2918.
    s.AdvStringGridCorrectionEditCellDone(1, at->row);
    s.AdvStringGridCorrection.setText(2, at->row, QStringLiteral("2.41"));
    s.AdvStringGridCorrectionEditCellDone(2, at->row);
    s.EditVarExit();

    s.EditXmin = QStringLiteral("2.0000");
    s.EditXmax = QStringLiteral("2.6000");
    s.EditYmin = QStringLiteral("500.00");
    s.EditYmax = QStringLiteral("1100.00");
    addEnvelope(s, {{"2.05", "550"}, {"2.50", "550"}, {"2.50", "1000"}, {"2.10", "1000"}});
    // Column 1 is the arm and column 2 the load: 60 × 2.40 adds 144.00 to the moment.
    s.AdvStringGridDevis.setText(1, 2, QStringLiteral("2.40"));
    s.AdvStringGridDevisEditCellDone(1, 2);
    s.AdvStringGridDevis.setText(2, 2, QStringLiteral("60"));
    s.AdvStringGridDevisEditCellDone(2, 2);
    // Comes last because the verdict depends on both the envelope and the loading: 665 at 2.3016 m
    // lies inside the four points.
    s.ButtonGraphClick();
    return s;
}

inline TParam reportParam(const QString& calibration = QStringLiteral("15/03/2026"))
{
    TParam p;
    p.BAL_TYPE = QStringLiteral("Balance plateaux AeroPes 3");
    p.BAL_SN = QStringLiteral("SN-48213");
    p.BAL_DER_ETAL = calibration;
    p.CR = QStringLiteral("0");
    return p;
}

// An inventory with three items filled in, through its own checks.
inline GridModel reportInventory()
{
    InventoryGrid inv;
    // Writes the make as it is, then count, mass and moment in columns 2 to 4, each followed by
    // the grid's own check.
    const auto set = [&inv](int row, const char* make, const char* count, const char* mass, const char* moment) {
        GridModel& g = inv.AdvStringGridInventaire;
        g.setText(1, row, QString::fromUtf8(make));
        // Only the first entry spells out std::pair; the list takes its type from it.
        for (auto [col, text] : {std::pair{2, count}, {3, mass}, {4, moment}}) {
            g.setText(col, row, QString::fromUtf8(text));
            inv.AdvStringGridInventaireEditCellDone(col, row);
        }
    };
    set(1, "Sensenich 72CK", "1", "12.5", "-8.2");
    set(4, "Varta 12V", "1", "11.2", "23.1");
    set(12, "Garmin GTR 225", "2", "1.6", "3.3");
    return inv.AdvStringGridInventaire;
}

} // namespace zentrova::test
