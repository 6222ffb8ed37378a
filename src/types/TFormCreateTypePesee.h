#pragma once

#include "types/TypeEditor.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zentrova {

class EditableGrid;
class SavedNote;
class TDataModule1;

// The weighing-type editor: one type's texts, variables, computations,
// gear, chart legends and limits, schema and envelope. The editor model
// checks and saves; this dialog hands it what the operator typed and shows
// what it holds and says. It stays open after saving; Esc does not close
// it, and closing it with changes not saved asks first.
class TFormCreateTypePesee : public QDialog {
    Q_OBJECT
public:
    explicit TFormCreateTypePesee(TDataModule1& dm, QWidget* parent = nullptr);
    ~TFormCreateTypePesee() override;

    // How the list opens the editor: a type from scratch, or the entries of
    // a stored type (as a new type with asNew).
    void startBlank();
    void fillFrom(const TTypePesee& type, bool asNew);

    const TypeEditor& editor() const { return editor_; }

    // Every way of closing comes here: with something left to save, the
    // operator may save, drop the changes or stay.
    void done(int r) override;

    // Handlers, public so that they can be driven directly.
    void FormCreate();
    // Whether the type was stored.
    bool ButtonValidClick();
    void ButtonChargeimageClick();
    // The part of "Charger - Changer" after the file dialog.
    void ChargeImage(const QString& fileName);
    void Button1Click();
    void ComboBoxLibelleabscisseChange();
    void EditFloatValExit(QLineEdit* box);
    void AdvStringGridEnveloppeEditCellDone(int ACol, int ARow);
    void AdvStringGridEnveloppeEditChange(int ACol, int ARow);
    void ButtonValidEnveloppeClick();
    void ButtonAddPointClick();
    void ButtonSupppointClick();
    void SpinPosUpClick();
    void SpinPosDownClick();

    QGroupBox* GroupBoxIdentification;
    QLineEdit* EditId;
    QGroupBox* GroupBoxLibelles;
    QLineEdit* Editlib;
    QLineEdit* Editlibref;
    QLineEdit* Editlibniveau;
    QGroupBox* GroupBoxVariables;
    QLineEdit* Editlibformule1;
    QLineEdit* Editlibformule2;
    QLineEdit* Editlibformule3;
    QLineEdit* Editformule1;
    QLineEdit* Editformule2;
    QLineEdit* Editformule3;
    QLineEdit* Editvalvar1;
    QLineEdit* Editvalvar2;
    QLineEdit* Editvalvar3;
    QGroupBox* GroupBoxCalcul1;
    QLineEdit* Editlibformule4;
    QComboBox* ComboBoxformule4;
    QGroupBox* GroupBoxCalcul2;
    QLineEdit* Editlibformule5;
    QComboBox* ComboBoxformule5;
    QGroupBox* GroupBoxTrain;
    QComboBox* ComboBoxTypeTrain;
    QGroupBox* GroupBoxLegendeAbscisse;
    QComboBox* ComboBoxLibelleabscisse;
    QGroupBox* GroupBoxLegendeOrdonnee;
    QComboBox* ComboBoxLibelleordonnees;
    QGroupBox* GroupBoxLimites;
    QLineEdit* EditXmin;
    QLineEdit* Editxmax;
    QLineEdit* editnbxmin;
    QLineEdit* EditYmin;
    QLineEdit* Editymax;
    QLineEdit* editnbymin;
    QGroupBox* GroupBoxDonneesGraphiques;
    QGroupBox* GroupBoxSchema;
    QLabel* Image1;
    QPushButton* ButtonChargeimage;
    QPushButton* Button1;
    QGroupBox* GroupBoxEnveloppe;
    EditableGrid* AdvStringGridEnveloppe;
    QPushButton* ButtonValidEnveloppe;
    QPushButton* ButtonAddPoint;
    QPushButton* ButtonSupppoint;
    QToolButton* SpinPosUp;
    QToolButton* SpinPosDown;
    QPushButton* ButtonValid;
    // Says when the type was last stored, until the next change.
    SavedNote* LabelEnregistre;

private:
    QWidget* buildTexts();
    QWidget* buildChart();
    void connectControls();
    // What the operator typed, into the model, before a handler reads it.
    void takeTyped();
    // Every control as the model now holds it.
    void showEditor();
    void showPicture();
    void showCellMessage(const std::optional<CellMessage>& message);
    void moveCursor(const std::optional<CellPosition>& to);
    void showMessage(const EditorMessage& message);

    TDataModule1& dm_;
    TypeEditor editor_;
};

} // namespace zentrova
