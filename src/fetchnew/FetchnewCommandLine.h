#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zentrova {

struct FetchnewCommandLine {
    QString settingsPath; // the default unless an argument names an existing file
    bool automatic = false;
    // No window, nothing asked, no program started; the log also goes to
    // standard output and the exit status tells how the run ended.
    bool unattended = false;
    QString error; // the arguments cannot be used as given; empty otherwise
};

inline constexpr const char* kUnattendedOption = "--unattended";

// The fetcher's arguments (without the program's name): a settings file and
// the word "auto", in either order, and "--unattended" anywhere, which needs
// "auto". One or two arguments besides it; any other number leaves the
// default settings file and the interactive mode. isExistingFile says
// whether a path names an existing file (not a folder).
FetchnewCommandLine parseFetchnewCommandLine(const QStringList& arguments, const QString& defaultSettingsPath,
                                             const std::function<bool(const QString&)>& isExistingFile);

// isExistingFile for the real file system.
bool namesExistingFile(const QString& path);

} // namespace zentrova
