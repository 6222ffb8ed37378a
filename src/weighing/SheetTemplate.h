#pragma once

#include "store/Records.h"
#include "weighing/WeighingSheet.h"

#include <QString>

namespace zentrova {

// The two "Enregistrer ces données dans le modèle" buttons: parts of the
// sheet written into the weighing type as stored, its other fields kept.

// The header line: levelling, reference and the three variables as typed
// (the type keeps them untrimmed, as the operator gave them).
TTypePesee headerIntoType(const WeighingSheet& sheet, TTypePesee stored);

// The chart settings: each axis bound whose edit reads as a number, the two
// minor counts, and the envelope's file: the type's own, or, when it has
// none, "enveloppe_" + its identifier + ".bin" in the data folder. The
// envelope grid is then written into that file.
TTypePesee chartIntoType(const WeighingSheet& sheet, TTypePesee stored, const QString& dataDir);

} // namespace zentrova
