#pragma once

#include <QFont>

namespace zentrova {

// The report's typefaces: free fonts that the run and test commands
// install, embedded in every PDF. Liberation Sans takes the measures of
// the usual office sans, so the texts fit their frames as laid out; the
// titles are in a heavy sans.
QFont reportBodyFont(qreal pointSize, bool bold = false);
QFont reportTitleFont(qreal pointSize);

} // namespace zentrova
