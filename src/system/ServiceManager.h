#pragma once

#include "system/ServiceFailure.h"

#include <QString>

#include <memory>

namespace zentrova {

// Queries, starts and stops the services of this machine by name. Every
// action waits a bounded time and says what went wrong.
class ServiceManager {
public:
    virtual ~ServiceManager() = default;
    // Whether the machine knows the service.
    virtual ServiceAnswer isRegistered(const QString& service) = 0;
    // Whether it runs now. A service the machine does not know answers
    // false with the failure NotFound.
    virtual ServiceAnswer isRunning(const QString& service) = 0;
    // A service already running counts as started; it is not started again.
    virtual ServiceResult start(const QString& service) = 0;
    // Waits until the service has stopped, at most the stop bound. Stopping
    // a service that does not run succeeds.
    virtual ServiceResult stop(const QString& service) = 0;
};

struct ServiceManagerSettings {
    // systemd runs the machine when this folder exists (what sd_booted
    // checks); otherwise the SysV scripts of initScriptsFolder are used.
    QString systemdMarker = QStringLiteral("/run/systemd/system");
    QString initScriptsFolder = QStringLiteral("/etc/init.d");
    int queryTimeoutMs = 30'000;
    int startTimeoutMs = 60'000;
    int stopTimeoutMs = 60'000;
    // How often a stop that was accepted checks whether the service is gone.
    int stopPollMs = 200;
};

// The road this machine takes: systemctl under systemd, else the SysV
// scripts.
std::unique_ptr<ServiceManager> makeServiceManager(const ServiceManagerSettings& settings = {});

// Names a control program may be given: no option, no path, no blank.
bool isValidServiceName(const QString& service);

} // namespace zentrova
