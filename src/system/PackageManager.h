#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zentrova {

// One line of a package tool's output, as it comes, for the caller's log.
using LogLine = std::function<void(const QString& line)>;

// A package as the package database sees it.
struct PackageState {
    bool installed = false;
    QString version; // the package's version; empty when not installed
    // Why the database could not be read (the command, its exit status and
    // first error line); empty when it answered.
    QString failure;
};

// The end of an installation or a removal.
struct PackageChange {
    bool succeeded = false;
    QString failure; // the command, its exit status and first error line
};

// The machine's packages: what is installed, installing, removing.
class PackageManager {
public:
    virtual ~PackageManager() = default;
    virtual PackageState state(const QString& package) const = 0;
    // Installs the packages and what they need, without questions.
    virtual PackageChange install(const QStringList& packages, const LogLine& log) = 0;
    // Removes the packages, keeping their configuration files.
    virtual PackageChange remove(const QStringList& packages, const LogLine& log) = 0;
};

} // namespace zentrova
