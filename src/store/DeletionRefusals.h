#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zentrova {

// What deleting a weighing type would take with it: the aircraft whose
// weighings follow it, by registration, and how many of those weighings
// each has, archived or not. Weighings go with their type, and an archived
// weighing is a record that must never go that way.
struct TTypePeseeUsage {
    struct Aircraft {
        QString AVION_ID;
        QString AVION_IMMAT;
        int archived = 0;
        int weighings = 0;
    };
    QList<Aircraft> aircraft;

    int archived() const;
    int weighings() const;
    // Registrations, upper-cased and trimmed; with archivedOnly, only those
    // of the aircraft holding archived weighings of the type.
    QStringList immats(bool archivedOnly) const;
};

// Why a type that archived weighings follow stays.
QString typeUsedByArchivedWeighings(const TTypePeseeUsage& usage);

// Why an aircraft that still has weighings stays.
QString aircraftHasWeighings(int count);

} // namespace zentrova
