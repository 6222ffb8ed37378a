#pragma once

#include <QString>

namespace zentrova {

// The reason for a failed system call, in French, for the messages and logs
// of the programs that set up the machine ("accès refusé", "disque plein").
QString systemErrorText(int error);

} // namespace zentrova
