/*
 * Tests how the installation folder is looked up in the settings store and checked before an
 * update writes there. Each test gets a scratch root, a test account with a home in it, and a
 * store built over both, so the machine's own settings stay untouched. The recorder holds the
 * messages raised on the way, which are compared as well as the results. The ownership cases
 * change owners, so the tests have to run as root.
 */
#include "fetchnew/LocalInstallation.h"

#include "TestAccount.h"
#include "support/MessageRecorder.h"
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

using test::MessageRecorder;

const QString kKey = QStringLiteral("\\Software\\Zentrova2.0");

class LocalInstallationTest : public ::testing::Test {
protected:
    // The order matters: the account supplies the uid, its home is made before the user is
    // resolved under the scratch root, and the store needs that user. This is why the store is
    // optional and filled last.
    void SetUp() override
    {
        ASSERT_TRUE(account.ok()) << account.error().toStdString();
        root.makeHome(account);
        user = InvokingUser::fromUid(account.uid(), SystemPaths(root.path()));
        store.emplace(SystemPaths(root.path()), user);
    }
    void setInstallDir(StoreScope scope, const QString& folder)
    {
        const StoreResult r = store->write(scope, kKey, QStringLiteral("installdir"), folder);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    test::TestAccount account;
    test::ScratchRoot root;
    InvokingUser user;
    std::optional<SystemStore> store;
    MessageRecorder recorder;
};

// The last argument says whether the run is elevated, and the one before it picks the answer for a
// missing value: empty when true, "XXXXXXXXXX" when false. Once both scopes hold a folder, the
// user's wins unelevated and the machine's wins elevated.
TEST_F(LocalInstallationTest, TheUsersValueCountsOnlyWhenNotElevated)
{
    EXPECT_EQ(Lecture_Reg(*store, kKey, "installdir", true, false), "");
    EXPECT_EQ(Lecture_Reg(*store, kKey, "installdir", false, true), "XXXXXXXXXX");
    setInstallDir(StoreScope::Machine, "/opt/zentrova2");
    EXPECT_EQ(Lecture_Reg(*store, kKey, "installdir", true, false), "/opt/zentrova2");
    setInstallDir(StoreScope::User, "/home/u/planted");
    EXPECT_EQ(Lecture_Reg(*store, kKey, "installdir", true, false), "/home/u/planted");
    EXPECT_EQ(Lecture_Reg(*store, kKey, "installdir", true, true), "/opt/zentrova2");
    // Key and value names match whatever their case, and the key's outer backslashes may differ.
    EXPECT_EQ(Lecture_Reg(*store, "software\\zentrova2.0\\", "INSTALLDIR", true, true), "/opt/zentrova2");
}

TEST_F(LocalInstallationTest, MissingValueOrFolderIsTold)
{
    FetchnewSettings s;
    s.keyReg = kKey;
    EXPECT_FALSE(Verif_Dossier_Local(s, *store, true).ok);
    const QString absent = root.path("/opt/absent");
    setInstallDir(StoreScope::Machine, absent);
    const LocalFolderCheck check = Verif_Dossier_Local(s, *store, true);
    EXPECT_FALSE(check.ok);
    // The folder is reported even when it fails the check, so a caller can still name it.
    EXPECT_EQ(check.folder, absent);
    EXPECT_EQ(recorder.texts(MessageRecorder::Kind::Warning),
              (QStringList{"Valeur installdir de la clé \\Software\\Zentrova2.0 introuvable dans le registre ",
                           "Le dossier " + absent + " est introuvable"}));
}

TEST_F(LocalInstallationTest, TheHelpFilesFolderIsMadeWhenAHelpFileIsKept)
{
    const QString folder = root.path("/opt/zentrova2");
    ASSERT_TRUE(QDir().mkpath(folder));
    setInstallDir(StoreScope::Machine, folder);
    FetchnewSettings s;
    s.keyReg = kKey;
    EXPECT_TRUE(Verif_Dossier_Local(s, *store, true).ok);
    // With no help file named in the settings, the check succeeds and creates nothing.
    EXPECT_FALSE(QFileInfo::exists(folder + "/media"));

    s.hlpServerName = "aide.chm";
    EXPECT_TRUE(Verif_Dossier_Local(s, *store, true).ok);
    struct stat st {};
    // lstat does not follow links, so a link to a folder could not pass for the folder itself.
    ASSERT_EQ(::lstat(QFile::encodeName(folder + "/media").constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, 0u);

    // A link at "media" would send the help file anywhere.
    ASSERT_TRUE(QDir(folder + "/media").removeRecursively());
    ASSERT_TRUE(QFile::link(root.path("/etc"), folder + "/media"));
    EXPECT_FALSE(Verif_Dossier_Local(s, *store, true).ok);
    // Refusing the link raises no message; only the result tells the caller.
    EXPECT_TRUE(recorder.texts().isEmpty());
}

TEST_F(LocalInstallationTest, RootWritesOnlyInAFolderNoOneElseCanChange)
{
    const QString folder = root.path("/opt/zentrova2");
    ASSERT_TRUE(QDir().mkpath(folder));
    setInstallDir(StoreScope::Machine, folder);
    FetchnewSettings s;
    s.keyReg = kKey;
    struct Case {
        uid_t owner;
        mode_t mode;
        bool ok;
    };
    for (const Case c : {Case{0, 0755, true}, Case{0, 0777, false}, Case{account.uid(), 0755, false}}) {
        // The mode is traced in decimal: 0755 shows as 493 and 0777 as 511, so the first and third
        // cases carry the same trace and differ by owner.
        SCOPED_TRACE(c.mode);
        // Each refusal leaves exactly one message, so the recorder is emptied for the count to
        // cover this case alone.
        recorder.clear();
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), c.owner, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);
        EXPECT_EQ(Verif_Dossier_Local(s, *store, true).ok, c.ok);
        EXPECT_EQ(recorder.texts().size(), c.ok ? 0 : 1);
        // Not elevated, the folder is the user's business.
        EXPECT_TRUE(Verif_Dossier_Local(s, *store, false).ok);
    }
}

} // namespace
} // namespace zentrova
