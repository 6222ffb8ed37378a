#pragma once

#include <QString>

namespace zentrova {

// What went wrong when a service was queried, started or stopped. The
// init scripts and systemctl answer with exit statuses; each road turns
// them into one of these, so that the installer and the uninstaller show
// the same French reasons whichever road the machine takes.
enum class ServiceFailure {
    None,
    NotFound,        // no such service on this machine
    ProgramNotFound, // the control program, or the program the service runs, is missing
    AccessDenied,
    InvalidName,     // refused before anything was run
    InvalidArgument, // the control program did not understand the request
    NotSupported,    // the service does not offer this action
    NotStarted,      // the service was not running
    DidNotAnswer,    // the bound on the wait was reached
    Other,
};

// The operation a message is about; each has its own first line.
enum class ServiceOperation { Query, Start, Stop };

// The outcome of an action on a service.
struct ServiceResult {
    ServiceFailure failure = ServiceFailure::None;
    // The outside command's failure (its program, exit status and the first
    // line of its error output); empty when no command failed.
    QString detail;

    bool succeeded() const { return failure == ServiceFailure::None; }
};

// The answer of a question about a service; when the question could not be
// answered, result says why and answer is false.
struct ServiceAnswer {
    bool answer = false;
    ServiceResult result;
};

// The reason shown to the user for a failure; empty for None.
QString serviceFailureReason(ServiceFailure failure);

// The message for a failed operation: its first line, then the command's
// failure when there was one, then the reason.
QString Message_Erreur_Service(ServiceOperation operation, const ServiceResult& result);

} // namespace zentrova
