/*
 * Sorts the arguments into a settings path and two mode flags. The unattended option is taken out
 * first, so the number of remaining words alone decides how they are read.
 */
#include "fetchnew/FetchnewCommandLine.h"

#include <QFileInfo>

namespace zentrova {
namespace {

bool isAuto(const QString& argument) { return argument.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0; }

} // namespace

bool namesExistingFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

FetchnewCommandLine parseFetchnewCommandLine(const QStringList& arguments, const QString& defaultSettingsPath,
                                             const std::function<bool(const QString&)>& isExistingFile)
{
    FetchnewCommandLine line;
    line.settingsPath = defaultSettingsPath;
    QStringList rest;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String(kUnattendedOption))
            line.unattended = true;
        else
            rest << argument;
    }
    if (rest.size() == 1) {
        if (isExistingFile(rest[0]))
            line.settingsPath = rest[0];
        // One word can count twice: if a file named "auto" exists, it becomes the settings path
        // and also turns automatic mode on.
        line.automatic = isAuto(rest[0]);
    } else if (rest.size() == 2) {
        // The first existing file wins; in "auto ftp.ini" the second word is used unless a file
        // "auto" exists.
        if (isExistingFile(rest[0]))
            line.settingsPath = rest[0];
        else if (isExistingFile(rest[1]))
            line.settingsPath = rest[1];
        line.automatic = isAuto(rest[0]) || isAuto(rest[1]);
    }
    // Three words besides the option leave automatic false, so "a b auto --unattended" ends in
    // this error.
    if (line.unattended && !line.automatic)
        line.error = QStringLiteral("L'option %1 s'emploie avec auto : fetchnew FICHIER auto %1")
                         .arg(QLatin1String(kUnattendedOption));
    return line;
}

} // namespace zentrova
