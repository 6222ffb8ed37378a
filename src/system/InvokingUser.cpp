/*
 * Works out which account the program acts for and where that account's folders lie. The process
 * uid, then the variables set by pkexec or sudo, choose a uid; the password database turns it into
 * names and a home, and the documents folder is settled last from the user's own configuration.
 * Failures are not thrown: they leave an error text in the returned object, so callers test
 * isValid() before using the rest.
 */
#include "system/InvokingUser.h"

#include "platform/PlatformFolders.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zentrova {

namespace {

constexpr qint64 kUserDirsMaxBytes = 64 * 1024;

// XDG_DOCUMENTS_DIR as xdg-user-dirs writes it: a double-quoted value that is
// "$HOME" followed by a path, or an absolute path, with backslash escapes.
// The last valid line wins. The home is given as the password database has it.
std::optional<QString> documentsFromUserDirs(const QString& text, const QString& passwdHome)
{
    static const QString key = QStringLiteral("XDG_DOCUMENTS_DIR");
    std::optional<QString> found;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (!line.startsWith(key))
            continue;
        // What follows the key must be an equals sign, so a longer name such as
        // XDG_DOCUMENTS_DIR_OLD is skipped here.
        QString rest = line.mid(key.size()).trimmed();
        if (!rest.startsWith(QLatin1Char('=')))
            continue;
        rest = rest.mid(1).trimmed();
        if (!rest.startsWith(QLatin1Char('"')))
            continue;
        rest = rest.mid(1);
        QString prefix;
        // $HOME counts only as a whole word: "$HOMEWORK/x" fails this test, then the absolute path
        // test, and the line is ignored.
        if (rest.startsWith(QLatin1String("$HOME")) &&
            (rest.size() == 5 || rest[5] == QLatin1Char('/') || rest[5] == QLatin1Char('"'))) {
            prefix = passwdHome;
            rest = rest.mid(5);
        } else if (!rest.startsWith(QLatin1Char('/'))) {
            continue;
        }
        QString value;
        for (qsizetype i = 0; i < rest.size() && rest[i] != QLatin1Char('"'); ++i) {
            if (rest[i] == QLatin1Char('\\') && i + 1 < rest.size())
                ++i;
            value += rest[i];
        }
        found = prefix + value;
    }
    return found;
}

bool isRealFolder(const QString& path)
{
    // lstat looks at the path itself, so a symbolic link to a folder is refused.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only a folder inside the home is taken: the logs written there go through
// the user's files, which start at the home and follow no link.
QString documentsInHome(const InvokingUser& user, const QString& passwdHome, const SystemPaths& paths)
{
    const UserFileRead read = user.files().readFile(QStringLiteral(".config/user-dirs.dirs"), kUserDirsMaxBytes);
    if (read.found) {
        if (const auto configured = documentsFromUserDirs(QString::fromUtf8(read.bytes), passwdHome)) {
            // The configured path is built on the unmapped home while user.home() is mapped, so it
            // must be mapped before the two are compared. Cleaning first resolves ".." and a
            // trailing slash, so "$HOME/../bob" does not pass as lying inside the home.
            const QString mapped = paths.map(QDir::cleanPath(*configured));
            const QString home = user.home();
            // A documents folder set to the home itself is respected: empty means the home, and
            // ~/Documents is not tried.
            if (mapped == home)
                return {};
            // The added slash keeps /home/ann2 from passing as inside /home/ann; /home/ann/Docs
            // gives "Docs".
            if (mapped.startsWith(home + QLatin1Char('/')))
                return mapped.mid(home.size() + 1);
        }
    }
    return isRealFolder(joinPath(user.home(), QStringLiteral("Documents"))) ? QStringLiteral("Documents") : QString();
}

std::optional<uid_t> parseUid(const QString& text)
{
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    // uid_t(-1) is the system's "no user" value, so the largest number accepted is the one just
    // below it.
    if (!ok || value > qulonglong(uid_t(-1) - 1))
        return std::nullopt;
    return uid_t(value);
}

} // namespace

InvokingUser InvokingUser::find(const SystemPaths& paths)
{
    return find(paths, QProcessEnvironment::systemEnvironment(), ::geteuid());
}

InvokingUser InvokingUser::find(const SystemPaths& paths, const QProcessEnvironment& environment, uid_t processUid)
{
    // Only root looks at the variables; for anyone else they could name a different user and are
    // ignored.
    if (processUid != 0)
        return fromUid(processUid, paths);
    for (const char* variable : {"PKEXEC_UID", "SUDO_UID"}) {
        const QString value = environment.value(QLatin1String(variable));
        if (value.isEmpty())
            continue;
        if (const auto uid = parseUid(value))
            return fromUid(*uid, paths);
        // A variable that is set but unreadable ends the search with an error, rather than falling
        // through to the next variable or to root.
        InvokingUser invalid;
        invalid.error_ =
            QStringLiteral("%1 ne désigne pas un utilisateur : « %2 »").arg(QLatin1String(variable), value);
        return invalid;
    }
    return fromUid(0, paths);
}

InvokingUser InvokingUser::fromUid(uid_t uid, const SystemPaths& paths)
{
    InvokingUser user;
    struct passwd entry {};
    struct passwd* result = nullptr;
    // The strings of entry point into this buffer, so it must live until they are copied below. It
    // doubles on ERANGE, from 16 KiB up to 1 MiB.
    std::vector<char> buffer(16384);
    int error = 0;
    while ((error = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (!result) {
        user.error_ = QStringLiteral("Aucun compte pour l'utilisateur n° %1").arg(uid);
        return user;
    }
    user.uid_ = entry.pw_uid;
    user.gid_ = entry.pw_gid;
    user.name_ = QString::fromLocal8Bit(entry.pw_name);
    const QString passwdHome = QFile::decodeName(entry.pw_dir);
    user.home_ = paths.home(passwdHome);
    user.shell_ = entry.pw_shell && *entry.pw_shell ? QFile::decodeName(entry.pw_shell) : QStringLiteral("/bin/sh");
    user.programFiles_ = paths.programFilesDir();
    if (user.home_.isEmpty()) {
        user.error_ =
            QStringLiteral("Le compte %1 n'a pas de dossier personnel valable : « %2 »").arg(user.name_, passwdHome);
        return user;
    }
    // Comes last because it reads through user.files() and user.home(), which need the home, uid
    // and gid already set.
    user.documentsInHome_ = documentsInHome(user, passwdHome, paths);
    return user;
}

QString InvokingUser::folderInHome(UserFolder which) const
{
    switch (which) {
    case UserFolder::Documents: return documentsInHome_;
    case UserFolder::LocalAppData: return QStringLiteral(".local/share");
    case UserFolder::Config: return QStringLiteral(".config");
    case UserFolder::StartMenuPrograms: return QStringLiteral(".local/share/applications");
    }
    return {};
}

QString InvokingUser::folder(UserFolder which) const
{
    const QString inHome = folderInHome(which);
    // Only the documents folder can be empty here, and it then stands for the home.
    return inHome.isEmpty() ? home_ : joinPath(home_, inHome);
}

} // namespace zentrova
