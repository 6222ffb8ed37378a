/*
 * Checks a start-menu folder from plan to disk. menuFolderFiles turns a MenuFolder into bytes and
 * relative paths, writeMenuFolder puts them under a user's home through UserFiles and returns the
 * full paths, and removeMenuFiles takes such a list to undo it. The first two tests look only at
 * the plan, read back with a small key reader and an XML reader. The last two write into a scratch
 * home for a test account and need root for the changes of owner.
 */
#include "system/MenuFolder.h"

#include "TestAccount.h"
#include "support/ScratchFiles.h"
#include "system/DesktopExec.h"
#include "system/DesktopFileValidation.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace zentrova {
namespace {

// The shortcuts the installer makes, in folders with the characters that
// trouble quoting.
MenuFolder installedFolder()
{
    // The quotes, dollar sign, percent sign and spaces each mean something in an Exec line, so the
    // program path must be escaped there to come back unchanged.
    const QString dir = QStringLiteral("/opt/mes \"programmes\" $HOME 100%/Zentrova2");
    const QString settings = QStringLiteral("/home/émile/.local/share/Zentrova2/fetchnewftp.ini");
    return {QStringLiteral("Zentrova 2.0"),
            dir + QStringLiteral("/zentrova.ico"),
            {
                {QStringLiteral("Zentrova 2.0"), dir + QStringLiteral("/zentrova2"), {}, dir + "/zentrova.ico", dir},
                {QStringLiteral("Recherche de mises à jour"),
                 dir + QStringLiteral("/elevlaunch"),
                 {QStringLiteral("fetchnew"), settings, QStringLiteral("auto")},
                 dir + QStringLiteral("/setup.ico"),
                 dir},
                {QStringLiteral("Désinstaller"), dir + QStringLiteral("/uninstall"), {}, dir + "/uninstall.ico", dir},
                // Names that fold to the same file name still get a file each.
                {QStringLiteral("Désinstaller!"), dir + QStringLiteral("/uninstall"), {}, {}, {}},
            }};
}

// Returns the raw text after the first line start that matches the key and '='. Group headers are
// not looked at and escapes are not undone. An absent key and an empty value look alike.
QString keyValue(const QByteArray& desktopFile, const QString& key)
{
    for (const QString& line : QString::fromUtf8(desktopFile).split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

// The folder's name and the desktop files the merged menu puts in it, read
// back as a menu reader would.
struct MenuRead {
    QStringList names;
    QString directory;
    QStringList filenames;
};

// Counts open Menu elements to know where it is: the outer menu's name comes out as
// "1:Applications", the folder's with the prefix "2:". Directory and Filename are taken only at
// depth 2, so ones placed elsewhere would be missing from the result. readElementText also
// consumes the closing tag, so those elements need no end branch.
MenuRead readMenu(const QByteArray& bytes)
{
    MenuRead read;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Menu"))
            ++depth;
        else if (xml.isEndElement() && xml.name() == QLatin1String("Menu"))
            --depth;
        else if (xml.isStartElement() && xml.name() == QLatin1String("Name"))
            read.names << QString::number(depth) + QLatin1Char(':') + xml.readElementText();
        else if (xml.isStartElement() && depth == 2 && xml.name() == QLatin1String("Directory"))
            read.directory = xml.readElementText();
        else if (xml.isStartElement() && depth == 2 && xml.name() == QLatin1String("Filename"))
            read.filenames << xml.readElementText();
    }
    // The loop also ends at malformed XML, so without this check half a menu could pass for a
    // whole one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return read;
}

TEST(MenuFolderTest, FilesAreValidAndTheMenuPutsEveryShortcutInTheFolder)
{
    const MenuFolder folder = installedFolder();
    const MenuFolderFiles planned = menuFolderFiles(folder);
    ASSERT_EQ(planned.error, QString());
    // One desktop file for each entry, in the same order, then the directory file, then the menu:
    // 4 + 2 = 6 here. The indexes below rely on that order.
    ASSERT_EQ(planned.files.size(), folder.entries.size() + 2);

    test::Scratch home;
    QStringList desktopFiles;
    for (const MenuFile& file : planned.files) {
        SCOPED_TRACE(file.relativePath.toStdString());
        const QString path = home.path(file.relativePath);
        test::writeFile(path, file.bytes);
        if (!file.relativePath.endsWith(QLatin1String(".menu"))) {
            EXPECT_EQ(test::desktopFileValidation(path), QString());
        }
        EXPECT_TRUE(QFileInfo(file.relativePath).fileName().contains(QRegularExpression("^[a-z0-9-]+\\.[a-z]+$")));
    }

    for (size_t i = 0; i < folder.entries.size(); ++i) {
        const DesktopEntry& entry = folder.entries[i];
        const MenuFile& file = planned.files[i];
        SCOPED_TRACE(entry.name.toStdString());
        EXPECT_TRUE(file.relativePath.startsWith(QLatin1String(".local/share/applications/")));
        EXPECT_EQ(keyValue(file.bytes, "Name"), entry.name);
        EXPECT_EQ(parseDesktopExecValue(keyValue(file.bytes, "Exec")), QStringList(entry.program) + entry.arguments);
        desktopFiles << QFileInfo(file.relativePath).fileName();
    }
    // The two uninstall shortcuts must have got separate files; a shared name would leave 3 here
    // instead of 4. The order is kept, which the comparison with the menu's Filename list needs.
    desktopFiles.removeDuplicates();
    EXPECT_EQ(desktopFiles.size(), qsizetype(folder.entries.size()));

    const MenuFile& directory = planned.files[folder.entries.size()];
    EXPECT_TRUE(directory.relativePath.startsWith(QLatin1String(".local/share/desktop-directories/")));
    EXPECT_EQ(keyValue(directory.bytes, "Name"), folder.name);

    const MenuFile& menu = planned.files.back();
    EXPECT_TRUE(menu.relativePath.startsWith(QLatin1String(".config/menus/applications-merged/")));
    const MenuRead read = readMenu(menu.bytes);
    ASSERT_EQ(read.names.size(), 2);
    EXPECT_EQ(read.names.first(), "1:Applications");
    EXPECT_EQ(read.directory, QFileInfo(directory.relativePath).fileName());
    EXPECT_EQ(read.filenames, desktopFiles);
}

TEST(MenuFolderTest, AShortcutThatCannotBeWrittenWritesNothing)
{
    MenuFolder folder = installedFolder();
    // A control character spoils the second of four shortcuts. The plan must then be empty,
    // without even the three good ones, so that no half-made folder reaches the disk.
    folder.entries[1].arguments << QStringLiteral("bell\a");
    const MenuFolderFiles planned = menuFolderFiles(folder);
    EXPECT_TRUE(planned.files.empty());
    EXPECT_TRUE(planned.error.contains(QStringLiteral("Recherche de mises à jour")));
}

// Everything under a folder that is not a folder: files and links.
QStringList filesUnder(const QString& folder)
{
    QStringList found;
    // Hidden is needed to enter .local and .config, and System to list links whose target is
    // missing. Links to folders are not followed, so files behind them are not counted as the
    // home's own.
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(folder.size());
    found.sort();
    return found;
}

// Written by root into a real user's home, as that user's; removed again
// from the list the write returned, leaving the user's other files.
TEST(MenuFolderTest, WrittenAsTheUsersOwnAndRemovedExactly)
{
    test::TestAccount account;
    ASSERT_TRUE(account.ok()) << account.error().toStdString();
    test::ScratchRoot root;
    const QString home = root.makeHome(account);
    test::writeFile(home + "/.local/share/applications/other-app.desktop", "[Desktop Entry]\n");
    test::writeFile(home + "/.config/menus/applications-merged/other-app.menu", "<Menu/>");
    const QStringList before = filesUnder(home);
    const UserFiles files(home, {account.uid(), account.gid()});

    const MenuWriteResult result = writeMenuFolder(files, installedFolder());
    ASSERT_EQ(result.error, QString());
    ASSERT_EQ(result.written.size(), qsizetype(installedFolder().entries.size() + 2));
    QStringList added;
    for (const QString& path : result.written) {
        SCOPED_TRACE(path.toStdString());
        struct stat st {};
        // lstat looks at the path itself, so a link in place of the file would fail the next
        // check.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, account.uid());
        EXPECT_EQ(st.st_gid, account.gid());
        // The mask drops the file type but keeps the setuid, setgid and sticky bits, so one of
        // those would fail too.
        EXPECT_EQ(st.st_mode & 07777, mode_t(0644));
        if (!path.endsWith(QLatin1String(".menu"))) {
            EXPECT_EQ(test::desktopFileValidation(path), QString());
        }
        added << path.mid(home.size());
    }
    QStringList expected = before + added;
    expected.sort();
    EXPECT_EQ(filesUnder(home), expected);

    // Written again (a second installation): the same files, replaced.
    EXPECT_EQ(writeMenuFolder(files, installedFolder()).written, result.written);

    EXPECT_EQ(removeMenuFiles(files, result.written), QString());
    // Only files and links are compared, so empty folders left behind would not show here.
    EXPECT_EQ(filesUnder(home), before);
}

TEST(MenuFolderTest, NeitherWritesThroughAPlantedLinkNorRemovesOutsideTheHome)
{
    test::TestAccount account;
    ASSERT_TRUE(account.ok()) << account.error().toStdString();
    test::ScratchRoot root;
    const QString home = root.makeHome(account);
    const QString etc = root.path("/etc/xdg");
    test::writeFile(etc + "/keep.desktop", "root's");
    ASSERT_TRUE(QDir().mkpath(home + "/.local/share"));
    // The test process made these folders, so they are handed to the account; their owner is then
    // no reason to refuse the write, and the link has to be.
    ASSERT_EQ(::chown(QFile::encodeName(home + "/.local").constData(), account.uid(), account.gid()), 0);
    ASSERT_EQ(::chown(QFile::encodeName(home + "/.local/share").constData(), account.uid(), account.gid()), 0);
    ASSERT_TRUE(QFile::link(etc, home + "/.local/share/applications"));
    const UserFiles files(home, {account.uid(), account.gid()});

    const MenuWriteResult result = writeMenuFolder(files, installedFolder());
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(result.written.isEmpty());
    // Shows that nothing was written through the link: its target still holds just its own file.
    EXPECT_EQ(QDir(etc).entryList(QDir::Files), QStringList{"keep.desktop"});

    // The first path is plainly outside. The second begins with the home's path but goes through
    // "..", as /home/u/../u/x.desktop would for a home /home/u.
    const QStringList outside = {etc + "/keep.desktop", home + "/../" + QFileInfo(home).fileName() + "/x.desktop"};
    const QString why = removeMenuFiles(files, outside);
    EXPECT_TRUE(why.contains(QStringLiteral("hors du dossier de l'utilisateur"))) << why.toStdString();
    EXPECT_EQ(test::readFile(etc + "/keep.desktop"), "root's");
}

} // namespace
} // namespace zentrova
