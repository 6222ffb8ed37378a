/*
 * Turns a menu folder and its shortcuts into files under the user's home, writes them, and removes
 * them later. The whole set is first built in memory, so an entry that cannot be expressed stops
 * the work before anything reaches the disk. Writing follows the order of that set and returns the
 * paths it wrote; removal takes that list and goes through it backwards.
 */
#include "system/MenuFolder.h"

#include "platform/PlatformFolders.h"

#include <QSet>
#include <QXmlStreamWriter>

namespace zentrova {
namespace {

// Relative to the home, and each ends in a slash because file names are appended directly.
const QString kApplications = QStringLiteral(".local/share/applications/");
const QString kDirectories = QStringLiteral(".local/share/desktop-directories/");
const QString kMergedMenus = QStringLiteral(".config/menus/applications-merged/");

// A file name a menu finds its entries by: ASCII letters and digits, the
// accents of a French name dropped, anything else one dash.
QString fileId(const QString& name)
{
    QString slug;
    bool dash = false;
    // Decomposition splits an accented letter into its base letter and a mark, and the mark is
    // dropped without making a dash. "Éditeur d'états (2)" becomes zentrova2-editeur-d-etats-2.
    for (const QChar c : name.normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.unicode() < 0x80 && c.isLetterOrNumber()) {
            // A dash is written only once another letter or digit follows, so runs collapse to one
            // and none stands at either end.
            if (dash && !slug.isEmpty())
                slug += QLatin1Char('-');
            dash = false;
            slug += c.toLower();
        } else {
            dash = true;
        }
    }
    // A name without a single ASCII letter or digit still gets a usable file name,
    // zentrova2-entree.
    return QStringLiteral("zentrova2-") + (slug.isEmpty() ? QStringLiteral("entree") : slug);
}

QString uniqueId(const QString& name, QSet<QString>& taken)
{
    const QString base = fileId(name);
    QString id = base;
    // Two entries called "Aide" become zentrova2-aide and zentrova2-aide-2; if an earlier "Aide 2"
    // already holds that name, the count goes on to 3. The result therefore depends on the order
    // of the entries.
    for (int n = 2; taken.contains(id); ++n)
        id = base + QLatin1Char('-') + QString::number(n);
    taken.insert(id);
    return id;
}

QByteArray mergedMenuText(const QString& menuName, const QString& directoryFile, const QStringList& desktopFiles)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                                " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("Menu"));
    xml.writeTextElement(QStringLiteral("Name"), QStringLiteral("Applications"));
    // The outer menu stands for the desktop's applications menu; this nested one is the folder
    // added to it.
    xml.writeStartElement(QStringLiteral("Menu"));
    xml.writeTextElement(QStringLiteral("Name"), menuName);
    xml.writeTextElement(QStringLiteral("Directory"), directoryFile);
    xml.writeStartElement(QStringLiteral("Include"));
    for (const QString& file : desktopFiles)
        xml.writeTextElement(QStringLiteral("Filename"), file);
    // Also closes the elements still open: Include and both Menu elements.
    xml.writeEndDocument();
    return bytes;
}

} // namespace

MenuFolderFiles menuFolderFiles(const MenuFolder& folder)
{
    MenuFolderFiles result;
    QSet<QString> taken;
    QStringList desktopFiles;
    for (const DesktopEntry& entry : folder.entries) {
        const auto text = desktopEntryText(entry);
        if (!text) {
            // All or nothing: the texts already built are dropped, so an error never comes with a
            // partial set.
            result.files.clear();
            result.error = QStringLiteral("Raccourci \"%1\" : nom, programme ou texte impossible à écrire dans un "
                                          "fichier .desktop")
                               .arg(entry.name);
            return result;
        }
        const QString file = uniqueId(entry.name, taken) + QStringLiteral(".desktop");
        desktopFiles << file;
        result.files.push_back({kApplications + file, *text});
    }
    const auto directory = directoryEntryText(folder.name, folder.icon);
    if (!directory) {
        result.files.clear();
        result.error = QStringLiteral("Dossier de menu \"%1\" : nom ou icône impossible à écrire").arg(folder.name);
        return result;
    }
    // The menu's own name is the file's: the name shown comes from the
    // .directory file, and may hold what a menu name may not (a "/").
    const QString id = fileId(folder.name);
    // The id is not checked against the shortcuts' names: a folder and a shortcut both called
    // "Aide" share zentrova2-aide, but their directories and suffixes differ.
    const QString directoryFile = id + QStringLiteral(".directory");
    result.files.push_back({kDirectories + directoryFile, *directory});
    result.files.push_back(
        {kMergedMenus + id + QStringLiteral(".menu"), mergedMenuText(id, directoryFile, desktopFiles)});
    return result;
}

MenuWriteResult writeMenuFolder(const UserFiles& home, const MenuFolder& folder)
{
    MenuWriteResult result;
    const MenuFolderFiles planned = menuFolderFiles(folder);
    // When planning failed the file list is empty, so the loop does nothing and this error is
    // returned as it is.
    result.error = planned.error;
    for (const MenuFile& file : planned.files) {
        const UserFileResult written = home.writeFile(file.relativePath, file.bytes, 0644);
        if (!written.ok) {
            result.error = written.error;
            break;
        }
        // Listed only after a successful write, so after a failure the list holds just what has to
        // be undone.
        result.written << home.absolutePath(file.relativePath);
    }
    return result;
}

QString removeMenuFiles(const UserFiles& home, const QStringList& written)
{
    // The trailing separator keeps a neighbour such as /home/ann2 from matching the home
    // /home/ann.
    const QString base = withTrailingSeparator(home.base());
    QString firstError;
    // The menu first, so it never names a file already gone.
    for (auto path = written.crbegin(); path != written.crend(); ++path) {
        const QString relative = path->startsWith(base) ? path->mid(base.size()) : QString();
        // A file is removed only if its relative path, made absolute again, gives exactly the
        // listed path; anything else is reported and left in place.
        const UserFileResult removed =
            home.absolutePath(relative) == *path
                ? home.removeFile(relative)
                : UserFileResult{false,
                                 QStringLiteral("%1 : hors du dossier de l'utilisateur, laissé tel quel").arg(*path)};
        if (!removed.ok && firstError.isEmpty())
            firstError = removed.error;
    }
    return firstError;
}

} // namespace zentrova
