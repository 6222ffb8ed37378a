/*
 * Copies parts of the sheet into a weighing type passed by value: the caller's own record is
 * untouched, the returned copy is the one to store, and no file is written here.
 */
#include "weighing/SheetTemplate.h"

#include "platform/WorkingFileNames.h"
#include "weighing/SheetGrids.h"

namespace zentrova {

TTypePesee headerIntoType(const WeighingSheet& s, TTypePesee t)
{
    t.TYPEPESEE_LIB_NIVEAU = s.EditMiseaniveau;
    t.TYPEPESEE_LIB_REFERENCE = s.EditLRef;
    t.TYPEPESEE_VAL_VAR1 = s.EditVar1;
    t.TYPEPESEE_VAL_VAR2 = s.EditVar2;
    t.TYPEPESEE_VAL_VAR3 = s.EditVar3;
    return t;
}

TTypePesee chartIntoType(const WeighingSheet& s, TTypePesee t, const QString& dataDir)
{
    // An empty or unreadable bound says nothing about the type's own.
    const std::pair<const QString*, QString*> bounds[] = {{&s.EditXmin, &t.TYPEPESEE_ABS_MINI},
                                                          {&s.EditYmin, &t.TYPEPESEE_ORD_MINI},
                                                          {&s.EditXmax, &t.TYPEPESEE_ABS_MAXI},
                                                          {&s.EditYmax, &t.TYPEPESEE_ORD_MAXI}};
    // The typed text is stored, not the parsed number; a bound of 0 reads, so it replaces the
    // type's own too.
    for (const auto& [edit, field] : bounds)
        if (readNumber(*edit))
            *field = *edit;
    t.TYPEPESEE_NB_X_MINEUR = QString::number(s.SpinEditXMineur);
    t.TYPEPESEE_NB_Y_MINEUR = QString::number(s.SpinEditYMineur);
    // The fallback name is built from the type's identifier, which must therefore be set before
    // the call.
    if (t.TYPEPESEE_GRID_EVELOP.isEmpty())
        t.TYPEPESEE_GRID_EVELOP = fileNames::savedTypeEnvelope(dataDir, t.TYPEPESEE_ID);
    return t;
}

} // namespace zentrova
