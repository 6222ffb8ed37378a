/*
 * Drives the update engine against a local FTP server and checks what ends up installed, shown and
 * logged. A run starts with CheckBeforeMAJ, which fetches the digest and sets MajExe and MajHlp;
 * MakeMAJ then downloads, verifies and installs, and finish() clears the staging folder. The tests
 * publish files through the fixture, change a condition, run these steps and look at the program,
 * its old_ backup, the messages and stray files. A parameterised table holds the accept and refuse
 * cases for the program; single tests cover stage order, replay, the help file, slow or lying
 * servers and the copy list.
 */
#include "UpdateFixture.h"

#include "fetchnew/UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace zentrova::test {
namespace {

const QByteArray kCurrent = "#!/bin/sh\necho version 1\n";
// 25 bytes of script, 200'000 x and a newline make 200'026 bytes, enough to exceed the 1000 byte
// limit of one case and to keep a throttled transfer going.
const QByteArray kNew = "#!/bin/sh\necho version 2\n" + QByteArray(200'000, 'x') + "\n";

bool anyContains(const QStringList& texts, const QString& part)
{
    for (const QString& text : texts) {
        if (text.contains(part))
            return true;
    }
    return false;
}

struct UpdateCase {
    const char* name;
    // Runs after the default settings are built and before the engine exists, so it can change the
    // server's files, the key on the machine and the settings.
    std::function<void(UpdateFixture&, FetchnewSettings&)> arrange;
    bool checked;        // CheckBeforeMAJ
    bool offered;        // MajExe
    bool updated;        // the new program is in place, the old one kept
    const char* warning; // in the last warning shown; empty: no warning
};

class UpdateCaseTest : public UpdateFixture, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateCaseTest, RunsTheCheckAndTheUpdate)
{
    const UpdateCase& c = GetParam();
    FetchnewSettings s = settings(server->port());
    c.arrange(*this, s);
    auto e = engine(s);
    const bool checked = e->CheckBeforeMAJ();
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(e->MajExe, c.offered);
    // MakeMAJ runs only after a successful check that offers a program. A row that expects updated
    // must therefore expect checked and offered as well.
    if (checked && e->MajExe) {
        EXPECT_EQ(e->MakeMAJ(), c.updated);
    }
    // finish() comes before the look for stray entries, since the staging folder may still be
    // there until then.
    e->finish();

    EXPECT_EQ(readFile(program()), c.updated ? kNew : kCurrent);
    EXPECT_EQ(QFileInfo::exists(installDir() + QStringLiteral("/old_zentrova2")), c.updated);
    if (c.updated) {
        EXPECT_EQ(readFile(installDir() + QStringLiteral("/old_zentrova2")), kCurrent);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(program()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0755u);
    }
    const QStringList warnings = recorder.texts(MessageRecorder::Kind::Warning);
    // Only the last warning is compared, so others may come before it; a row with an empty text
    // allows none at all.
    if (*c.warning) {
        EXPECT_TRUE(!warnings.isEmpty() && warnings.last().contains(QString::fromUtf8(c.warning)))
            << (warnings.join(" / ")).toStdString();
    } else {
        EXPECT_TRUE(warnings.isEmpty()) << (warnings.join(" / ")).toStdString();
    }
    EXPECT_TRUE(strayEntries().isEmpty()) << (strayEntries().join(", ")).toStdString();
    // The password must appear neither in the log nor in a message, whatever the outcome of the
    // row.
    for (const QString& line : log + recorder.texts())
        EXPECT_FALSE(line.contains(QLatin1String(FtpTestServer::kPassword))) << line.toStdString();
}

// The four values after each lambda are checked, offered, updated and warning. In calls to
// publish(), a true third argument asks for a digest in upper case and a false fourth one leaves
// the signature out.
const UpdateCase kCases[] = {
    {"EqualDigests", [](UpdateFixture& f, FetchnewSettings&) { f.publish("zentrova2", kCurrent); }, true, false, false,
     ""},
    {"EqualDigestsInUpperCase", [](UpdateFixture& f, FetchnewSettings&) { f.publish("zentrova2", kCurrent, true); },
     true, false, false, ""},
    {"Accepted", [](UpdateFixture& f, FetchnewSettings&) { f.publish("zentrova2", kNew); }, true, true, true, ""},
    {"UpperCaseDigest", [](UpdateFixture& f, FetchnewSettings&) { f.publish("zentrova2", kNew, true); }, true, true,
     true, ""},
    {"ActiveMode",
     [](UpdateFixture& f, FetchnewSettings& s) {
         f.publish("zentrova2", kNew);
         s.passive = false;
     },
     true, true, true, ""},
    {"Anonymous",
     [](UpdateFixture& f, FetchnewSettings& s) {
         f.publish("zentrova2", kNew);
         s.user.clear();
         s.password.clear();
     },
     true, true, true, ""},
    {"ServerNameWithExtension",
     [](UpdateFixture& f, FetchnewSettings& s) {
         f.publish("zentrova2.exe", kNew);
         s.exeServerName = QStringLiteral("zentrova2.exe");
     },
     true, true, true, ""},
    {"NoDigestFile",
     [](UpdateFixture& f, FetchnewSettings&) {
         f.publish("zentrova2", kNew);
         QFile::remove(f.published("zentrova2.md5"));
     },
     false, false, false, "Impossible de télécharger : /update/zentrova2.md5"},
    {"DigestFileWithoutDigest",
     [](UpdateFixture& f, FetchnewSettings&) {
         f.publish("zentrova2", kNew);
         // This text holds no digest, so the check fails, but without a warning, unlike the case
         // where the digest file is missing.
         writeFile(f.published("zentrova2.md5"), "version 2\n");
     },
     false, false, false, ""},
    {"CorruptedBody",
     [](UpdateFixture& f, FetchnewSettings&) {
         f.publish("zentrova2", kNew);
         QByteArray corrupted = kNew;
         // Offset 40 lies in the run of x, which starts at 25. The length stays the same and one
         // byte differs from what the digest and the signature were made for.
         corrupted[40] = 'y';
         writeFile(f.published("zentrova2"), corrupted);
     },
     true, true, false, "Echec du téléchargement"},
    {"NoSignature", [](UpdateFixture& f, FetchnewSettings&) { f.publish("zentrova2", kNew, false, false); }, true, true,
     false, "Echec du téléchargement\rsignature zentrova2.minisig introuvable"},
    {"SignatureOfAnotherFile",
     [](UpdateFixture& f, FetchnewSettings&) {
         // Signs other content under the same name, keeps that signature, then publishes the real
         // file unsigned and puts the kept signature beside it. The digest then matches, and the
         // signature is what fails.
         f.publish("zentrova2", kNew + "other");
         const QByteArray signature = readFile(f.published("zentrova2.minisig"));
         f.publish("zentrova2", kNew, false, false);
         writeFile(f.published("zentrova2.minisig"), signature);
     },
     true, true, false, "Echec du téléchargement\rla signature ne correspond pas"},
    {"SignedByAnotherKey",
     [](UpdateFixture& f, FetchnewSettings&) {
         f.publish("zentrova2", kNew, false, false);
         ASSERT_TRUE(f.otherSigner->sign(f.published("zentrova2"), ++f.nextTimestamp));
     },
     true, true, false, "Echec du téléchargement\rsigné par une autre clé"},
    {"NoKeyOnTheMachine",
     [](UpdateFixture& f, FetchnewSettings&) {
         f.publish("zentrova2", kNew);
         // A missing key does not stop the check: the update is still offered, and the refusal
         // comes in MakeMAJ.
         QFile::remove(updateKeyPath(f.paths));
     },
     true, true, false, "Echec du téléchargement\rClé de l'éditeur"},
    {"KeyOthersCanChange",
     [](UpdateFixture& f, FetchnewSettings&) {
         f.publish("zentrova2", kNew);
         ::chmod(QFile::encodeName(updateKeyPath(f.paths)).constData(), 0666);
     },
     true, true, false, "Echec du téléchargement\rClé de l'éditeur"},
    {"KeyNotRoots",
     [](UpdateFixture& f, FetchnewSettings&) {
         f.publish("zentrova2", kNew);
         ASSERT_EQ(::chown(QFile::encodeName(updateKeyPath(f.paths)).constData(), 65534, 65534), 0);
     },
     true, true, false, "Echec du téléchargement\rClé de l'éditeur"},
    {"OverTheSizeLimit",
     [](UpdateFixture& f, FetchnewSettings& s) {
         f.publish("zentrova2", kNew);
         // The limit of 1000 bytes is far below the 200'026 of the file, and the warning is about
         // the size announced, not about a bad digest.
         s.maxComponentBytes = 1000;
     },
     true, true, false, "Taille annoncée de"},
    {"NameThatIsAPath",
     [](UpdateFixture& f, FetchnewSettings& s) {
         f.publish("zentrova2", kNew);
         s.exeLocalName = QStringLiteral("../zentrova2");
     },
     false, false, false, "Nom de fichier incorrect"},
    {"WrongPassword",
     [](UpdateFixture& f, FetchnewSettings& s) {
         f.publish("zentrova2", kNew);
         // The wrong password contains the real one, so a message that repeated it would also trip
         // the password check at the end of the test.
         s.password = QStringLiteral("wrong-") + QLatin1String(FtpTestServer::kPassword);
     },
     false, false, false, "Impossible de se connecter à 127.0.0.1"},
    {"PortNotANumber",
     [](UpdateFixture& f, FetchnewSettings& s) {
         f.publish("zentrova2", kNew);
         s.ftpPort = QStringLiteral("vingt et un");
     },
     false, false, false, "N° de port incorrect"},
};

// The case names become part of the test names, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using UpdateEngineTest = UpdateFixture;

TEST_F(UpdateEngineTest, AnAcceptedUpdateTurnsTheStagesGreenInOrderAndShowsTheDescription)
{
    publish(QStringLiteral("zentrova2"), kNew);
    publishDescription("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Nouvelle version\\par Corrig\\'e9e}");
    auto e = engine(settings(server->port()));
    ASSERT_TRUE(e->CheckBeforeMAJ());
    ASSERT_TRUE(e->MakeMAJ());
    EXPECT_EQ(stages, (QList<FetchStage>{FetchStage::LectureParametres, FetchStage::ConnexionFtp,
                                         FetchStage::TelechargementMd5, FetchStage::ComparaisonVersions,
                                         FetchStage::TelechargementComposants, FetchStage::Verifications}));
    // The RTF is shown as plain text: the font table is dropped, par becomes a line break and the
    // hex escape e9 becomes é.
    EXPECT_EQ(descriptionsShown, QStringList{QStringLiteral("Nouvelle version\nCorrigée")});
    // Each download starts the gauge at 0 and takes it up to 100.
    ASSERT_FALSE(gauge.isEmpty());
    EXPECT_EQ(gauge.first(), 0);
    // Either a new download begins at 0 right after a 100, or the value rises strictly. The series
    // 0, 40, 100, 0, 100 passes; 0, 40, 0 and 0, 40, 40 do not.
    for (qsizetype i = 1; i < gauge.size(); ++i)
        EXPECT_TRUE(gauge[i] == 0 ? gauge[i - 1] == 100 : gauge[i] > gauge[i - 1]) << i;
    EXPECT_EQ(gauge.last(), 100);
    EXPECT_TRUE(recorder.texts().isEmpty()) << (recorder.texts().join(" / ")).toStdString();
}

TEST_F(UpdateEngineTest, DeclinedDownloadsNothing)
{
    publish(QStringLiteral("zentrova2"), kNew);
    answer = false;
    auto e = engine(settings(server->port()));
    ASSERT_TRUE(e->CheckBeforeMAJ());
    // A refusal by the user is not a failure: MakeMAJ returns true and leaves MajExe false.
    ASSERT_TRUE(e->MakeMAJ());
    EXPECT_FALSE(e->MajExe);
    EXPECT_EQ(readFile(program()), kCurrent);
    // The final space matters: without it, a log line about /update/zentrova2.md5, which the check
    // fetches, could match too.
    EXPECT_FALSE(anyContains(log, QStringLiteral("Début Download de :/update/zentrova2 ")));
    EXPECT_TRUE(strayEntries().isEmpty()) << (strayEntries().join(", ")).toStdString();
}

TEST_F(UpdateEngineTest, ASecondUpdateReplacesTheBackupAndAnOlderSignatureIsRefused)
{
    publish(QStringLiteral("zentrova2"), kNew, false, true, 2'000'000'000);
    ASSERT_TRUE(runUpdate(*engine(settings(server->port()))));
    const QByteArray third = kNew + "third\n";
    publish(QStringLiteral("zentrova2"), third, false, true, 2'000'000'100);
    ASSERT_TRUE(runUpdate(*engine(settings(server->port()))));
    EXPECT_EQ(readFile(program()), third);
    EXPECT_EQ(readFile(installDir() + QStringLiteral("/old_zentrova2")), kNew);

    // The version before, still validly signed, comes back: a replay.
    for (const qint64 stale : {qint64(2'000'000'000), qint64(2'000'000'100)}) {
        // Both dates fail against the installed 2'000'000'100: the first is older, the second
        // equal. The content differs from the installed program, so the digests do not settle the
        // matter and the date is what stops the update.
        publish(QStringLiteral("zentrova2"), kNew, false, true, stale);
        recorder.clear();
        EXPECT_FALSE(runUpdate(*engine(settings(server->port()))));
        EXPECT_EQ(readFile(program()), third);
        ASSERT_FALSE(recorder.texts().isEmpty());
        EXPECT_TRUE(recorder.texts().last().contains(QStringLiteral("plus ancienne")))
            << (recorder.texts().last()).toStdString();
    }
}

TEST_F(UpdateEngineTest, LegacySignaturesAreAccepted)
{
    publish(QStringLiteral("zentrova2"), kNew, false, false);
    ASSERT_TRUE(signer->sign(published(QStringLiteral("zentrova2")), ++nextTimestamp, true));
    // Makes sure that the signer really wrote the legacy form; otherwise the test could pass on an
    // ordinary signature.
    ASSERT_TRUE(readFile(published(QStringLiteral("zentrova2.minisig"))).split('\n').value(1).startsWith("RW"));
    EXPECT_TRUE(runUpdate(*engine(settings(server->port()))));
    EXPECT_EQ(readFile(program()), kNew);
}

TEST_F(UpdateEngineTest, TheHelpFileGoesToTheMediaFolder)
{
    const QByteArray help = "%PDF-1.4 aide\n";
    const QString helpPath = installDir() + QStringLiteral("/media/AIDE.PDF");
    writeFile(helpPath, "%PDF-1.4 ancienne aide\n");
    // The server's program equals the installed one, so only the help file is left to update and
    // nbe_file_to_copy is 1.
    publish(QStringLiteral("zentrova2"), kCurrent);
    publish(QStringLiteral("aide.pdf"), help);
    FetchnewSettings s = settings(server->port());
    s.hlpLocalName = QStringLiteral("AIDE.PDF");
    s.hlpServerName = QStringLiteral("aide.pdf");
    auto e = engine(s);
    ASSERT_TRUE(e->CheckBeforeMAJ());
    EXPECT_FALSE(e->MajExe);
    ASSERT_TRUE(e->MajHlp);
    EXPECT_EQ(e->nbe_file_to_copy, 1);
    EXPECT_TRUE(e->MakeMAJ());
    e->finish();
    EXPECT_EQ(readFile(helpPath), help);
    EXPECT_EQ(readFile(installDir() + QStringLiteral("/media/old_AIDE.PDF")), "%PDF-1.4 ancienne aide\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(helpPath).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(readFile(program()), kCurrent);
    EXPECT_TRUE(strayEntries().isEmpty()) << (strayEntries().join(", ")).toStdString();
}

TEST_F(UpdateEngineTest, ASizeThatLiesIsAnIncorrectDownload)
{
    const FtpTestServer lying(serverRoot(), {QStringLiteral("--lying-size")});
    ASSERT_NE(lying.port(), 0) << (lying.error()).toStdString();
    publish(QStringLiteral("zentrova2"), kNew);
    EXPECT_FALSE(runUpdate(*engine(settings(lying.port()))));
    // contains() on a string list looks for a whole entry, so the message must be exactly this
    // text and not just include it.
    EXPECT_TRUE(recorder.texts(MessageRecorder::Kind::Warning).contains(QStringLiteral("Téléchargement incorrect")))
        << (recorder.texts().join(" / ")).toStdString();
    EXPECT_EQ(readFile(program()), kCurrent);
    EXPECT_TRUE(strayEntries().isEmpty()) << (strayEntries().join(", ")).toStdString();
}

TEST_F(UpdateEngineTest, AStalledTransferEndsAtTheLowSpeedBound)
{
    const FtpTestServer slow(serverRoot(), {QStringLiteral("--throttle"), QStringLiteral("2000")});
    ASSERT_NE(slow.port(), 0) << (slow.error()).toStdString();
    publish(QStringLiteral("zentrova2"), kNew);
    // A bound that a server sending 2000 bytes a second cannot meet.
    UpdateEngineSetup setup;
    setup.paths = paths;
    setup.installDir = installDir();
    // The bound asks for 50'000 bytes a second, measured over one second, while the server sends
    // 2000. Without it the 200'026 bytes would take about 100 seconds.
    setup.timeouts.lowSpeedBytes = 50'000;
    setup.timeouts.lowSpeedSeconds = 1;
    FetchnewReport report;
    report.confirmUpdate = [](const QString&) { return true; };
    UpdateEngine bounded(settings(slow.port()), setup, *store, report);
    ASSERT_TRUE(bounded.CheckBeforeMAJ());
    EXPECT_FALSE(bounded.MakeMAJ());
    EXPECT_EQ(readFile(program()), kCurrent);
    EXPECT_TRUE(
        anyContains(recorder.texts(MessageRecorder::Kind::Warning), QStringLiteral("Impossible de télécharger")));
}

TEST_F(UpdateEngineTest, TheCopyListMovesOnlyFromTheStagingFolderIntoTheInstallation)
{
    publish(QStringLiteral("zentrova2"), kNew);
    auto e = engine(settings(server->port()));
    ASSERT_TRUE(e->CheckBeforeMAJ());
    const QString staging = e->stagingFolder();
    // Each list has this heading and then a line with the source, the destination and the backup
    // name, separated by bars.
    const QString header =
        QStringLiteral("Fichier téléchargé | Destination                   | Renommer l'ancienne version en\n");
    const QString elsewhere = scratch.path(QStringLiteral("elsewhere"));
    writeFile(elsewhere, "planted");
    writeFile(staging + QStringLiteral("/new.tmp"), kNew);
    // Each row leaves the allowed folders in its own way: through the destination, the source, a
    // .. component or the place of the list itself.
    const struct {
        const char* name;
        QString listPath;
        QString line;
    } refused[] = {
        {"destination outside", staging + QStringLiteral("/1.tmp"),
         staging + QStringLiteral("/new.tmp | ") + scratch.path(QStringLiteral("etc/passwd")) + QStringLiteral(" | ") +
             scratch.path(QStringLiteral("etc/old_passwd"))},
        {"source outside", staging + QStringLiteral("/2.tmp"),
         elsewhere + QStringLiteral(" | ") + program() + QStringLiteral(" | ") + installDir() +
             QStringLiteral("/old_zentrova2")},
        {"climbing out", staging + QStringLiteral("/3.tmp"),
         staging + QStringLiteral("/new.tmp | ") + installDir() + QStringLiteral("/../escaped | ") + installDir() +
             QStringLiteral("/../old_escaped")},
        {"list outside", scratch.path(QStringLiteral("4.tmp")),
         staging + QStringLiteral("/new.tmp | ") + program() + QStringLiteral(" | ") + installDir() +
             QStringLiteral("/old_zentrova2")},
    };
    for (const auto& c : refused) {
        writeFile(c.listPath, (header + c.line + QLatin1Char('\n')).toUtf8());
        EXPECT_FALSE(e->Applique_Liste_Copie(c.listPath)) << c.name;
        // A refused list stays on disk, while an applied one is removed, as the end of the test
        // shows.
        EXPECT_TRUE(QFile::exists(c.listPath)) << c.name;
    }
    EXPECT_EQ(readFile(program()), kCurrent);
    EXPECT_EQ(readFile(elsewhere), "planted");
    EXPECT_FALSE(QFile::exists(scratch.path(QStringLiteral("opt/escaped"))));

    const QString good = staging + QStringLiteral("/5.tmp");
    writeFile(good, (header + staging + QStringLiteral("/new.tmp | ") + program() + QStringLiteral(" | ") +
                     installDir() + QStringLiteral("/old_zentrova2\n"))
                        .toUtf8());
    // This move needs new.tmp to be still in place, so it also shows that none of the four
    // refusals consumed it.
    EXPECT_TRUE(e->Applique_Liste_Copie(good));
    EXPECT_FALSE(QFile::exists(good));
    EXPECT_EQ(readFile(program()), kNew);
    e->finish();
    EXPECT_FALSE(QFileInfo::exists(staging));
}

struct FolderCase {
    const char* dir;
    bool reachable;
};

class TesterTest : public UpdateFixture, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(TesterTest, ConnectsAndComparesTheServersFolder)
{
    // Makes the folders for the reachable rows; /missing/ is not created, so its row fails.
    QDir().mkpath(serverRoot() + QStringLiteral("/update/sub"));
    FetchnewSettings s = settings(server->port());
    s.dir = QString::fromUtf8(GetParam().dir);
    engine(s)->ButtoncheckFTPClick();
    if (GetParam().reachable) {
        EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("Connexion résussie")});
    } else {
        // The login works in this row too, so the one warning must say that just the folder is out
        // of reach, and name it.
        ASSERT_EQ(recorder.texts(MessageRecorder::Kind::Warning).size(), 1);
        EXPECT_TRUE(recorder.texts().first().startsWith(QStringLiteral("Connexion réussie mais le dossier ") + s.dir +
                                                        QStringLiteral(" est inaccessible.\r")));
    }
    // The connection must be closed in both outcomes, with nothing logged after that.
    EXPECT_EQ(log.last(), QStringLiteral(" : déconnexion"));
}

INSTANTIATE_TEST_SUITE_P(Folders, TesterTest,
                         ::testing::Values(FolderCase{"/update/", true}, FolderCase{"/update/sub/", true},
                                           FolderCase{"/", true}, FolderCase{"/missing/", false}));

TEST_F(UpdateEngineTest, TesterWithAWrongPasswordNeverShowsIt)
{
    FetchnewSettings s = settings(server->port());
    s.password = QStringLiteral("not-") + QLatin1String(FtpTestServer::kPassword);
    engine(s)->ButtoncheckFTPClick();
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts().first().startsWith(QStringLiteral("Connexion impossible\r")));
    // Looks for the password as it was entered, in the log as well as in the messages, since a
    // failed login reports on both sides.
    for (const QString& line : log + recorder.texts())
        EXPECT_FALSE(line.contains(s.password)) << line.toStdString();
}

} // namespace
} // namespace zentrova::test
