#pragma once

#include "system/ServiceManager.h"

#include <QString>

namespace zentrova {

// The service steps of the installer and the uninstaller, with the messages
// they show through the message service. With showMessages false they only
// answer.

// Whether the machine knows the service; a warning gives the reason when it
// does not.
bool Service_is_Register(ServiceManager& services, const QString& service, bool showMessages);
// Whether the service is known and runs; a question that could not be
// answered is shown as an error.
bool Service_is_Running(ServiceManager& services, const QString& service, bool showMessages);
// Starts the service unless it runs. A service that cannot be reached (not
// known, no rights, a bad name) is shown as an error naming folder; any
// other refusal only answers false, for the caller to report.
bool Start_Service(ServiceManager& services, const QString& service, const QString& folder);
// Whether the service is stopped at the end. A service that was not running
// is stopped with no warning.
bool Stop_Service(ServiceManager& services, const QString& service, bool showMessages);

} // namespace zentrova
