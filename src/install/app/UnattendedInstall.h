#pragma once

#include "install/InstallCommandLine.h"

namespace zentrova {

// Runs the wizard's steps with the options in place of the answers: the log
// on standard output, boxes as lines (errors and warnings on standard
// error). Returns the exit status: 0 installed, 1 not.
int runUnattendedInstall(const UnattendedOptions& options);

} // namespace zentrova
