/*
 * Edits the scale's type, serial number and last calibration date, and the logo for printing, all
 * kept in one parameter record. charge fills the fields from the database, both on creation and on
 * Annuler, which drops what was typed but does not close the window; ButtonValideClick checks the
 * date and writes the record. A chosen logo first waits in logoFile_ and reaches the data module's
 * LogoFilename only on Valider. The calibration reminder is worked out afresh whenever the date
 * changes.
 */
#include "admin/TParamImpForm.h"

#include "admin/LogoFileDialog.h"
#include "engine/CalibrationDue.h"
#include "engine/DateBox.h"
#include "platform/MessageService.h"
#include "store/Pictures.h"
#include "store/TDataModule1.h"
#include "ui/KeepOpenOnEscape.h"
#include "ui/Named.h"
#include "ui/SavedNote.h"

#include <QDate>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentrova {

namespace {

// Longest text the type and serial number fields accept.
constexpr int kMaxText = 32;
constexpr int kPreviewWidth = 120;
constexpr int kPreviewHeight = 80;
// What the operator is told a logo may measure, and what is checked.
constexpr int kLogoMaxWidth = 115;
constexpr int kLogoMaxHeight = 100;
constexpr int kLabelWidth = 360;

// False for an empty path, as a cancelled choice gives, and for a folder, so callers need no test
// of their own before using the file.
bool isExistingFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// A path has few spaces to wrap at: it may also break after each folder.
QString breakableAtFolders(QString path) { return path.replace(QLatin1Char('/'), QStringLiteral("/\u200B")); }

} // namespace

// The widgets must exist before FormCreate, which loads the stored values into them. chooseLogo
// holds the function that asks for a file, and ButtonchangelogoClick goes through it rather than
// naming the dialog.
TParamImpForm::TParamImpForm(TDataModule1& dm, const InstallSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      chooseLogo(&LogoFileDialog::choose), dm_(dm), validityMonths_(settings.calibrationValidityMonths)
{
    setObjectName(QStringLiteral("ParamImpForm"));
    buildUi();
    keepOpenOnEscape(this);
    FormCreate();
}

void TParamImpForm::buildUi()
{
    setWindowTitle(QStringLiteral("Paramètres de la balance et logo pour impression"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(buildScale());
    root->addWidget(buildLogo());
    auto* buttons = new QHBoxLayout;
    ButtonValide = button(this, "ButtonValide", QStringLiteral("Valider"));
    ButtonAnnule = button(this, "ButtonAnnule", QStringLiteral("Annuler"));
    buttons->addStretch(1);
    buttons->addWidget(ButtonValide);
    buttons->addWidget(ButtonAnnule);
    root->addLayout(buttons);
    LabelEnregistre = new SavedNote(this);
    root->addWidget(LabelEnregistre);
    // Ties the window to the size its content asks for: the operator cannot resize it, and it
    // follows if a long path needs more lines.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only after both groups are built, because the logo button and the date field are
    // created there.
    connect(ButtonValide, &QPushButton::clicked, this, &TParamImpForm::ButtonValideClick);
    connect(ButtonAnnule, &QPushButton::clicked, this, &TParamImpForm::ButtonAnnuleClick);
    connect(Buttonchangelogo, &QPushButton::clicked, this, &TParamImpForm::ButtonchangelogoClick);
    connect(MaskEditDateEtal, &QLineEdit::textChanged, this, &TParamImpForm::showCalibrationDue);
    LabelEnregistre->clearOnEditsIn(this);
}

QGroupBox* TParamImpForm::buildScale()
{
    GroupBoxBalance = named(new QGroupBox(QStringLiteral("Balance employée"), this), "GroupBoxBalance");
    auto* form = new QFormLayout(GroupBoxBalance);
    EditTypeBalance = named(new QLineEdit(GroupBoxBalance), "EditTypeBalance");
    EditNumSerie = named(new QLineEdit(GroupBoxBalance), "EditNumSerie");
    for (QLineEdit* e : {EditTypeBalance, EditNumSerie}) {
        e->setMaxLength(kMaxText);
        e->setMinimumWidth(260);
    }
    MaskEditDateEtal = named(new QLineEdit(GroupBoxBalance), "MaskEditDateEtal");
    // Each 9 takes a digit and the character after the semicolon, a space, shows the places still
    // empty. The slashes stay put, so an untouched field displays as two slashes among blanks.
    MaskEditDateEtal->setInputMask(QStringLiteral("99/99/9999; "));
    MaskEditDateEtal->setFixedWidth(90);
    form->addRow(QStringLiteral("Type"), EditTypeBalance);
    form->addRow(QStringLiteral("N° de série"), EditNumSerie);
    form->addRow(QStringLiteral("Date du dernière étalonnage"), MaskEditDateEtal);

    LabelProchainEtalonnage = named(new QLabel(GroupBoxBalance), "LabelProchainEtalonnage");
    // The wording never changes; showCalibrationDue only shows or hides it.
    LabelEtalonnageEchu = named(new QLabel(calibrationExpiredText(), GroupBoxBalance), "LabelEtalonnageEchu");
    LabelEtalonnageEchu->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Its room is kept, so that the screen does not widen as a date is typed.
    QSizePolicy keepRoom = LabelEtalonnageEchu->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    LabelEtalonnageEchu->setSizePolicy(keepRoom);
    LabelEtalonnageEchu->hide();
    auto* reminder = new QHBoxLayout;
    reminder->addWidget(LabelProchainEtalonnage);
    reminder->addWidget(LabelEtalonnageEchu);
    reminder->addStretch(1);
    form->addRow(QString(), reminder);
    return GroupBoxBalance;
}

QGroupBox* TParamImpForm::buildLogo()
{
    GroupBoxLogo = named(new QGroupBox(QStringLiteral("Logo"), this), "GroupBoxLogo");
    auto* grid = new QGridLayout(GroupBoxLogo);
    LabelLogoFilename = named(new QLabel(GroupBoxLogo), "LabelLogoFilename");
    LabelLogoFilename->setWordWrap(true);
    LabelLogoFilename->setFixedWidth(kLabelWidth);
    // Room for two lines from the start, so that going from no logo to a path of one or two lines
    // does not change the window's height.
    LabelLogoFilename->setMinimumHeight(2 * fontMetrics().height());
    LabelLogoFilename->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImageLogo = named(new QLabel(GroupBoxLogo), "ImageLogo");
    ImageLogo->setFixedSize(kPreviewWidth, kPreviewHeight);
    ImageLogo->setAlignment(Qt::AlignCenter);
    ImageLogo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Buttonchangelogo =
        button(GroupBoxLogo, "Buttonchangelogo", QStringLiteral("..."), QStringLiteral("Changer de logo"));
    Buttonchangelogo->setFixedWidth(28);
    grid->addWidget(LabelLogoFilename, 0, 0, 1, 3);
    grid->addWidget(ImageLogo, 1, 1, Qt::AlignCenter);
    grid->addWidget(Buttonchangelogo, 1, 2, Qt::AlignBottom);
    // The limits are written out here and again in the warning of ButtonchangelogoClick: change
    // them together with kLogoMaxWidth and kLogoMaxHeight.
    grid->addWidget(new QLabel(QStringLiteral("Taille maximale :  115 pixels par 100 pixels"), GroupBoxLogo), 2, 0, 1,
                    3, Qt::AlignHCenter);
    // The outer columns share the spare width equally, which keeps the preview near the middle
    // despite the button on its right.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    return GroupBoxLogo;
}

void TParamImpForm::FormCreate() { charge(); }

void TParamImpForm::ButtonAnnuleClick() { charge(); }

// Brings the form back to what is stored, overwriting anything typed or chosen since.
void TParamImpForm::charge()
{
    // Forgotten first, so that a failed read or a logo file since removed leaves no path waiting
    // to be saved.
    setLogoFileName(QString());
    bool trtok = false;
    const TParam p = dm_.GetParam(true, trtok);
    EditTypeBalance->setText(p.BAL_TYPE);
    EditNumSerie->setText(p.BAL_SN);
    MaskEditDateEtal->setText(p.BAL_DER_ETAL);
    // Called outright because textChanged stays silent when the loaded date equals the one already
    // shown, for instance an empty one at creation.
    showCalibrationDue();
    if (trtok && isExistingFile(p.LOGO_FILENAME)) {
        dm_.LogoFilename = p.LOGO_FILENAME;
        setLogoFileName(p.LOGO_FILENAME);
        showLogo(p.LOGO_FILENAME);
    } else {
        // A logo chosen but not saved must not stay in view as if stored.
        ImageLogo->clear();
    }
}

// Puts the picture in the frame, or returns false and leaves the frame as it was if the file
// cannot be read as JPEG.
bool TParamImpForm::showLogo(const QString& file)
{
    const QFileInfo info(file);
    QImage picture;
    if (!LoadJPEGPictureFile(picture, info.path(), info.fileName()))
        return false;
    // Only shrinks, never enlarges. A logo of the full 115 x 100 is too tall for the 120 x 80
    // frame and shows at 92 x 80.
    QPixmap shown = QPixmap::fromImage(picture);
    // A logo stored before the size was checked still fits the frame.
    if (shown.width() > kPreviewWidth || shown.height() > kPreviewHeight)
        shown = shown.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ImageLogo->setPixmap(shown);
    return true;
}

void TParamImpForm::ButtonchangelogoClick()
{
    // The chooser opens on the logo in use; without one it opens in the documents folder and
    // proposes logo.jpg.
    const bool current = isExistingFile(dm_.LogoFilename);
    const QFileInfo logo(dm_.LogoFilename);
    const QString chosen = chooseLogo(this, current ? logo.absolutePath() : dm_.MesDocDir,
                                      current ? logo.fileName() : QStringLiteral("logo.jpg"));
    // A cancelled choice is an empty path and passes by without a message. A picture of exactly
    // 115 x 100 is accepted, one of 116 x 100 is not.
    if (isExistingFile(chosen)) {
        const QFileInfo info(chosen);
        QImage picture;
        if (!LoadJPEGPictureFile(picture, info.path(), info.fileName()))
            messages().warning(QStringLiteral("Ce fichier n'est pas une image JPEG lisible :\r") + chosen);
        else if (picture.width() > kLogoMaxWidth || picture.height() > kLogoMaxHeight)
            messages().warning(QStringLiteral("Cette image est trop grande : \rnous vous demandons de ne pas utiliser "
                                              "de photos de plus de\r115 Pixels de Large et de 100 Pixels de haut"));
        else {
            // Nothing is stored yet. The saved note goes, since the form now differs from the
            // record.
            setLogoFileName(chosen);
            LabelEnregistre->clear();
        }
    }
    // Draws whichever logo is now waiting: the new one, or the former one after a refusal or a
    // cancelled choice.
    if (isExistingFile(logoFile_))
        showLogo(logoFile_);
}

// True only once the record is written. A wrong date stops it before anything is changed and puts
// the cursor back in the field.
bool TParamImpForm::ButtonValideClick()
{
    LabelEnregistre->clear();
    // displayText keeps the blanks of the mask, which text would drop, so a half-filled date keeps
    // its digits in their places for the check.
    const QString date = MaskEditDateEtal->displayText();
    if (!dateBoxAcceptable(date)) {
        messages().warning(QStringLiteral("Date du dernière étalonnage incorrecte"));
        MaskEditDateEtal->setFocus();
        return false;
    }
    TParam p;
    p.BAL_TYPE = EditTypeBalance->text();
    p.BAL_SN = EditNumSerie->text();
    p.BAL_DER_ETAL = date;
    // Without a usable file the record goes out with an empty logo name.
    if (isExistingFile(logoFile_)) {
        p.LOGO_FILENAME = logoFile_;
        dm_.LogoFilename = logoFile_;
    }
    if (!dm_.UpdateParam(p, true))
        return false;
    LabelEnregistre->showSaved(QStringLiteral("Paramètres enregistrés"));
    return true;
}

// Keeps the path and its label in step. The label's text holds invisible break marks after the
// slashes, so the path must be read from logoFile_ and not from the label; the tooltip shows it
// unaltered.
void TParamImpForm::setLogoFileName(const QString& file)
{
    logoFile_ = file;
    LabelLogoFilename->setText(breakableAtFolders(file));
    LabelLogoFilename->setToolTip(file);
}

void TParamImpForm::showCalibrationDue()
{
    // Runs at each keystroke in the date field, so it is also given half-typed dates. The due date
    // rests on the validity in months from the installation settings and is compared with today's
    // date.
    const CalibrationDue due = calibrationDue(MaskEditDateEtal->displayText(), validityMonths_, QDate::currentDate());
    LabelProchainEtalonnage->setText(due.nextText());
    LabelEtalonnageEchu->setVisible(due.expired);
}

} // namespace zentrova
