#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>

namespace zentrova {

// One arm variable of a standard type: its label in the formulas, its
// title and its default value (each may be empty).
struct StandardVariable {
    QString label;
    QString title;
    QString value;
};

// An arm drawn on a schema, between two points given in metres from the
// nose.
struct SchemaDimension {
    double from;
    double to;
    QString label;
};

// The side view drawn into a standard type's picture file. Which wheel is
// the small one follows the type's gear.
struct StandardSchema {
    QString file;
    QString title;
    double length;     // overall length, metres
    double datum;      // datum, metres from the nose
    double firstWheel; // nose wheel (tricycle) or main wheels (tail wheel), metres from the nose
    double lastWheel;  // main wheels (tricycle) or tail wheel, metres from the nose
    QString datumText;
    QList<SchemaDimension> dimensions;
};

// A standard type's centre-of-gravity envelope as its flight manual gives
// it, converted to metric: corners in drawing order as (arm m, mass kg).
struct StandardEnvelope {
    QString file;
    QList<QPointF> corners;
    QString source; // the limits as published, for the modele folder's README
};

// One standard weighing type: what the store writes into TBTYPEPESEE and
// the files zentrova-modele writes beside the programs.
struct StandardType {
    QString label;
    bool tailWheel = false;
    QString levelling;
    QString reference;
    std::array<StandardVariable, 3> variables;
    QString formula1, title1;
    QString formula2, title2;
    QString horizontalLegend;
    QString absMin, absMax, ordMin, ordMax;
    std::optional<StandardSchema> picture;
    std::optional<StandardEnvelope> envelope;

    // Whether the chart's X axis carries moments rather than arms.
    bool xIsMoment() const;
    // The envelope's points in the units of the chart: (X, mass kg), X an
    // arm in metres or a moment in kg·m. Empty without an envelope.
    QList<QPointF> envelopePoints() const;
};

// The standard types in the order they are stored, which gives them their
// identifiers from 1 on.
const QList<StandardType>& standardTypeTable();

} // namespace zentrova
