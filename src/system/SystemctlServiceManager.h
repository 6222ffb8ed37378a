#pragma once

#include "system/ServiceManager.h"
#include "system/SystemCommand.h"

namespace zentrova {

// Services of a machine that systemd runs, through systemctl. A SysV script
// is known to systemd as a unit of the same name, so one name serves both
// roads.
class SystemctlServiceManager final : public ServiceManager {
public:
    explicit SystemctlServiceManager(ServiceManagerSettings settings = {});

    ServiceAnswer isRegistered(const QString& service) override;
    ServiceAnswer isRunning(const QString& service) override;
    ServiceResult start(const QString& service) override;
    ServiceResult stop(const QString& service) override;

private:
    CommandResult run(const QStringList& arguments, int timeoutMs) const;

    ServiceManagerSettings settings_;
};

} // namespace zentrova
