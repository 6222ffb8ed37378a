#pragma once

#include "uninstall/UninstallDetection.h"
#include "uninstall/UninstallEnvironment.h"
#include "uninstall/Uninstaller.h"

#include <QMainWindow>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zentrova {

// "Zentrova 2.0 : Désinstallation": what is installed, and the boxes of
// what to remove. The detection and the removal are the model's; this
// page shows the first and opens the page that runs the second.
class TMainForm : public QMainWindow {
public:
    explicit TMainForm(UninstallEnvironment env, QWidget* parent = nullptr);

    // Looks at the machine once. False when there is nothing to remove:
    // the warning has been shown and the uninstaller ends.
    bool FormCreate();
    // "&Suivant": asks for confirmation, then the removal page, modal;
    // this page comes back afterwards unless the removal page ended the
    // uninstaller.
    void NextButtonClick();
    // "&Quitter".
    void AnnuleButtonClick();

    UninstallChoice choice() const;
    const UninstallFindings& findings() const { return found_; }

    QPlainTextEdit* MemoNote;
    QLabel* LabelRecherche;
    QLabel* LabelFB;
    QLabel* LabelDB;
    QLabel* LabelIHM;
    QLabel* LabelStatusFB;
    QLabel* LabelStatusDB;
    QLabel* LabelStatusIHM;
    QLabel* LabelSelection;
    QCheckBox* CheckBoxUninstFB;
    QCheckBox* CheckBoxDB;
    QCheckBox* CheckBoxIHM;
    QPushButton* AnnuleButton;
    QPushButton* NextButton;

    // 1 while detecting, 2 once the boxes can be ticked.
    int Etape = 1;

private:
    void showStatus(const QString& text);

    UninstallEnvironment env_;
    UninstallFindings found_;
};

} // namespace zentrova
