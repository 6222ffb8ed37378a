#pragma once

#include "fetchnew/FetchnewContext.h"
#include "fetchnew/StageProgress.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zentrova {

class FetchnewLog;
class FetchnewRun;

// "Recherche d'une mise à jour du composant": the settings with their test
// buttons, the stage display, the download gauge, the digests compared and
// the log. The sequence itself is FetchnewRun's; the window shows it.
class TForm1 : public QWidget {
public:
    // log: the run's log, which the memo shows.
    explicit TForm1(FetchnewLog& log, QWidget* parent = nullptr);

    // The run this window shows and drives (not owned). Its report must be
    // the one report() gives, made before the run. The fields show the
    // run's settings.
    void setRun(FetchnewRun* run);
    // The log lines, stages, gauge and the question, into this window.
    FetchnewReport report();

    // Resets the window and loads the settings through the run.
    void Debut();
    // The run's check and update, the digests shown afterwards.
    void Traitement();
    // "Relancer la recherche de mise à jour": Debut, Traitement, then Fin
    // and the program started when there is one; the window closes then.
    void ButtonstartClick();
    void ButtonSaveClick();
    void ButtoncheckFTPClick();
    void ButtoncheckRTCClick();

    // The log memo's text follows the run's log.
    void showLog();

    QLineEdit* EditFtpini;
    QLabel* StaticTextLocalDir;
    QGroupBox* GroupBoxFtp;
    QLineEdit* EditFtpServer;
    QLineEdit* EditFtpPort;
    QCheckBox* CheckBoxPassive;
    QLineEdit* EditFtpUser;
    QLineEdit* EditFtpPassword;
    QLineEdit* EditRemoteDir;
    QPushButton* ButtoncheckFTP;
    QGroupBox* GroupBoxRTC;
    QCheckBox* CheckBoxRTC;
    QLineEdit* EditRTCServer;
    QLineEdit* EditRTCPort;
    QPushButton* ButtoncheckRTC;
    QGroupBox* GroupBoxFiles;
    QLineEdit* EditKeyReg;
    QLineEdit* EditExeLocalName;
    QLineEdit* EditHlpLocalName;
    QLineEdit* EditExeServerName;
    QLineEdit* EditHlpServerName;
    QGroupBox* GroupBoxMD5;
    QLabel* StaticTextExeLocalMD5;
    QLabel* StaticTextExeServerMD5;
    QLabel* StaticTextHlpLocalMD5;
    QLabel* StaticTextHlpServerMD5;
    QPushButton* ButtonSave;
    QPushButton* Buttonstart;
    // The stage display, in the order of FetchStage, each with its marker.
    std::array<QLabel*, StageProgress::kStages> LabelStages;
    std::array<QLabel*, StageProgress::kStages> LabelMarkers;
    QProgressBar* ProgressBar1;
    QPlainTextEdit* MemoLog;

    const StageProgress& stages() const { return stages_; }

private:
    void fieldsToRun();
    void runToFields();
    void showStages();
    void showDigests();
    void repaintNow();

    FetchnewLog& log_;
    FetchnewRun* run_ = nullptr;
    qsizetype linesShown_ = 0;
    StageProgress stages_;
};

} // namespace zentrova
