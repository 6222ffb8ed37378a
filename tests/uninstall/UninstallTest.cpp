/*
 * Checks what the uninstaller may remove, what it must keep and what it logs about either. The
 * first tests take the path bounds and the Firebird header check alone. Those on UninstallTest
 * then run detectInstallation() and Uninstaller::Traitement() in process, on a root they arrange
 * by hand. The last two install with the real program, run the real uninstaller and compare the
 * root, file contents and log with what was there before. The choice given to Traitement() is
 * ordered firebird, database, software.
 */
#include "UninstallFixture.h"

#include "platform/MessageService.h"
#include "system/DebianPackageManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

using test::FirebirdServer;

TEST(RemovalBoundsTest, RefusesWhatIsNotBelowTheRootOrIsTheSystemsOwn)
{
    // The first bounds cover the whole machine, the second a scratch root, so the same path can be
    // judged under both.
    const RemovalBounds machine("/", "/home", {"/home/ann"});
    const RemovalBounds scratch("/tmp/r", "/tmp/r/home", {"/tmp/r/home/ann"});
    struct Case {
        const RemovalBounds* bounds;
        QString path;
        bool allowed;
    };
    // Being below the root is not enough: "/usr" and a home folder itself are refused, even that
    // of bob, who is not listed. A trailing slash changes nothing, and paths with "." or ".."
    // parts are refused. "/tmp/rx/opt" begins with the text "/tmp/r" but is not below that folder,
    // so a plain prefix comparison would wrongly allow it.
    const Case cases[] = {
        {&machine, "/opt/Zentrova2/zentrova2", true},
        {&machine, "/home/ann/.local/share/applications/x.desktop", true},
        {&machine, "", false},
        {&machine, "opt/Zentrova2", false},
        {&machine, "/", false},
        {&machine, "/usr", false},
        {&machine, "/etc/", false},
        {&machine, "/home/ann", false},
        {&machine, "/home/bob", false},
        {&machine, "/opt/Zentrova2/../../etc/passwd", false},
        {&machine, "/opt/./Zentrova2", false},
        {&scratch, "/tmp/r/opt/Zentrova2/zentrova2", true},
        {&scratch, "/tmp/r", false},
        {&scratch, "/tmp/rx/opt", false},
        {&scratch, "/etc/passwd", false},
        {&scratch, "/tmp/r/home/ann", false},
        {&scratch, "/usr", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bounds->refusal(c.path).isEmpty(), c.allowed) << c.path.toStdString();
}

TEST_F(UninstallTest, FirebirdHeaderTellsADatabaseFromAnyOtherFile)
{
    ASSERT_EQ(test::makeShippedDatabase(scratch_.path("db")), "");
    QFile database(scratch_.path("db/zentrova.fdb"));
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    QFile passwd("/etc/passwd");
    ASSERT_TRUE(passwd.open(QIODevice::ReadOnly));
    EXPECT_TRUE(hasFirebirdHeader(database.read(64)));
    EXPECT_FALSE(hasFirebirdHeader(passwd.read(64)));
    // The length alone must not be enough: these are as many bytes as were read from the real
    // files.
    EXPECT_FALSE(hasFirebirdHeader(QByteArray(64, '\0')));
    // Input shorter than a header must give false rather than be read past its end.
    EXPECT_FALSE(hasFirebirdHeader(QByteArray("\x01", 1)));
}

// A database the box asks to remove goes only when it is one, a file of
// its own, and the user's or the server's; otherwise it is kept and the
// log says why. Whatever it is, a second run finds it gone or kept still.
TEST_F(UninstallTest, DatabaseIsRemovedOnlyWhenItIsTheUsersFirebirdFile)
{
    ASSERT_EQ(test::makeShippedDatabase(scratch_.path("db")), "");
    // One real database supplies the bytes for several rows, so that those rows differ only in
    // owner or in being a link.
    const QByteArray real = test::readFile(scratch_.path("db/zentrova.fdb"));
    const QString outside = scratch_.path("outside.fdb");
    test::writeFile(outside, real);
    struct Case {
        const char* name;
        QByteArray bytes; // empty: a link to outside
        uid_t owner;
        bool removed;
        const char* why;
    };
    const Case cases[] = {
        {"the user's database", real, account_.uid(), true, ""},
        {"a copy of /etc/passwd", test::readFile("/etc/passwd"), account_.uid(), false,
         "n'est pas une base de données Firebird"},
        {"another user's database", real, 65534, false, "n'appartient ni à l'utilisateur"},
        {"a link to a database", {}, account_.uid(), false, "lien symbolique"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString database = home_ + "/zentrova2/zentrova.fdb";
        // Clears what the previous row left behind, since a refused file is still in place.
        // remove() deletes a link, not what it points to.
        QFile::remove(database);
        if (c.bytes.isEmpty()) {
            QDir().mkpath(home_ + "/zentrova2");
            ASSERT_TRUE(QFile::link(outside, database));
        } else {
            test::writeFile(database, c.bytes);
        }
        writeParamIni("local", database);
        // This has to follow writeParamIni(), which gives the whole home to the account; in the
        // other order the row with another owner would lose it.
        ASSERT_EQ(::lchown(QFile::encodeName(database).constData(), c.owner, c.owner), 0);

        Uninstaller uninstaller(environment(), detectInstallation(environment()));
        // Detection reports a database for every row, even the copy of /etc/passwd; whether the
        // file may go is decided at removal.
        EXPECT_EQ(uninstaller.findings().databaseLabel, "installé");
        EXPECT_EQ(uninstaller.Traitement({false, true, false}), c.removed);
        const QString log = uninstaller.log().lines().join('\n');
        EXPECT_EQ(QFileInfo::exists(database), !c.removed) << log.toStdString();
        // The settings share the fate of the database: they go with it and stay when it is
        // refused.
        EXPECT_EQ(QFileInfo::exists(home_ + "/.local/share/zentrova2/param.ini"), !c.removed);
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.why))) << log.toStdString();
        // Whatever the row, the file the link points to must keep its content.
        EXPECT_EQ(test::readFile(outside), real);
        if (c.removed) {
            // The same object runs again with the file gone, which must be logged as absent.
            uninstaller.Traitement({false, true, false});
            EXPECT_TRUE(uninstaller.log().lines().contains("Le fichier " + database + " n'existe pas"));
        }
    }
}

TEST_F(UninstallTest, DetectionOfWhatIsInstalled)
{
    // Nothing installed; a client library but no server package's program.
    FirebirdLayout clientOnly;
    // A server program that does not exist makes the server count as not installed, while the rest
    // of the layout keeps its defaults.
    clientOnly.serverProgram = scratch_.path("no-such-server");
    const UninstallFindings nothing = detectInstallation(environment(clientOnly));
    EXPECT_EQ(nothing.IB_Install, "KO");
    EXPECT_EQ(nothing.firebirdLabel, "Client 3.0 installé");
    EXPECT_EQ(nothing.databaseLabel, "absent");
    EXPECT_EQ(nothing.softwareLabel, "absent");

    FirebirdLayout noClient = clientOnly;
    // With neither server nor client to be found, and no database or software on the root, nothing
    // is left to offer.
    noClient.clientLibrary = "libno-such-client.so.9";
    EXPECT_TRUE(detectInstallation(environment(noClient)).nothingToUninstall());

    // A database through a server is the server's, whatever the file.
    ASSERT_EQ(test::makeShippedDatabase(home_ + "/zentrova2"), "");
    chownTree(home_);
    writeParamIni("TCP/IP", home_ + "/zentrova2/zentrova.fdb");
    EXPECT_EQ(detectInstallation(environment(noClient)).databaseLabel, "absent");
    // The file is the same as before and only the protocol differs, so it is the setting that
    // makes the database count as the user's own.
    writeParamIni("Local", home_ + "/zentrova2/zentrova.fdb");
    EXPECT_EQ(detectInstallation(environment(noClient)).databaseLabel, "installé");

    // The server installed: its label, whatever the client.
    EXPECT_EQ(detectInstallation(environment()).firebirdLabel, "Serveur installé");
}

// With only the client, ticking Firebird touches no service and no
// package, and the empty Firebird folder name deletes nothing (the
// current folder least of all).
TEST_F(UninstallTest, ClientOnlyFirebirdRemovesNothing)
{
    FirebirdLayout clientOnly;
    clientOnly.serverProgram = scratch_.path("no-such-server");
    test::writeFile(scratch_.path("cwd/keep.txt"), "mine");
    const QString previous = QDir::currentPath();
    // The current folder is one that holds a file, so that deleting by an empty name would show.
    // The checks up to the restoring call do not end the test, so the old folder is set again even
    // when one fails.
    ASSERT_TRUE(QDir::setCurrent(scratch_.path("cwd")));
    Uninstaller uninstaller(environment(clientOnly), detectInstallation(environment(clientOnly)));
    EXPECT_TRUE(uninstaller.Traitement({true, false, false}));
    QDir::setCurrent(previous);
    EXPECT_EQ(test::readFile(scratch_.path("cwd/keep.txt")), "mine");
    // The script appends a line for each call, so an empty record means the command was not run.
    EXPECT_EQ(called("apt-get"), "");
    EXPECT_EQ(called("systemctl"), "");
    EXPECT_TRUE(uninstaller.log().lines().contains("Désinstallation de Firebird"));
}

// The server that does not stop is asked ten times, four seconds apart,
// and then the package is removed, never purged.
TEST_F(UninstallTest, FirebirdStepStopsTheServiceWithinItsBoundThenRemovesThePackage)
{
    Uninstaller uninstaller(environment(), detectInstallation(environment()));
    // The default layout describes the machine's own server, which has to be installed for this
    // test to mean anything.
    ASSERT_EQ(uninstaller.findings().IB_Install, "OK");
    EXPECT_TRUE(uninstaller.Traitement({true, false, false}));
    EXPECT_EQ(called("systemctl").count("stop firebird3.0"), 10) << called("systemctl").toStdString();
    // The fake systemctl still says active after a stop, so the wait runs to its limit: ten
    // recorded pauses of 4000 ms, with no real delay.
    EXPECT_EQ(pauses_.count(4000), 10);
    // The whole record is compared, so this also proves that apt-get was called just once.
    EXPECT_EQ(called("apt-get"), "remove -y firebird3.0-server\n");
    const QStringList& log = uninstaller.log().lines();
    // Ten tries four seconds apart fall at 0, 4 and so on up to 36 seconds, so 36 is the last time
    // logged although the ten pauses add up to 40.
    EXPECT_TRUE(log.contains("36 secondes"));
    EXPECT_FALSE(log.contains("40 secondes"));
    EXPECT_EQ(uninstaller.log().position(), UninstallLog::kMaximum);
}

TEST_F(InstallThenUninstallTest, LeavesTheRootAsItWasExceptWhatIsKept)
{
    install();
    const QString database = home_ + "/zentrova/zentrova.fdb";
    // Left by design: the logs, and the database's folder, which the
    // installer does not list.
    const QString user = "/home/" + account_.name();
    // The last entry matches the line of the database folder itself, whose path is followed by a
    // space and a uid starting with 1. It does not match files inside, so a database left there
    // would still fail the comparison.
    const QStringList logs = {user + "/log.txt", user + "/log_Zentrova_install.txt", user + "/zentrova 1"};
    const CommandResult all = uninstall({"--remove", "software,database"});
    EXPECT_EQ(all.exitCode, 0) << all.output.toStdString() << all.errorOutput.toStdString();
    EXPECT_EQ(withoutPaths(treeOf(root_.path()), logs), before_);
    struct stat log {};
    ASSERT_EQ(::lstat(QFile::encodeName(home_ + "/log.txt").constData(), &log), 0);
    // The log must belong to the account the uninstaller worked for.
    EXPECT_EQ(log.st_uid, account_.uid());

    // Again, the database kept: it, its settings and their folders stay.
    install();
    // This round runs in process instead of as a program, so that the same object can be run twice
    // and its log read line by line.
    Uninstaller uninstaller(environment(), detectInstallation(environment()));
    ASSERT_EQ(uninstaller.findings().softwareLabel, "installé");
    EXPECT_TRUE(uninstaller.Traitement({false, false, true}));
    const QStringList kept = {user + "/zentrova/", user + "/.local"};
    const QStringList after = treeOf(root_.path());
    EXPECT_EQ(withoutPaths(after, logs + kept), before_);
    // The exact lines show that the menu folder under .local/share is gone while the settings
    // stay, with their owner and modes.
    EXPECT_EQ(withoutPaths(after, logs).filter(user + "/.local"),
              QStringList({user + "/.local " + QString("%1:%1 700").arg(account_.uid()),
                           user + "/.local/share " + QString("%1:%1 700").arg(account_.uid()),
                           user + "/.local/share/zentrova2 " + QString("%1:%1 700").arg(account_.uid()),
                           user + "/.local/share/zentrova2/param.ini " + QString("%1:%1 644").arg(account_.uid())}));
    EXPECT_TRUE(QFileInfo(database).isFile());
    // What went is logged as gone on a second run.
    const qsizetype firstRun = uninstaller.log().lines().size();
    uninstaller.Traitement({false, false, true});
    const QStringList second = uninstaller.log().lines().mid(firstRun);
    EXPECT_TRUE(second.contains("Le fichier " + root_.path("/opt/Zentrova2/zentrova2") + " n'existe pas"));
    EXPECT_TRUE(second.filter(" a été supprimé").isEmpty()) << second.join('\n').toStdString();
    // A second run must change nothing at all, not even an owner or a mode.
    EXPECT_EQ(treeOf(root_.path()), after);
}

TEST_F(InstallThenUninstallTest, WhatAUserPlantedIsLeftIntact)
{
    install();
    const QString outside = scratch_.path("outside");
    test::writeFile(outside + "/secret", "keep");
    // This copy is named further down by a line added to the manifest.
    test::writeFile(outside + "/passwd", test::readFile("/etc/passwd"));
    // The database setting points at a copy of /etc/passwd in their home.
    test::writeFile(home_ + "/passwd", test::readFile("/etc/passwd"));
    writeParamIni("LOCAL", home_ + "/passwd");
    // A link in the program folder, and the menu folder made a link.
    const QString icon = root_.path("/opt/Zentrova2/zentrova.png");
    ASSERT_TRUE(QFile::remove(icon));
    ASSERT_TRUE(QFile::link(outside + "/secret", icon));
    const QString menu = home_ + "/.local/share/applications";
    const QStringList menuFiles = QDir(menu).entryList(QDir::Files);
    ASSERT_FALSE(menuFiles.isEmpty());
    // The files behind the link get the names of the installed menu files, so an uninstaller that
    // followed the link would find exactly what it looks for and delete it.
    for (const QString& name : menuFiles)
        test::writeFile(outside + "/menu/" + name, "theirs");
    ASSERT_TRUE(QDir(menu).removeRecursively());
    ASSERT_TRUE(QFile::link(outside + "/menu", menu));
    // Gives the link itself to the account, as if that user had made it.
    ASSERT_EQ(::lchown(QFile::encodeName(menu).constData(), account_.uid(), account_.gid()), 0);
    // A line naming a file outside the root.
    QFile manifest(root_.path("/etc/zentrova2/install-manifest"));
    ASSERT_TRUE(manifest.open(QIODevice::Append));
    // The line has the form the manifest uses for a file, a kind and a path parted by a tab, but
    // its path lies outside the root.
    manifest.write(("file\t" + outside + "/passwd\n").toUtf8());
    manifest.close();

    const CommandResult run = uninstall({"--remove", "software,database"});
    // Refusing some items makes the run end with 1, yet it does not stop the rest: the program
    // file is checked below to be gone.
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_EQ(test::readFile(outside + "/secret"), "keep");
    EXPECT_EQ(test::readFile(outside + "/passwd"), test::readFile("/etc/passwd"));
    EXPECT_EQ(test::readFile(home_ + "/passwd"), test::readFile("/etc/passwd"));
    for (const QString& name : menuFiles)
        EXPECT_EQ(test::readFile(outside + "/menu/" + name), "theirs");
    // Removing the icon must take away the link and leave the file it points to, whose content was
    // checked above.
    EXPECT_FALSE(QFileInfo(icon).isSymLink()) << "the link itself goes";
    EXPECT_FALSE(QFileInfo::exists(root_.path("/opt/Zentrova2/zentrova2")));
    const QString log = QString::fromUtf8(run.output);
    EXPECT_TRUE(log.contains("n'est pas une base de données Firebird")) << log.toStdString();
    EXPECT_TRUE(log.contains(outside + "/passwd est hors de")) << log.toStdString();
}

} // namespace
} // namespace zentrova
