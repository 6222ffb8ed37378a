#pragma once

#include "store/grid/GridModel.h"
#include "weighing/CellResults.h"
#include "weighing/ChartDescription.h"
#include "weighing/SheetGrids.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zentrova {

// The weighing sheet without its widgets: the four grids, the fields the
// sheet shows as texts, and the handlers that check, compute and describe
// the chart. The screen copies what the operator types in, calls the
// handler the control names, shows the message it returns through the
// message service and displays the fields, grids and chart description.
// Public fields keep the names of the controls they stand for.
class WeighingSheet {
public:
    WeighingSheet();

    // --- the aircraft, the weighing and its type
    QString StTypeAvion, STImmatAvion;
    QString StMTow;
    bool CheckBoxArchive = false;
    QString MaskEditDate, EditLieu, EditMiseaniveau, EditLRef;
    QString Image1;                          // the type's picture file, empty for none
    QString StTypeTrain;                     // "Tricycle" or "Classique"
    QString Lbformul1, Lbformul2, Lbformul3; // variable labels; an empty one is hidden with its edit
    QString Libformul4, Formul4, LibFormul5, Formul5;
    QString Lblegabs = QStringLiteral("(bras de levier)");
    QString Lblegord = QStringLiteral("(masse)");
    // The aircraft's reference and previous weighings (date and corrected
    // mass); each group shows only when there is one to show.
    QString STDerDate, StDerMassecorrigee;
    bool GroupBoxderpesee = false;
    QString StPrecDate, StPrecMassecorrigee;
    bool GroupBoxPrecPesee = false;

    // --- what the operator types
    QString EditVar1, EditVar2, EditVar3;
    QString EditXmin, EditXmax, EditYmin, EditYmax;
    int SpinEditXMineur = 10;
    int SpinEditYMineur = 10;

    // --- results
    QString STMasseMesuree = QStringLiteral("0.000");
    QString STCalcul1, StCalcul2;
    QString STMasseVide = QStringLiteral("0.000");
    QString STDrefcorr;
    QString STchargeutile;

    // --- the grids
    GridModel AdvStringGrid1 = makeScaleGrid();
    GridModel AdvStringGridCorrection = makeCorrectionsGrid();
    GridModel AdvStringGridEnveloppe = makeEnvelopeGrid();
    GridModel AdvStringGridDevis = makeLoadingGrid();

    // The grids whose working files could not be read when the sheet was
    // opened, named as the report titles them: they show as a new sheet
    // has them, and whatever is printed from the sheet says so.
    QStringList unreadableGrids;

    // The cell being edited in each grid, 0 when none.
    int thecol = 0, therow = 0;
    int thecoldevis = 0, therowdevis = 0;
    int thecolcorrection = 0, therowcorrection = 0;

    // The chart's bounds, kept from one drawing to the next.
    long double xdebu = 0, xfinu = 0, ydebu = 0, yfinu = 0;

    // --- the chart and the panels around it
    ChartDescription chart;
    bool groupBoxesVisible = false; // Groupboxpoint and GroupBoxExemple
    QString stx, sty;
    bool styRed = false;

    bool varVisible(int i) const;

    // --- scale readings and computation
    // A formula failure comes back as the warning to show.
    std::optional<QString> AdvStringGrid1EditCellDone(int ACol, int ARow);
    std::optional<QString> EditVarExit();
    void RazCalculs();
    // Without an arm (the formula pair failed) the corrected mass is
    // worked out and the arm and every figure made from it stay empty.
    void MajCorrections(long double M, std::optional<long double> arm);
    bool PrepareGraphe();
    void DessineGraphe();
    // The chart as the grids and bound edits now describe it, whether or
    // not the computation succeeded: what a drawing would show. The
    // bubble's radius follows the mass axis of the chart last drawn.
    ChartDescription describeChart() const;
    void ButtonGraphClick();
    enum class AxisEdit { Xmin, Xmax, Ymin, Ymax };
    void EditXExit(AxisEdit left);
    void SpinEditXMineurChange() { ButtonGraphClick(); }
    // The cursor at these axis values: fills stx (with the envelope's X
    // decimals) and sty, and styRed when the mass lies outside the empty
    // mass … MTOW band.
    void Chart1MouseMove(long double x, long double y);

    // --- cell checks
    std::optional<CellMessage> AdvStringGridCorrectionEditCellDone(int ACol, int ARow);
    std::optional<CellMessage> AdvStringGridEnveloppeEditCellDone(int ACol, int ARow);
    std::optional<CellMessage> AdvStringGridDevisEditCellDone(int ACol, int ARow);
    void AdvStringGridCorrectionEditChange(int ACol, int ARow);
    void AdvStringGridEnveloppeEditChange(int ACol, int ARow);
    void AdvStringGridDevisEditChange(int ACol, int ARow);
    std::optional<CellMessage> ButtonValidCorrectionClick();
    std::optional<CellMessage> ButtonValidClick();
    std::optional<CellMessage> ButtonValidDevisClick();

    // --- rows; each returns where the cursor goes, nothing when it did nothing
    std::optional<CellPosition> ButtonAddCorrectionClick();
    std::optional<CellPosition> AddCorrectLineClick();
    // The selected row; a removal that recomputes may end on a message.
    std::optional<CellMessage> ButtonSuppCorrectionClick(int selectedRow);
    std::optional<CellMessage> DelCorrectLineClick(int selectedRow);
    std::optional<CellPosition> ButtonAddPointClick();
    bool ButtonSupppointClick(int selectedRow);
    std::optional<CellPosition> SpinPosUpClick(int selectedRow);
    std::optional<CellPosition> SpinPosDownClick(int selectedRow);
    // The point under the cursor, read from stx and sty.
    std::optional<QString> Ajouterunpointici1Click();
    bool AjoutePointEnveloppe(const QString& x, const QString& y);
    std::optional<CellPosition> ButtonAddDevisClick();
    std::optional<CellMessage> ButtonSuppDevisClick(int selectedRow);

    void FormateGrilles(const QString& xlegende, const QString& ylegende);

private:
    // A result is shown rounded; what is worked out from it starts from the
    // value it was rounded from, so that a figure is the same whichever way
    // it is reached: typed in step by step, or recomputed when the stored
    // weighing is opened again. The value holds while the text is still
    // the one written from it; a text put there otherwise is read as it
    // stands.
    struct Unrounded {
        QString shown;
        long double value = 0;
    };
    std::optional<Unrounded> armAsWeighed_; // behind StCalcul2
    std::optional<Unrounded> correctedArm_; // behind STDrefcorr
    static std::optional<long double> valueOf(const QString& text, const std::optional<Unrounded>& kept);
    long double correctionMoment(int row) const;
    std::optional<long double> loadingMoment(int row) const;
    void fillLoadingTotals();

    std::optional<long double> mtow() const;
    bool xIsMoment() const;
    std::optional<ChartPoint> loadingTotal() const;
    std::vector<ChartPoint> envelopePoints() const;
    void fillLoadingRows();
    void setMassBounds(long double E, long double T);
    void setXBounds(long double T);
    std::optional<long double> correctedEmptyMass() const;
    void resetEditedCells();
    void afterRedraw();
    std::optional<QString> envelopeMassMessage(long double y) const;
};

} // namespace zentrova
