#pragma once

#include "platform/InstallSettings.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zentrova {

class SavedNote;
class TDataModule1;

// The scale used for weighings (type, serial number, last calibration) and
// the logo the report prints, as the one stored row of parameters. Esc does
// not close it: only its close box does. Handlers are public so that they
// can be driven directly.
class TParamImpForm : public QDialog {
    Q_OBJECT
public:
    // Asks for a logo file, starting in folder with proposedName typed in;
    // empty when none was chosen.
    using LogoChooser = std::function<QString(QWidget* parent, const QString& folder, const QString& proposedName)>;

    TParamImpForm(TDataModule1& dm, const InstallSettings& settings, QWidget* parent = nullptr);

    void FormCreate();
    void ButtonAnnuleClick();
    void ButtonchangelogoClick();
    // Whether the row was stored.
    bool ButtonValideClick();

    // The logo file the label names, empty when none.
    const QString& logoFileName() const { return logoFile_; }

    // The file dialog of "...", replaced where no operator is there to
    // answer it.
    LogoChooser chooseLogo;

    // "Balance employée"
    QGroupBox* GroupBoxBalance;
    QLineEdit* EditTypeBalance;
    QLineEdit* EditNumSerie;
    QLineEdit* MaskEditDateEtal;
    QLabel* LabelProchainEtalonnage;
    QLabel* LabelEtalonnageEchu;
    // "Logo"
    QGroupBox* GroupBoxLogo;
    QLabel* LabelLogoFilename;
    QLabel* ImageLogo;
    QPushButton* Buttonchangelogo;
    QPushButton* ButtonValide;
    QPushButton* ButtonAnnule;
    // When the parameters were last stored, until the next change.
    SavedNote* LabelEnregistre;

private:
    void buildUi();
    QGroupBox* buildScale();
    QGroupBox* buildLogo();
    // Reads the stored row into the boxes and the logo.
    void charge();
    void setLogoFileName(const QString& file);
    // Draws a JPEG file into the preview; false when it cannot be read.
    bool showLogo(const QString& file);
    // The reminder under the date box, for the date as it stands.
    void showCalibrationDue();

    TDataModule1& dm_;
    int validityMonths_;
    QString logoFile_;
};

} // namespace zentrova
