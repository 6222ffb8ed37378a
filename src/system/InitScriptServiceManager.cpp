#include "system/InitScriptServiceManager.h"

#include "system/ServiceCommandFailure.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace zentrova {
namespace {

// What an LSB init script's exit status says about an action that failed.
ServiceFailure actionFailure(int exitCode)
{
    switch (exitCode) {
    case 2: return ServiceFailure::InvalidArgument;
    case 3: return ServiceFailure::NotSupported;
    case 4: return ServiceFailure::AccessDenied;
    case 5: return ServiceFailure::ProgramNotFound;
    case 7: return ServiceFailure::NotStarted;
    default: return ServiceFailure::Other;
    }
}

ServiceResult refusedName() { return {ServiceFailure::InvalidName, {}}; }
ServiceResult notFound() { return {ServiceFailure::NotFound, {}}; }

} // namespace

InitScriptServiceManager::InitScriptServiceManager(ServiceManagerSettings settings) : settings_(std::move(settings)) {}

QString InitScriptServiceManager::script(const QString& service) const
{
    return QDir(settings_.initScriptsFolder).filePath(service);
}

CommandResult InitScriptServiceManager::run(const QString& service, const QString& action, int timeoutMs) const
{
    SystemCommand command;
    command.program = script(service);
    command.arguments = {action};
    command.timeoutMs = timeoutMs;
    return runCommand(command);
}

ServiceAnswer InitScriptServiceManager::isRegistered(const QString& service)
{
    if (!isValidServiceName(service))
        return {false, refusedName()};
    const QFileInfo file(script(service));
    return {file.isFile() && file.isExecutable(), {}};
}

ServiceAnswer InitScriptServiceManager::isRunning(const QString& service)
{
    return status(service, settings_.queryTimeoutMs);
}

ServiceAnswer InitScriptServiceManager::status(const QString& service, int timeoutMs) const
{
    if (!isValidServiceName(service))
        return {false, refusedName()};
    const QFileInfo file(script(service));
    if (!file.isFile() || !file.isExecutable())
        return {false, notFound()};
    const CommandResult status = run(service, QStringLiteral("status"), timeoutMs);
    if (status.succeeded())
        return {true, {}};
    // 1: dead with a pid file left, 2: dead with a lock file left, 3: not
    // running. 4 and anything else: the script could not tell.
    if (status.started && !status.timedOut && !status.crashed && status.exitCode >= 1 && status.exitCode <= 3)
        return {false, {}};
    return {false, serviceCommandFailure(status, ServiceFailure::Other)};
}

ServiceResult InitScriptServiceManager::start(const QString& service)
{
    const ServiceAnswer running = isRunning(service);
    if (running.answer)
        return {};
    if (running.result.failure == ServiceFailure::NotFound || running.result.failure == ServiceFailure::InvalidName)
        return running.result;
    const CommandResult started = run(service, QStringLiteral("start"), settings_.startTimeoutMs);
    if (started.succeeded())
        return {};
    return serviceCommandFailure(started, actionFailure(started.exitCode));
}

ServiceResult InitScriptServiceManager::stop(const QString& service)
{
    const ServiceAnswer registered = isRegistered(service);
    if (!registered.answer)
        return registered.result.succeeded() ? notFound() : registered.result;
    const QDeadlineTimer deadline(settings_.stopTimeoutMs);
    const CommandResult stopped = run(service, QStringLiteral("stop"), settings_.stopTimeoutMs);
    // Some scripts answer 7 ("not running") where LSB asks for 0 when the
    // service was already stopped; both mean there is nothing left to stop.
    const bool accepted =
        stopped.succeeded() || (stopped.started && !stopped.timedOut && !stopped.crashed && stopped.exitCode == 7);
    if (!accepted)
        return serviceCommandFailure(stopped, actionFailure(stopped.exitCode));
    // A script may return while its daemon is still on its way out.
    for (;;) {
        // The last look is given a moment even when the bound is reached.
        const int bound =
            int(std::min<qint64>(std::max<qint64>(deadline.remainingTime(), 1'000), settings_.queryTimeoutMs));
        const ServiceAnswer running = status(service, bound);
        if (!running.result.succeeded())
            return running.result;
        if (!running.answer)
            return {};
        if (deadline.hasExpired())
            return {ServiceFailure::DidNotAnswer, {}};
        QThread::msleep(std::min<qint64>(settings_.stopPollMs, deadline.remainingTime()));
    }
}

} // namespace zentrova
