#pragma once

#include "uninstall/Uninstaller.h"

#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zentrova {

// "Détail de la désinstallation": runs the removal the first page's boxes
// chose, as often as asked, and shows its log and progress.
class TFormCaseCoche : public QDialog {
public:
    TFormCaseCoche(UninstallEnvironment env, UninstallFindings found, UninstallChoice choice,
                   QWidget* parent = nullptr);

    // "Désinstaller": the removal, then the closing question.
    void ButtonUninstallClick();
    // Saves the log; called however the page closes.
    void FormClose();

    // Whether the person chose to leave the uninstaller.
    bool ending() const { return ending_; }
    const UninstallLog& log() { return uninstaller_.log(); }

    QPlainTextEdit* MemoLog;
    QPushButton* ButtonUninstall;
    QProgressBar* ProgressBar1;

protected:
    void done(int result) override;

private:
    void showLog();

    Uninstaller uninstaller_;
    UninstallChoice choice_;
    qsizetype linesShown_ = 0;
    bool ending_ = false;
};

} // namespace zentrova
