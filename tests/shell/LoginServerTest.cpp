/*
 * Runs the login window against a live Firebird server. The fixture creates a database and two
 * accounts, then writes a param.ini that names the member. Each test adjusts that state if needed,
 * builds a TFormConnexion and reads what the form shows and what the recorder caught. The form
 * lists its users while it is being constructed, so settings, role membership and the recorder
 * must be in place before it.
 */
#include "shell/TFormConnexion.h"
#include "store/DatabaseDefinition.h"
#include "store/ParamIni.h"
#include "store/TDataModule1.h"
#include "support/FirebirdServer.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace zentrova;
using test::FirebirdServer;
using test::MessageRecorder;
using test::ServerAccount;

namespace {

// A database served by the local Firebird server over TCP/IP, with a lookup
// account and one member of the application's role made for the test.
class ServerLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZENTROVA_REQUIRE_SERVER();
        // The server process creates and opens the database file itself, so the folder is opened
        // up before a path inside it is handed over.
        scratch.openToAll();
        path = scratch.path("server.fdb");
        const QString error =
            createDatabase(test::serverDatabaseName(path), "SYSDBA", FirebirdServer::sysdbaPassword());
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        lookup = std::make_unique<ServerAccount>("ZTLOOK", path);
        ASSERT_TRUE(lookup->error().isEmpty()) << lookup->error().toStdString();
        member = std::make_unique<ServerAccount>("ZTUSER", path, "ZENTROVA");
        ASSERT_TRUE(member->error().isEmpty()) << member->error().toStdString();

        dm = std::make_unique<TDataModule1>(scratch.folders());
        settings.lookupUser = lookup->name();
        settings.lookupPassword = lookup->password();
        settings.factorySysdbaPassword1 = "plinthou";
        settings.factorySysdbaPassword2 = "plinthour";
        // The member's name saved here is the one the form is expected to preselect.
        ASSERT_TRUE(ParamIni::write(dm->ApplicationDataDir, "TCP/IP", "127.0.0.1", path, member->name()));
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp skipped or stopped at a failed assertion, so dm
        // may still be null. The attachment is closed before the accounts go, since a successful
        // login holds one as the member.
        if (dm)
            dm->IBDatabase.close();
        member.reset();
        lookup.reset();
    }

    // Declared first and therefore destroyed last, after the data module that was given its
    // folders.
    test::Scratch scratch;
    QString path;
    std::unique_ptr<ServerAccount> lookup;
    std::unique_ptr<ServerAccount> member;
    std::unique_ptr<TDataModule1> dm;
    InstallSettings settings;
};

} // namespace

TEST_F(ServerLogin, ListsThroughTheLookupAccountAndChecksThePassword)
{
    MessageRecorder messages;
    TFormConnexion form(*dm, settings);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(test::comboItems(form.ComboBoxUser), QStringList({"SYSDBA", member->name()})); // ascending names
    EXPECT_EQ(form.ComboBoxUser->currentText(), member->name());
    EXPECT_EQ(form.ComboBoxProtocol->currentText(), "TCP/IP");
    form.show();
    const auto* note = form.findChild<QLabel*>("LabelAccesLocal");
    EXPECT_TRUE(!note || !note->isVisible()); // the server checks the password

    // Taken before the refused login and compared after it: a failed attempt must leave the saved
    // settings byte for byte as they were.
    const QByteArray iniBefore = test::readFile(ParamIni::filePath(dm->ApplicationDataDir));
    form.EditMdp->setText(member->password() + "x");
    form.ButtonConnexionClick();
    // The whole text must match, its \r separators included, and it ends with the two factory
    // passwords put in the settings by SetUp.
    EXPECT_EQ(messages.texts(MessageRecorder::Kind::Warning),
              QStringList{"Mot de passe ou nom d'utilisateur incorrect\r"
                          "S'il s'agit d'une premère exécution et que vous n'avez pas modifier le mot de passe "
                          "initial du SYSDBA\r"
                          "essayez alors plinthou ou plinthour"});
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_FALSE(dm->IBDatabase.connected());
    EXPECT_EQ(test::readFile(ParamIni::filePath(dm->ApplicationDataDir)), iniBefore);

    messages.clear();
    // The same form is used again, so a refusal must leave it ready for another try.
    form.EditMdp->setText(member->password());
    form.ButtonConnexionClick();
    ASSERT_EQ(form.result(), QDialog::Accepted) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(dm->monprotocol, "TCP/IP");
    // The server is asked about this very attachment, which proves the user, the role and the
    // network route instead of relying on what the form believes.
    QSqlQuery q(dm->IBDatabase.handle());
    ASSERT_TRUE(q.exec("SELECT CURRENT_USER, CURRENT_ROLE, MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                       "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION") &&
                q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), member->name());
    EXPECT_EQ(q.value(1).toString().trimmed(), "ZENTROVA");
    EXPECT_EQ(q.value(2).toString().trimmed(), "TCPv4");
}

TEST_F(ServerLogin, AUserNoLongerInTheRoleIsNotOffered)
{
    // The param.ini from SetUp still names the member, so the form meets a saved user that its
    // list no longer holds.
    ASSERT_EQ(test::runAsAdmin(test::serverDatabaseName(path), {"REVOKE ZENTROVA FROM " + member->name()},
                               FirebirdServer::sysdbaPassword()),
              "");
    MessageRecorder messages;
    TFormConnexion form(*dm, settings);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(test::comboItems(form.ComboBoxUser), QStringList{"SYSDBA"}); // only SYSDBA, and the group is usable
    EXPECT_TRUE(form.GroupBoxIdentification->isEnabled());
    // With no match for the saved name nothing is selected, not even the sole entry, and the click
    // below must stop at the missing user before any password matters.
    EXPECT_EQ(form.ComboBoxUser->currentIndex(), -1);
    form.EditMdp->setText("whatever");
    form.ButtonConnexionClick();
    EXPECT_EQ(messages.texts(), QStringList{"Vous devez choisir un nom d'utilisateur"});
}

TEST_F(ServerLogin, AWrongLookupPasswordShowsTheServerText)
{
    settings.lookupPassword = "not-it";
    MessageRecorder messages;
    TFormConnexion form(*dm, settings);
    // An assertion, because the lines below index both entries: first the server's own text, then
    // the form's hint about the path.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].kind, MessageRecorder::Kind::Plain);
    EXPECT_TRUE(messages.shown[0].text.contains("password", Qt::CaseInsensitive))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(messages.shown[1].text, "Vérifier le chemin d'accès à la base de données");
    EXPECT_FALSE(form.GroupBoxIdentification->isEnabled());
}
