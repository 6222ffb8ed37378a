/*
 * Reads and writes an INI settings file along one of two routes. inUserHome() makes the choice: a
 * path below the invoking user's home goes through that user's file access, any other path is
 * handled directly. Ecrire_Ini() reads the whole file, changes one value and writes everything
 * back, with no lock held between the two steps. Failures come back as French text, which read()
 * keeps in error_.
 */
#include "fetchnew/SettingsFile.h"

#include "system/AtomicReplace.h"
#include "system/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

// 1 MiB, the bound for reading on both routes.
constexpr qint64 kMaxSettingsBytes = 1 << 20;

} // namespace

SettingsFile::SettingsFile(QString path, InvokingUser user) : path_(std::move(path)), user_(std::move(user)) {}

QString SettingsFile::inUserHome() const
{
    if (!user_.isValid() || path_.isEmpty())
        return {};
    const QString clean = QDir::cleanPath(QFileInfo(path_).absoluteFilePath());
    const QString home = QDir::cleanPath(user_.home());
    // The slash matters: with the home /home/al, the path /home/alice/x.ini must not count as
    // inside it.
    if (home.isEmpty() || !clean.startsWith(home + QLatin1Char('/')))
        return {};
    return clean.mid(home.size() + 1);
}

bool SettingsFile::exists() const
{
    struct stat st {};
    // stat() follows links, so a link to a regular file counts as existing.
    return !path_.isEmpty() && ::stat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<IniFile> SettingsFile::read() const
{
    // Cleared first, so error() speaks of the latest read only.
    error_.clear();
    const QString relative = inUserHome();
    if (!relative.isEmpty()) {
        const UserFileRead r = user_.files().readFile(relative, kMaxSettingsBytes);
        if (!r.ok || !r.found) {
            error_ = r.ok ? QStringLiteral("Fichier ") + path_ + QStringLiteral(" introuvable") : r.error;
            return std::nullopt;
        }
        return IniFile::fromBytes(r.bytes);
    }
    QFile file(path_);
    if (!exists() || !file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("Fichier ") + path_ + QStringLiteral(" introuvable");
        return std::nullopt;
    }
    if (file.size() > kMaxSettingsBytes) {
        error_ = QStringLiteral("Fichier ") + path_ + QStringLiteral(" trop volumineux");
        return std::nullopt;
    }
    return IniFile::fromBytes(file.read(kMaxSettingsBytes));
}

QString SettingsFile::write(const IniFile& ini) const
{
    // The file holds the FTP password.
    constexpr mode_t kMode = 0600;
    const QString relative = inUserHome();
    if (!relative.isEmpty()) {
        const UserFileResult r = user_.files().writeFile(relative, ini.toBytes(), kMode);
        return r.ok ? QString() : r.error;
    }
    const QByteArray name = QFile::encodeName(path_);
    struct stat before {};
    // The owner has to be noted before the replacement, since afterwards the old file can no
    // longer be asked.
    const bool existed = ::lstat(name.constData(), &before) == 0;
    const QString error = replaceFileWithBytes(path_, ini.toBytes(), {kMode, {}});
    if (!error.isEmpty())
        return error;
    // Ownership is handed back only when the former owner or group differs from the effective one.
    // If that fails an error is returned, although the new content is already in place.
    if (existed && (before.st_uid != ::geteuid() || before.st_gid != ::getegid()) &&
        ::lchown(name.constData(), before.st_uid, before.st_gid) != 0)
        return QStringLiteral("Impossible de rendre ") + path_ + QStringLiteral(" à son propriétaire : ") +
               systemErrorText(errno);
    return {};
}

QString Lecture_Ini(const IniFile& ini, const QString& section, const QString& key, bool emptyAllowed)
{
    const QString value = ini.value(section, key);
    // An absent key gives the same empty value as an empty one, so it too yields the placeholder
    // when empty is not allowed.
    return value.isEmpty() && !emptyAllowed ? QString::fromLatin1(kIniPlaceholder) : value;
}

QString Lecture_Ini(const SettingsFile& file, const QString& section, const QString& key, bool emptyAllowed)
{
    // A file that cannot be read acts as an empty one here; the reason stays in file.error().
    return Lecture_Ini(file.read().value_or(IniFile()), section, key, emptyAllowed);
}

QString Ecrire_Ini(const SettingsFile& file, const QString& section, const QString& key, const QString& value)
{
    IniFile ini;
    // With no file yet, the write starts from an empty set and creates one.
    if (file.exists()) {
        // An unreadable file is not replaced by one holding a single key.
        const std::optional<IniFile> current = file.read();
        if (!current)
            return file.error();
        ini = *current;
    }
    ini.setValue(section, key, value);
    return file.write(ini);
}

} // namespace zentrova
