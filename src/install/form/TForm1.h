#pragma once

#include <QWidget>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zentrova {

class InstallWizard;

// The installer's first page: the kind of installation and its
// prerequisites. Page 2 opens over it, modal, once they are in place.
class TForm1 : public QWidget {
public:
    explicit TForm1(InstallWizard& wizard, QWidget* parent = nullptr);

    void NextButtonClick();  // "Installer"
    void ClosebuttonClick(); // "&Quitter"
    void RadioButtonMonoClick();
    void RadioButtonServeurClick();
    void RadioButtonClientClick();

    // Whether the installation went to its end: the program's exit status
    // follows it.
    bool installed() const { return installed_; }

    QGroupBox* GroupBoxType;
    QRadioButton* RadioButtonMono;
    QRadioButton* RadioButtonServeur;
    QRadioButton* RadioButtonClient;
    QPushButton* Closebutton;
    QPushButton* NextButton;

private:
    InstallWizard& wizard_;
    bool installed_ = false;
};

} // namespace zentrova
