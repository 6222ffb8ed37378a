/*
 * Wraps a service manager's calls into yes-or-no steps that can show the user why one failed. Each
 * step calls the manager, reduces the result to a bool and, where a message applies, sends text
 * built from the failure code to the message service. The running check goes through the
 * registration check first, which shows its own message. No state is kept between calls.
 */
#include "system/ServiceOperations.h"

#include "platform/MessageService.h"

namespace zentrova {
namespace {

// Puts the reason before the detail, the reverse of Message_Erreur_Service.
QString reasonAndDetail(const ServiceResult& result)
{
    const QString reason = serviceFailureReason(result.failure);
    return result.detail.isEmpty() ? reason : reason + QLatin1Char('\r') + result.detail;
}

} // namespace

bool Service_is_Register(ServiceManager& services, const QString& service, bool showMessages)
{
    const ServiceAnswer registered = services.isRegistered(service);
    if (registered.answer)
        return true;
    if (showMessages) {
        // A plain "no" carries no failure and would give an empty reason, so it is turned into
        // NotFound.
        const ServiceResult why =
            registered.result.succeeded() ? ServiceResult{ServiceFailure::NotFound, {}} : registered.result;
        messages().warning(reasonAndDetail(why));
    }
    return false;
}

bool Service_is_Running(ServiceManager& services, const QString& service, bool showMessages)
{
    // An unknown service stops here, so its warning is not followed by a query error.
    if (!Service_is_Register(services, service, showMessages))
        return false;
    const ServiceAnswer running = services.isRunning(service);
    if (!running.result.succeeded() && showMessages)
        messages().error(Message_Erreur_Service(ServiceOperation::Query, running.result));
    return running.answer;
}

bool Start_Service(ServiceManager& services, const QString& service, const QString& folder)
{
    const ServiceResult started = services.start(service);
    switch (started.failure) {
    case ServiceFailure::None: return true;
    case ServiceFailure::NotFound:
    case ServiceFailure::AccessDenied:
    case ServiceFailure::InvalidName:
        messages().error(QStringLiteral("Impossible d'interroger le service :\r") + service + QStringLiteral(" (") +
                         folder + QStringLiteral(") ") + QLatin1Char('\r') + reasonAndDetail(started));
        return false;
    default: return false;
    }
}

bool Stop_Service(ServiceManager& services, const QString& service, bool showMessages)
{
    const ServiceResult stopped = services.stop(service);
    if (!stopped.succeeded() && showMessages)
        messages().warning(Message_Erreur_Service(ServiceOperation::Stop, stopped));
    return stopped.succeeded();
}

} // namespace zentrova
