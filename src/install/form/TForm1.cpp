/*
 * First page of the installer: the radio buttons set the mode directly in the shared wizard, and
 * the install button runs the prerequisites and then opens the second page as a modal dialog. The
 * page itself keeps only whether the installation was completed, which runInstallWindow reads for
 * the exit status once the event loop has ended.
 */
#include "install/form/TForm1.h"

#include "install/InstallWizard.h"
#include "install/form/TFormInstall.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zentrova {

TForm1::TForm1(InstallWizard& wizard, QWidget* parent) : QWidget(parent), wizard_(wizard)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Installation de Zentrova 2.0"));

    GroupBoxType = new QGroupBox(QStringLiteral("Type d'installation"), this);
    GroupBoxType->setObjectName(QStringLiteral("GroupBoxType"));
    // The three buttons share GroupBoxType as parent, which makes them exclusive: checking one
    // unchecks the others.
    RadioButtonMono = new QRadioButton(QStringLiteral("Mono poste"), GroupBoxType);
    RadioButtonMono->setObjectName(QStringLiteral("RadioButtonMono"));
    RadioButtonServeur = new QRadioButton(QStringLiteral("Composant serveur de la version multiposte"), GroupBoxType);
    RadioButtonServeur->setObjectName(QStringLiteral("RadioButtonServeur"));
    RadioButtonClient = new QRadioButton(QStringLiteral("Client seulement"), GroupBoxType);
    RadioButtonClient->setObjectName(QStringLiteral("RadioButtonClient"));
    auto* choices = new QVBoxLayout(GroupBoxType);
    choices->addWidget(RadioButtonMono);
    choices->addWidget(RadioButtonServeur);
    choices->addWidget(RadioButtonClient);

    Closebutton = new QPushButton(QStringLiteral("&Quitter"), this);
    Closebutton->setObjectName(QStringLiteral("Closebutton"));
    NextButton = new QPushButton(QStringLiteral("Installer"), this);
    NextButton->setObjectName(QStringLiteral("NextButton"));
    NextButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Closebutton);
    buttons->addWidget(NextButton);
    auto* page = new QVBoxLayout(this);
    page->addWidget(GroupBoxType);
    page->addLayout(buttons);

    // The wizard's mode is the one shown: "Mono poste" unless told otherwise.
    RadioButtonMono->setChecked(wizard_.mode == InstallMode::OneWorkstation);
    RadioButtonServeur->setChecked(wizard_.mode == InstallMode::ServerComponent);
    RadioButtonClient->setChecked(wizard_.mode == InstallMode::ClientOnly);
    // A change of choice emits toggled twice, once from the button switched off and once from the
    // one switched on. Only the latter may set the mode.
    connect(RadioButtonMono, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButtonMonoClick();
    });
    connect(RadioButtonServeur, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButtonServeurClick();
    });
    connect(RadioButtonClient, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButtonClientClick();
    });
    connect(Closebutton, &QPushButton::clicked, this, &TForm1::ClosebuttonClick);
    connect(NextButton, &QPushButton::clicked, this, &TForm1::NextButtonClick);
    RadioButtonMono->setFocus();
}

void TForm1::RadioButtonMonoClick() { wizard_.mode = InstallMode::OneWorkstation; }
void TForm1::RadioButtonServeurClick() { wizard_.mode = InstallMode::ServerComponent; }
void TForm1::RadioButtonClientClick() { wizard_.mode = InstallMode::ClientOnly; }

void TForm1::ClosebuttonClick() { close(); }

void TForm1::NextButtonClick()
{
    // Stay leaves this page open for another try, the two ending outcomes close it, and only
    // NextPage goes on below.
    switch (wizard_.installPrerequisites()) {
    case InstallWizard::Outcome::Stay: return;
    case InstallWizard::Outcome::EndInstaller:
    case InstallWizard::Outcome::Installed: close(); return;
    case InstallWizard::Outcome::NextPage: break;
    }
    wizard_.openPage2();
    hide();
    // Built on the stack with this page as parent: it is destroyed on leaving this method, before
    // its parent. exec() blocks until the dialog ends, so its results can be read right after.
    TFormInstall page(wizard_, this);
    page.exec();
    if (page.endsInstaller()) {
        // Copied now, because the dialog is gone by the time installed() is asked.
        installed_ = page.installed();
        // Out of sight, this page closing is not the last window closing:
        // the program is ended here.
        close();
        QCoreApplication::quit();
        return;
    }
    // The second page was left without ending the installer, so this one comes back with the
    // wizard's state kept and the user can choose again.
    show();
}

} // namespace zentrova
