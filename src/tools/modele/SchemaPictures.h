#pragma once

#include "store/standard/StandardTypeTable.h"

#include <QImage>

namespace zentrova::modele {

// A 400 x 210 picture of a standard type's schema; on a tail-wheel
// aircraft the last wheel is the small one, else the first.
QImage drawSchema(const StandardSchema& schema, bool tailWheel);

} // namespace zentrova::modele
