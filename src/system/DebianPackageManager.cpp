#include "system/DebianPackageManager.h"

#include "system/SystemCommand.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

namespace zentrova {

bool isInstalledStatus(const QString& status)
{
    // "install ok installed"; a package left "half-configured" or removed
    // with its configuration files kept ("config-files") is not usable.
    return status.simplified().section(QLatin1Char(' '), 2, 2) == QLatin1String("installed");
}

bool isValidPackageName(const QString& package)
{
    static const QRegularExpression valid(QStringLiteral("^[a-z0-9][a-z0-9+.-]+(:[a-z0-9-]+)?$"));
    return valid.match(package).hasMatch();
}

DebianPackageManager::DebianPackageManager(PackageManagerSettings settings) : settings_(settings) {}

PackageState DebianPackageManager::state(const QString& package) const
{
    PackageState state;
    if (!isValidPackageName(package)) {
        state.failure = QStringLiteral("dpkg-query : nom de paquet invalide : ") + package;
        return state;
    }
    SystemCommand command;
    command.program = QStringLiteral("dpkg-query");
    command.arguments = {QStringLiteral("--show"), QStringLiteral("--showformat=${Status}\\t${Version}\\n"), package};
    command.timeoutMs = settings_.queryTimeoutMs;
    const CommandResult shown = runCommand(command);
    // A package the database has never heard of is a plain "not installed":
    // dpkg-query answers 1 for a query that found nothing (2 for its own
    // failures), whatever the language of its message.
    if (!shown.succeeded()) {
        const bool unknown = shown.started && !shown.timedOut && !shown.crashed && shown.exitCode == 1 &&
                             shown.output.trimmed().isEmpty();
        if (!unknown)
            state.failure = shown.failureText();
        return state;
    }
    // One line per architecture of a multi-arch package: any installed one
    // will do.
    for (const QString& line : QString::fromUtf8(shown.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString status = line.section(QLatin1Char('\t'), 0, 0);
        if (isInstalledStatus(status)) {
            state.installed = true;
            state.version = line.section(QLatin1Char('\t'), 1, 1).trimmed();
            break;
        }
    }
    return state;
}

PackageChange DebianPackageManager::install(const QStringList& packages, const LogLine& log)
{
    return aptGet(QStringLiteral("install"), packages, log);
}

PackageChange DebianPackageManager::remove(const QStringList& packages, const LogLine& log)
{
    return aptGet(QStringLiteral("remove"), packages, log);
}

PackageChange DebianPackageManager::aptGet(const QString& action, const QStringList& packages, const LogLine& log) const
{
    PackageChange change;
    for (const QString& package : packages) {
        if (!isValidPackageName(package)) {
            change.failure = QStringLiteral("apt-get : nom de paquet invalide : ") + package;
            return change;
        }
    }
    if (packages.isEmpty()) {
        change.failure = QStringLiteral("apt-get : aucun paquet");
        return change;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Questions from the packages' scripts would wait for a terminal nobody
    // watches.
    environment.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    SystemCommand command;
    command.program = QStringLiteral("apt-get");
    command.arguments = QStringList{action, QStringLiteral("-y")} + packages;
    command.environment = environment.toStringList();
    command.timeoutMs = settings_.changeTimeoutMs;
    command.onOutputLine = log;
    const CommandResult result = runCommand(command);
    change.succeeded = result.succeeded();
    change.failure = result.failureText();
    return change;
}

} // namespace zentrova
