#pragma once

#include "store/Records.h"

#include <QList>

namespace zentrova {

// The standard weighing types an empty database can be filled with, in the
// order of the standard table, their pictures and envelopes named in the
// modele folder.
QList<TTypePesee> standardWeighingTypes(const QString& modeleDir);

} // namespace zentrova
