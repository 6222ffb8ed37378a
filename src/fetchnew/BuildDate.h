#pragma once

#include <QDateTime>

namespace zentrova {

// Midnight UTC of the day this program was built: no clock it reads or
// sets can rightly be earlier.
QDateTime programBuildDate();

} // namespace zentrova
