#pragma once

#include "store/Records.h"
#include "weighing/WeighingSheet.h"

#include <QString>

namespace zentrova {

// What the aircraft register shows of an aircraft's weighings before the
// one on the sheet: its reference weighing (the last archived one) and the
// weighing made before it entered the register, typed in by hand.
struct AircraftEarlierWeighings {
    QString lastArchivedDate;     // empty when the aircraft has none
    QString lastArchivedMassCorr; // its corrected empty mass
    QString firstDate;            // as the date box reads: "  /  /    " when empty
    QString firstMassCorr;
};

// A date box with no digit typed in; its separators and blanks stay.
bool dateBoxEmpty(const QString& text);

// Fills the sheet's "Dernière pesée" and "Précédente pesée" groups. The
// first weighing stands in for a reference weighing until one exists, and
// for the previous weighing when the weighing has none, or when its
// previous one is that first weighing itself.
void showEarlierWeighings(WeighingSheet& sheet, const AircraftEarlierWeighings& aircraft, const TPesee& pesee);

} // namespace zentrova
