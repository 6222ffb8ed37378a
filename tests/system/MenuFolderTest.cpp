#include "system/MenuFolder.h"

#include "support/ScratchFiles.h"
#include "system/DesktopExec.h"
#include "system/DesktopFileValidation.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace zentrova {
namespace {

// The shortcuts the installer makes, in folders with the characters that
// trouble quoting.
MenuFolder installedFolder()
{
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
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return read;
}

TEST(MenuFolderTest, FilesAreValidAndTheMenuPutsEveryShortcutInTheFolder)
{
    const MenuFolder folder = installedFolder();
    const MenuFolderFiles planned = menuFolderFiles(folder);
    ASSERT_EQ(planned.error, QString());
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
    folder.entries[1].arguments << QStringLiteral("bell\a");
    const MenuFolderFiles planned = menuFolderFiles(folder);
    EXPECT_TRUE(planned.files.empty());
    EXPECT_TRUE(planned.error.contains(QStringLiteral("Recherche de mises à jour")));
}

} // namespace
} // namespace zentrova
