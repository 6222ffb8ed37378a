#pragma once

#include "store/Records.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zentrova {

class ListGrid;
class TDataModule1;
class WeighingSheet;

// The aircraft register: one aircraft at a time, browsed by its number,
// created, changed and deleted, with the weighings of the shown aircraft
// listed below it and opened, added, copied, archived and deleted from
// there. Handlers are public so that they can be driven directly.
class TAircraftForm : public QDialog {
    Q_OBJECT
public:
    explicit TAircraftForm(TDataModule1& dm, QWidget* parent = nullptr);
    ~TAircraftForm() override;

    // Changing the shown aircraft, and creating one (both set then).
    bool Modifying = false;
    bool Inserting = false;

    void FormCreate();
    void FormResize();
    void ButtonValideIdClick();
    // The operator changed the number box.
    void EditIdAirCraftChange();
    void EditIdAirCraftKeyPress(int key);
    void ButtonsearchimmatClick();
    void BitBtnFirstClick();
    void BitBtnPrevClick();
    void BitBtnNextClick();
    void BitBtnLastClick();
    void ButtonNewClick();
    void ButtonModifyClick();
    void ButtonValidClick();
    void ButtonAnnulClick();
    void ButtonDelAirCraftClick();

    // The weighings of the shown aircraft. Rows are grid rows, 1 for the
    // first under the headers.
    void AdvStringGridPeseeClickCell(int ARow, int ACol);
    void AdvStringGridPeseeDblClickCell(int ARow, int ACol);
    void ButtonAddPeseeClick();
    void ButtonModPeseeClick();
    void ButtonDelPeseeClick();
    void ButtonValidPeseeClick();
    void ButtonCopieClick();

    void AfficheAvion(const TAvion& avion);
    TAvion LitSaisieAvion() const;
    bool ControleSaisieAvion();

    // "Identification"
    QGroupBox* GroupBoxIdentification;
    QLineEdit* EditIdAirCraft;
    QPushButton* ButtonValideId;
    QPushButton* Buttonsearchimmat;
    QPushButton* BitBtnFirst;
    QPushButton* BitBtnPrev;
    QPushButton* BitBtnNext;
    QPushButton* BitBtnLast;
    QPushButton* ButtonNew;
    // Editing
    QPushButton* ButtonModify;
    QPushButton* ButtonValid;
    QPushButton* ButtonAnnul;
    QPushButton* ButtonDelAirCraft;
    // The data area: the entries on the left, what the store keeps on the
    // right.
    QWidget* PanelData;
    QWidget* PanelDataLeft;
    QLineEdit* EditImmat;
    QLineEdit* EditType;
    QLineEdit* EditMTOW;
    QGroupBox* GroupBoxPremPesee;
    QLineEdit* MaskEditPremPeseeDate;
    QLineEdit* EditPremPeseeLieu;
    QLineEdit* EditPremPeseeMasse;
    QLineEdit* EditPremPeseeMasseCorr;
    QLabel* StDcre;
    QLabel* StCopecre;
    QLabel* StDmaj;
    QLabel* StCopemaj;
    QGroupBox* GroupBoxDerPesee;
    QLabel* StDateDerPesee;
    QLabel* StLieuDerPesee;
    QLabel* StIdDerPesee;
    QLabel* LabelMasseDerPesee;
    QLabel* LabelMesureeDerPesee;
    QLabel* LabelCorrigeeDerPesee;
    QLabel* StMasseDerPesee;
    QLabel* StMasseCorrDerPesee;
    QLabel* StTypePeseeDerPesee; // hidden
    // "Pesées effectuées sur cet appareil"
    QGroupBox* GroupBoxPesees;
    ListGrid* AdvStringGridPesee;
    QPushButton* ButtonAddPesee;
    QPushButton* ButtonDelPesee;
    QPushButton* ButtonValidPesee;
    QPushButton* ButtonModPesee;
    QPushButton* ButtonCopie;
    QLabel* Labelidpesee; // hidden
    QLabel* Labelarchive; // hidden

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    QWidget* buildIdentification();
    QWidget* buildDataArea();
    QWidget* buildWeighings();
    void connectControls();

    // The lookup of "Consulter", also run after saving and cancelling.
    void lookUp();
    // A browsing read: the aircraft found is shown with its weighings,
    // nothing changes when there is none.
    void browse(int action);
    // Fills the weighing list of an aircraft; false when the store failed.
    bool chargeListePesee(const QString& idavion);
    // Reads the shown aircraft again after one of its weighings changed,
    // shows it and fills its list; false when the read failed.
    bool showAircraftAgain();
    // What a button was to work on is no longer in the database: the
    // aircraft and its list are read again, so that its row goes, and the
    // operator is told why nothing opens.
    void deletedElsewhere(const QString& text);
    void clearSelection();
    // Enables what the mode allows: browsing, or changing or creating.
    void showMode();
    // Where the keyboard goes once an edit or a deletion of the aircraft has
    // ended: never to a delete button.
    void focusAfterEditing();
    // Shows PeseeEncours on the weighing sheet while the register is
    // hidden, then forgets it and lists the weighings again.
    void openSheet();

    TDataModule1& dm_;
    // What the shown aircraft's row held when read: "Valider" asks before
    // writing over what another workstation stored since.
    QString shownVersion_;
};

} // namespace zentrova
