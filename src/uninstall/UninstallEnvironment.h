#pragma once

#include "system/FirebirdSetup.h"
#include "system/InvokingUser.h"
#include "system/PackageManager.h"
#include "system/ServiceManager.h"
#include "system/SystemPaths.h"

#include <QString>

#include <functional>

namespace zentrova {

// What the uninstaller works with: the machine (through a movable root),
// the user it works for, the package and service tools, and how it waits.
struct UninstallEnvironment {
    SystemPaths paths;
    InvokingUser user;
    PackageManager* packages = nullptr;
    ServiceManager* services = nullptr;
    FirebirdLayout layout;
    // The pauses between the steps, so that a person can follow the log;
    // tests pass one that does not wait.
    std::function<void(int milliseconds)> sleep;
    // The uninstaller's own file.
    QString self;
};

} // namespace zentrova
