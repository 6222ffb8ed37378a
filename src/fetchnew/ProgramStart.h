#pragma once

#include "system/InvokingUser.h"

#include <QString>
#include <QStringList>

namespace zentrova {

// Starts the program the fetcher keeps up to date, for the user the fetcher
// works for: run as root, the program runs as that user, never as root.
// Empty on success, and when the file is not there (nothing is started);
// otherwise "Impossible de lancer <file>\r<reason>".
QString Lancer_Exec(const QString& file, const QStringList& parameters, const InvokingUser& user);

} // namespace zentrova
