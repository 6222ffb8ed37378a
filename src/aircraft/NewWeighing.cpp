/*
 * Turns a copy of a starting weighing into a fresh one for the given aircraft and day. Number,
 * aircraft, type number, archive flag, date and place are replaced whatever they held. The level,
 * bound, grid and similar fields take the type's value only where they are empty.
 */
#include "aircraft/NewWeighing.h"

namespace zentrova {

namespace {

void fillIfEmpty(QString& field, const QString& value)
{
    // Only an empty text gives way: a field holding "0" counts as filled and keeps its 0.
    if (field.isEmpty())
        field = value;
}

} // namespace

TPesee newWeighing(TPesee p, const NewWeighingAircraft& aircraft, const QDate& today)
{
    // Refers into p itself, which is sound because nothing below writes to TYPEPESEE.
    const TTypePesee& t = p.TYPEPESEE;
    p.PESEE_ID.clear();
    p.AVION_IMMAT = aircraft.immat;
    p.AVION_TYPE = aircraft.type;
    p.AVION_MTOW = aircraft.mtow;
    p.PESEE_AVION_ID = aircraft.id;
    p.PESEE_TYPEPESEE_ID = t.TYPEPESEE_ID;
    p.PESEE_BARCH = QStringLiteral("N");
    p.PESEE_DATE = today.toString(QStringLiteral("dd/MM/yyyy"));
    // Where the weighing is made is typed anew each time.
    p.PESEE_LIEU.clear();

    fillIfEmpty(p.PESEE_LIB_NIVEAU, t.TYPEPESEE_LIB_NIVEAU);
    fillIfEmpty(p.PESEE_LIB_REFERENCE, t.TYPEPESEE_LIB_REFERENCE);
    fillIfEmpty(p.PESEE_ABS_MINI, t.TYPEPESEE_ABS_MINI);
    fillIfEmpty(p.PESEE_ABS_MAXI, t.TYPEPESEE_ABS_MAXI);
    fillIfEmpty(p.PESEE_ORD_MINI, t.TYPEPESEE_ORD_MINI);
    fillIfEmpty(p.PESEE_ORD_MAXI, t.TYPEPESEE_ORD_MAXI);
    fillIfEmpty(p.PESEE_NB_X_MINEUR, t.TYPEPESEE_NB_X_MINEUR);
    fillIfEmpty(p.PESEE_NB_Y_MINEUR, t.TYPEPESEE_NB_Y_MINEUR);
    fillIfEmpty(p.PESEE_GRID_EVELOP, t.TYPEPESEE_GRID_EVELOP);
    fillIfEmpty(p.PESEE_VAL_VAR1, t.TYPEPESEE_VAL_VAR1);
    fillIfEmpty(p.PESEE_VAL_VAR2, t.TYPEPESEE_VAL_VAR2);
    fillIfEmpty(p.PESEE_VAL_VAR3, t.TYPEPESEE_VAL_VAR3);
    return p;
}

} // namespace zentrova
