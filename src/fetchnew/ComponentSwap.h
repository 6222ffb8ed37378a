#pragma once

#include <QString>

#include <sys/types.h>

namespace zentrova {

// Puts a checked component in place: its bytes are copied beside the
// destination under a temporary name with the mode given, the current file
// gets a second name, the backup ("old_zentrova2", in the destination's
// folder, replacing an earlier one), and the copy is renamed over the
// destination. At every moment the destination holds one whole version, so
// a user starting the program during an update runs the old one or the new
// one. The downloaded file is removed once the new one is in place. Empty
// on success, else why not (the destination is then unchanged).
QString swapComponent(const QString& downloaded, const QString& destination, const QString& backup, mode_t mode);

} // namespace zentrova
