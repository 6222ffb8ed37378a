#pragma once

#include "store/Records.h"

#include <QDate>
#include <QString>

namespace zentrova {

// The aircraft a new weighing is made for, as the register's boxes hold it.
struct NewWeighingAircraft {
    QString id;
    QString immat;
    QString type;
    QString mtow;
};

// A new weighing from its starting point: an empty weighing holding the
// chosen type, or the aircraft's last archived weighing of that type. It
// belongs to the aircraft, is dated today, not archived, has no number and
// no place (so that saving inserts it), and takes the type's values where
// it has none of its own.
TPesee newWeighing(TPesee from, const NewWeighingAircraft& aircraft, const QDate& today);

} // namespace zentrova
