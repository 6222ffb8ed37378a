#pragma once

#include <QString>

namespace zentrova {

// The report's file name for a registration. The registration is typed by
// the operator and becomes part of a path: every character other than a
// letter, a digit, "-" or "_" becomes "_", so the name never leaves the
// folder it is put in. Spaces around it are dropped first; nothing left
// gives "pesee.pdf".
QString reportFileName(const QString& registration);

// That name in the folder (a separator added when missing).
QString reportPdfPath(const QString& folder, const QString& registration);

} // namespace zentrova
