#pragma once

#include "platform/IniFile.h"
#include "system/InvokingUser.h"

#include <QString>

#include <optional>

namespace zentrova {

// The fetcher's settings file. The fetcher runs as root for a user, and the
// file normally lies in that user's home: there it is read and written as
// the user's own file (never through a link the user planted, written whole,
// mode 0600, owned by them). Elsewhere it is read as it is and written whole
// with mode 0600, keeping the owner it had.
class SettingsFile {
public:
    SettingsFile(QString path, InvokingUser user);

    const QString& path() const { return path_; }
    // A regular file is there (a folder is not a settings file).
    bool exists() const;
    // Nothing, with error() set, when it is missing or refused.
    std::optional<IniFile> read() const;
    QString error() const { return error_; }
    // Returns why it could not; empty when written.
    QString write(const IniFile& ini) const;

private:
    // The path relative to the user's home; empty when it is not inside it.
    QString inUserHome() const;

    QString path_;
    InvokingUser user_;
    mutable QString error_;
};

// The value of key in section; empty when absent, or the placeholder
// "XXXXXXXXXX" when it is empty and empty is not allowed.
QString Lecture_Ini(const IniFile& ini, const QString& section, const QString& key, bool emptyAllowed);
QString Lecture_Ini(const SettingsFile& file, const QString& section, const QString& key, bool emptyAllowed);
// Writes one value, keeping every other line. Returns why it could not.
QString Ecrire_Ini(const SettingsFile& file, const QString& section, const QString& key, const QString& value);

inline constexpr const char* kIniPlaceholder = "XXXXXXXXXX";

} // namespace zentrova
