#include "system/ServiceManager.h"

#include "system/InitScriptServiceManager.h"
#include "system/ServiceCommandFailure.h"
#include "system/SystemctlServiceManager.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace zentrova {

std::unique_ptr<ServiceManager> makeServiceManager(const ServiceManagerSettings& settings)
{
    if (QFileInfo(settings.systemdMarker).isDir())
        return std::make_unique<SystemctlServiceManager>(settings);
    return std::make_unique<InitScriptServiceManager>(settings);
}

bool isValidServiceName(const QString& service)
{
    // The characters of systemd unit names; a leading "-" would be read as
    // an option and a leading "." could name a parent folder.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_@:][A-Za-z0-9_.@:-]*$"));
    return valid.match(service).hasMatch();
}

ServiceResult serviceCommandFailure(const CommandResult& command, ServiceFailure exitFailure)
{
    ServiceResult result;
    result.detail = command.failureText();
    if (!command.started)
        result.failure = ServiceFailure::ProgramNotFound;
    else if (command.timedOut)
        result.failure = ServiceFailure::DidNotAnswer;
    else if (command.crashed)
        result.failure = ServiceFailure::Other;
    else
        result.failure = exitFailure;
    return result;
}

} // namespace zentrova
