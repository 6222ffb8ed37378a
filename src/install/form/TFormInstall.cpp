/*
 * Builds the page, fills it from the wizard and hands back what the user types. The constructor
 * creates, lays out and connects the widgets, then calls FormCreate, which copies the wizard's
 * values in and hooks showLog to its log. "Vérifier" and "Installer" call toWizard before they ask
 * the wizard to work, and changes to the log come back through showLog. Closing goes through done,
 * which detaches the log and saves it once. The wizard is held by reference and must outlive the
 * page.
 */
#include "install/form/TFormInstall.h"

#include "install/InstallWizard.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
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

// The widget's parent travels in args and owns it through Qt, so the page's raw pointers need no
// delete.
template <typename W, typename... Args> W* named(const char* name, Args&&... args)
{
    W* w = new W(std::forward<Args>(args)...);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Wrapped to fit FolderDialog's three parameters, since getExistingDirectory takes a fourth with a
// default value. A cancelled dialog gives an empty string.
QString existingFolderDialog(QWidget* parent, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

} // namespace

TFormInstall::TFormInstall(InstallWizard& wizard, QWidget* parent)
    : QDialog(parent), chooseFolder(existingFolderDialog), wizard_(wizard)
{
    setObjectName(QStringLiteral("TFormInstall"));
    setWindowTitle(QStringLiteral("Informations"));

    GroupBoxSysdba = named<QGroupBox>("GroupBoxSysdba", QStringLiteral("Mot de passe du SYSDBA"), this);
    // Firebird 3 passwords are longer than eight characters: no limit here.
    EditSysdbapassword = named<QLineEdit>("EditSysdbapassword", GroupBoxSysdba);
    EditSysdbapassword->setEchoMode(QLineEdit::Password);
    ButtonCheckPassword = named<QPushButton>("ButtonCheckPassword", QStringLiteral("Vérifier"), GroupBoxSysdba);
    auto* sysdba = new QHBoxLayout(GroupBoxSysdba);
    sysdba->addWidget(EditSysdbapassword);
    sysdba->addWidget(ButtonCheckPassword);

    // One folder chooser in place of a drive list and a folder list: the
    // folder typed or picked, and the program folder it gives.
    GroupBoxProgramme =
        named<QGroupBox>("GroupBoxProgramme", QStringLiteral("Chemin d'installation du programme"), this);
    DirectoryListBox1 = named<QLineEdit>("DirectoryListBox1", GroupBoxProgramme);
    Buttonchoixdossier = named<QPushButton>("Buttonchoixdossier", QStringLiteral("..."), GroupBoxProgramme);
    LabelChemin = named<QLabel>("LabelChemin", GroupBoxProgramme);
    auto* program = new QGridLayout(GroupBoxProgramme);
    program->addWidget(DirectoryListBox1, 0, 0);
    program->addWidget(Buttonchoixdossier, 0, 1);
    program->addWidget(LabelChemin, 1, 0, 1, 2);

    GroupBoxBase =
        named<QGroupBox>("GroupBoxBase", QStringLiteral("Chemin d'installation de la base de données"), this);
    EditPathbase = named<QLineEdit>("EditPathbase", GroupBoxBase);
    Buttoncheminbase = named<QPushButton>("Buttoncheminbase", QStringLiteral("..."), GroupBoxBase);
    auto* base = new QHBoxLayout(GroupBoxBase);
    base->addWidget(EditPathbase);
    base->addWidget(Buttoncheminbase);

    Closebutton = named<QPushButton>("Closebutton", QStringLiteral("Fermer"), this);
    // Without autoDefault, pressing Enter in a field does not make the dialog click this button;
    // NextButton below is set the same way.
    Closebutton->setAutoDefault(false);
    NextButton = named<QPushButton>("NextButton", QStringLiteral("Installer"), this);
    NextButton->setAutoDefault(false);
    ProgressBar1 = named<QProgressBar>("ProgressBar1", this);
    ProgressBar1->setRange(0, InstallLog::kMaximum);
    ProgressBar1->setValue(0);
    Memo1 = named<QPlainTextEdit>("Memo1", this);
    Memo1->setReadOnly(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar1, 1);
    buttons->addWidget(Closebutton);
    buttons->addWidget(NextButton);
    auto* page = new QVBoxLayout(this);
    page->addWidget(GroupBoxSysdba);
    page->addWidget(GroupBoxProgramme);
    page->addWidget(GroupBoxBase);
    page->addLayout(buttons);
    page->addWidget(Memo1, 1);
    // Wide enough for a folder under a home and the log's longer lines.
    resize(640, 560);

    connect(ButtonCheckPassword, &QPushButton::clicked, this, &TFormInstall::ButtonCheckPasswordClick);
    connect(Buttonchoixdossier, &QPushButton::clicked, this, &TFormInstall::ButtonchoixdossierClick);
    connect(Buttoncheminbase, &QPushButton::clicked, this, &TFormInstall::ButtoncheminbaseClick);
    connect(NextButton, &QPushButton::clicked, this, &TFormInstall::NextButtonClick);
    connect(Closebutton, &QPushButton::clicked, this, &TFormInstall::ClosebuttonClick);
    FormCreate();
}

void TFormInstall::FormCreate()
{
    // A hidden group takes no room in the layout, yet its field is still filled here and read back
    // by toWizard.
    GroupBoxSysdba->setVisible(wizard_.sysdbaGroupVisible());
    GroupBoxBase->setVisible(wizard_.databaseGroupVisible());
    EditSysdbapassword->setText(wizard_.EditSysdbapassword);
    EditPathbase->setText(wizard_.EditPathbase);
    // The folder shown first, then the label bound to what follows.
    DirectoryListBox1->setText(wizard_.chosenFolder);
    connect(DirectoryListBox1, &QLineEdit::textChanged, this, &TFormInstall::DirectoryListBox1Change);
    DirectoryListBox1Change();
    // The callback holds a pointer to this page, so FormClose must clear it before the page goes
    // away. Lines logged earlier raise no call, hence the direct showLog.
    wizard_.log().changed = [this] { showLog(); };
    showLog();
    if (wizard_.sysdbaGroupVisible())
        EditSysdbapassword->setFocus();
    else
        DirectoryListBox1->setFocus();
}

void TFormInstall::DirectoryListBox1Change()
{
    wizard_.chosenFolder = DirectoryListBox1->text();
    LabelChemin->setText(wizard_.LabelChemin());
}

// The program folder already follows every edit of its field; the password and the database folder
// reach the wizard only here.
void TFormInstall::toWizard()
{
    wizard_.EditSysdbapassword = EditSysdbapassword->text();
    wizard_.chosenFolder = DirectoryListBox1->text();
    wizard_.EditPathbase = EditPathbase->text();
}

void TFormInstall::ButtonCheckPasswordClick()
{
    toWizard();
    wizard_.verifyPassword();
}

void TFormInstall::ButtonchoixdossierClick()
{
    const QString start = QDir(DirectoryListBox1->text()).exists() ? DirectoryListBox1->text() : QDir::rootPath();
    const QString folder = chooseFolder(this, QStringLiteral("Chemin d'installation du programme"), start);
    // The empty path of a cancelled dialog must be refused first: QDir takes it for the current
    // folder, which exists, and the field would be blanked. setText then refreshes the label
    // through textChanged.
    if (!folder.isEmpty() && QDir(folder).exists())
        DirectoryListBox1->setText(folder);
}

void TFormInstall::ButtoncheminbaseClick()
{
    const QString start =
        QDir(EditPathbase->text()).exists() ? EditPathbase->text() : wizard_.environment().folders.MesDocDir;
    const QString folder =
        chooseFolder(this, QStringLiteral("Choix du chemin de stockage de la base de données"), start);
    if (!folder.isEmpty() && QDir(folder).exists())
        EditPathbase->setText(folder);
}

void TFormInstall::NextButtonClick()
{
    toWizard();
    const InstallWizard::Outcome outcome = wizard_.installOnPage2();
    if (outcome == InstallWizard::Outcome::Stay)
        return;
    // Both flags are set before accept, which closes the page through done, so they are final once
    // it has closed. An outcome other than Stay or Installed ends the installer with installed_
    // false.
    endsInstaller_ = true;
    installed_ = outcome == InstallWizard::Outcome::Installed;
    accept();
}

void TFormInstall::ClosebuttonClick() { reject(); }

void TFormInstall::FormClose()
{
    wizard_.log().changed = nullptr;
    const LogSaveResult saved = saveInstallLog(wizard_.log(), wizard_.environment().user);
    if (!saved.error.isEmpty())
        messages().error(saved.error);
}

void TFormInstall::done(int result)
{
    // A second call must not save the log again or repeat its error message.
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

// Runs inside the wizard's work whenever the log reports a change. The event pass at the end
// leaves out clicks and keys, so "Installer" cannot be started again from within it.
void TFormInstall::showLog()
{
    const QStringList& lines = wizard_.log().lines();
    // The block count is compared first because it is cheap: an added line shows there without
    // building the whole text. Unchanged text is left alone, since setPlainText would reset the
    // cursor and the selection.
    if (Memo1->blockCount() != lines.size() || Memo1->toPlainText() != lines.join(QLatin1Char('\n')))
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    ProgressBar1->setValue(wizard_.log().position());
    // The page keeps painting while the installation works.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace zentrova
