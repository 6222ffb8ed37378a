#pragma once

#include "system/NetworkState.h"

#include <QString>

#include <functional>

namespace zentrova {

// Waits the given milliseconds; the window's keeps it responsive, a test
// only records it.
using Sleeper = std::function<void(int milliseconds)>;
// The plain wait of the calling thread.
Sleeper threadSleeper();

inline constexpr int kInternetAttempts = 3;
inline constexpr int kInternetRetryMs = 12'000;

// At most three looks at whether the machine has a way out, 12 s apart
// (the wait follows every failed look, the last one too), each logged.
// The answer of the last look.
bool Verif_Connexion_Internet(NetworkState& network, const Sleeper& sleep,
                              const std::function<void(const QString&)>& log);

} // namespace zentrova
