#pragma once

#include "uninstall/UninstallCommandLine.h"
#include "uninstall/UninstallEnvironment.h"

#include <memory>

namespace zentrova {

// The machine's own tools for a run of the uninstaller, under the root
// ZENTROVA_SYSTEM_ROOT names (the init system's folders included).
struct MachineUninstallTools {
    std::unique_ptr<PackageManager> packages;
    std::unique_ptr<ServiceManager> services;
};
MachineUninstallTools machineUninstallTools(const SystemPaths& paths);

// Removes what options choose with no window and no question, the log on
// the standard output: 0 when everything asked for is gone, else 1.
int runUnattendedUninstall(const UninstallOptions& options, UninstallEnvironment env);

} // namespace zentrova
