#pragma once

#include "system/ServiceManager.h"
#include "system/SystemCommand.h"

namespace zentrova {

// Services of a machine without systemd: the SysV script of each service,
// read as the LSB init-script conventions say (status 0 running, 1 to 3
// stopped, 4 unknown; actions 0 done, 2 to 7 the reasons LSB names).
class InitScriptServiceManager final : public ServiceManager {
public:
    explicit InitScriptServiceManager(ServiceManagerSettings settings = {});

    ServiceAnswer isRegistered(const QString& service) override;
    ServiceAnswer isRunning(const QString& service) override;
    ServiceResult start(const QString& service) override;
    ServiceResult stop(const QString& service) override;

private:
    QString script(const QString& service) const;
    ServiceAnswer status(const QString& service, int timeoutMs) const;
    CommandResult run(const QString& service, const QString& action, int timeoutMs) const;

    ServiceManagerSettings settings_;
};

} // namespace zentrova
