#pragma once

#include "store/Records.h"

#include <QList>

namespace zentrova {

// The ten standard weighing types an empty database can be filled with,
// their pictures and envelopes named in the modele folder.
QList<TTypePesee> standardWeighingTypes(const QString& modeleDir);

} // namespace zentrova
