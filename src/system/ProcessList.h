#pragma once

#include <QString>

namespace zentrova {

// The processes running on this machine, as /proc shows them.
class ProcessList {
public:
    // Whether a running process's program file is named fileName: the file
    // name part of its path, compared exactly (case counts). A process
    // whose program cannot be read (another user's, when not root) is
    // known by the name the kernel keeps for it, cut to 15 bytes, so a
    // longer fileName matches on its first 15. Processes that end while
    // the list is read are passed over.
    static bool isRunning(const QString& fileName);
};

} // namespace zentrova
