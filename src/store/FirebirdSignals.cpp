#include "store/FirebirdSignals.h"

#include "platform/TerminationSignals.h"

#include <ibase.h>

#include <csignal>

namespace zentrova {

namespace {

int refuseSignalShutdown(const int reason, const int, void*)
{
    if (reason != fb_shutrsn_signal)
        return 0;
    // The client does not say which of the two it caught; both mean "stop".
    // With nobody to take it, the client's own shutdown goes ahead.
    // Non-zero at confirmation: the client does not shut down.
    return TerminationSignals::deliver(SIGTERM) ? 1 : 0;
}

} // namespace

void leaveTerminationSignalsToApplication()
{
    ISC_STATUS_ARRAY status;
    // Registering the same callback again only merges the mask.
    fb_shutdown_callback(status, &refuseSignalShutdown, fb_shut_confirmation, nullptr);
}

} // namespace zentrova
