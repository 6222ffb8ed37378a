#pragma once

#include "system/InvokingUser.h"

#include <QString>
#include <QStringList>

namespace zentrova {

struct StartAsUserResult {
    bool started = false;
    qint64 pid = 0;
    QString error; // French: the program, what failed and why
};

// Starts a program for the user and does not wait for it (the fetcher starts
// the application at its end, then ends itself). From root, for another
// user, the program runs as that user and never as root: their groups, gid
// and uid (checked: a failed step or a way back to root stops the start),
// HOME, USER, LOGNAME and SHELL from their account, a fixed PATH, and from
// the caller's environment only what a desktop program needs to reach the
// session (display, session bus, language); its working folder is their
// home. When the process already runs as that user (root for root itself),
// it is started with the caller's environment. extraEnvironment holds
// "NAME=value" entries set last. The program's standard streams are
// /dev/null and it holds no other file of the caller.
StartAsUserResult startAsUser(const InvokingUser& user, const QString& program, const QStringList& arguments,
                              const QStringList& extraEnvironment = {});

// The PATH a program started for a user gets.
inline constexpr const char* kUserSafePath = "/usr/local/bin:/usr/bin:/bin";

} // namespace zentrova
