#pragma once

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zentrova {

class InstallWizard;

// The installer's second page, "Informations": the SYSDBA password, the
// program folder and the database folder, then the installation with its
// progress and log. The steps are the wizard's; this page shows them.
class TFormInstall : public QDialog {
public:
    // Opens the folder dialog: its title and the folder it starts in; the
    // folder confirmed, empty when none was.
    using FolderDialog = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;

    TFormInstall(InstallWizard& wizard, QWidget* parent = nullptr);

    void FormCreate();
    void DirectoryListBox1Change();
    void ButtonCheckPasswordClick(); // "Vérifier"
    void ButtonchoixdossierClick();  // "..." of the program folder
    void ButtoncheminbaseClick();    // "..." of the database folder
    void NextButtonClick();          // "Installer"
    void ClosebuttonClick();         // "Fermer"
    void FormClose();

    // The folder dialog both "..." open; a test puts its own answer here.
    FolderDialog chooseFolder;

    // Whether the installer ends with this page, and whether it installed.
    bool endsInstaller() const { return endsInstaller_; }
    bool installed() const { return installed_; }

    QGroupBox* GroupBoxSysdba;
    QLineEdit* EditSysdbapassword;
    QPushButton* ButtonCheckPassword;
    QGroupBox* GroupBoxProgramme;
    QLineEdit* DirectoryListBox1;
    QPushButton* Buttonchoixdossier;
    QLabel* LabelChemin;
    QGroupBox* GroupBoxBase;
    QLineEdit* EditPathbase;
    QPushButton* Buttoncheminbase;
    QPushButton* Closebutton;
    QPushButton* NextButton;
    QProgressBar* ProgressBar1;
    QPlainTextEdit* Memo1;

protected:
    // Every way the page closes ("Fermer", the close box, Escape, the end
    // of the installation) comes here.
    void done(int result) override;

private:
    void showLog();
    void toWizard();

    InstallWizard& wizard_;
    bool endsInstaller_ = false;
    bool installed_ = false;
    bool closed_ = false;
};

} // namespace zentrova
