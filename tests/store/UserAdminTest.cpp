/*
 * Drives the data module's account administration against a live server: adding and deleting
 * accounts, granting the role, and changing one's own password. Each test starts with a new
 * database and the module logged in as SYSDBA, acts through the module, then checks the result by
 * opening a separate connection as the account concerned. Accounts belong to the server and
 * outlive the database file, so names come from newName, which records them for TearDown to drop.
 */
#include "store/DatabaseDefinition.h"
#include "store/TDataModule1.h"
#include "support/FirebirdServer.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace zentrova;
using test::FirebirdServer;

namespace {

// A database served over TCP/IP, the data module logged in as SYSDBA, and
// account names made for the test and dropped after it whatever happened.
class UserAdmin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZENTROVA_REQUIRE_SERVER();
        scratch.openToAll();
        path = scratch.path("users.fdb");
        const QString error =
            createDatabase(test::serverDatabaseName(path), "SYSDBA", FirebirdServer::sysdbaPassword());
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        dm = std::make_unique<TDataModule1>(scratch.folders());
        login("SYSDBA", FirebirdServer::sysdbaPassword());
    }

    void TearDown() override
    {
        // A failed assertion ends SetUp before dm is made, and TearDown still runs then.
        if (dm)
            dm->IBDatabase.close();
        // Drops as SYSDBA whatever account the test left the module logged in with. The result is
        // ignored, because a test may have deleted the account already or never created it.
        for (const QString& name : made)
            test::runAsAdmin(test::serverDatabaseName(path), {"DROP USER " + name}, FirebirdServer::sysdbaPassword());
    }

    // Closes before setting the new parameters, so that the open that follows uses them. A failed
    // assertion leaves only this helper: the calling test goes on.
    void login(const QString& user, const QString& password)
    {
        dm->IBDatabase.close();
        dm->monprotocol = "TCP/IP";
        dm->serveurname = "127.0.0.1";
        dm->basepath = path;
        dm->IBDatabase.setDatabaseName(test::serverDatabaseName(path));
        dm->IBDatabase.setParams(user, password, dm->SQLROLECHOISI);
        ASSERT_TRUE(dm->IBDatabase.open()) << dm->IBDatabase.lastError().toStdString();
    }

    QString newName()
    {
        // The process identifier keeps runs at the same time apart, the random number the names
        // within one: process 4242 drawing 17 gives ZTADM_4242_17. Being upper case and unquoted,
        // the name compares equal to what CURRENT_USER returns.
        made << QStringLiteral("ZTADM_%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QRandomGenerator::global()->bounded(100000));
        return made.last();
    }

    // Whether an account can open the database with that password.
    bool canLogIn(const QString& user, const QString& password, QString* role = nullptr)
    {
        // A connection of its own, so that the module's session and transaction are left alone.
        FbDatabase c;
        c.setDatabaseName(test::serverDatabaseName(path));
        c.setParams(user, password, "ZENTROVA");
        if (!c.open())
            return false;
        QSqlQuery q(c.handle());
        // Firebird accepts a login that asks for a role the account does not hold, and gives it
        // the role NONE. Only reading CURRENT_ROLE back shows that the role was granted.
        if (role && q.exec("SELECT CURRENT_ROLE FROM RDB$DATABASE") && q.next())
            *role = q.value(0).toString().trimmed();
        return true;
    }

    // Declared before dm and so destroyed after it: the folders outlast the module that works in
    // them.
    test::Scratch scratch;
    QString path;
    std::unique_ptr<TDataModule1> dm;
    QStringList made;
    test::MessageRecorder messages;
};

} // namespace

TEST_F(UserAdmin, AddsAndDeletesAccountsWithTheRole)
{
    const QString sysdba = FirebirdServer::sysdbaPassword();
    const QString name = newName();
    EXPECT_EQ(dm->GestionAdmin_User("add", name, "first-pw", sysdba), 0);
    QString role;
    EXPECT_TRUE(canLogIn(name, "first-pw", &role));
    EXPECT_EQ(role, "ZENTROVA");
    bool trtok = false;
    EXPECT_EQ(dm->GetListeUsers(true, trtok), QStringList{name}); // SYSDBA does not hold the role
    EXPECT_TRUE(trtok);

    // adding an existing account only grants the role: its password stays
    ASSERT_EQ(dm->GestionAdmin_User("delete", name, "", sysdba), 0);
    EXPECT_FALSE(canLogIn(name, "first-pw"));
    EXPECT_TRUE(dm->GetListeUsers(true, trtok).isEmpty());
    // Made directly on the server, so the account exists with its own password but without the
    // role.
    ASSERT_EQ(test::runAsAdmin(test::serverDatabaseName(path), {"CREATE USER " + name + " PASSWORD 'kept-pw'"}, sysdba),
              "");
    // The action word is taken in capitals as well.
    EXPECT_EQ(dm->GestionAdmin_User("ADD", name, "other-pw", sysdba), 0);
    EXPECT_TRUE(canLogIn(name, "kept-pw", &role));
    EXPECT_EQ(role, "ZENTROVA");
    EXPECT_FALSE(canLogIn(name, "other-pw"));

    // deleting an account that does not exist still revokes the role
    const QString ghost = newName();
    // Firebird grants a role to a name without checking that such an account exists.
    ASSERT_EQ(test::runAsAdmin(test::serverDatabaseName(path), {"GRANT ZENTROVA TO " + ghost}, sysdba), "");
    EXPECT_EQ(dm->GestionAdmin_User("delete", ghost, "", sysdba), 0);
    EXPECT_EQ(dm->GetListeUsers(true, trtok), QStringList{name});
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Whether the account was on the server before is what tells an operator
// that the password he typed for it was not used.
TEST_F(UserAdmin, SaysWhetherTheAccountWasAlreadyOnTheServer)
{
    const QString sysdba = FirebirdServer::sysdbaPassword();
    const QString name = newName();
    const QString ghost = newName();
    // The steps run in order on one server, each finding what the last one left: the first add
    // creates the account (false), the second finds it (true), the first delete removes it (true),
    // the second finds nothing (false). 1ABC is refused for its leading digit.
    const struct {
        const char* action;
        QString user;
        int code;
        bool existed;
    } steps[] = {
        {"add", name, 0, false},    {"add", name, 0, true},      {"delete", name, 0, true},
        {"delete", name, 0, false}, {"delete", ghost, 0, false}, {"add", "1ABC", 2, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.action) + " " + s.user.toStdString());
        const TDataModule1::AccountChange change = dm->changeServerAccount(s.action, s.user, "pw-" + s.user, sysdba);
        EXPECT_EQ(change.code, s.code);
        EXPECT_EQ(change.accountExisted, s.existed);
    }
    // Code 1 stands for a refused administrator password, code 2 for a refused name.
    EXPECT_EQ(dm->changeServerAccount("add", name, "pw", sysdba + "x").code, 1);
}

TEST_F(UserAdmin, RefusesWrongPasswordsAndNamesThatAreNotPlain)
{
    const QString name = newName();
    EXPECT_EQ(dm->GestionAdmin_User("add", name, "pw", FirebirdServer::sysdbaPassword() + "x"), 1);
    EXPECT_FALSE(canLogIn(name, "pw"));
    for (const QString& bad : {QString("X; DROP USER SYSDBA"), QString("1ABC"), QString("A B"), QString(""),
                               QString("\"QUOTED\""), QString(40, 'A')}) {
        // The administrator password is right here, so the 2 can only come from the name.
        EXPECT_EQ(dm->GestionAdmin_User("add", bad, "pw", FirebirdServer::sysdbaPassword()), 2) << bad.toStdString();
        EXPECT_FALSE(dm->ModifDroit("grant", bad, FirebirdServer::sysdbaPassword()));
    }
    bool trtok = false;
    EXPECT_TRUE(dm->GetListeUsers(true, trtok).isEmpty());
    // The first bad name carries a DROP USER for this account, which must not have been run.
    EXPECT_TRUE(canLogIn("SYSDBA", FirebirdServer::sysdbaPassword()));
}

TEST_F(UserAdmin, ChangesTheOwnPasswordAndReconnects)
{
    const QString name = newName();
    ASSERT_EQ(dm->GestionAdmin_User("add", name, "old-pw", FirebirdServer::sysdbaPassword()), 0);
    login(name, "old-pw");

    // The old password is checked first: a wrong one changes nothing and leaves the session open.
    EXPECT_EQ(dm->ModifPassword(name, "wrong", "new-pw"), 1);
    EXPECT_TRUE(dm->IBDatabase.connected());
    EXPECT_TRUE(canLogIn(name, "old-pw"));

    // work pending in the open transaction is committed by the change
    SqlStatement insert{"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT) VALUES (gen_id(gen_idavion,1), 'F-PEND')"};
    ASSERT_TRUE(dm->runRead(insert, false, ErrorForm::One, {}));
    EXPECT_EQ(dm->ModifPassword(name, "old-pw", "new-pw"), 0);
    EXPECT_TRUE(dm->IBDatabase.connected());
    EXPECT_TRUE(canLogIn(name, "new-pw"));
    EXPECT_FALSE(canLogIn(name, "old-pw"));
    bool trtok = false;
    // Reconnecting ends the old transaction, so the row is seen here only if it was committed.
    EXPECT_EQ(dm->GetDistinctValue("TBAVION", "AVION_IMMAT", true, trtok), QStringList{"F-PEND"});
    QSqlQuery q(dm->IBDatabase.handle());
    // The new session must be the account's own, with its role, not one left as SYSDBA.
    ASSERT_TRUE(q.exec("SELECT CURRENT_USER, CURRENT_ROLE FROM RDB$DATABASE") && q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), name);
    EXPECT_EQ(q.value(1).toString().trimmed(), "ZENTROVA");
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Every account change is made as SYSDBA: its account is never dropped,
// whatever the case of the name. The password given is wrong, so that
// nothing could be lost if it ever were.
TEST_F(UserAdmin, NeverDeletesTheAdministratorsAccount)
{
    const QString wrong = FirebirdServer::sysdbaPassword() + "x";
    // Trying to connect with this password would give 1, so 2 shows that the name is refused
    // first.
    EXPECT_EQ(dm->GestionAdmin_User("delete", "SYSDBA", "", wrong), 2);
    EXPECT_EQ(dm->GestionAdmin_User("delete", "sysdba", "", wrong), 2);
    EXPECT_TRUE(canLogIn("SYSDBA", FirebirdServer::sysdbaPassword()));
}
