#pragma once

#include "weighing/SheetSave.h"
#include "weighing/WeighingSheet.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace zentrova {

class EditableGrid;
class SavedNote;
class SheetChart;
class TDataModule1;

// The weighing sheet: one weighing of one aircraft entered, computed and
// charted. The sheet model does the checking and computing; this dialog
// hands it what the operator types, shows its fields, grids and chart, and
// shows its messages.
class TFormPesee : public QDialog {
    Q_OBJECT
public:
    // Opens on a sheet the opener has filled from the current weighing
    // (the data module's PeseeEncours), which the sheet then saves.
    TFormPesee(TDataModule1& dm, WeighingSheet sheet, QWidget* parent = nullptr);
    // Closing in any way the dialog does not see (the run ending while it
    // is up) still removes the working files.
    ~TFormPesee() override;

    // Every way of closing the dialog (its close box, Escape) comes here:
    // with something left to save, the operator is asked first, and may
    // save, drop the changes or stay.
    void done(int r) override;

    const WeighingSheet& sheet() const { return sheet_; }

    // Handlers, public so that they can be driven directly.
    void AdvStringGrid1EditCellDone(int ACol, int ARow);
    void AdvStringGridCorrectionEditCellDone(int ACol, int ARow);
    void AdvStringGridEnveloppeEditCellDone(int ACol, int ARow);
    void AdvStringGridDevisEditCellDone(int ACol, int ARow);
    void EditVarExit();
    void ButtonValidCorrectionClick();
    void ButtonValidClick();
    void ButtonValidDevisClick();
    void ButtonAddCorrectionClick();
    void AddCorrectLineClick();
    void ButtonSuppCorrectionClick();
    void DelCorrectLineClick();
    void ButtonAddPointClick();
    void ButtonSupppointClick();
    void SpinPosUpClick();
    void SpinPosDownClick();
    void Ajouterunpointici1Click();
    void ButtonAddDevisClick();
    void ButtonSuppDevisClick();
    void ButtonGraphClick();
    void EditXExit(WeighingSheet::AxisEdit left);
    void SpinEditXMineurChange();
    // The pointer at a pixel of the chart view.
    void Chart1MouseMove(const QPoint& viewPos);
    void ButtonInventaireClick();
    // "Imprimer": the report of the sheet as it stands, saved or not, as a
    // PDF in the program folder named after the registration, then opened
    // with the desktop's PDF reader.
    void ButtonImpClick();
    // Whether the weighing was written.
    bool ButtonsaveClick();
    void BitBtnEnregEntete1Click();
    void BitBtnEnregGraphModeleClick();
    void FormClose();

    // Top bar
    QLabel* StTypeAvion;
    QLabel* STImmatAvion;
    QLabel* StMTow;
    QLabel* StTypeTrain;
    QGroupBox* GroupBoxderpesee;
    QLabel* STDerDate;
    QLabel* StDerMassecorrigee;
    QGroupBox* GroupBoxPrecPesee;
    QLabel* StPrecDate;
    QLabel* StPrecMassecorrigee;
    QLineEdit* MaskEditDate;
    QLineEdit* EditLieu;
    QPushButton* Buttonsave;
    QPushButton* ButtonImp;
    // Red while the scale's calibration has run out.
    QLabel* LabelEtalonnageEchu;
    // Header line
    QLineEdit* EditMiseaniveau;
    QLineEdit* EditLRef;
    QLabel* Lbformul1;
    QLabel* Lbformul2;
    QLabel* Lbformul3;
    QLineEdit* EditVar1;
    QLineEdit* EditVar2;
    QLineEdit* EditVar3;
    QPushButton* ButtonGraph;
    QToolButton* BitBtnEnregEntete1;
    QPushButton* ButtonInventaire;
    // Middle band
    QLabel* Image1;
    EditableGrid* AdvStringGrid1;
    QLabel* STMasseMesuree;
    EditableGrid* AdvStringGridCorrection;
    QMenu* PopupMenuCorrection;
    QPushButton* ButtonValidCorrection;
    QPushButton* ButtonAddCorrection;
    QPushButton* ButtonSuppCorrection;
    // "Calculs" strip
    QLabel* Libformul4;
    QLabel* Formul4;
    QLabel* STCalcul1;
    QLabel* LibFormul5;
    QLabel* Formul5;
    QLabel* StCalcul2;
    QLabel* STMasseVide;
    QLabel* STDrefcorr;
    QLabel* STchargeutile;
    // Envelope band
    QLineEdit* EditXmin;
    QLineEdit* EditXmax;
    QLineEdit* EditYmin;
    QLineEdit* EditYmax;
    QSpinBox* SpinEditXMineur;
    QSpinBox* SpinEditYMineur;
    QLabel* Lblegabs;
    QLabel* stx;
    QLabel* Lblegord;
    QLabel* sty;
    QCheckBox* CheckBoxArchive;
    QToolButton* BitBtnEnregGraphModele;
    SheetChart* Chart1;
    QMenu* PopupMenuChart;
    // Whether the loading point lies in the envelope, under the chart.
    QLabel* LabelCentrage;
    QGroupBox* Groupboxpoint;
    EditableGrid* AdvStringGridEnveloppe;
    QPushButton* ButtonValid;
    QPushButton* ButtonAddPoint;
    QPushButton* ButtonSupppoint;
    QToolButton* SpinPosUp;
    QToolButton* SpinPosDown;
    QGroupBox* GroupBoxExemple;
    EditableGrid* AdvStringGridDevis;
    QPushButton* ButtonValidDevis;
    QPushButton* ButtonAddDevis;
    QPushButton* ButtonSuppDevis;
    // Bottom line: when the weighing was last saved, until the next change.
    SavedNote* LabelEnregistre;

private:
    // The layout, in TFormPeseeLayout.cpp.
    void buildUi();
    QWidget* buildTopBar();
    QWidget* buildHeaderLine();
    QWidget* buildMiddleBand();
    QWidget* buildCalculs();
    QWidget* buildEnvelopeBand();
    void connectGrids();

    // Shows every field, grid and the chart as the sheet now holds them.
    void showSheet();
    void showChart();
    // A refused cell: its message, then the cursor back on it.
    void showCellMessage(EditableGrid* grid, const std::optional<CellMessage>& message);
    void showWarning(const std::optional<QString>& warning);
    void moveCursor(EditableGrid* grid, const std::optional<CellPosition>& to);
    // What the operator typed, into the sheet, before a handler reads it.
    void takeTyped();

    // What saving would store now, from the widgets.
    SaveContent currentContent();
    // Whether closing may go ahead, asking when there is something to save.
    bool mayClose();
    // The stored weighing type of this weighing; nothing when it could not
    // be read.
    std::optional<TTypePesee> storedType();

    TDataModule1& dm_;
    WeighingSheet sheet_;
    // What was last read or written: the sheet has changes while what
    // saving would store differs from it.
    SaveContent saved_;
    bool closed_ = false;
};

} // namespace zentrova
