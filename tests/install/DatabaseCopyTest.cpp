/*
 * Runs the database step of an installation in scratch folders: make the target folder, ask about
 * a database already there, copy the one from the media, prepare the copy and write param.ini. The
 * fixture builds the media database once and gives each test its own scratch root, user and log.
 * Most tests choose a target, call makeDatabaseFolder and then copyDatabase, and check owner,
 * mode, contents, log lines and messages. Progress lines reach log_ through logger(), while
 * questions and errors are read from a MessageRecorder that the test declares first.
 */
#include "ShippedDatabase.h"
#include "TestAccount.h"

#include "install/DatabaseCopy.h"
#include "install/InstallParamIni.h"
#include "install/PrepareBase.h"
#include "platform/IniFile.h"
#include "support/FirebirdServer.h"
#include "support/MessageRecorder.h"
#include "support/ScratchFiles.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zentrova {
namespace {

using test::MessageRecorder;

struct FileState {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
};
// Uses lstat, so a symbolic link is described itself and not what it points to. When the path
// cannot be read, the ids are -1 and the mode 0; a missing file then fails the owner checks,
// whereas the zero defaults of FileState would pass for root's.
FileState stateOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {uid_t(-1), gid_t(-1), 0};
    // The mask drops the file type and keeps the permission, set-id and sticky bits: a regular
    // file with st_mode 0100600 compares as 0600.
    return {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777)};
}

// The media's database is made once for all the tests: it is only read.
class DatabaseCopyTest : public ::testing::Test {
protected:
    // The error is stored instead of asserted; SetUp checks it before each test, so a media
    // database that could not be made stops them all with its text.
    static void SetUpTestSuite()
    {
        media_ = new test::Scratch;
        mediaError_ = test::makeShippedDatabase(media_->path("base"));
    }
    static void TearDownTestSuite()
    {
        delete media_;
        media_ = nullptr;
    }
    // The order matters: the home folder is made for the account, and the user is then looked up
    // with paths under root_. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_EQ(mediaError_, "");
        ASSERT_TRUE(account_.ok()) << account_.error().toStdString();
        root_.makeHome(account_);
        user_ = InvokingUser::fromUid(account_.uid(), SystemPaths(root_.path()));
        ASSERT_TRUE(user_.isValid()) << user_.error().toStdString();
    }
    // The moment is fixed, so backup names can be predicted: 2 January 2024, 03:04:05 becomes
    // "20240102-030405". Two requests for one target also carry the same moment, which the
    // overwrite test relies on.
    DatabaseCopyRequest request(const DatabaseTarget& target) const
    {
        return {media_->path("base"), target, QStringLiteral("not-checked-by-the-embedded-engine"),
                QStringLiteral("TEST"), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))};
    }
    // The returned function holds this and must not outlive the fixture. Lines from successive
    // calls add up in log_, so a test that wants those of one call clears it first.
    LogLine logger()
    {
        return [this](const QString& line) { log_ << line; };
    }

    static test::Scratch* media_;
    static QString mediaError_;
    test::TestAccount account_;
    test::ScratchRoot root_;
    InvokingUser user_;
    QStringList log_;
};
test::Scratch* DatabaseCopyTest::media_ = nullptr;
QString DatabaseCopyTest::mediaError_;

TEST_F(DatabaseCopyTest, OneWorkstationCopyIsPreparedAndTheUsersAlone)
{
    MessageRecorder recorder;
    const DatabaseTarget target = oneWorkstationTarget(user_.home() + "/Documents/Zentrova Bases", user_);
    ASSERT_EQ(makeDatabaseFolder(target), "");
    EXPECT_EQ(stateOf(target.folder).uid, account_.uid());
    // The parent folder has to belong to the user as well, not only the last folder of the path.
    EXPECT_EQ(stateOf(user_.home() + "/Documents").uid, account_.uid());
    ASSERT_TRUE(copyDatabase(request(target), logger())) << recorder.texts().join("|").toStdString();

    const QString db = target.folder + "/zentrova.fdb";
    EXPECT_EQ(target.filePath(), db) << "the folder's case is kept";
    const FileState file = stateOf(db);
    EXPECT_EQ(file.uid, account_.uid());
    EXPECT_EQ(file.gid, account_.gid());
    EXPECT_EQ(file.mode, 0600u);
    EXPECT_EQ(test::aircraftCount(db), 0);
    EXPECT_EQ(test::roleMembers(db), (QStringList{"SYSDBA", "TEST"}));
    EXPECT_EQ(test::aircraftCount(media_->path("base/zentrova.fdb")), 1) << "the media is left as it is";
    // Hidden files are listed too, so a temporary file left behind by the copy would show up.
    EXPECT_EQ(QDir(target.folder).entryList(QDir::Files | QDir::Hidden), QStringList{"zentrova.fdb"});

    // The whole log is compared, order included. The second name revoked is x" FROM y: its inner
    // quote is doubled inside the quoted identifier, so the FROM in the name is not taken for the
    // keyword of the statement.
    const QStringList expected{
        "Copie de " + media_->path("base/zentrova.fdb") + "\r vers " + db,
        "Préparation de la base de données " + db,
        "Connexion",
        "Vidange",
        "Recherche ancien droits résiduels",
        "Suppression ancien droits résiduels REVOKE \"ZENTROVA\" FROM \"MARC\"",
        "Fait : REVOKE \"ZENTROVA\" FROM \"MARC\"",
        "Suppression ancien droits résiduels REVOKE \"ZENTROVA\" FROM \"x\"\" FROM y\"",
        "Fait : REVOKE \"ZENTROVA\" FROM \"x\"\" FROM y\"",
        "Suppression ancien droits résiduels terminé",
        "Préparation terminée",
    };
    EXPECT_EQ(log_, expected);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join("|").toStdString();
}

// "Oui" to the overwrite question: the database in place is kept whole
// beside the new one and still opens.
TEST_F(DatabaseCopyTest, OverwriteKeepsTheOldDatabaseAsABackupThatOpens)
{
    MessageRecorder recorder;
    const DatabaseTarget target = oneWorkstationTarget(user_.home() + "/bases", user_);
    ASSERT_EQ(makeDatabaseFolder(target), "");
    ASSERT_TRUE(copyDatabase(request(target), logger()));
    // Preparing has emptied the aircraft table, so this row marks the old database: a count of 1
    // means the old one, 0 a fresh copy.
    ASSERT_EQ(test::runAsAdmin(target.filePath(), {"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT) VALUES (7, 'F-KEEP')"}),
              "");

    // The answer has to be in place before databaseToCopy asks its question.
    recorder.answers = {true};
    ASSERT_TRUE(databaseToCopy(target.folder));
    EXPECT_EQ(recorder.texts(MessageRecorder::Kind::Question),
              QStringList{"La base de données existe déjà. Ecraser le fichier ?"});
    log_.clear();
    ASSERT_TRUE(copyDatabase(request(target), logger())) << recorder.texts().join("|").toStdString();

    const QString backup = target.folder + "/zentrova.fdb.20240102-030405.bak";
    EXPECT_EQ(test::aircraftCount(backup), 1);
    EXPECT_EQ(test::aircraftCount(target.filePath()), 0);
    EXPECT_EQ(stateOf(backup).uid, account_.uid());
    EXPECT_EQ(stateOf(backup).mode, 0600u);
    EXPECT_TRUE(log_.contains("Ancienne base de données conservée sous " + backup)) << log_.join("|").toStdString();

    // The same moment again: the earlier backup is never replaced.
    EXPECT_FALSE(copyDatabase(request(target), logger()));
    EXPECT_EQ(test::aircraftCount(backup), 1);
    // Two files, the database and its one backup: the refused copy has left nothing else in the
    // folder.
    EXPECT_EQ(QDir(target.folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// "Non": nothing is copied, and param.ini still names the database there.
TEST_F(DatabaseCopyTest, KeepingTheDatabaseStillWritesParamIni)
{
    MessageRecorder recorder;
    const DatabaseTarget target = oneWorkstationTarget(user_.home() + "/bases", user_);
    ASSERT_EQ(makeDatabaseFolder(target), "");
    ASSERT_TRUE(copyDatabase(request(target), logger()));
    ASSERT_EQ(test::runAsAdmin(target.filePath(), {"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT) VALUES (7, 'F-KEEP')"}),
              "");
    recorder.answers = {false};
    // False means there is nothing to copy, so copyDatabase is not called again. CreateIniFile
    // needs only the user and the folder and works without a new copy.
    EXPECT_FALSE(databaseToCopy(target.folder));
    ASSERT_TRUE(CreateIniFile(user_, target.folder).ok);

    EXPECT_EQ(test::aircraftCount(target.filePath()), 1);
    const IniFile ini = IniFile::load(user_.home() + "/.local/share/zentrova2/param.ini");
    EXPECT_EQ(ini.value("DATABASE", "PATH"), target.filePath());
}

TEST_F(DatabaseCopyTest, ServerComponentDatabaseIsTheServersAndItOpensIt)
{
    ZENTROVA_REQUIRE_SERVER();
    const std::optional<FileOwner> firebird = firebirdAccount();
    ASSERT_TRUE(firebird.has_value());
    MessageRecorder recorder;
    const DatabaseTarget target = serverTarget(defaultServerDatabaseFolder(SystemPaths(root_.path())), *firebird);
    EXPECT_EQ(target.folder, root_.path("/var/lib/firebird/3.0/data/zentrova"));
    ASSERT_EQ(makeDatabaseFolder(target), "");
    EXPECT_EQ(stateOf(target.folder).uid, firebird->uid);
    // The group has access here, 0770 for the folder and 0660 for the file, unlike the 0600 of a
    // one-workstation copy.
    EXPECT_EQ(stateOf(target.folder).mode, 0770u);
    ASSERT_TRUE(copyDatabase(request(target), logger())) << recorder.texts().join("|").toStdString();

    const FileState file = stateOf(target.filePath());
    EXPECT_EQ(file.uid, firebird->uid);
    EXPECT_EQ(file.gid, firebird->gid);
    EXPECT_EQ(file.mode, 0660u);
    EXPECT_EQ(test::aircraftCount(target.filePath()), 0);
    // Opens the database by its server name with the server's own password, so it is the server
    // that must be able to reach and read the file.
    const QVariant served =
        test::adminScalar(test::serverDatabaseName(target.filePath()), "SELECT COUNT(*) FROM TBTYPEPESEE",
                          test::FirebirdServer::sysdbaPassword());
    // Preparing empties the aircraft table but must leave this one filled.
    EXPECT_GT(served.toInt(), 0) << served.toString().toStdString();
}

TEST_F(DatabaseCopyTest, UnopenableCopyIsReportedWithoutThePasswordAndLeftAsItIs)
{
    MessageRecorder recorder;
    test::Scratch scratch;
    test::writeFile(scratch.path("zentrova.fdb"), "not a database");
    const QString password = QStringLiteral("s3cret-pw");
    // The last argument is the path shown to the user; the error must name it and not the scratch
    // file really opened.
    EXPECT_FALSE(Prepare_Base(scratch.path("zentrova.fdb"), password, "TEST", logger(), "/shown/zentrova.fdb"));
    // The closing line of the rights clean-up is logged even though the connection failed, and
    // none of the steps that need one appear.
    EXPECT_EQ(log_, (QStringList{"Connexion", "Suppression ancien droits résiduels terminé"}));
    ASSERT_EQ(recorder.texts(MessageRecorder::Kind::Error).size(), 1);
    const QString shown = recorder.texts().first();
    EXPECT_TRUE(shown.startsWith("Impossible de se connecter à /shown/zentrova.fdb avec le mot de passe spécifier\r"))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(password));
    EXPECT_EQ(test::readFile(scratch.path("zentrova.fdb")), "not a database");
}

TEST_F(DatabaseCopyTest, MissingMediaDatabaseFailsAndWritesNothing)
{
    MessageRecorder recorder;
    const DatabaseTarget target = oneWorkstationTarget(user_.home() + "/bases", user_);
    ASSERT_EQ(makeDatabaseFolder(target), "");
    // Only the media folder differs from a normal request, so the failure comes from the missing
    // source.
    DatabaseCopyRequest r = request(target);
    r.mediaBaseFolder = media_->path("nowhere");
    EXPECT_FALSE(copyDatabase(r, logger()));
    EXPECT_EQ(recorder.texts(MessageRecorder::Kind::Error).size(), 1);
    // The target folder was made beforehand, so an empty list means that no file was written, not
    // even a partial or hidden one.
    EXPECT_TRUE(QDir(target.folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace zentrova
