/*
 * Reads and writes the update settings as an INI file on behalf of a given user, and checks the
 * values, the messages and the file's owner and mode. Data goes from INI bytes through
 * Lit_Parametres into FetchnewSettings, and back to disk through saveSettings; the tests compare
 * the flattened fields or parse the saved bytes again. The fixture gives each test an account with
 * a home under a scratch root, and a recorder that collects the messages shown. Input files are
 * normally handed to the account before they are loaded.
 */
#include "fetchnew/FetchnewParameters.h"

#include "TestAccount.h"
#include "support/MessageRecorder.h"
#include "support/ScratchFiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

using test::MessageRecorder;

// The settings as the window shows them, for comparing in one go.
QStringList fields(const FetchnewSettings& s)
{
    // The order is the contract here: the expected lists name the same fourteen values by
    // position, so a field added or moved must change in each list too.
    return {s.ftpServer,
            s.ftpPort,
            s.passive ? "passive" : "active",
            s.syncTime ? "sync" : "nosync",
            s.rtcServer,
            s.rtcPort,
            s.user,
            s.password,
            s.dir,
            s.keyReg,
            s.exeLocalName,
            s.hlpLocalName,
            s.exeServerName,
            s.hlpServerName};
}

struct ReadCase {
    const char* name;
    QByteArray ini;
    QStringList expected;
};

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(account.ok()) << account.error().toStdString();
        home = root.makeHome(account);
        user = InvokingUser::fromUid(account.uid(), SystemPaths(root.path()));
        ASSERT_TRUE(user.isValid()) << user.error().toStdString();
    }
    SettingsFile inHome(const QString& name = QStringLiteral("fetchnewftp.ini")) const
    {
        return SettingsFile(home + QLatin1Char('/') + name, user);
    }
    void writeAsUser(const QString& path, const QByteArray& bytes) const
    {
        // The test process creates the file and then hands it over, so the account ends up as its
        // owner; changing an owner this way needs root.
        test::writeFile(path, bytes);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), account.uid(), account.gid()), 0);
    }

    test::TestAccount account;
    test::ScratchRoot root;
    QString home;
    InvokingUser user;
    MessageRecorder recorder;
};

TEST_F(SettingsFileTest, ReadsEachKeyByItsRule)
{
    // The rows pin the rules. PASSIVE and SYNCTIME accept OUI in either case. A port that is not
    // an integer becomes empty, as 21a and 3 7 do, while -5 and +37 stay as written. DIR gains a
    // final slash, so update gives update/ and an empty one gives /. SYNCTIME=OUI without a server
    // leaves the clock off.
    const QList<ReadCase> cases = {
        {"every key",
         "[CONNEXION]\nFTPSERVER=ftp.example\nFTPPORT=2121\nPASSIVE=oui\nSYNCTIME=OUI\nRTCSERVER=time.example\n"
         "RTCPORT=37\nUSERNAME=maj\nPASSWORD=s3cret\nDIR=update\n[LOCALFILEINFO]\nKEY=\\Software\\Zentrova2.0\n"
         "EXENAME=zentrova2\nAIDE=Oui\nHLPNAME=aide.chm\n[SERVERFILEINFO]\nEXEFILENAME=zentrova2.new\n"
         "HLPFILENAME=aide.new\n",
         {"ftp.example", "2121", "passive", "sync", "time.example", "37", "maj", "s3cret", "update/",
          "\\Software\\Zentrova2.0", "zentrova2", "aide.chm", "zentrova2.new", "aide.new"}},
        {"ports not integers, empty dir, active, no time server",
         "[CONNEXION]\nFTPPORT=21a\nPASSIVE=NON\nSYNCTIME=OUI\nRTCSERVER=\nRTCPORT=3 7\nDIR=\n",
         {"", "", "active", "nosync", "", "", "", "", "/", "", "", "", "", ""}},
        {"clock off: its server and port are still read, for the window and the next save",
         "[CONNEXION]\nSYNCTIME=NON\nRTCSERVER=time.example\nRTCPORT=37\nDIR=a/b/\n",
         {"", "", "active", "nosync", "time.example", "37", "", "", "a/b/", "", "", "", "", ""}},
        {"no AIDE: no help file whatever the names",
         "[LOCALFILEINFO]\nEXENAME=zentrova2\nHLPNAME=aide.chm\n[SERVERFILEINFO]\nHLPFILENAME=aide.new\n",
         {"", "", "active", "nosync", "", "", "", "", "/", "", "zentrova2", "", "", ""}},
        {"sections and keys in any case",
         "[connexion]\nftpserver=ftp.example\nFtpPort=-5\nsynctime=oui\nrtcserver=t\nrtcport=+37\n",
         {"ftp.example", "-5", "active", "sync", "t", "+37", "", "", "/", "", "", "", "", ""}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeAsUser(home + "/ftp.ini", c.ini);
        // Fresh settings for each row, so no value of an earlier file can hide a key that was not
        // read.
        FetchnewSettings s;
        ASSERT_TRUE(Lit_Parametres(inHome("ftp.ini"), s)) << recorder.texts().join('|').toStdString();
        EXPECT_EQ(fields(s), c.expected);
    }
    EXPECT_TRUE(recorder.texts().isEmpty());
}

TEST_F(SettingsFileTest, LectureIniGivesThePlaceholderOnlyWhenEmptyIsRefused)
{
    const IniFile ini = IniFile::fromBytes("[S]\nEMPTY=\nFULL=x\n");
    // The last argument says whether an empty value is acceptable. When it is not, an empty key
    // and a missing one give the same placeholder of ten X.
    EXPECT_EQ(Lecture_Ini(ini, "S", "EMPTY", true), "");
    EXPECT_EQ(Lecture_Ini(ini, "S", "EMPTY", false), "XXXXXXXXXX");
    EXPECT_EQ(Lecture_Ini(ini, "S", "MISSING", false), "XXXXXXXXXX");
    EXPECT_EQ(Lecture_Ini(ini, "s", "full", false), "x");
}

TEST_F(SettingsFileTest, LocalNamesThatLeaveTheFolderAreRefused)
{
    struct NameCase {
        QByteArray local;
        const char* key;
    };
    // A local name must be a bare file name: one with a slash, or .. alone, is refused. HLPNAME is
    // tested with AIDE=OUI, since without it the help name is not kept.
    const QList<NameCase> cases = {
        {"EXENAME=../../usr/bin/zentrova2\n", "EXENAME"},
        {"EXENAME=bin/zentrova2\n", "EXENAME"},
        {"EXENAME=..\n", "EXENAME"},
        {"EXENAME=zentrova2\nAIDE=OUI\nHLPNAME=../aide.chm\n", "HLPNAME"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.local.toStdString());
        recorder.clear();
        writeAsUser(home + "/ftp.ini", "[LOCALFILEINFO]\n" + c.local);
        FetchnewSettings s;
        EXPECT_FALSE(Lit_Parametres(inHome("ftp.ini"), s));
        ASSERT_EQ(recorder.texts(MessageRecorder::Kind::Warning).size(), 1);
        EXPECT_TRUE(recorder.texts().first().startsWith(QStringLiteral("Nom de fichier incorrect pour ") + c.key));

        recorder.clear();
        // The settings left by the refused load are refused on the way out as well, with one
        // warning and before a file appears.
        EXPECT_FALSE(saveSettings(inHome("saved.ini"), s));
        EXPECT_EQ(recorder.texts(MessageRecorder::Kind::Warning).size(), 1);
        EXPECT_FALSE(QFile::exists(home + "/saved.ini"));
    }
    // Dots inside a name are allowed: a..b has two of them without naming a parent folder. A space
    // is allowed too.
    for (const char* bare : {"zentrova2", "zentrova2.exe", "a..b", "aide .chm"})
        EXPECT_TRUE(isBareFileName(QString::fromUtf8(bare))) << bare;
}

TEST_F(SettingsFileTest, AMissingFileIsToldAndLoadsNothing)
{
    FetchnewSettings s;
    s.ftpServer = "kept";
    EXPECT_FALSE(Lit_Parametres(inHome("absent.ini"), s));
    EXPECT_EQ(recorder.texts(MessageRecorder::Kind::Warning),
              QStringList{QStringLiteral("Fichier ") + home + "/absent.ini introuvable"});
    EXPECT_EQ(s.ftpServer, "kept");
}

TEST_F(SettingsFileTest, SaveWritesTheKeysInOrderAsTheUsersPrivateFile)
{
    FetchnewSettings s;
    s.ftpServer = "ftp.example";
    s.ftpPort = "21";
    s.passive = false;
    s.syncTime = true;
    s.rtcServer = "time.example";
    s.rtcPort = "37";
    s.user = "maj";
    s.password = "s3cret";
    s.dir = "update/";
    s.keyReg = "\\Software\\Zentrova2.0";
    s.exeLocalName = "zentrova2";
    // AIDE=OUI in the expected text has no setting of its own in this test; it is written when a
    // help name is set.
    s.hlpLocalName = "AIDE.CHM";
    s.exeServerName = "zentrova2.new";
    s.hlpServerName = "aide.new";
    ASSERT_TRUE(saveSettings(inHome(), s)) << recorder.texts().join('|').toStdString();

    const QString path = home + "/fetchnewftp.ini";
    // The whole text is compared, so the order of the keys, the blank line between sections and
    // the final newline are all fixed here.
    EXPECT_EQ(QString::fromUtf8(test::readFile(path)),
              "[CONNEXION]\nFTPSERVER=ftp.example\nPASSIVE=NON\nFTPPORT=21\nUSERNAME=maj\n"
              "PASSWORD=s3cret\nDIR=update/\nRTCSERVER=time.example\nSYNCTIME=OUI\n"
              "RTCPORT=37\n\n[LOCALFILEINFO]\nEXENAME=zentrova2\nHLPNAME=AIDE.CHM\n"
              "KEY=\\Software\\Zentrova2.0\nAIDE=OUI\n\n[SERVERFILEINFO]\n"
              "EXEFILENAME=zentrova2.new\nHLPFILENAME=aide.new\n");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    // The 07777 mask also keeps the setuid, setgid and sticky bits, so none of them may be set
    // either.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, account.uid());

    FetchnewSettings back;
    ASSERT_TRUE(Lit_Parametres(inHome(), back));
    EXPECT_EQ(fields(back), fields(s));
}

// Settings read with the clock off and saved again keep the time server:
// ticking the box later finds it there.
TEST_F(SettingsFileTest, TheTimeServerSurvivesASaveWithTheClockOff)
{
    writeAsUser(home + "/fetchnewftp.ini", "[CONNEXION]\nSYNCTIME=NON\nRTCSERVER=time.example\nRTCPORT=37\n");
    FetchnewSettings s;
    ASSERT_TRUE(Lit_Parametres(inHome(), s));
    EXPECT_FALSE(s.syncTime);
    ASSERT_TRUE(saveSettings(inHome(), s));
    const IniFile saved = IniFile::fromBytes(test::readFile(home + "/fetchnewftp.ini"));
    EXPECT_EQ(saved.value("CONNEXION", "SYNCTIME"), "NON");
    EXPECT_EQ(saved.value("CONNEXION", "RTCSERVER"), "time.example");
    EXPECT_EQ(saved.value("CONNEXION", "RTCPORT"), "37");
}

TEST_F(SettingsFileTest, SaveKeepsOtherLinesAndNeverWritesThroughALink)
{
    const QString path = home + "/fetchnewftp.ini";
    writeAsUser(path, "; shipped on the media\n[CONNEXION]\nFTPSERVER=old\nTIMEOUT=30\n[OTHER]\nX=1\n");
    FetchnewSettings s;
    s.ftpServer = "new";
    // Saving merges into the existing file: FTPSERVER goes from old to new, while the comment
    // line, the TIMEOUT key and the OTHER section stay.
    ASSERT_TRUE(saveSettings(inHome(), s));
    const IniFile saved = IniFile::fromBytes(test::readFile(path));
    EXPECT_TRUE(test::readFile(path).startsWith("; shipped on the media\n"));
    EXPECT_EQ(saved.value("CONNEXION", "FTPSERVER"), "new");
    EXPECT_EQ(saved.value("CONNEXION", "TIMEOUT"), "30");
    EXPECT_EQ(saved.value("OTHER", "X"), "1");

    // A link the user planted towards a file of root's: neither read nor written through.
    const QString target = root.path("/etc/secret.ini");
    test::writeFile(target, "[CONNEXION]\nFTPSERVER=root's\n");
    // The path must be free first, as link() does not replace an existing file.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(target, path));
    FetchnewSettings loaded;
    EXPECT_FALSE(Lit_Parametres(inHome(), loaded));
    EXPECT_NE(loaded.ftpServer, "root's");
    recorder.clear();
    EXPECT_FALSE(saveSettings(inHome(), s));
    // The target is compared byte for byte, since a false return alone would not show that it was
    // left untouched.
    EXPECT_EQ(test::readFile(target), "[CONNEXION]\nFTPSERVER=root's\n");
}

TEST_F(SettingsFileTest, OutsideTheHomeTheFileKeepsItsOwnerAndBecomesPrivate)
{
    // The file starts out owned by the account and readable by others, so the test can see the
    // mode narrow from 0644 to 0600.
    const QString path = root.path("/srv/ftp.ini");
    writeAsUser(path, "[CONNEXION]\nFTPSERVER=old\n");
    ::chmod(QFile::encodeName(path).constData(), 0644);
    FetchnewSettings s;
    s.ftpServer = "new";
    ASSERT_TRUE(saveSettings(SettingsFile(path, user), s)) << recorder.texts().join('|').toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, account.uid());
    EXPECT_EQ(IniFile::fromBytes(test::readFile(path)).value("CONNEXION", "FTPSERVER"), "new");
}

TEST_F(SettingsFileTest, SaveTellsAMissingNameOrFolder)
{
    EXPECT_FALSE(saveSettings(SettingsFile(QString(), user), FetchnewSettings()));
    const QString folder = root.path("/absent");
    EXPECT_FALSE(saveSettings(SettingsFile(folder + "/ftp.ini", user), FetchnewSettings()));
    // An empty path and an absent folder are reported as plain messages, not as warnings, in the
    // order of the two calls.
    EXPECT_EQ(recorder.texts(MessageRecorder::Kind::Plain),
              (QStringList{QStringLiteral("Nom du fichier de paramètre (ftp.ini) manquant"),
                           QStringLiteral("Dossier ") + folder + QStringLiteral(" inexistant")}));
}

} // namespace
} // namespace zentrova
