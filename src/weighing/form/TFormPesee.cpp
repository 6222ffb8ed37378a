/*
 * Runs the weighing dialog around a WeighingSheet, which holds the data and does the calculations.
 * Nearly all handlers take the same path: takeTyped copies the widgets into the sheet, the sheet's
 * method of the same name works on it, showSheet copies the result back, and only then is a
 * message shown or the cursor moved. Saving turns the sheet into the current record of the data
 * module and writes its grids to working files before the database is updated. The content last
 * saved is kept in saved_, and closing compares against it to decide whether to ask.
 */
#include "weighing/form/TFormPesee.h"

#include "platform/DocumentOpener.h"
#include "platform/MessageService.h"
#include "report/ReportFileName.h"
#include "report/ReportPrinting.h"
#include "store/TDataModule1.h"
#include "store/grid/GridFile.h"
#include "ui/EditableGrid.h"
#include "ui/SavedNote.h"
#include "ui/UnsavedChanges.h"
#include "weighing/SheetTemplate.h"
#include "weighing/form/SheetChart.h"
#include "weighing/form/TFormInventaire.h"
#include "weighing/form/TFormPeseeLayout.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

namespace zentrova {

namespace {

// The label widths and the header height are minimums; the point number width replaces only a
// column still at the default width.
constexpr int kLoadingLabelWidth = 108;
constexpr int kTwoLineHeaderHeight = 32;
constexpr int kPointNumberWidth = 30;
constexpr int kCorrectionLabelWidth = 104;

// setText would move the cursor to the end and drop the selection and the undo history, even for
// an identical text.
void setTextIfChanged(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// A grid that already matches is left alone, so refreshing the sheet disturbs only the grids that
// changed.
void showGrid(EditableGrid* widget, const GridModel& grid)
{
    if (!(widget->grid() == grid))
        widget->updateGrid([&grid](GridModel& g) { g = grid; });
}

} // namespace

// The dialog keeps a reference to dm, which must outlive it, and takes over the sheet. The sheet's
// grids are adjusted before the widgets exist, so that the first showSheet already brings the new
// sizes to the screen.
TFormPesee::TFormPesee(TDataModule1& dm, WeighingSheet sheet, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      dm_(dm), sheet_(std::move(sheet))
{
    setObjectName(QStringLiteral("FormPesee"));
    // The loading example's row labels ("Passagers AV", "Appareil équipé")
    // are cut off in the narrow first column that older grid files carry.
    GridModel& loading = sheet_.AdvStringGridDevis;
    // Only a narrower column is changed: 64 becomes 108, while 150 stays.
    if (loading.colCount() > 0 && loading.colWidth(0) < kLoadingLabelWidth)
        loading.setColWidth(0, kLoadingLabelWidth);
    // Its headers carry their unit on a second line.
    if (loading.rowCount() > 0 && loading.rowHeight(0) < kTwoLineHeaderHeight)
        loading.setRowHeight(0, kTwoLineHeaderHeight);
    // A correction's label ("Carburant present") needs more than the
    // narrow first column older grid files carry.
    GridModel& corrections = sheet_.AdvStringGridCorrection;
    // Widened in the same way, to 104 at least.
    if (corrections.colCount() > 0 && corrections.colWidth(0) < kCorrectionLabelWidth)
        corrections.setColWidth(0, kCorrectionLabelWidth);
    // Point numbers need little room; the chart beside needs it more.
    GridModel& envelope = sheet_.AdvStringGridEnveloppe;
    // A width other than the default was set on purpose or came with the file, and is kept.
    if (envelope.colCount() > 0 && envelope.colWidth(0) == GridModel::kDefaultColWidth)
        envelope.setColWidth(0, kPointNumberWidth);
    // The order matters: the widgets must exist before they are connected, and showSheet fills
    // them last.
    buildUi();
    connectGrids();
    LabelEnregistre->clearOnEditsIn(this);
    showSheet();
    resize(sheetLayout::kDesignWidth, sheetLayout::kDesignHeight);
    // Taken last, so that the size adjustments and the texts as the widgets give them back belong
    // to the starting point and do not count as unsaved changes.
    saved_ = currentContent();
}

// The widgets are torn down after the sheet is gone, and a dialog still on
// screen hides first: an editor still open ends its edit, the box holding
// the focus is left. None of that may reach us any more.
TFormPesee::~TFormPesee()
{
    // The lambdas in connectGrids were connected with this dialog as their context, so
    // disconnect(this) cuts them as well as the plain slots.
    for (const QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // A dialog destroyed without having been closed through done() still has its working files to
    // remove.
    if (!closed_)
        FormClose();
}

void TFormPesee::connectGrids()
{
    // Pairs each grid with the handler for a finished edit, so that one loop connects all four.
    const std::pair<EditableGrid*, void (TFormPesee::*)(int, int)> done[] = {
        {AdvStringGrid1, &TFormPesee::AdvStringGrid1EditCellDone},
        {AdvStringGridCorrection, &TFormPesee::AdvStringGridCorrectionEditCellDone},
        {AdvStringGridEnveloppe, &TFormPesee::AdvStringGridEnveloppeEditCellDone},
        {AdvStringGridDevis, &TFormPesee::AdvStringGridDevisEditCellDone}};
    // The handler is copied by name into the capture because a structured binding cannot be
    // captured directly before C++20.
    for (auto [grid, handler] : done)
        connect(grid, &EditableGrid::editDone, this,
                [this, handler = handler](int c, int r) { (this->*handler)(c, r); });
    // While typing goes on, the sheet only notes the cell for its validate button. Nothing is read
    // back or shown again until the edit is done.
    connect(AdvStringGridCorrection, &EditableGrid::editChanged, this,
            [this](int c, int r) { sheet_.AdvStringGridCorrectionEditChange(c, r); });
    connect(AdvStringGridEnveloppe, &EditableGrid::editChanged, this,
            [this](int c, int r) { sheet_.AdvStringGridEnveloppeEditChange(c, r); });
    connect(AdvStringGridDevis, &EditableGrid::editChanged, this,
            [this](int c, int r) { sheet_.AdvStringGridDevisEditChange(c, r); });
    connect(AdvStringGridCorrection, &EditableGrid::cellContextMenuRequested, this,
            [this](int c, int r, const QPoint& at) {
                // The menu acts on the current row, so the cell under the pointer becomes current
                // first. A click below the rows gives a negative row and leaves the cursor where
                // it is.
                if (r >= 0)
                    AdvStringGridCorrection->setCurrentCell(c, r);
                PopupMenuCorrection->popup(at);
            });

    // editingFinished comes on Return or when the box loses the focus, so the formulas are not
    // recalculated at each keystroke.
    for (QLineEdit* var : {EditVar1, EditVar2, EditVar3})
        connect(var, &QLineEdit::editingFinished, this, &TFormPesee::EditVarExit);
    const std::pair<QLineEdit*, WeighingSheet::AxisEdit> bounds[] = {{EditXmin, WeighingSheet::AxisEdit::Xmin},
                                                                     {EditXmax, WeighingSheet::AxisEdit::Xmax},
                                                                     {EditYmin, WeighingSheet::AxisEdit::Ymin},
                                                                     {EditYmax, WeighingSheet::AxisEdit::Ymax}};
    // The four bounds share one handler, which is told which box was left.
    for (auto [edit, which] : bounds)
        connect(edit, &QLineEdit::editingFinished, this, [this, which = which] { EditXExit(which); });
    for (QSpinBox* spin : {SpinEditXMineur, SpinEditYMineur})
        connect(spin, &QSpinBox::valueChanged, this, &TFormPesee::SpinEditXMineurChange);
    // textEdited is emitted for typing only, not for setText, so the texts showSheet puts in do
    // not come back through here.
    const std::pair<QLineEdit*, QString WeighingSheet::*> typed[] = {{MaskEditDate, &WeighingSheet::MaskEditDate},
                                                                     {EditLieu, &WeighingSheet::EditLieu},
                                                                     {EditMiseaniveau, &WeighingSheet::EditMiseaniveau},
                                                                     {EditLRef, &WeighingSheet::EditLRef}};
    for (auto [edit, member] : typed)
        connect(edit, &QLineEdit::textEdited, this, [this, member = member](const QString& t) { sheet_.*member = t; });

    connect(ButtonGraph, &QPushButton::clicked, this, &TFormPesee::ButtonGraphClick);
    connect(Chart1, &SheetChart::cursorMoved, this, &TFormPesee::Chart1MouseMove);
    // The position is refreshed first, so that stx and sty belong to the point clicked: that is
    // the point Ajouterunpointici1Click adds. The menu needs screen coordinates, hence
    // mapToGlobal.
    connect(Chart1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Chart1MouseMove(at);
        PopupMenuChart->popup(Chart1->mapToGlobal(at));
    });
}

// Must run before a sheet method whose result is shown: showSheet overwrites the widgets from the
// sheet, and what was typed elsewhere in the dialog would be lost. Only what the operator can type
// is read; computed texts and the archive mark go from the sheet to the screen and not back.
void TFormPesee::takeTyped()
{
    sheet_.MaskEditDate = MaskEditDate->text();
    sheet_.EditLieu = EditLieu->text();
    sheet_.EditMiseaniveau = EditMiseaniveau->text();
    sheet_.EditLRef = EditLRef->text();
    sheet_.EditVar1 = EditVar1->text();
    sheet_.EditVar2 = EditVar2->text();
    sheet_.EditVar3 = EditVar3->text();
    sheet_.EditXmin = EditXmin->text();
    sheet_.EditXmax = EditXmax->text();
    sheet_.EditYmin = EditYmin->text();
    sheet_.EditYmax = EditYmax->text();
    sheet_.SpinEditXMineur = SpinEditXMineur->value();
    sheet_.SpinEditYMineur = SpinEditYMineur->value();
    sheet_.AdvStringGrid1 = AdvStringGrid1->grid();
    sheet_.AdvStringGridCorrection = AdvStringGridCorrection->grid();
    sheet_.AdvStringGridEnveloppe = AdvStringGridEnveloppe->grid();
    sheet_.AdvStringGridDevis = AdvStringGridDevis->grid();
}

// Copies the whole sheet to the screen, whatever the handler changed, so a handler need not know
// which fields depend on its edit.
void TFormPesee::showSheet()
{
    const WeighingSheet& s = sheet_;
    StTypeAvion->setText(s.StTypeAvion);
    STImmatAvion->setText(s.STImmatAvion);
    StMTow->setText(s.StMTow);
    StTypeTrain->setText(s.StTypeTrain);
    // A masked edit shows its separators when empty: compare what it holds.
    if (MaskEditDate->text() != s.MaskEditDate && !(s.MaskEditDate.isEmpty() && !MaskEditDate->hasAcceptableInput()))
        MaskEditDate->setText(s.MaskEditDate);
    setTextIfChanged(EditLieu, s.EditLieu);
    setTextIfChanged(EditMiseaniveau, s.EditMiseaniveau);
    setTextIfChanged(EditLRef, s.EditLRef);
    CheckBoxArchive->setChecked(s.CheckBoxArchive);
    // An archived weighing keeps the date it was archived with.
    MaskEditDate->setEnabled(!s.CheckBoxArchive);
    STDerDate->setText(s.STDerDate);
    StDerMassecorrigee->setText(s.StDerMassecorrigee);
    GroupBoxderpesee->setVisible(s.GroupBoxderpesee);
    StPrecDate->setText(s.StPrecDate);
    StPrecMassecorrigee->setText(s.StPrecMassecorrigee);
    GroupBoxPrecPesee->setVisible(s.GroupBoxPrecPesee);

    const QLabel* labels[] = {Lbformul1, Lbformul2, Lbformul3};
    QLineEdit* vars[] = {EditVar1, EditVar2, EditVar3};
    const QString* varTexts[] = {&s.EditVar1, &s.EditVar2, &s.EditVar3};
    const QString* labelTexts[] = {&s.Lbformul1, &s.Lbformul2, &s.Lbformul3};
    // The sheet numbers its variables from 1, hence i + 1. A hidden variable still gets its text,
    // because takeTyped reads all three boxes and would otherwise empty the value in the sheet.
    for (int i = 0; i < 3; ++i) {
        const_cast<QLabel*>(labels[i])->setText(*labelTexts[i]);
        const_cast<QLabel*>(labels[i])->setVisible(s.varVisible(i + 1));
        vars[i]->setVisible(s.varVisible(i + 1));
        setTextIfChanged(vars[i], *varTexts[i]);
    }

    QPixmap picture;
    // The picture is fitted into the label without distortion: 400 by 300 in a label of 200 by 200
    // becomes 200 by 150. An empty name or a file that does not load leaves the label blank.
    if (!s.Image1.isEmpty() && picture.load(s.Image1))
        Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        Image1->clear();

    showGrid(AdvStringGrid1, s.AdvStringGrid1);
    showGrid(AdvStringGridCorrection, s.AdvStringGridCorrection);
    showGrid(AdvStringGridEnveloppe, s.AdvStringGridEnveloppe);
    showGrid(AdvStringGridDevis, s.AdvStringGridDevis);

    STMasseMesuree->setText(s.STMasseMesuree);
    Libformul4->setText(s.Libformul4);
    Formul4->setText(s.Formul4);
    STCalcul1->setText(s.STCalcul1);
    LibFormul5->setText(s.LibFormul5);
    Formul5->setText(s.Formul5);
    StCalcul2->setText(s.StCalcul2);
    STMasseVide->setText(s.STMasseVide);
    STDrefcorr->setText(s.STDrefcorr);
    STchargeutile->setText(s.STchargeutile);

    setTextIfChanged(EditXmin, s.EditXmin);
    setTextIfChanged(EditXmax, s.EditXmax);
    setTextIfChanged(EditYmin, s.EditYmin);
    setTextIfChanged(EditYmax, s.EditYmax);
    {
        // setValue emits valueChanged, which would call SpinEditXMineurChange and so takeTyped
        // while the sheet is only half shown. The line edits need no such block, as setText does
        // not emit the signals connected here.
        const QSignalBlocker bx(SpinEditXMineur);
        const QSignalBlocker by(SpinEditYMineur);
        SpinEditXMineur->setValue(s.SpinEditXMineur);
        SpinEditYMineur->setValue(s.SpinEditYMineur);
    }
    Lblegabs->setText(s.Lblegabs);
    Lblegord->setText(s.Lblegord);
    Groupboxpoint->setVisible(s.groupBoxesVisible);
    GroupBoxExemple->setVisible(s.groupBoxesVisible);
    showChart();
}

void TFormPesee::showChart()
{
    const ChartDescription& d = sheet_.chart;
    Chart1->display(d, sheet_.Lblegabs, sheet_.Lblegord);
    Chart1->setVisible(d.visible);
    // inEnvelope may hold no answer at all, which is different from false: then no verdict is
    // shown, neither green nor red.
    if (d.visible && d.inEnvelope) {
        LabelCentrage->setText(envelopeVerdict(d));
        LabelCentrage->setStyleSheet(*d.inEnvelope ? QStringLiteral("color: green") : QStringLiteral("color: red"));
    } else {
        LabelCentrage->clear();
    }
}

// Call it after showSheet, so that the refusal lands on the grid as it is finally shown and is not
// overwritten by it.
void TFormPesee::showCellMessage(EditableGrid* grid, const std::optional<CellMessage>& message)
{
    if (message)
        grid->refuseCell(message->col, message->row, message->text);
}

void TFormPesee::showWarning(const std::optional<QString>& warning)
{
    if (warning)
        messages().warning(*warning);
}

// Call it after showSheet: a row just added to the sheet exists in the widget only from then on.
// Without a position the cursor and the focus stay where they are.
void TFormPesee::moveCursor(EditableGrid* grid, const std::optional<CellPosition>& to)
{
    if (!to)
        return;
    grid->setCurrentCell(to->col, to->row);
    grid->setFocus();
}

// The weighing grid answers with a warning for the whole sheet, not for one cell, so it goes to a
// message box instead of refuseCell.
void TFormPesee::AdvStringGrid1EditCellDone(int ACol, int ARow)
{
    takeTyped();
    const std::optional<QString> warning = sheet_.AdvStringGrid1EditCellDone(ACol, ARow);
    showSheet();
    showWarning(warning);
}

void TFormPesee::AdvStringGridCorrectionEditCellDone(int ACol, int ARow)
{
    takeTyped();
    const std::optional<CellMessage> m = sheet_.AdvStringGridCorrectionEditCellDone(ACol, ARow);
    showSheet();
    showCellMessage(AdvStringGridCorrection, m);
}

void TFormPesee::AdvStringGridEnveloppeEditCellDone(int ACol, int ARow)
{
    takeTyped();
    const std::optional<CellMessage> m = sheet_.AdvStringGridEnveloppeEditCellDone(ACol, ARow);
    showSheet();
    showCellMessage(AdvStringGridEnveloppe, m);
}

void TFormPesee::AdvStringGridDevisEditCellDone(int ACol, int ARow)
{
    takeTyped();
    const std::optional<CellMessage> m = sheet_.AdvStringGridDevisEditCellDone(ACol, ARow);
    showSheet();
    showCellMessage(AdvStringGridDevis, m);
}

void TFormPesee::EditVarExit()
{
    takeTyped();
    const std::optional<QString> warning = sheet_.EditVarExit();
    showSheet();
    showWarning(warning);
}

// No cell is passed: the sheet uses the one noted by the last editChanged, and does nothing when
// that is a header or label cell.
void TFormPesee::ButtonValidCorrectionClick()
{
    takeTyped();
    const std::optional<CellMessage> m = sheet_.ButtonValidCorrectionClick();
    showSheet();
    showCellMessage(AdvStringGridCorrection, m);
}

void TFormPesee::ButtonValidClick()
{
    takeTyped();
    const std::optional<CellMessage> m = sheet_.ButtonValidClick();
    showSheet();
    showCellMessage(AdvStringGridEnveloppe, m);
}

void TFormPesee::ButtonValidDevisClick()
{
    takeTyped();
    const std::optional<CellMessage> m = sheet_.ButtonValidDevisClick();
    showSheet();
    showCellMessage(AdvStringGridDevis, m);
}

void TFormPesee::ButtonAddCorrectionClick()
{
    takeTyped();
    const std::optional<CellPosition> to = sheet_.ButtonAddCorrectionClick();
    showSheet();
    moveCursor(AdvStringGridCorrection, to);
}

void TFormPesee::AddCorrectLineClick()
{
    takeTyped();
    const std::optional<CellPosition> to = sheet_.AddCorrectLineClick();
    showSheet();
    moveCursor(AdvStringGridCorrection, to);
}

void TFormPesee::ButtonSuppCorrectionClick()
{
    takeTyped();
    // The row is read while the widget still shows the grid before the removal, so it matches the
    // sheet's rows. The message can concern cell (1, 1), which the sheet works through again after
    // removing a row.
    const std::optional<CellMessage> m = sheet_.ButtonSuppCorrectionClick(AdvStringGridCorrection->currentRow());
    showSheet();
    showCellMessage(AdvStringGridCorrection, m);
}

void TFormPesee::DelCorrectLineClick()
{
    takeTyped();
    const std::optional<CellMessage> m = sheet_.DelCorrectLineClick(AdvStringGridCorrection->currentRow());
    showSheet();
    showCellMessage(AdvStringGridCorrection, m);
}

void TFormPesee::ButtonAddPointClick()
{
    takeTyped();
    const std::optional<CellPosition> to = sheet_.ButtonAddPointClick();
    showSheet();
    moveCursor(AdvStringGridEnveloppe, to);
}

void TFormPesee::ButtonSupppointClick()
{
    takeTyped();
    sheet_.ButtonSupppointClick(AdvStringGridEnveloppe->currentRow());
    showSheet();
}

void TFormPesee::SpinPosUpClick()
{
    takeTyped();
    const std::optional<CellPosition> to = sheet_.SpinPosUpClick(AdvStringGridEnveloppe->currentRow());
    showSheet();
    moveCursor(AdvStringGridEnveloppe, to);
}

void TFormPesee::SpinPosDownClick()
{
    takeTyped();
    const std::optional<CellPosition> to = sheet_.SpinPosDownClick(AdvStringGridEnveloppe->currentRow());
    showSheet();
    moveCursor(AdvStringGridEnveloppe, to);
}

void TFormPesee::Ajouterunpointici1Click()
{
    takeTyped();
    const std::optional<QString> message = sheet_.Ajouterunpointici1Click();
    showSheet();
    // The refused point has not entered the grid, so there is no cell to refuse and the text is
    // shown in a box.
    if (message)
        messages().plain(*message);
}

void TFormPesee::ButtonAddDevisClick()
{
    takeTyped();
    const std::optional<CellPosition> to = sheet_.ButtonAddDevisClick();
    showSheet();
    moveCursor(AdvStringGridDevis, to);
}

void TFormPesee::ButtonSuppDevisClick()
{
    takeTyped();
    const std::optional<CellMessage> m = sheet_.ButtonSuppDevisClick(AdvStringGridDevis->currentRow());
    showSheet();
    showCellMessage(AdvStringGridDevis, m);
}

void TFormPesee::ButtonGraphClick()
{
    takeTyped();
    sheet_.ButtonGraphClick();
    showSheet();
}

void TFormPesee::EditXExit(WeighingSheet::AxisEdit left)
{
    takeTyped();
    sheet_.EditXExit(left);
    showSheet();
}

// Serves both spin boxes; the new value is not passed on, since takeTyped reads the two of them.
void TFormPesee::SpinEditXMineurChange()
{
    takeTyped();
    sheet_.SpinEditXMineurChange();
    showSheet();
}

// Runs at each move of the pointer, so it updates only the two position texts and not the whole
// sheet.
void TFormPesee::Chart1MouseMove(const QPoint& viewPos)
{
    // isVisible is false as long as the dialog itself is not on screen, so the sheet's own flag is
    // asked too before giving up.
    if (!Chart1->isVisible() && !sheet_.chart.visible)
        return;
    const std::optional<QPointF> at = Chart1->valueAt(viewPos);
    // Without a plot area there is no position, and the last one stays displayed.
    if (!at)
        return;
    sheet_.Chart1MouseMove(at->x(), at->y());
    stx->setText(sheet_.stx);
    sty->setText(sheet_.sty);
    sty->setStyleSheet(sheet_.styRed ? QStringLiteral("color: red") : QStringLiteral("color: black"));
}

void TFormPesee::ButtonInventaireClick()
{
    // The inventory lives in its working file until the weighing is saved;
    // a weighing that has none yet gets the run's fallback file.
    QString& file = dm_.PeseeEncours.PESEE_GRID_INVENTAIRE;
    if (file.isEmpty())
        file = workingFiles(dm_.PeseeEncours, dm_.appworkdir).inventaire;
    TFormInventaire::editFile(this, file);
    // The saved note goes only when the content differs from what was last saved; a visit that
    // changes nothing in it keeps the note.
    if (!(currentContent() == saved_))
        LabelEnregistre->clear();
}

void TFormPesee::ButtonImpClick()
{
    // The report is made from what is on screen, saved or not.
    takeTyped();
    const QString pdf = reportPdfPath(dm_.appbindir, sheet_.STImmatAvion);
    const ReportOutcome outcome = writeWeighingReport(dm_, sheet_, reportInputs(dm_.PeseeEncours), pdf);
    // Warnings are shown whether or not the report was made.
    for (const QString& warning : outcome.warnings)
        messages().warning(warning);
    // A failure without a message ends quietly here, and nothing is opened.
    if (!outcome) {
        if (!outcome.message.isEmpty())
            messages().plain(outcome.message);
        return;
    }
    QString message;
    // The document is opened only when the file is there, and a box appears only when opening
    // fails with a reason.
    if (QFile::exists(pdf) && !OuvreDocument(pdf, message) && !message.isEmpty())
        messages().plain(message);
}

// Reads the widgets into the sheet first, so a comparison with saved_ also counts text that no
// handler has taken yet.
SaveContent TFormPesee::currentContent()
{
    takeTyped();
    return saveContent(sheet_, dm_.PeseeEncours, dm_.appworkdir);
}

// Returns true only once the database has taken the record; mayClose relies on this to know
// whether the save succeeded. Each failure before that leaves saved_ as it was, so closing still
// asks about the changes.
bool TFormPesee::ButtonsaveClick()
{
    // Cleared at the start, so that a save that fails does not leave the note of an earlier one
    // standing.
    LabelEnregistre->clear();
    takeTyped();
    if (const std::optional<QString> refusal = saveRefusal(sheet_, QDate::currentDate())) {
        messages().warning(*refusal);
        return false;
    }
    TPesee& p = dm_.PeseeEncours;
    p = recordFromSheet(sheet_, p, dm_.appworkdir);
    // The record comes first because writeWorkingGrids is given it along with the sheet. The grid
    // files must be written before the database update, which is skipped if they fail.
    if (const GridIoResult written = writeWorkingGrids(sheet_, p); !written) {
        messages().error(written.error);
        return false;
    }
    // A record without an identifier has never been stored and is inserted; any other is updated.
    if (!dm_.UpdatePeseeById(p, p.PESEE_ID.isEmpty() ? QStringLiteral("insert") : QStringLiteral("update")))
        return false;
    // Taken again after the update because the content is built from the current record as well as
    // from the sheet.
    saved_ = currentContent();
    LabelEnregistre->showSaved(QStringLiteral("Pesée enregistrée"));
    GridModel scratch;
    dm_.SaveDevisPilote(p.PESEE_AVION_ID, scratch, true);
    return true;
}

// Reads the type afresh from the database, so that the callers change its present state and not
// the copy held in the weighing. The weighing's own type identifier is preferred, and the one in
// its nested type is used when that is empty.
std::optional<TTypePesee> TFormPesee::storedType()
{
    const TPesee& p = dm_.PeseeEncours;
    const QString id = p.PESEE_TYPEPESEE_ID.isEmpty() ? p.TYPEPESEE.TYPEPESEE_ID : p.PESEE_TYPEPESEE_ID;
    bool trtok = false;
    TTypePesee t = dm_.GetTypePeseeById(id, 0, true, trtok);
    // A type deleted meanwhile has nothing left to update.
    if (!trtok || t.TYPEPESEE_ID.isEmpty())
        return std::nullopt;
    return t;
}

void TFormPesee::BitBtnEnregEntete1Click()
{
    takeTyped();
    const std::optional<TTypePesee> stored = storedType();
    // Without a stored type the click has no effect and shows no message here.
    if (!stored)
        return;
    TTypePesee t = headerIntoType(sheet_, *stored);
    dm_.UpdateTypePeseeById(t, QStringLiteral("update"));
}

void TFormPesee::BitBtnEnregGraphModeleClick()
{
    takeTyped();
    const std::optional<TTypePesee> stored = storedType();
    if (!stored)
        return;
    TTypePesee t = chartIntoType(sheet_, *stored, dm_.ApplicationDataDir);
    // The grid file is written before the database is touched, so a failed write leaves the stored
    // type as it was.
    if (const GridIoResult written = SaveToBinFile(sheet_.AdvStringGridEnveloppe, t.TYPEPESEE_GRID_EVELOP); !written) {
        messages().error(written.error);
        return;
    }
    dm_.UpdateTypePeseeById(t, QStringLiteral("update"));
}

// Sets closed_ so that neither done() nor the destructor removes the files a second time.
void TFormPesee::FormClose()
{
    removeWorkingFiles(dm_.PeseeEncours, dm_.appworkdir);
    closed_ = true;
}

bool TFormPesee::mayClose()
{
    // An archived weighing cannot be saved: there is nothing to ask.
    if (sheet_.CheckBoxArchive || currentContent() == saved_)
        return true;
    // Saving is handed over as a callback, so it runs only if the answer to the question calls for
    // it.
    return mayCloseUnsaved(unsavedChangesQuestion(), [this] { return ButtonsaveClick(); });
}

// Accepting, rejecting and the window's close button all arrive here. Returning without calling
// QDialog::done keeps the dialog open.
void TFormPesee::done(int r)
{
    if (!closed_ && !mayClose())
        return;
    // The working files go only after mayClose, because a save made from its question still writes
    // the grids into them.
    FormClose();
    QDialog::done(r);
}

} // namespace zentrova
