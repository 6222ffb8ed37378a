#pragma once

#include <QByteArray>
#include <QString>

namespace zentrova {

// Files the program writes for itself (grid images read from the database,
// the sheet's grids, pictures): private to the user, and a write that did
// not reach the disk whole is an error, never a shorter file taken for the
// real one.

// Writes bytes to path, replacing what is there; a new file is made 0600.
// Every write, the flush and the close are checked. Returns why it failed,
// having removed what it wrote; empty when the file holds the bytes.
QString writeWorkingFile(const QString& path, const QByteArray& bytes);

// A file growing past the process's size limit ends the process with
// SIGXFSZ unless the signal is ignored; ignored, the write fails with EFBIG
// as on a full disk, and the program says so and keeps what it had.
void failWritesPastTheFileSizeLimit();

} // namespace zentrova
