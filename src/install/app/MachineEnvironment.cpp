/*
 * Gathers what the wizard needs in dependent order: paths, then the user found from them, then the
 * folders, then the file table. The first error ends the construction.
 */
#include "MachineEnvironment.h"

namespace zentrova {

MachineEnvironment::MachineEnvironment()
{
    env_.paths = SystemPaths::fromEnvironment();
    env_.user = InvokingUser::find(env_.paths);
    if (!env_.user.isValid()) {
        error_ = env_.user.error();
        return;
    }
    env_.folders = installFolders(GetAppDir(), env_.paths, env_.user);
    env_.table = Init_Tab_List_Files(env_.folders);
    error_ = missingMediaFileMessage(env_.table);
    if (!error_.isEmpty())
        return;
    // The init system is a system folder like the others: a scratch root
    // brings its own.
    ServiceManagerSettings serviceSettings;
    serviceSettings.systemdMarker = env_.paths.map(serviceSettings.systemdMarker);
    serviceSettings.initScriptsFolder = env_.paths.map(serviceSettings.initScriptsFolder);
    services_ = makeServiceManager(serviceSettings);
    // These pointers and the lambda below refer to members of this object, so the environment
    // handed out must not outlive it.
    env_.network = &network_;
    env_.packages = &packages_;
    env_.services = services_.get();
    env_.elevated = [this] { return elevator_.isElevated(); };
}

} // namespace zentrova
