#pragma once

#include "store/SqlStatement.h"

#include <QStringList>

namespace zentrova {

// An aircraft's reference weighing is its archived weighing with the latest
// date and, on that date, the highest number. The register shows it as the
// aircraft's current masses, "+" starts from it and the pilots' loading
// sheet is made from it: every statement that needs it takes it from here,
// so that they can never name two different weighings.

// A scalar subquery, as lines: the number of the reference weighing of the
// aircraft whose number is the SQL expression aircraft, null without one.
// With archivedOnly false, the same order over all its weighings gives its
// latest weighing.
QStringList referenceWeighingQuery(const QString& aircraft, bool archivedOnly = true);

// Sets the aircraft's AVION_DER_PESEE_ARCH_ID to its reference weighing.
SqlStatement referenceRecomputation(const QString& avionId);

} // namespace zentrova
