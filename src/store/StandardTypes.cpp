/*
 * Builds the ready-made weighing types by copying each entry of the built-in table into a record,
 * in table order and with file names only, leaving it to EnregTypePeseeDefaut to check that the
 * files exist and to store the rows.
 */
#include "store/StandardTypes.h"

#include "store/standard/StandardTypeTable.h"

namespace zentrova {

QList<TTypePesee> standardWeighingTypes(const QString& modeleDir)
{
    // The name is joined on as it stands, so modeleDir has to end with a separator, as ModeleDir
    // does.
    const auto file = [&modeleDir](const QString& name) { return modeleDir + name; };
    QList<TTypePesee> types;
    for (const StandardType& s : standardTypeTable()) {
        TTypePesee t;
        t.TYPEPESEE_LIB = s.label;
        t.TYPEPESEE_IDTYPETRAIN = s.tailWheel ? QStringLiteral("1") : QStringLiteral("0");
        t.TYPEPESEE_LIB_NIVEAU = s.levelling;
        t.TYPEPESEE_LIB_REFERENCE = s.reference;
        // The first three formula slots hold the variables' labels; slots 4 and 5, filled further
        // down, hold the two formulas.
        t.TYPEPESEE_FORMUL1 = s.variables[0].label;
        t.TYPEPESEE_FORMUL2 = s.variables[1].label;
        t.TYPEPESEE_FORMUL3 = s.variables[2].label;
        t.TYPEPESEE_LIBFORMUL1 = s.variables[0].title;
        t.TYPEPESEE_LIBFORMUL2 = s.variables[1].title;
        t.TYPEPESEE_LIBFORMUL3 = s.variables[2].title;
        t.TYPEPESEE_VAL_VAR1 = s.variables[0].value;
        t.TYPEPESEE_VAL_VAR2 = s.variables[1].value;
        t.TYPEPESEE_VAL_VAR3 = s.variables[2].value;
        t.TYPEPESEE_FORMUL4 = s.formula1;
        t.TYPEPESEE_LIBFORMUL4 = s.title1;
        t.TYPEPESEE_FORMUL5 = s.formula2;
        t.TYPEPESEE_LIBFORMUL5 = s.title2;
        t.TYPEPESEE_LEGABS = s.horizontalLegend;
        t.TYPEPESEE_LEGORD = QStringLiteral("Masse");
        t.TYPEPESEE_ABS_MINI = s.absMin;
        t.TYPEPESEE_ABS_MAXI = s.absMax;
        t.TYPEPESEE_ORD_MINI = s.ordMin;
        t.TYPEPESEE_ORD_MAXI = s.ordMax;
        t.TYPEPESEE_NB_X_MINEUR = QStringLiteral("10");
        t.TYPEPESEE_NB_Y_MINEUR = QStringLiteral("10");
        // An entry without a picture or envelope leaves the name empty, and the check for absent
        // files passes over it.
        if (s.picture)
            t.TYPEPESEE_IMAGE_FILENAME = file(s.picture->file);
        if (s.envelope)
            t.TYPEPESEE_GRID_EVELOP = file(s.envelope->file);
        types.append(t);
    }
    return types;
}

} // namespace zentrova
