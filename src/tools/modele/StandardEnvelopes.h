#pragma once

#include <QList>
#include <QPointF>
#include <QString>

namespace zentrova::modele {

// A centre-of-gravity envelope of the standard set, as published in the
// aircraft's flight manual and converted to metric: points in drawing order,
// x an arm (m) or a moment (kg·m), y a mass (kg).
struct StandardEnvelope {
    QString file;     // envelope file name in the modele folder
    QString aircraft; // for the README
    bool moment;      // x is a moment rather than an arm
    QList<QPointF> points;
    QString source; // where the limits come from, for the README
};

QList<StandardEnvelope> standardEnvelopes();

} // namespace zentrova::modele
