/*
 * Runs the program file steps of the installer against a scratch root and compares what they leave
 * with what is expected. SetUp builds the media, the account and its home, then resolves the user
 * before the folders that depend on it; install() runs one installation over that shared state.
 * The tests photograph the tree with treeOf and look at owners, modes, contents, store values and
 * the manifest. Files are expected to belong to uid 0 as well as to the test account, so the run
 * needs root's rights.
 */
#include "install/ProgramFiles.h"
#include "MediaFixture.h"
#include "install/InstallLog.h"
#include "system/SystemCommand.h"
#include "system/SystemStore.h"
#include "system/TestAccount.h"

#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sys/stat.h>

using namespace zentrova;
using test::ScratchRoot;
using test::TestAccount;

namespace {

// The defaulted comparison covers type, mode, owner and contents. Group, inode and modification
// time are not recorded, so a file rewritten with the same bytes still compares equal.
struct Node {
    char type = '?';
    mode_t mode = 0;
    uid_t uid = 0;
    QByteArray bytes; // files only
    bool operator==(const Node&) const = default;
};

// Everything under a folder, links not followed.
std::map<QString, Node> treeOf(const QString& root)
{
    std::map<QString, Node> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat describes a link itself, so a link shows up as 'l' with its own owner instead of
        // its target's.
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        // The mask keeps the permission bits together with setuid, setgid and sticky, so a stray
        // special bit also breaks a comparison with 0755. The file type bits are left out because
        // type already tells them.
        Node n{S_ISDIR(st.st_mode)   ? 'd'
               : S_ISLNK(st.st_mode) ? 'l'
               : S_ISREG(st.st_mode) ? 'f'
                                     : '?',
               mode_t(st.st_mode & 07777),
               st.st_uid,
               {}};
        // Opening a link would read its target, so contents are taken from regular files only and
        // stay empty for the rest.
        if (n.type == 'f') {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            n.bytes = f.readAll();
        }
        tree[path] = n;
    }
    return tree;
}

class ProgramFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The account comes first because both the home and the user lookup depend on it. A failed
        // ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(account.ok()) << account.error().toStdString();
        home = root.makeHome(account);
        ASSERT_EQ(test::makeInstallMedia(media.path()), QString());
        QProcessEnvironment env;
        // pkexec passes the calling user's id in PKEXEC_UID. Setting it here makes the test
        // account the one the installation is for, although the process runs under another id.
        env.insert("PKEXEC_UID", QString::number(account.uid()));
        user = InvokingUser::find(paths, env, 0);
        ASSERT_TRUE(user.isValid()) << user.error().toStdString();
        folders = installFolders(media.path(), paths, user);
        // The trailing slash lets the tests append file names directly. Where the folder itself is
        // meant, as in the tree's keys, the path is spelled without it.
        programFolder = paths.programFilesDir() + "/Zentrova2/";
    }

    bool install(InstallLog& log, QString* error = nullptr)
    {
        // Each call builds a new installer and a new file list, so a test can change the media
        // beforehand or install twice. The error is copied out before the installer goes out of
        // scope.
        ProgramInstaller installer(folders, Init_Tab_List_Files(folders), paths, user, log);
        const bool ok = installer.Install_Programmes(programFolder);
        if (error)
            *error = installer.error();
        return ok;
    }

    TestAccount account;
    ScratchRoot root;
    QTemporaryDir media;
    // Initialized from root.path(), so root has to stay declared above it: members are constructed
    // in declaration order.
    SystemPaths paths{root.path()};
    QString home;
    InvokingUser user;
    InstallFolders folders;
    QString programFolder;
};

} // namespace

TEST_F(ProgramFiles, WholeInstallationIntoAScratchRoot)
{
    // The home already exists at this point. This snapshot lets the manifest check below tell what
    // the installation added from what was there.
    const std::map<QString, Node> before = treeOf(root.path());
    InstallLog log;
    QString error;
    ASSERT_TRUE(install(log, &error)) << error.toStdString() << "\n" << log.lines().join('\n').toStdString();
    const std::map<QString, Node> after = treeOf(root.path());

    const uid_t me = account.uid();
    const QString data = home + "/.local/share/zentrova2/";
    // Programs, icons and policies are root's and readable by others, while the settings folder
    // and file are the user's alone, 0700 and 0600.
    const struct {
        QString path;
        char type;
        mode_t mode;
        uid_t uid;
    } expected[] = {
        {programFolder + "zentrova2", 'f', 0755, 0},
        {programFolder + "fetchnew", 'f', 0755, 0},
        {programFolder + "elevlaunch", 'f', 0755, 0},
        {programFolder + "uninstall", 'f', 0755, 0},
        {programFolder + "zentrova.png", 'f', 0644, 0},
        {programFolder + "setup.png", 'f', 0644, 0},
        {programFolder + "uninstall.png", 'f', 0644, 0},
        {programFolder + "zentrova-install.ini", 'f', 0644, 0},
        {paths.programFilesDir() + "/Zentrova2", 'd', 0755, 0},
        {data + "fetchnewftp.ini", 'f', 0600, me},
        {home + "/.local/share/zentrova2", 'd', 0700, me},
        {root.path("/usr/share/polkit-1/actions/org.zentrova.fetchnew.policy"), 'f', 0644, 0},
        {root.path("/usr/share/polkit-1/actions/org.zentrova.uninstall.policy"), 'f', 0644, 0},
        {root.path("/etc/zentrova2/install-manifest"), 'f', 0644, 0},
    };
    for (const auto& e : expected) {
        // A missing path has to stop the test here, because at() on the next line would throw. The
        // checks after it only record a failure, so one run reports each mismatch.
        ASSERT_TRUE(after.count(e.path)) << e.path.toStdString();
        const Node& n = after.at(e.path);
        EXPECT_EQ(n.type, e.type) << e.path.toStdString();
        EXPECT_EQ(n.mode, e.mode) << e.path.toStdString() << " " << std::oct << n.mode;
        EXPECT_EQ(n.uid, e.uid) << e.path.toStdString();
    }
    EXPECT_EQ(after.at(programFolder + "zentrova2").bytes, "#!/bin/sh\nexit 0\n");
    // The media's installer stays on the media, the database goes with its own step.
    EXPECT_FALSE(after.count(programFolder + "install"));
    EXPECT_FALSE(after.count(programFolder + "zentrova.fdb"));
    EXPECT_FALSE(after.count(root.path("/usr/share/polkit-1/actions/org.zentrova.install.policy")));

    // pkexec may run the installed fetcher, at the folder it was put in.
    const QByteArray policy = after.at(root.path("/usr/share/polkit-1/actions/org.zentrova.fetchnew.policy")).bytes;
    // The expected element is built from programFolder, so a policy naming another folder fails.
    EXPECT_TRUE(policy.contains(
        ("<annotate key=\"org.freedesktop.policykit.exec.path\">" + programFolder + "fetchnew</annotate>").toUtf8()))
        << policy.toStdString();

    // Every file of the user's is theirs: menu entries, settings, store.
    std::set<QString> desktopFiles;
    for (const auto& [path, node] : after)
        if (path.startsWith(home + "/")) {
            EXPECT_EQ(node.uid, me) << path.toStdString();
            if (path.endsWith(".desktop"))
                desktopFiles.insert(path);
        }
    // The names are compared below, but a wrong count stops here before the validator is run on
    // the wrong set.
    ASSERT_EQ(desktopFiles.size(), 3u);
    QStringList names;
    for (const QString& path : desktopFiles) {
        // The external validator has to be present on the test machine; failing to start it counts
        // as a failure too.
        SystemCommand validate;
        validate.program = "desktop-file-validate";
        validate.arguments = {path};
        const CommandResult r = runCommand(validate);
        EXPECT_TRUE(r.succeeded()) << path.toStdString() << ": " << r.output.toStdString()
                                   << r.failureText().toStdString();
        // "Name=" is five characters, so "Name=Désinstaller" yields "Désinstaller". A translated
        // key such as "Name[fr]=" does not match the prefix.
        for (const QByteArray& line : after.at(path).bytes.split('\n'))
            if (line.startsWith("Name="))
                names << QString::fromUtf8(line.mid(5));
    }
    // The set is ordered by path, not by displayed name, so the names are sorted before being
    // compared with a fixed list.
    names.sort();
    EXPECT_EQ(names, QStringList({"Désinstaller", "Recherche de mises à jour", "Zentrova 2.0"}));

    const SystemStore store(paths, user);
    const QString installDir = paths.programFilesDir() + "/Zentrova2";
    EXPECT_EQ(store.read(StoreScope::Machine, kInstallDirKey, "installdir"), installDir);
    EXPECT_EQ(store.read(StoreScope::User, kInstallDirKey, "installdir"), installDir);
    const std::map<QString, QString> uninstall = {
        {"displayicon", programFolder + "uninstall.png"},
        {"displayname", "Zentrova 2.0"},
        {"displayversion", "2.0"},
        {"installlocation", programFolder},
        {"uninstallstring", programFolder + "uninstall"},
        {"urlinfoabout", kMakerAddress},
        {"manifest", root.path("/etc/zentrova2/install-manifest")},
    };
    // A value that was never written reads as an empty optional, which equals no string, so
    // absence fails as well as a wrong text.
    for (const auto& [name, value] : uninstall)
        EXPECT_EQ(store.read(StoreScope::Machine, kUninstallKey, name), value) << name.toStdString();

    // The manifest lists exactly the paths that were not there before.
    std::set<QString> made;
    // The later snapshot includes the manifest, so the manifest has to list itself too.
    for (const auto& [path, node] : after)
        if (!before.count(path))
            made.insert(path);
    std::set<QString> listed;
    const auto entries = InstallManifest::parse(after.at(root.path("/etc/zentrova2/install-manifest")).bytes);
    // Entries of kind "value" name a store scope, key and name instead of a path, so they are left
    // out here and checked separately below.
    for (const QStringList& entry : entries)
        if (entry[0] == "file" || entry[0] == "folder" || entry[0] == "menu")
            listed.insert(entry[1]);
    // Equality works both ways: a new path that is not listed fails, and so does a listed path
    // that existed before the installation.
    EXPECT_EQ(listed, made);
    EXPECT_TRUE(entries.contains(QStringList({"value", "machine", kUninstallKey, "manifest"})));
    EXPECT_TRUE(entries.contains(QStringList({"value", "user", kInstallDirKey, "installdir"})));
    EXPECT_GT(log.position(), 0);
}

// Twice into the same folder: every file rewritten in place, nothing more,
// and the same manifest for the uninstaller.
TEST_F(ProgramFiles, SecondInstallationGivesTheSameTreeAndManifest)
{
    InstallLog first;
    ASSERT_TRUE(install(first));
    const std::map<QString, Node> once = treeOf(root.path());
    InstallLog second;
    ASSERT_TRUE(install(second));
    // Node compares contents, so this covers the manifest's text as well as the set of paths,
    // their owners and modes.
    EXPECT_EQ(treeOf(root.path()), once);
}

TEST_F(ProgramFiles, MissingSourceEndsTheInstallationNamingIt)
{
    // fetchnew is copied after zentrova2, so removing it shows both the stop and a file already in
    // place.
    const QString missing = media.path() + "/fetchnew";
    ASSERT_TRUE(QFile::remove(missing));
    InstallLog log;
    QString error;
    EXPECT_FALSE(install(log, &error));
    EXPECT_EQ(error, "Fichier " + missing + " Absent");
    // What was copied before stays, and no store entry claims an installation.
    EXPECT_TRUE(QFile::exists(programFolder + "zentrova2"));
    EXPECT_FALSE(SystemStore(paths, user).read(StoreScope::Machine, kInstallDirKey, "installdir").has_value());
}

// A link the user put where their settings go is replaced, never followed.
TEST_F(ProgramFiles, LinkInTheUsersFolderIsNotFollowed)
{
    // The target lies inside the scratch root, so even a followed link could not touch the real
    // system's files.
    const QString target = root.path("/etc/passwd-like");
    QDir().mkpath(root.path("/etc"));
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("root's");
    t.close();
    // Folder and link must exist before the installation runs, so that it meets the link at the
    // very path it writes to.
    QDir().mkpath(home + "/.local/share/zentrova2");
    ASSERT_TRUE(QFile::link(target, home + "/.local/share/zentrova2/fetchnewftp.ini"));
    InstallLog log;
    // The result is not checked, because this test is only about the target's bytes.
    install(log);
    QFile again(target);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "root's");
}

TEST_F(ProgramFiles, LogIsSavedForTheUserOnlyWhenItTellsSomething)
{
    const QString saved = user.folder(UserFolder::Documents) + "/" + kInstallLogName;
    // The cases sit around the limit: no line or a single line leaves no file, two lines do. Not
    // writing is no error, so the error text is empty in all three.
    const struct {
        QStringList lines;
        bool written;
    } cases[] = {
        {{}, false}, {{"Copie des fichiers"}, false}, {{"Copie des fichiers", "Création de : /opt/Zentrova2/"}, true}};
    for (const auto& c : cases) {
        // Clears what an earlier case may have saved, so that the file's existence speaks for this
        // case alone.
        QFile::remove(saved);
        InstallLog log;
        for (const QString& line : c.lines)
            log.add(line);
        const LogSaveResult result = saveInstallLog(log, user);
        EXPECT_EQ(result.error, QString());
        EXPECT_EQ(result.written, c.written) << c.lines.size();
        ASSERT_EQ(QFile::exists(saved), c.written) << c.lines.size();
        if (c.written) {
            QFile f(saved);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Each line ends with a newline, the last included: two lines give two newlines.
            EXPECT_EQ(QString::fromUtf8(f.readAll()), c.lines.join('\n') + '\n');
            struct stat st {};
            ::stat(QFile::encodeName(saved).constData(), &st);
            // The saved log has to belong to the account, not to the process that wrote it.
            EXPECT_EQ(st.st_uid, account.uid());
        }
    }
}

// The key that signs updates, when the media carries one, is root's beside
// the machine's settings and listed for the uninstaller.
TEST_F(ProgramFiles, SigningKeyOnTheMediaIsPlacedRootsAndListed)
{
    // makeInstallMedia puts no key on the media, so the test adds one before installing.
    QFile key(media.path() + "/" + kSigningKeyName);
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("public key");
    key.close();
    InstallLog log;
    ASSERT_TRUE(install(log));
    // Where the update fetcher looks for it.
    const QString placed = root.path("/etc/zentrova2/update-signing.pub");
    const std::map<QString, Node> tree = treeOf(root.path("/etc/zentrova2"));
    ASSERT_TRUE(tree.count(placed));
    // The extra parentheses keep the macro from splitting the braced Node at its commas.
    EXPECT_EQ(tree.at(placed), (Node{'f', 0644, 0, "public key"}));
    EXPECT_TRUE(InstallManifest::parse(tree.at(root.path("/etc/zentrova2/install-manifest")).bytes)
                    .contains(QStringList({"file", placed})));
}
