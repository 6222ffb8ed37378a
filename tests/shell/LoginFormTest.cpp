/*
 * Drives the login form against a real embedded database in a scratch folder, and checks its
 * messages, its widgets, the saved param.ini and the resulting connection. A test writes param.ini
 * if it needs one, starts a MessageRecorder, and only then opens the form, which reads the
 * settings and lists the users while it is being built. Network checks are replaced by a probe
 * that records the host and reports it unreachable, except where the form's own probe is wanted.
 */
#include "shell/TFormConnexion.h"
#include "shell/TFormInfodir.h"
#include "store/ParamIni.h"
#include "store/TDataModule1.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zentrova;
using test::MessageRecorder;

namespace {

// The two warnings of a failed listing: this one when the server does not answer the probe, the
// next one when no user list could be read.
const QString kNoPort =
    "Vérifier le nom du serveur ou votre connexion réseau car il ne répond pas aux requêtes du port 3050";
const QString kCheckPath = "Vérifier le chemin d'accès à la base de données";

// Global because the probe is a plain function with nowhere to keep state. It outlives each test,
// so SetUp() empties it.
QStringList probed;
bool recordingProbe(const QString& host, quint16, int)
{
    probed << host;
    // Reports each host as unreachable, so a test sees both that the probe was called and how the
    // form takes a refusal, without using the network.
    return false;
}

// A login on the embedded engine: a database with two members of the role,
// the installation settings and, unless told otherwise, a param.ini.
class Login : public ::testing::Test {
protected:
    // The role is granted before any form opens, since the form lists its members from the
    // database. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override
    {
        db = test::createEmbeddedDatabase(scratch);
        ASSERT_EQ(test::runAsAdmin(db, {"GRANT ZENTROVA TO MARC", "GRANT ZENTROVA TO ALICE"}), "");
        dm = std::make_unique<TDataModule1>(scratch.folders());
        settings.lookupUser = "LOOKUP";
        settings.lookupPassword = "lookup-pw";
        settings.factorySysdbaPassword1 = "usine1";
        settings.factorySysdbaPassword2 = "usine2";
        probed.clear();
    }

    // To be called before open(): a form already built has read its settings.
    void writeIni(const QString& protocol, const QString& server, const QString& path, const QString& user)
    {
        ASSERT_TRUE(ParamIni::write(dm->ApplicationDataDir, protocol, server, path, user));
    }

    // Without an argument the form uses its own probe, which makes a real connection attempt for a
    // host that is not local.
    std::unique_ptr<TFormConnexion> open(TFormConnexion::PortProbe probe = nullptr)
    {
        return std::make_unique<TFormConnexion>(*dm, settings, nullptr, probe);
    }

    // Declared first, hence destroyed last: the folder outlives the data module that works in it.
    test::Scratch scratch;
    QString db;
    std::unique_ptr<TDataModule1> dm;
    InstallSettings settings;
};

} // namespace

// The ordinary login from start to finish. The user is saved in lower case to show that it is
// matched with the upper-case name in the list; SYSDBA is offered beside the two members granted
// in SetUp().
TEST_F(Login, OpensOnTheSavedDatabaseWithTheRoleMembersListed)
{
    writeIni("LOCAL", "127.0.0.1", db, "marc");
    MessageRecorder messages;
    auto form = open(&recordingProbe);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(probed.isEmpty()); // 127.0.0.1 is taken as reachable
    EXPECT_EQ(test::comboItems(form->ComboBoxUser), QStringList({"ALICE", "MARC", "SYSDBA"}));
    EXPECT_EQ(form->ComboBoxUser->currentText(), "MARC");
    EXPECT_TRUE(form->GroupBoxIdentification->isEnabled());
    EXPECT_EQ(form->ComboBoxProtocol->currentText(), "LOCAL");
    EXPECT_EQ(form->EditPath->text(), db);
    EXPECT_EQ(form->EditMdp->echoMode(), QLineEdit::Password);

    form->show();
    // Focus is given while events are processed, not inside show(), so the check has to wait for
    // this.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form->EditMdp);
    form->EditMdp->setText("anything"); // the embedded engine checks no password
    QTest::keyClick(form->EditMdp, Qt::Key_Return);
    ASSERT_EQ(form->result(), QDialog::Accepted) << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(dm->IBDatabase.connected());
    EXPECT_EQ(dm->monprotocol, "LOCAL");
    EXPECT_EQ(dm->serveurname, "127.0.0.1");
    EXPECT_EQ(dm->basepath, db);

    QSqlQuery q(dm->IBDatabase.handle());
    // Asks the server itself who is connected. The role matters as much as the user, since
    // belonging to it does not make it active unless the connection names it.
    ASSERT_TRUE(q.exec("SELECT CURRENT_USER, CURRENT_ROLE FROM RDB$DATABASE") && q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), "MARC");
    EXPECT_EQ(q.value(1).toString().trimmed(), "ZENTROVA");
}

// Validating the access writes param.ini a first time with no user; the login then writes it again
// with the one who connected.
TEST_F(Login, WithoutParamIniTheDesignDefaultsStandAndSuccessWritesIt)
{
    MessageRecorder messages;
    auto form = open();
    // the path is empty by default: no list, one warning
    EXPECT_EQ(messages.texts(), QStringList{kCheckPath});
    EXPECT_FALSE(form->GroupBoxIdentification->isEnabled());
    EXPECT_EQ(form->EditNomServ->text(), "127.0.0.1");
    EXPECT_EQ(form->ComboBoxProtocol->currentText(), "LOCAL");
    EXPECT_FALSE(ParamIni::exists(dm->ApplicationDataDir));

    form->EditPath->setText(db);
    messages.clear();
    // Lists the users of the path just typed and, as that succeeds, saves the settings.
    form->ButtonValidModifAccessClick();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(form->GroupBoxIdentification->isEnabled());
    ASSERT_TRUE(ParamIni::exists(dm->ApplicationDataDir));
    EXPECT_EQ(ParamIni::read(dm->ApplicationDataDir).user, ""); // nobody chosen after a reload

    form->ComboBoxUser->setCurrentIndex(form->ComboBoxUser->findText("ALICE"));
    form->EditMdp->setText("pw");
    form->ButtonConnexionClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const ParamIni ini = ParamIni::read(dm->ApplicationDataDir);
    EXPECT_EQ(ini.protocolItem(), "LOCAL");
    EXPECT_EQ(ini.server, "127.0.0.1");
    EXPECT_EQ(ini.path, db);
    EXPECT_EQ(ini.user, "ALICE");
}

// The steps build on one another: the first empties the fields, and each later one repairs the
// field just complained about, so the next warning in the order path, server, protocol, user,
// password comes up. The password stays empty to the end.
TEST_F(Login, ChecksItsFieldsInOrderBeforeConnecting)
{
    writeIni("LOCAL", "127.0.0.1", db, "NOBODY"); // no longer a member: nobody selected
    MessageRecorder messages;
    auto form = open();
    ASSERT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(form->ComboBoxUser->currentIndex(), -1);

    const struct {
        std::function<void(TFormConnexion&)> change;
        QString warning;
    } steps[] = {
        {[](TFormConnexion& f) {
             f.EditPath->clear();
             f.EditNomServ->clear();
             f.EditMdp->clear();
         },
         "Vous devez spécifier le chemin d'accès à la base de données"},
        {[this](TFormConnexion& f) { f.EditPath->setText(db); }, "Vous devez choisir un serveur"},
        {[](TFormConnexion& f) {
             f.EditNomServ->setText("127.0.0.1");
             f.ComboBoxProtocol->setCurrentIndex(-1);
         },
         "Vous devez choisir un protocol"},
        {[](TFormConnexion& f) { f.ComboBoxProtocol->setCurrentIndex(1); }, "Vous devez choisir un nom d'utilisateur"},
        {[](TFormConnexion& f) { f.ComboBoxUser->setCurrentIndex(0); }, "Vous devez indiquer votre mot de passe"},
    };
    for (const auto& step : steps) {
        step.change(*form);
        // Cleared after the change, so that only messages from the button are compared.
        messages.clear();
        form->ButtonConnexionClick();
        EXPECT_EQ(messages.texts(MessageRecorder::Kind::Warning), QStringList{step.warning});
        EXPECT_FALSE(dm->IBDatabase.connected());
    }
    // Enter in the empty password field asks for the password too.
    messages.clear();
    form->EditMdpKeyPress(QLatin1Char('\r'));
    EXPECT_EQ(messages.texts(), QStringList{"Vous devez indiquer votre mot de passe"});
}

TEST_F(Login, WrongPathWarnsOnlyAboutThePath)
{
    writeIni("LOCAL", "127.0.0.1", scratch.path("missing.fdb"), "MARC");
    MessageRecorder messages;
    auto form = open(&recordingProbe);
    // Must hold before the entries are read by index.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].kind, MessageRecorder::Kind::Plain); // the server's own text
    EXPECT_FALSE(messages.shown[0].text.isEmpty());
    EXPECT_EQ(messages.shown[1].kind, MessageRecorder::Kind::Warning);
    EXPECT_EQ(messages.shown[1].text, kCheckPath);
    EXPECT_FALSE(form->GroupBoxIdentification->isEnabled());
    EXPECT_TRUE(probed.isEmpty());
}

TEST_F(Login, ServerNamesAreUpperCaseAndOnlyRemoteOnesAreProbed)
{
    writeIni("LOCAL", "localhost", db, "MARC");
    {
        // The block ends this form and its recorder before the second pair is created.
        MessageRecorder messages;
        auto form = open(&recordingProbe);
        EXPECT_EQ(form->EditNomServ->text(), "LOCALHOST");
        EXPECT_TRUE(probed.isEmpty());
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_TRUE(form->GroupBoxIdentification->isEnabled());
        QTest::keyClicks(form->EditNomServ, "ab");
        EXPECT_EQ(form->EditNomServ->text(), "LOCALHOSTAB");
    }
    // a local connection with another server name still probes that name
    writeIni("LOCAL", "far-host", db, "MARC");
    MessageRecorder messages;
    auto form = open(&recordingProbe);
    EXPECT_EQ(probed, QStringList{"FAR-HOST"});
    EXPECT_EQ(messages.texts(), QStringList({kNoPort, kCheckPath}));
    EXPECT_FALSE(form->GroupBoxIdentification->isEnabled());
}

TEST_F(Login, RealProbeOfAHostWithAndWithoutAListener)
{
    writeIni("LOCAL", "127.0.0.3", db, "MARC");
    MessageRecorder messages;
    auto form = open(); // nothing listens on 127.0.0.3:3050: refused
    EXPECT_EQ(messages.texts(), QStringList({kNoPort, kCheckPath}));

    // A listener on port 3050 of another loopback address answers the probe;
    // the local database is then listed whatever the name.
    QTcpServer listener;
    // Port 3050 is Firebird's usual port, so a server on this machine may already hold it; the
    // test is then skipped, not failed.
    if (!listener.listen(QHostAddress("127.0.0.2"), TFormConnexion::kFirebirdPort))
        GTEST_SKIP() << "port 3050 of 127.0.0.2 is taken";
    form->EditNomServ->setText("127.0.0.2");
    messages.clear();
    // Nobody accepts the connection: the system completes it for a listening socket, which is
    // enough for the probe.
    EXPECT_TRUE(form->SondeServeur());
    form->ButtonValidModifAccessClick();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(form->GroupBoxIdentification->isEnabled());
    EXPECT_EQ(ParamIni::read(dm->ApplicationDataDir).server, "127.0.0.2");
}

// Neither failure may touch the saved settings, so the file is compared byte for byte with its
// state before the form opened.
TEST_F(Login, ValidatingAnUnreachableServerChangesNothing)
{
    writeIni("LOCAL", "127.0.0.1", db, "MARC");
    const QByteArray before = test::readFile(ParamIni::filePath(dm->ApplicationDataDir));
    MessageRecorder messages;
    auto form = open(&recordingProbe);
    form->EditNomServ->setText("gone.example");
    form->ButtonValidModifAccessClick();
    EXPECT_EQ(messages.texts(), QStringList{"Aucun serveur Firebird n'est détecté sur le PC GONE.EXAMPLE"});
    EXPECT_EQ(test::readFile(ParamIni::filePath(dm->ApplicationDataDir)), before);

    // a reachable server but a database that is not there
    form->EditNomServ->setText("127.0.0.1");
    form->EditPath->setText(scratch.path("nope.fdb"));
    messages.clear();
    form->ButtonValidModifAccessClick();
    // The local address gets past the probe, so the failure comes from the database: its own text
    // first, then the form's message.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].text,
              "Impossible de joindre la base de données " + scratch.path("nope.fdb") + " sur le serveur 127.0.0.1");
    EXPECT_FALSE(form->GroupBoxIdentification->isEnabled());
    EXPECT_EQ(test::readFile(ParamIni::filePath(dm->ApplicationDataDir)), before);

    // "Annuler les modifications" brings the saved settings back
    form->ButtonAnnuleModifAccessClick();
    // The cancel button can bring these back because the failed attempts never overwrote
    // param.ini.
    EXPECT_EQ(form->EditPath->text(), db);
    EXPECT_EQ(form->EditNomServ->text(), "127.0.0.1");
}

// The saved database is good, so closing is the only reason why no connection exists.
TEST_F(Login, ClosingIsNotSuccess)
{
    writeIni("LOCAL", "127.0.0.1", db, "MARC");
    MessageRecorder messages;
    auto form = open();
    form->ButtonCloseClick();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_FALSE(dm->IBDatabase.connected());
    EXPECT_EQ(form->Button1->focusPolicy(), Qt::ClickFocus); // "Infos" is skipped by Tab
}

TEST_F(Login, InfosShowsTheFiveFolderLines)
{
    MessageRecorder messages;
    auto form = open();
    QStringList lines;
    QString title;
    // Queued beforehand because Button1Click() blocks in the modal dialog. The timer fires inside
    // the dialog's event loop, reads it and closes it; if another window were active, the lines
    // would stay empty and the checks below fail.
    QTimer::singleShot(0, [&] {
        auto* infos = qobject_cast<TFormInfodir*>(QApplication::activeModalWidget());
        if (!infos)
            return;
        title = infos->windowTitle();
        lines = infos->MemoDir->toPlainText().split('\n');
        EXPECT_TRUE(infos->MemoDir->isReadOnly());
        infos->accept();
    });
    form->Button1Click();
    EXPECT_EQ(title, "Information sur les dossiers de stockage des données temporaires");
    EXPECT_EQ(lines, QStringList({"Dossiers systèmes:", "ApplicationDataDir=" + dm->ApplicationDataDir,
                                  "appbindir=" + dm->appbindir, "appimagedir=" + dm->appimagedir,
                                  "ModeleDir=" + dm->ModeleDir}));
}

// "Fermer" and "Infos" belong to the identification group: usable only once
// users are listed, like the rest of it.
TEST_F(Login, CloseAndInfosFollowTheIdentificationGroup)
{
    MessageRecorder messages;
    auto form = open(); // no param.ini: no path, no list
    form->show();
    // The casts give the list one element type. isEnabled() is also false for a widget whose
    // parent is disabled, so the two buttons need no switch of their own.
    for (QWidget* w : {static_cast<QWidget*>(form->ButtonClose), static_cast<QWidget*>(form->Button1)}) {
        EXPECT_TRUE(form->GroupBoxIdentification->isAncestorOf(w)) << w->objectName().toStdString();
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    form->EditPath->setText(db);
    form->ButtonValidModifAccessClick();
    ASSERT_TRUE(form->GroupBoxIdentification->isEnabled());
    EXPECT_TRUE(form->ButtonClose->isEnabled());
    EXPECT_TRUE(form->Button1->isEnabled());
}

// The embedded engine takes any password: the form says what protects the
// database instead of pretending the password does.
TEST_F(Login, AnEmbeddedDatabaseIsSaidToBeProtectedByItsFile)
{
    MessageRecorder messages;
    auto form = open(); // nothing listed yet: nothing to say
    // isVisible() is false for any child of a hidden window, so the form has to be shown for the
    // checks on the note to mean anything.
    form->show();
    auto* note = form->findChild<QLabel*>("LabelAccesLocal");
    // Looked up by object name, which gives null if the name changes; stops before the pointer is
    // used.
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());

    form->EditPath->setText(db);
    form->ButtonValidModifAccessClick();
    ASSERT_TRUE(form->GroupBoxIdentification->isEnabled());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "Base locale : seuls les droits du fichier la protègent");
    EXPECT_FALSE(note->wordWrap());
    EXPECT_EQ(form->width(), 420); // on one line, within the width of the banner

    // a path that no longer answers takes the note away with the list
    form->EditPath->setText(scratch.path("missing.fdb"));
    form->ButtonValidModifAccessClick();
    EXPECT_FALSE(form->GroupBoxIdentification->isEnabled());
    EXPECT_FALSE(note->isVisible());
}
