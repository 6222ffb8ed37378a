/*
 * Builds the fetcher's window and keeps it in step with a FetchnewRun. Settings travel both ways
 * between the fields and the run, while progress comes back through the callbacks made by
 * report(). The search refreshes the fields from the run after each step; the save and test
 * buttons first copy the fields into the run. setRun must be called before any of these, since the
 * handlers use the run without testing for null.
 */
#include "TForm1.h"

#include "TAboutBox.h"
#include "fetchnew/FetchnewLog.h"
#include "fetchnew/FetchnewRun.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentrova {
namespace {

// Text colours of the stage captions, blue until the stage is done and green afterwards.
const QColor kStageWaiting(0, 0, 255);
const QColor kStageDone(0, 128, 0);

// Indexed by the numeric value of FetchStage, so the order must follow that enum. A stage added
// without its caption here would show an empty label.
const char* const kStageCaptions[StageProgress::kStages] = {
    "Lecture des paramètres de connexion FTP",
    "Connexion au serveur FTP",
    "Téléchargement  MD5",
    "Comparaison des versions",
    "Téléchargement des composants",
    "Vérifications",
    "Lancement du composant",
};

QLineEdit* lineEdit(QFormLayout* form, const QString& caption)
{
    auto* edit = new QLineEdit;
    form->addRow(caption, edit);
    return edit;
}

// The text can be selected with the mouse so that a digest can be copied and compared elsewhere.
QLabel* digestLabel(QFormLayout* form, const QString& caption)
{
    auto* label = new QLabel;
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, label);
    return label;
}

} // namespace

TForm1::TForm1(FetchnewLog& log, QWidget* parent) : QWidget(parent), log_(log)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Recherche d'une mise à jour du composant"));

    auto* settingsColumn = new QVBoxLayout;
    auto* fileForm = new QFormLayout;
    EditFtpini = lineEdit(fileForm, QStringLiteral("Fichier FTP.INI"));
    StaticTextLocalDir = new QLabel;
    fileForm->addRow(QStringLiteral("Installé dans"), StaticTextLocalDir);
    settingsColumn->addLayout(fileForm);

    GroupBoxFtp = new QGroupBox(QStringLiteral("Connexion FTP"));
    auto* ftpForm = new QFormLayout(GroupBoxFtp);
    EditFtpServer = lineEdit(ftpForm, QStringLiteral("Serveur FTP"));
    EditFtpPort = lineEdit(ftpForm, QStringLiteral("Port FTP"));
    CheckBoxPassive = new QCheckBox(QStringLiteral("Connexion Passive"));
    ftpForm->addRow(CheckBoxPassive);
    EditFtpUser = lineEdit(ftpForm, QStringLiteral("User FTP"));
    EditFtpPassword = lineEdit(ftpForm, QStringLiteral("M.passe FTP"));
    EditFtpPassword->setEchoMode(QLineEdit::Password);
    // 42 is the character code of '*', shown in place of each typed character.
    EditFtpPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    EditRemoteDir = lineEdit(ftpForm, QStringLiteral("Dossier source"));
    ButtoncheckFTP = new QPushButton(QStringLiteral("Tester"));
    ftpForm->addRow(ButtoncheckFTP);
    settingsColumn->addWidget(GroupBoxFtp);

    GroupBoxRTC = new QGroupBox(QStringLiteral("Horloge"));
    auto* rtcForm = new QFormLayout(GroupBoxRTC);
    CheckBoxRTC = new QCheckBox(QStringLiteral("Synchronisation des horloges"));
    rtcForm->addRow(CheckBoxRTC);
    EditRTCServer = lineEdit(rtcForm, QStringLiteral("Serveur NTP"));
    EditRTCPort = lineEdit(rtcForm, QStringLiteral("Port NTP"));
    ButtoncheckRTC = new QPushButton(QStringLiteral("Tester"));
    rtcForm->addRow(ButtoncheckRTC);
    settingsColumn->addWidget(GroupBoxRTC);

    GroupBoxFiles = new QGroupBox(QStringLiteral("Fichiers"));
    auto* filesForm = new QFormLayout(GroupBoxFiles);
    EditKeyReg = lineEdit(filesForm, QStringLiteral("Clé de registre"));
    EditExeLocalName = lineEdit(filesForm, QStringLiteral("Exe local :"));
    EditHlpLocalName = lineEdit(filesForm, QStringLiteral("Aide local :"));
    EditExeServerName = lineEdit(filesForm, QStringLiteral("Exe distant :"));
    EditHlpServerName = lineEdit(filesForm, QStringLiteral("Aide distant :"));
    settingsColumn->addWidget(GroupBoxFiles);

    GroupBoxMD5 = new QGroupBox(QStringLiteral("Comparaison des MD5 des versions"));
    auto* md5Form = new QFormLayout(GroupBoxMD5);
    StaticTextExeLocalMD5 = digestLabel(md5Form, QStringLiteral("Programme : votre version :"));
    StaticTextExeServerMD5 = digestLabel(md5Form, QStringLiteral("Programme : dernière version :"));
    StaticTextHlpLocalMD5 = digestLabel(md5Form, QStringLiteral("Fichier d'aide : votre version :"));
    StaticTextHlpServerMD5 = digestLabel(md5Form, QStringLiteral("Fichier d'aide : dernière version :"));
    settingsColumn->addWidget(GroupBoxMD5);

    ButtonSave = new QPushButton(QStringLiteral("Enregistrer les paramètres"));
    Buttonstart = new QPushButton(QStringLiteral("Relancer la recherche de mise à jour"));
    settingsColumn->addWidget(ButtonSave);
    settingsColumn->addWidget(Buttonstart);

    auto* stagePanel = new QGridLayout;
    // One grid row for each stage, marker in column 0 and caption in column 1; the row number is
    // the stage's value.
    for (int i = 0; i < StageProgress::kStages; ++i) {
        LabelMarkers[i] = new QLabel(QStringLiteral("=>"));
        LabelStages[i] = new QLabel(QString::fromUtf8(kStageCaptions[i]));
        // The marker keeps its width when it is not shown, so that the
        // captions stay in place as it moves.
        QSizePolicy keep = LabelMarkers[i]->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        LabelMarkers[i]->setSizePolicy(keep);
        stagePanel->addWidget(LabelMarkers[i], i, 0);
        stagePanel->addWidget(LabelStages[i], i, 1);
    }
    // The digests are read in a moment: the stage is counted but not shown.
    LabelStages[int(FetchStage::TelechargementMd5)]->setVisible(false);
    // The empty row after the last stage takes the spare height, which keeps the captions together
    // at the top.
    stagePanel->setRowStretch(StageProgress::kStages, 1);
    auto* stageColumn = new QVBoxLayout;
    stageColumn->addLayout(stagePanel, 1);
    stageColumn->addWidget(new QLabel(QStringLiteral("Progression du téléchargement")));
    ProgressBar1 = new QProgressBar;
    // The gauge callback passes a percentage straight to the bar, hence 0 to 100. QProgressBar
    // ignores a value outside its range.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    stageColumn->addWidget(ProgressBar1);

    auto* top = new QHBoxLayout;
    top->addLayout(settingsColumn, 1);
    top->addLayout(stageColumn);
    MemoLog = new QPlainTextEdit;
    MemoLog->setReadOnly(true);
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Until now the widgets and nested layouts had no window. Installing them under this layout
    // makes the form the parent that deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MemoLog, 1);

    connect(ButtoncheckFTP, &QPushButton::clicked, this, &TForm1::ButtoncheckFTPClick);
    connect(ButtoncheckRTC, &QPushButton::clicked, this, &TForm1::ButtoncheckRTCClick);
    connect(ButtonSave, &QPushButton::clicked, this, &TForm1::ButtonSaveClick);
    connect(Buttonstart, &QPushButton::clicked, this, &TForm1::ButtonstartClick);
    // Gives the captions their first colours and hides the markers of the other stages, before any
    // stage is reported.
    showStages();
}

// The run is not owned and must stay alive while the form can still handle events. The fields are
// filled at once, replacing what they showed.
void TForm1::setRun(FetchnewRun* run)
{
    run_ = run;
    runToFields();
}

// The callbacks capture this form, so it must outlive whatever run holds the report. It can be
// called before setRun, because none of the callbacks uses the run; this is what lets the run be
// built from it.
FetchnewReport TForm1::report()
{
    FetchnewReport report;
    report.log = [this](const QString& text) {
        log_.add(text);
        showLog();
        repaintNow();
    };
    report.stageDone = [this](FetchStage stage) {
        stages_.done(stage);
        showStages();
        repaintNow();
    };
    report.gauge = [this](int percent) {
        ProgressBar1->setValue(percent);
        repaintNow();
    };
    report.confirmUpdate = [this](const QString& description) {
        // An empty description gets a plain yes/no question, since the description dialog would
        // have nothing to show.
        const bool yes =
            description.isEmpty()
                ? messages().question(QStringLiteral("Une mise à jour est disponible,voulez-vous l'installer ?"))
                : TAboutBox::ask(description, this);
        // The run goes straight on after the answer, without returning to the event loop, so the
        // area the box covered is painted now.
        if (isVisible())
            repaint();
        return yes;
    };
    return report;
}

// The steps run on this thread: what they show is painted as they go.
void TForm1::repaintNow()
{
    // User input is left out: a click handled here would enter a button handler while a step is
    // still running.
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Appends only what the memo lacks. With 5 lines shown and 8 in the log, indexes 5, 6 and 7 are
// added. If the log now has 2 lines, fewer than shown, it was restarted: the memo is cleared and
// both are written.
void TForm1::showLog()
{
    const QStringList& lines = log_.lines();
    if (lines.size() < linesShown_) {
        MemoLog->clear();
        linesShown_ = 0;
    }
    for (; linesShown_ < lines.size(); ++linesShown_)
        MemoLog->appendPlainText(lines.at(linesShown_));
}

// Redraws the whole panel from stages_, so it can be called at any time. At most one marker shows,
// on the row whose number equals the current marker stage.
void TForm1::showStages()
{
    for (int i = 0; i < StageProgress::kStages; ++i) {
        QPalette palette = LabelStages[i]->palette();
        palette.setColor(QPalette::WindowText, stages_.isDone(FetchStage(i)) ? kStageDone : kStageWaiting);
        LabelStages[i]->setPalette(palette);
        LabelMarkers[i]->setVisible(stages_.marker() == FetchStage(i));
    }
}

// The run may have no engine yet, and the four labels are then emptied so that no digest of an
// earlier search stays on screen.
void TForm1::showDigests()
{
    const UpdateEngine* engine = run_->engine();
    StaticTextExeLocalMD5->setText(engine ? engine->localExeDigest : QString());
    StaticTextExeServerMD5->setText(engine ? engine->serverExeDigest : QString());
    StaticTextHlpLocalMD5->setText(engine ? engine->localHlpDigest : QString());
    StaticTextHlpServerMD5->setText(engine ? engine->serverHlpDigest : QString());
}

// The counterpart of fieldsToRun: a setting added to one must be added to the other, or the window
// and the run will disagree. The installation folder is only shown, so it has no way back.
void TForm1::runToFields()
{
    const FetchnewSettings& s = run_->settings;
    EditFtpini->setText(run_->ftpinifilename);
    StaticTextLocalDir->setText(run_->localDir);
    EditFtpServer->setText(s.ftpServer);
    EditFtpPort->setText(s.ftpPort);
    CheckBoxPassive->setChecked(s.passive);
    EditFtpUser->setText(s.user);
    EditFtpPassword->setText(s.password);
    EditRemoteDir->setText(s.dir);
    CheckBoxRTC->setChecked(s.syncTime);
    EditRTCServer->setText(s.rtcServer);
    EditRTCPort->setText(s.rtcPort);
    EditKeyReg->setText(s.keyReg);
    EditExeLocalName->setText(s.exeLocalName);
    EditHlpLocalName->setText(s.hlpLocalName);
    EditExeServerName->setText(s.exeServerName);
    EditHlpServerName->setText(s.hlpServerName);
}

// Changes the run's own settings, not a copy, so the edited values stay in force after a test or a
// save until something replaces them.
void TForm1::fieldsToRun()
{
    FetchnewSettings& s = run_->settings;
    run_->ftpinifilename = EditFtpini->text();
    s.ftpServer = EditFtpServer->text();
    s.ftpPort = EditFtpPort->text();
    s.passive = CheckBoxPassive->isChecked();
    s.user = EditFtpUser->text();
    s.password = EditFtpPassword->text();
    s.dir = EditRemoteDir->text();
    s.syncTime = CheckBoxRTC->isChecked();
    s.rtcServer = EditRTCServer->text();
    s.rtcPort = EditRTCPort->text();
    s.keyReg = EditKeyReg->text();
    s.exeLocalName = EditExeLocalName->text();
    s.hlpLocalName = EditHlpLocalName->text();
    s.exeServerName = EditExeServerName->text();
    s.hlpServerName = EditHlpServerName->text();
}

// Clears the stages and gauge left by an earlier search before the run starts again.
void TForm1::Debut()
{
    stages_.reset();
    showStages();
    ProgressBar1->setValue(0);
    // Only the settings path is taken from the window. Edits in the other fields are overwritten
    // by runToFields below, with whatever settings the run holds after its own Debut.
    run_->ftpinifilename = EditFtpini->text();
    run_->Debut();
    runToFields();
    showDigests();
    showLog();
}

// Expects Debut to have been called first. The fields are filled again because the step may change
// the run's settings or folder, and the digests can now be shown if an engine exists.
void TForm1::Traitement()
{
    run_->Traitement();
    runToFields();
    showDigests();
    showLog();
}

// Follows the same order as the automatic start. A run that must end closes the window without
// Fin, and an empty ApptoStart leaves it open with nothing started.
void TForm1::ButtonstartClick()
{
    Debut();
    Traitement();
    if (run_->mustEnd()) {
        close();
        return;
    }
    if (run_->ApptoStart.isEmpty())
        return;
    run_->Fin();
    showLog();
    // Called after Fin, so the run is finished before the program starts. An error keeps the
    // window open so that the log can still be read.
    const QString error = run_->startProgram();
    if (!error.isEmpty()) {
        messages().error(error);
        return;
    }
    close();
}

void TForm1::ButtonSaveClick()
{
    // The path in the settings field is copied along with the values, so the run has both before
    // it saves.
    fieldsToRun();
    run_->saveParameters();
}

void TForm1::ButtoncheckFTPClick()
{
    // The test uses what is typed now, saved or not.
    fieldsToRun();
    run_->testFtp();
    showLog();
}

void TForm1::ButtoncheckRTCClick()
{
    fieldsToRun();
    run_->testClock();
    // Catches up with lines that reached the log without passing through the report's log
    // callback; if there are none, nothing is added.
    showLog();
}

} // namespace zentrova
