#pragma once

namespace zentrova {

// Once the Firebird client has been used, it keeps SIGTERM and SIGINT for
// itself: it shuts its engine down and leaves the process running, with its
// windows open and its connection dead. This turns such a signal away from
// the client's own shutdown and hands it to TerminationSignals instead, so
// that the application ends in its own order, as long as a TerminationSignals
// object is there to take it. Safe to call more than once.
void leaveTerminationSignalsToApplication();

} // namespace zentrova
