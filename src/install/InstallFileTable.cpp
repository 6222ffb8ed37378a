/*
 * Builds the table of what the media carries and answers two questions about it: which file is
 * missing and where the run of one kind lies. The two lookups walk entries from index 1 in table
 * order, so the order of the rows decides their results. Source folders come from the media
 * folder, and the absolute destinations come from the caller's InstallFolders.
 */
#include "install/InstallFileTable.h"

#include "install/InstallPaths.h"

#include <QFileInfo>

namespace zentrova {

// Rows of one kind must stay together, because FindItemsTabFile returns one first-to-last span.
// numdatabase is 12, the place of the "base" row, so a row added or removed above it shifts that
// constant.
TTabContent_Files Init_Tab_List_Files(const InstallFolders& folders)
{
    const QString media = folders.Appdir;
    const QString menu = QString::fromUtf8(kMenuFolderName);
    // An absolute folder, which GetChemin keeps as it is instead of placing it inside the program
    // folder.
    const QString fetchnewFolder = GetParentDir(folders.ApplicationDataFetchnewFile);
    const QString policies = media + QStringLiteral("polkit/");
    // The policies of the programs that stay installed; the installer's own
    // runs from the media, before any policy of ours is in place.
    const QString actions = folders.PolkitActionsDir;
    return TTabContent_Files({
        {"uninst", "uninstall", media, menu, QStringLiteral("Désinstaller"), {}, "uninstall.png", {}},
        {"pgm", "uninstall.png", media, {}, {}, {}, {}, {}},
        {"pgm", "zentrova.png", media, {}, {}, {}, {}, {}},
        {"pgm", "zentrova2", media, menu, menu, {}, "zentrova.png", {}},
        {"pgm", "zentrova-install.ini", media, {}, {}, {}, {}, {}},
        {"pgm", "setup.png", media, {}, {}, {}, {}, {}},
        {"pgm", "fetchnewftp.ini", media, {}, {}, fetchnewFolder, {}, {}},
        {"pgm", "fetchnew", media, {}, {}, {}, {}, {}},
        {"pgm",
         "elevlaunch",
         media,
         menu,
         QStringLiteral("Recherche de mises à jour"),
         {},
         "setup.png",
         {QStringLiteral("fetchnew"), folders.ApplicationDataFetchnewFile, QStringLiteral("auto")}},
        {"polkit", "org.zentrova.fetchnew.policy", policies, {}, {}, actions, {}, {}},
        {"polkit", "org.zentrova.uninstall.policy", policies, {}, {}, actions, {}, {}},
        {"base", "zentrova.fdb", media + QStringLiteral("base/"), {}, {}, {}, {}, {}},
    });
}

QString missingMediaFileMessage(const TTabContent_Files& table)
{
    for (int i = 1; i <= table.count(); ++i) {
        const QString path = table.entry(i).Dir + table.entry(i).Name;
        // A folder with the right name counts as missing too, since the entry must be a regular
        // file.
        if (!QFileInfo(path).isFile())
            return QStringLiteral("Il manque sur le disque d'installation, le fichier : \r") + path +
                   QStringLiteral(".\rLe programme d'installation va se terminer");
    }
    return {};
}

ItemRange FindItemsTabFile(const QString& typefile, const TTabContent_Files& table)
{
    ItemRange range;
    for (int i = 1; i <= table.count(); ++i) {
        if (table.entry(i).Typ != typefile)
            continue;
        // Index 0 is free to mean "none" because entries start at 1. With this table "pgm" gives 2
        // to 9 and "polkit" gives 10 to 11.
        if (range.min == 0)
            range.min = i;
        range.max = i;
    }
    return range;
}

} // namespace zentrova
