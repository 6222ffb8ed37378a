/*
 * Chooses which earlier weighings the sheet shows, overwriting the flags and texts of both groups
 * on each call, with the aircraft's first weighing as the fallback in both.
 */
#include "weighing/EarlierWeighings.h"

namespace zentrova {

bool dateBoxEmpty(const QString& text)
{
    for (const QChar c : text)
        if (c != QLatin1Char('/') && !c.isSpace())
            return false;
    return true;
}

void showEarlierWeighings(WeighingSheet& s, const AircraftEarlierWeighings& a, const TPesee& p)
{
    const bool hasFirst = !dateBoxEmpty(a.firstDate);
    const bool hasLastArchived = !a.lastArchivedDate.isEmpty();

    s.GroupBoxderpesee = hasLastArchived || hasFirst;
    s.STDerDate.clear();
    s.StDerMassecorrigee.clear();
    if (hasLastArchived) {
        s.STDerDate = a.lastArchivedDate;
        s.StDerMassecorrigee = a.lastArchivedMassCorr;
    } else if (hasFirst) {
        s.STDerDate = a.firstDate;
        s.StDerMassecorrigee = a.firstMassCorr;
    }

    s.GroupBoxPrecPesee = !p.PREC_PESEE_DATE.isEmpty() || hasFirst;
    s.StPrecDate.clear();
    s.StPrecMassecorrigee.clear();
    // Dates are compared as text: when the previous weighing is the first one, the branch below
    // takes the mass held with the aircraft, not the one stored in the weighing.
    if (!p.PREC_PESEE_DATE.isEmpty() && p.PREC_PESEE_DATE != a.firstDate) {
        s.StPrecDate = p.PREC_PESEE_DATE;
        s.StPrecMassecorrigee = p.PREC_PESEE_MASSE_CORR;
    } else if (hasFirst) {
        s.StPrecDate = a.firstDate;
        s.StPrecMassecorrigee = a.firstMassCorr;
    }
}

} // namespace zentrova
