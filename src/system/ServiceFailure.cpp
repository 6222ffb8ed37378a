/*
 * Turns service failure codes into the French text shown to the user. One function maps a code to
 * its reason; the other builds a full message from the operation, the command's detail and that
 * reason. Lines are separated by carriage returns, and neither function keeps state.
 */
#include "system/ServiceFailure.h"

namespace zentrova {

QString serviceFailureReason(ServiceFailure failure)
{
    switch (failure) {
    case ServiceFailure::None: return {};
    case ServiceFailure::NotFound: return QStringLiteral("le service n'existe pas");
    case ServiceFailure::ProgramNotFound: return QStringLiteral("l'exécutable à lancer est introuvable");
    case ServiceFailure::AccessDenied:
        return QStringLiteral("le handle spécifié n'a pas les droits nécessaires pour lancer ce service");
    case ServiceFailure::InvalidName: return QStringLiteral("le nom du service est invalide");
    case ServiceFailure::InvalidArgument: return QStringLiteral("paramètre du service incorrect");
    case ServiceFailure::NotSupported: return QStringLiteral("Le service n'accepte pas cet ordre");
    case ServiceFailure::NotStarted: return QStringLiteral("Le service n'était pas démarré");
    case ServiceFailure::DidNotAnswer:
        return QStringLiteral("Le service n'a pas répondu assez vite à la demande de lancement ou de contrôle");
    // Leaves the switch for the general text below, which also serves values outside the
    // enumeration.
    case ServiceFailure::Other: break;
    }
    return QStringLiteral("Message complémentaire non trouvé");
}

QString Message_Erreur_Service(ServiceOperation operation, const ServiceResult& result)
{
    QString text;
    switch (operation) {
    case ServiceOperation::Query: text = QStringLiteral("Impossible d'interroger le service\r"); break;
    case ServiceOperation::Start: text = QStringLiteral("Impossible de lancer le service\r"); break;
    case ServiceOperation::Stop: text = QStringLiteral("Impossible d'arrêter le service\r"); break;
    }
    // Second separator, giving an empty line: Stop with NotStarted and no detail reads "Impossible
    // d'arrêter le service\r\rLe service n'était pas démarré".
    text += QLatin1Char('\r');
    if (!result.detail.isEmpty())
        text += result.detail + QLatin1Char('\r');
    return text + serviceFailureReason(result.failure);
}

} // namespace zentrova
