#include "tools/modele/StandardEnvelopes.h"

namespace zentrova::modele {

namespace {

constexpr double kgPerLb = 0.45359237;
constexpr double mPerIn = 0.0254;

// An arm envelope given as (arm m, mass kg) corners, as a moment envelope.
QList<QPointF> asMoments(const QList<QPointF>& armPoints)
{
    QList<QPointF> out;
    for (const QPointF& p : armPoints)
        out.append({p.x() * p.y(), p.y()});
    return out;
}

// Piper's envelopes are published in inches aft of the datum and pounds.
QList<QPointF> fromInchesPounds(const QList<QPointF>& points)
{
    QList<QPointF> out;
    for (const QPointF& p : points)
        out.append({p.x() * mPerIn, p.y() * kgPerLb});
    return out;
}

} // namespace

QList<StandardEnvelope> standardEnvelopes()
{
    // The PA-28-161 normal category: forward limit 83.0 in up to 1950 lb,
    // rising to 87.0 in at 2325 lb; aft limit 93.0 in. The lowest corner is
    // put at the chart's floor, 650 kg.
    const double floorLb = 650.0 / kgPerLb;
    const QList<QPointF> pa28_161 =
        fromInchesPounds({{83.0, floorLb}, {83.0, 1950}, {87.0, 2325}, {93.0, 2325}, {93.0, floorLb}});
    return {
        {QStringLiteral("at01_enveloppe.bin"), QStringLiteral("Aquila AT01"), true,
         asMoments({{0.427, 550}, {0.427, 750}, {0.523, 750}, {0.523, 550}}),
         QStringLiteral("427 à 523 mm en arrière du BDA à l'emplanture, 550 à 750 kg")},
        {QStringLiteral("da40_enveloppe.bin"),
         QStringLiteral("Diamond DA40"),
         false,
         {{2.40, 780}, {2.46, 1150}, {2.59, 1150}, {2.59, 780}},
         QStringLiteral("2,40 m jusqu'à 780 kg puis 2,46 m à 1150 kg, limite arrière 2,59 m")},
        {QStringLiteral("dv20_enveloppe.bin"), QStringLiteral("Diamond DV20"), true,
         asMoments({{0.250, 550}, {0.250, 730}, {0.364, 730}, {0.364, 550}}),
         QStringLiteral("250 à 364 mm en arrière du BDA à l'emplanture, 550 à 730 kg")},
        {QStringLiteral("cadet_enveloppe.bin"), QStringLiteral("PA28-161 Cadet"), false, pa28_161,
         QStringLiteral("83,0 in jusqu'à 1950 lb puis 87,0 in à 2325 lb, limite arrière 93,0 in")},
        {QStringLiteral("warrior_enveloppe.bin"), QStringLiteral("PA28-161 Warrior"), false, pa28_161,
         QStringLiteral("83,0 in jusqu'à 1950 lb puis 87,0 in à 2325 lb, limite arrière 93,0 in")},
        {QStringLiteral("archerIII_enveloppe.bin"), QStringLiteral("PA28-181 Archer III"), false,
         fromInchesPounds({{82.0, floorLb}, {82.0, 1950}, {88.6, 2550}, {93.0, 2550}, {93.0, floorLb}}),
         QStringLiteral("82,0 in jusqu'à 1950 lb puis 88,6 in à 2550 lb, limite arrière 93,0 in")},
        {QStringLiteral("extra200.bin"),
         QStringLiteral("Extra 200"),
         false,
         {{0.70, 600}, {0.70, 870}, {0.86, 870}, {0.86, 600}},
         QStringLiteral("0,70 à 0,86 m, 600 à 870 kg (catégorie normale)")},
    };
}

} // namespace zentrova::modele
