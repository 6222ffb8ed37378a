#include "store/FirebirdSignals.h"

#include <ibase.h>

#include <csignal>
#include <iterator>
#include <mutex>

#include <pthread.h>

namespace zentrova {

namespace {

// The signals the client takes for itself.
constexpr int kClientSignals[] = {SIGINT, SIGTERM};

// Any call that enters the client sets its signal handling up. This attach
// names a parameter block it does not give, which the client refuses as it
// enters, before it loads an engine, opens a file or reaches a server.
void enterClient()
{
    ISC_STATUS_ARRAY status;
    isc_db_handle none = 0;
    [[maybe_unused]] const ISC_STATUS refused = isc_attach_database(status, 0, "", &none, 1, nullptr);
}

} // namespace

void keepStopSignalsFromClient()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Held back in this thread for the moment the client's handlers are
        // in place; one that comes meanwhile reaches the program's own.
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signo : kClientSignals)
            sigaddset(&stops, signo);
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, &stops, &before);

        struct sigaction program[std::size(kClientSignals)];
        for (std::size_t i = 0; i < std::size(kClientSignals); ++i)
            sigaction(kClientSignals[i], nullptr, &program[i]);
        enterClient();
        for (std::size_t i = 0; i < std::size(kClientSignals); ++i)
            sigaction(kClientSignals[i], &program[i], nullptr);

        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    });
}

} // namespace zentrova
