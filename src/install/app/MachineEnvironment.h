#pragma once

#include "install/InstallWizard.h"
#include "system/DebianPackageManager.h"
#include "system/Elevator.h"
#include "system/NetworkState.h"

#include <memory>

namespace zentrova {

// The machine's own services the installer works with, whether it shows
// its window or runs unattended; they live as long as this.
class MachineEnvironment {
public:
    MachineEnvironment();

    // What stops the installer before it starts (no invoking user, a file
    // missing on the media), empty when nothing does.
    const QString& error() const { return error_; }
    // The environment for the wizard; valid while this lives.
    InstallEnvironment take() { return std::move(env_); }

private:
    InstallEnvironment env_;
    MachineNetworkState network_;
    DebianPackageManager packages_;
    std::unique_ptr<ServiceManager> services_;
    Elevator elevator_;
    QString error_;
};

} // namespace zentrova
