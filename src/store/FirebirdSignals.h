#pragma once

namespace zentrova {

// The Firebird client sets up its own handling of SIGINT and SIGTERM the
// first time it is entered, in front of whatever the program installed: on
// such a signal it shuts its engine down from a thread of its own while the
// program goes on. A program that ends itself in order on those signals
// (TerminationSignals) must keep it out: its stop detaches and leaves, and
// the client's thread would then run inside the embedded engine while the
// leaving process unloads it.
//
// This has the client set its handling up now, then puts back the handlers
// the program had, so that the client never sees a stop signal. The first
// call must come before the client is otherwise entered (any attach);
// later calls do nothing.
void keepStopSignalsFromClient();

} // namespace zentrova
