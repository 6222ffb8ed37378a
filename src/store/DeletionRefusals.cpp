/*
 * Totals and lists the aircraft recorded against a weighing type, and builds the French messages
 * that explain why a type or an aircraft is kept; it works on values already read and runs no
 * statement.
 */
#include "store/DeletionRefusals.h"

namespace zentrova {

int TTypePeseeUsage::archived() const
{
    int n = 0;
    for (const Aircraft& a : aircraft)
        n += a.archived;
    return n;
}

int TTypePeseeUsage::weighings() const
{
    int n = 0;
    for (const Aircraft& a : aircraft)
        n += a.weighings;
    return n;
}

QStringList TTypePeseeUsage::immats(bool archivedOnly) const
{
    QStringList list;
    // Aircraft with 0 and 2 archived weighings give two registrations, or only the second with
    // archivedOnly.
    for (const Aircraft& a : aircraft)
        if (!archivedOnly || a.archived > 0)
            list.append(a.AVION_IMMAT.trimmed().toUpper());
    return list;
}

QString typeUsedByArchivedWeighings(const TTypePeseeUsage& usage)
{
    QString text = QStringLiteral("Attention : \rCe modèle est utilisé par ") + QString::number(usage.archived()) +
                   QStringLiteral(" pesée(s) archivée(s) concernant les appareil(s) suivant(s) :\r");
    // Names only the aircraft holding archived weighings, to match the archived total given above.
    for (const QString& immat : usage.immats(true))
        text += immat + QStringLiteral("\r");
    return text + QStringLiteral("\rUne pesée archivée ne peut pas être supprimée : ce modèle est conservé.");
}

QString aircraftHasWeighings(int count)
{
    return QStringLiteral("Cet appareil a ") + QString::number(count) +
           QStringLiteral(" pesées : supprimez-les avant l'appareil.");
}

} // namespace zentrova
