#pragma once

namespace zentrova {

// The installer's window: page 1, then page 2 over it. Returns the exit
// status: 0 when the installation went to its end, 1 otherwise.
int runInstallWindow();

} // namespace zentrova
