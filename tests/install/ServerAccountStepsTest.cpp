/*
 * Checks the installer's handling of server accounts: listing them, making or resetting the lookup
 * account, and reading names out of a service answer. The fixture tests talk to a real Firebird
 * server, while a recorder catches the messages the user would see; a login then shows whether a
 * password really took effect. The answer parser is tested without a server, on bytes built by
 * item() and number().
 */
#include "install/ServerAccountSteps.h"
#include "store/DatabaseDefinition.h"
#include "store/FbDatabase.h"
#include "store/ServerAccounts.h"
#include "support/FirebirdServer.h"
#include "support/MessageRecorder.h"
#include "support/ScratchFiles.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <ibase.h>

namespace zentrova {
namespace {

using test::FirebirdServer;
using test::MessageRecorder;

// A database the server serves from the scratch folder, to log in to, and
// the accounts a test made, dropped through it at the end.
class ServerAccountStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZENTROVA_REQUIRE_SERVER();
        // The server creates and opens the database file itself, so its own system account needs
        // access to the scratch folder.
        scratch_.openToAll();
        database_ = test::serverDatabaseName(scratch_.path("login.fdb"));
        ASSERT_EQ(createDatabase(database_, "SYSDBA", FirebirdServer::sysdbaPassword()), "");
    }
    void TearDown() override
    {
        // A name may be listed although its account was never made, as in the refused case. The
        // outcome of the drop is therefore not checked.
        for (const QString& name : made_)
            test::runAsAdmin(database_, {"DROP USER " + name}, FirebirdServer::sysdbaPassword());
    }
    QString newAccountName()
    {
        // The name is recorded before the account exists, so TearDown also drops it when a test
        // stops halfway.
        made_ << QStringLiteral("ZTINST_%1_%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(QRandomGenerator::global()->bounded(1000000));
        return made_.last();
    }
    // False means only that the database did not open, whatever the cause. The reset test
    // therefore first expects the new password to succeed and then the old one to fail.
    bool logsIn(const QString& user, const QString& password)
    {
        FbDatabase db;
        db.setDatabaseName(database_);
        db.setParams(user, password, QString());
        return db.open();
    }

    test::Scratch scratch_;
    QString database_;
    QStringList made_;
};

TEST_F(ServerAccountStepsTest, WrongAdministratorPasswordShowsTheServersErrorWithoutThePassword)
{
    MessageRecorder recorder;
    // Adding a suffix to the real password makes one that is sure to differ from it.
    const QString wrong = FirebirdServer::sysdbaPassword() + QStringLiteral("-Wr0ng");
    // Filled beforehand so that the empty list below shows the failed call clearing old names, not
    // just adding none.
    QStringList users{"LEFT", "OVER"};
    EXPECT_FALSE(Liste_Users(wrong, users));
    EXPECT_TRUE(users.isEmpty());
    ASSERT_EQ(recorder.texts(MessageRecorder::Kind::Error).size(), 1);
    const QString shown = recorder.texts(MessageRecorder::Kind::Error).first();
    // The match is exact, down to the double space and the carriage returns between the parts.
    // What the server adds after it varies, so only its presence is checked.
    const QString opening = QStringLiteral("Erreur dans  Connexion à localhost\rUser SYSDBA\rMessage : ");
    EXPECT_TRUE(shown.startsWith(opening)) << shown.toStdString();
    EXPECT_GT(shown.size(), opening.size()) << "the server's own text follows";
    EXPECT_FALSE(shown.contains(wrong));
    EXPECT_FALSE(shown.contains(FirebirdServer::sysdbaPassword()));
}

TEST_F(ServerAccountStepsTest, LookupAccountIsMadeThenLogsIn)
{
    MessageRecorder recorder;
    QStringList users;
    ASSERT_TRUE(Liste_Users(FirebirdServer::sysdbaPassword(), users));
    EXPECT_TRUE(User_Existe(users, "SYSDBA"));
    const QString name = newAccountName();
    EXPECT_FALSE(User_Existe(users, name));

    ASSERT_TRUE(Cree_User(name, "kolb-1", users, FirebirdServer::sysdbaPassword()))
        << recorder.texts().join("|").toStdString();
    EXPECT_TRUE(logsIn(name, "kolb-1"));
    // The first list was read before the account existed, so it has to be read again to show the
    // new name.
    ASSERT_TRUE(Liste_Users(FirebirdServer::sysdbaPassword(), users));
    EXPECT_TRUE(User_Existe(users, name));
    // Success is silent: no message of whatever kind may have been recorded.
    EXPECT_TRUE(recorder.texts().isEmpty());
}

// The list read before may not hold the account (a long list cut short, an
// account made since): the account is asked for by name, and an existing
// one only gets its password back.
TEST_F(ServerAccountStepsTest, ExistingLookupAccountMissingFromTheListGetsItsPasswordReset)
{
    MessageRecorder recorder;
    const QString name = newAccountName();
    ASSERT_EQ(
        test::runAsAdmin(database_, {"CREATE USER " + name + " PASSWORD 'before'"}, FirebirdServer::sysdbaPassword()),
        "");
    // The server folds an unquoted name to upper case, so both spellings must reach the same
    // account. The passwords are after-ZTI and after-zti, so the second round proves its own reset
    // and does not pass on the first one's.
    for (const QString& spelled : {name, name.toLower()}) {
        const QString password = "after-" + spelled.left(3);
        ASSERT_TRUE(Cree_User(spelled, password, {}, FirebirdServer::sysdbaPassword()))
            << recorder.texts().join("|").toStdString();
        EXPECT_TRUE(logsIn(name, password)) << spelled.toStdString();
        EXPECT_FALSE(logsIn(name, "before"));
    }
    EXPECT_TRUE(recorder.texts().isEmpty());
}

TEST_F(ServerAccountStepsTest, RefusedAccountChangeIsShownAndAnswersFalse)
{
    MessageRecorder recorder;
    const QString wrong = FirebirdServer::sysdbaPassword() + QStringLiteral("-Wr0ng");
    // The list is empty, so nothing is known about the account beforehand and the refusal has to
    // come from the server.
    EXPECT_FALSE(Cree_User(newAccountName(), "kolb", {}, wrong));
    ASSERT_EQ(recorder.texts(MessageRecorder::Kind::Error).size(), 1);
    EXPECT_FALSE(recorder.texts().first().contains(wrong));
}

// Encodes a text item as tag, two length bytes with the low one first, then the text. "SYSDBA"
// gives the tag, 6, 0 and six characters; a length of 300 would be 0x2c, 0x01. The text must stay
// under 65536 bytes to fit the length.
QByteArray item(char tag, const QByteArray& text)
{
    QByteArray out(1, tag);
    out.append(char(text.size() & 0xff)).append(char(text.size() >> 8)).append(text);
    return out;
}
// Encodes a number item as tag and four bytes, lowest first, with no length: 5 becomes 05 00 00
// 00.
QByteArray number(char tag, int value)
{
    QByteArray out(1, tag);
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
    return out;
}

TEST(ServiceAnswer, UserNamesAreReadUpToWhatTheAnswerHolds)
{
    // Other items stand between and after the names, one of them an empty text, so the parser has
    // to step over each by its right size to find TEST.
    const QByteArray two = item(isc_spb_sec_username, "SYSDBA") + item(isc_spb_sec_firstname, "Sys") +
                           number(isc_spb_sec_userid, 0) + number(isc_spb_sec_groupid, 0) +
                           number(isc_spb_sec_admin, 1) + item(isc_spb_sec_username, "TEST") +
                           item(isc_spb_sec_lastname, "") + number(isc_spb_sec_admin, 0);
    // Truncated answers keep the names read so far. In the third case the length says 32 but two
    // bytes follow, so only SYSDBA remains. An unknown tag has no known size to skip, so B is not
    // reached. The explicit sizes keep the zero byte inside the literals.
    const struct {
        const char* what;
        QByteArray answer;
        QStringList names;
    } cases[] = {
        {"two accounts", two, {"SYSDBA", "TEST"}},
        {"nothing", {}, {}},
        {"name running past the end",
         item(isc_spb_sec_username, "SYSDBA") + QByteArray("\x07\x20\x00TE", 5),
         {"SYSDBA"}},
        {"length cut", QByteArray("\x07\x05", 2), {}},
        {"unknown item stops",
         item(isc_spb_sec_username, "A") + QByteArray(1, char(99)) + item(isc_spb_sec_username, "B"),
         {"A"}},
        {"number cut short", number(isc_spb_sec_userid, 5).left(3), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(userNamesFromServiceAnswer(c.answer), c.names) << c.what;
}

} // namespace
} // namespace zentrova
