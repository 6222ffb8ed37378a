#include "system/SystemctlServiceManager.h"

#include "system/ServiceCommandFailure.h"

namespace zentrova {
namespace {

// "firebird3.0" alone would be taken for a unit of type "0".
QString unit(const QString& service) { return service + QStringLiteral(".service"); }

// systemctl follows the LSB statuses for its actions; 5 is its answer for a
// unit it does not know.
ServiceFailure actionFailure(int exitCode)
{
    switch (exitCode) {
    case 4: return ServiceFailure::AccessDenied;
    case 5: return ServiceFailure::NotFound;
    default: return ServiceFailure::Other;
    }
}

QString firstLine(const QByteArray& output)
{
    return QString::fromUtf8(output).section(QLatin1Char('\n'), 0, 0).trimmed();
}

ServiceResult refusedName() { return {ServiceFailure::InvalidName, {}}; }

} // namespace

SystemctlServiceManager::SystemctlServiceManager(ServiceManagerSettings settings) : settings_(std::move(settings)) {}

CommandResult SystemctlServiceManager::run(const QStringList& arguments, int timeoutMs) const
{
    SystemCommand command;
    command.program = QStringLiteral("systemctl");
    command.arguments = arguments;
    command.timeoutMs = timeoutMs;
    return runCommand(command);
}

ServiceAnswer SystemctlServiceManager::isRegistered(const QString& service)
{
    if (!isValidServiceName(service))
        return {false, refusedName()};
    const CommandResult shown =
        run({QStringLiteral("show"), QStringLiteral("--property=LoadState"), QStringLiteral("--value"), unit(service)},
            settings_.queryTimeoutMs);
    const QString state = firstLine(shown.output);
    if (!shown.succeeded() || state.isEmpty())
        return {false, serviceCommandFailure(shown, ServiceFailure::Other)};
    // A masked unit is known but refuses to start, which start reports.
    return {state != QLatin1String("not-found"), {}};
}

ServiceAnswer SystemctlServiceManager::isRunning(const QString& service)
{
    const ServiceAnswer registered = isRegistered(service);
    if (!registered.answer)
        return {false, registered.result.succeeded() ? ServiceResult{ServiceFailure::NotFound, {}} : registered.result};
    const CommandResult active = run({QStringLiteral("is-active"), unit(service)}, settings_.queryTimeoutMs);
    // is-active prints the state and answers 0 only for "active"; any
    // other state is printed with a status of its own.
    const QString state = firstLine(active.output);
    if (!active.started || active.timedOut || active.crashed || state.isEmpty())
        return {false, serviceCommandFailure(active, ServiceFailure::Other)};
    return {state == QLatin1String("active") || state == QLatin1String("reloading"), {}};
}

ServiceResult SystemctlServiceManager::start(const QString& service)
{
    const ServiceAnswer running = isRunning(service);
    if (running.answer)
        return {};
    if (running.result.failure == ServiceFailure::NotFound || running.result.failure == ServiceFailure::InvalidName)
        return running.result;
    const CommandResult started = run({QStringLiteral("start"), unit(service)}, settings_.startTimeoutMs);
    if (started.succeeded())
        return {};
    return serviceCommandFailure(started, actionFailure(started.exitCode));
}

ServiceResult SystemctlServiceManager::stop(const QString& service)
{
    if (!isValidServiceName(service))
        return refusedName();
    // systemctl waits for the stop job to end; stopping an inactive unit
    // succeeds.
    const CommandResult stopped = run({QStringLiteral("stop"), unit(service)}, settings_.stopTimeoutMs);
    if (stopped.succeeded())
        return {};
    return serviceCommandFailure(stopped, actionFailure(stopped.exitCode));
}

} // namespace zentrova
