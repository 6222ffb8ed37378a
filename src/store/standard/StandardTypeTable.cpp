/*
 * Builds the fixed list of standard weighing types for light aircraft, with their formulas,
 * default arms, chart limits, side views and envelopes. buildTable() runs once, on the first call
 * of standardTypeTable(), and later calls share the same constant list. Envelope corners are held
 * as arms in metres and masses in kilograms, whatever the chart shows. envelopePoints() turns them
 * into moments when the wording of the horizontal legend asks for it, so that text steers a
 * calculation as well as a label.
 */
#include "store/standard/StandardTypeTable.h"

namespace zentrova {

namespace {

constexpr double kgPerLb = 0.45359237;
constexpr double mPerIn = 0.0254;

// Piper's envelopes are published in inches aft of the datum and pounds.
QList<QPointF> fromInchesPounds(const QList<QPointF>& points)
{
    // The corners keep their order. For instance (83.0 in, 1950 lb) becomes about (2.1082 m,
    // 884.51 kg).
    QList<QPointF> out;
    for (const QPointF& p : points)
        out.append({p.x() * mPerIn, p.y() * kgPerLb});
    return out;
}

// The literals hold accented French text, which is decoded as UTF-8.
QString s(const char* text) { return QString::fromUtf8(text); }

// A variable given by its label alone has an empty title and no default value. var("") fills a
// slot of the three-element array that the type doesn't use.
StandardVariable var(const char* label, const char* title = "", const char* value = "")
{
    return {s(label), s(title), s(value)};
}

// The position in this list decides a type's identifier, so inserting, removing or moving an entry
// shifts the identifiers of those after it. A new type keeps the existing ones stable only when it
// is appended at the end.
QList<StandardType> buildTable()
{
    // The PA28 variants share their variables, formulas, schema and
    // limits. The PA-28-161 normal category: forward limit 83.0 in up to
    // 1950 lb, rising to 87.0 in at 2325 lb; aft limit 93.0 in. The lowest
    // corner is put at the chart's floor, 650 kg.
    const double floorLb = 650.0 / kgPerLb;
    // The corners run up the forward limit, across the top and down the aft limit. floorLb is
    // about 1433 lb, which the conversion turns back into the 650 kg of ordMin. The arms come to
    // 2.1082 m up to 2.3622 m, inside absMin and absMax.
    const QList<QPointF> pa28_161 =
        fromInchesPounds({{83.0, floorLb}, {83.0, 1950}, {87.0, 2325}, {93.0, 2325}, {93.0, floorLb}});
    const QString pa28_161Source = s("83,0 in jusqu'à 1950 lb puis 87,0 in à 2325 lb, limite arrière 93,0 in");
    // Fills in what the PA28 variants have in common; the parameters are what differs. A change to
    // the arms, formulas or arm limits in here reaches all the PA28 entries at once.
    const auto pa28 = [&](const char* label, const char* picture, const char* title, const char* ordMax,
                          const char* envelope, const QList<QPointF>& corners, const QString& source) {
        StandardType t;
        t.label = s(label);
        t.levelling = s("Vis fuselage à Gauche");
        t.reference = s("Cone hélice");
        // The same arms appear three times: here as default values, in the schema as wheel
        // positions and in its dimension labels. They have to be changed together.
        t.variables = {var("A=", "A la roue avant", "0.787"), var("B=", "Au train principale", "2.786"), var("")};
        t.formula1 = s("MO Vide=N.A+(D+G).B");
        t.title1 = s("Moment à vide");
        t.formula2 = s("Dcg=MO vide / Masse à vide");
        t.title2 = s("Bras de levier");
        t.horizontalLegend = s("Bras de levier");
        t.absMin = s("2.05");
        t.absMax = s("2.40");
        t.ordMin = s("650");
        t.ordMax = s(ordMax);
        // With the datum at 0.0, the nose itself, the wheel positions equal the arms A and B.
        t.picture = StandardSchema{s(picture),
                                   s(title),
                                   7.3,
                                   0.0,
                                   0.787,
                                   2.786,
                                   s("Référence : cône d'hélice"),
                                   {{0.0, 0.787, s("A = 0,787 m")}, {0.0, 2.786, s("B = 2,786 m")}}};
        t.envelope = StandardEnvelope{s(envelope), corners, source};
        return t;
    };

    QList<StandardType> table;

    // The general type for a nose wheel: D and d have no default values, and without absMin,
    // absMax and an envelope those stay empty.
    StandardType tricycle;
    tricycle.label = s("Standard pour train tricylcle");
    tricycle.levelling = s("Vis fuselage à Gauche");
    tricycle.reference = s("BDA nervure emplanture aile");
    tricycle.variables = {var("D="), var("d="), var("")};
    tricycle.formula1 = s("D2=p1.D/M");
    tricycle.title1 = s("Aux roues principales");
    // The result is d less the distance D2. With the distances drawn in the schema, D = 2.6 - 1.0
    // = 1.6 and d = 2.6 - 2.0 = 0.6; p1 = 100 and M = 500 then give D2 = 0.32 and x = 0.28.
    tricycle.formula2 = s("x=d-D2");
    tricycle.title2 = s("A la référence");
    tricycle.horizontalLegend = s("Bras de levier");
    tricycle.ordMin = s("0");
    tricycle.ordMax = s("1250");
    tricycle.picture = StandardSchema{s("tricycle.jpg"),
                                      s("Train tricycle (standard)"),
                                      7.0,
                                      2.0,
                                      1.0,
                                      2.6,
                                      s("Référence : BDA emplanture aile"),
                                      {{1.0, 2.6, s("D (empattement)")}, {2.0, 2.6, s("d")}}};
    table.append(tricycle);

    // Starts as a copy, so the levelling, reference, variables, titles, legend and mass limits set
    // on tricycle above carry over. What is assigned below replaces the rest.
    StandardType classique = tricycle;
    classique.label = s("Standard pour train classique");
    classique.tailWheel = true;
    classique.formula1 = s("D1=p2.D/M");
    // The offset is added here, where the tricycle type subtracts it. With the schema's D = 4.4
    // and d = 0.3, p2 = 50 and M = 500 give D1 = 0.44 and x = 0.74.
    classique.formula2 = s("x=d+D1");
    classique.picture = StandardSchema{s("classique.jpg"),
                                       s("Train classique (standard)"),
                                       7.0,
                                       1.5,
                                       1.8,
                                       6.2,
                                       s("Référence : BDA emplanture aile"),
                                       {{1.8, 6.2, s("D (empattement)")}, {1.5, 1.8, s("d")}}};
    table.append(classique);

    StandardType at01;
    at01.label = s("Aquila AT01");
    at01.levelling = s("5,5° à 1.60m du bord d'attaque de la profondeur");
    at01.reference = s("BDA emplanture aile");
    // Arms are signed from the datum, and a negative one lies ahead of it. The schema measures
    // from the nose instead: its datum at 2.0 puts the wheels at 2.0 - 0.830 = 1.17 and 2.0 +
    // 0.770 = 2.77.
    at01.variables = {var("Dn=", "A la roue avant", "-0.830"), var("Dr=", "Au train principale droit", "0.770"),
                      var("Dl=", "Au train pricipale gauche", "0.770")};
    at01.formula1 = s("MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)");
    at01.title1 = s("Moment à vide");
    at01.formula2 = s("Dcg=MO vide / Masse à vide");
    at01.title2 = s("Bras de levier");
    // This wording makes xIsMoment() true, so absMin and absMax are moments in kg·m, not arms.
    at01.horizontalLegend = s("Moment");
    at01.absMin = s("100");
    at01.absMax = s("450");
    at01.ordMin = s("540");
    at01.ordMax = s("760");
    at01.picture = StandardSchema{s("at01.jpg"),
                                  s("Aquila AT01"),
                                  6.6,
                                  2.0,
                                  1.17,
                                  2.77,
                                  s("Référence : BDA emplanture aile"),
                                  {{2.0, 1.17, s("Dn = -0,830 m")}, {2.0, 2.77, s("Dl = Dr = 0,770 m")}}};
    // The corners stay arms even though the chart shows moments. Converted, they span 0.427 × 550
    // = 234.85 to 0.523 × 750 = 392.25, within the limits of 100 and 450.
    at01.envelope = StandardEnvelope{s("at01_enveloppe.bin"),
                                     {{0.427, 550}, {0.427, 750}, {0.523, 750}, {0.523, 550}},
                                     s("427 à 523 mm en arrière du BDA à l'emplanture, 550 à 750 kg")};
    table.append(at01);

    StandardType da40;
    da40.label = s("Diamond DA40");
    da40.levelling = s("Cale de pente 600x31 à 2910 mm en arrière de la feuillure du cockpit");
    da40.reference = s("2194 mm en avant du bord d'attaque de l'aile à la nervure d'emplanture");
    da40.variables = {var("X2=", "A la roue avant", "0.98"), var("X1lh=", "Au train principale droit", "2.735"),
                      var("X1rh=", "Au train pricipale gauche", "2.735")};
    da40.formula1 = s("MO Vide=X2.G2+X1lh.G1lh+X1rh.G1rh");
    da40.title1 = s("Moment à vide");
    da40.formula2 = s("Dcg=MO vide / Masse à vide");
    da40.title2 = s("Bras de levier");
    da40.horizontalLegend = s("Bras de levier");
    da40.absMin = s("2.4");
    da40.absMax = s("2.6");
    da40.ordMin = s("760");
    da40.ordMax = s("1200");
    // The wheels stand at the datum plus the arm: 0.3 + 0.98 = 1.28 and 0.3 + 2.735 = 3.035.
    da40.picture = StandardSchema{s("da40.jpg"),
                                  s("Diamond DA40"),
                                  8.0,
                                  0.3,
                                  1.28,
                                  3.035,
                                  s("Référence : 2194 mm avant BDA aile"),
                                  {{0.3, 1.28, s("X2 = 0,98 m")}, {0.3, 3.035, s("X1lh = X1rh = 2,735 m")}}};
    // The forward limit is a single sloping edge from the first corner to the second, so halfway
    // up, at 965 kg, it lies at 2.43 m.
    da40.envelope = StandardEnvelope{s("da40_enveloppe.bin"),
                                     {{2.40, 780}, {2.46, 1150}, {2.59, 1150}, {2.59, 780}},
                                     s("2,40 m jusqu'à 780 kg puis 2,46 m à 1150 kg, limite arrière 2,59 m")};
    table.append(da40);

    StandardType dv20;
    dv20.label = s("Diamond DV20");
    dv20.levelling = s("Cale de 52x1000 à  500mm du BDA du plan fixe de profondeur");
    dv20.reference = s("BDA nervure d'implanture de l'aile");
    dv20.variables = {var("X1=", "A la roue avant", "-1.140"), var("X2re=", "Au train principale droit", "0.570"),
                      var("X2li=", "Au train pricipale gauche", "0.570")};
    dv20.formula1 = s("MO Vide=X1.G1+X2li.G2li+X2re.G2re");
    dv20.title1 = s("Moment à vide");
    dv20.formula2 = s("Dcg=MO vide / Masse à vide");
    dv20.title2 = s("Bras de levier");
    // A moment chart again: the envelope spans 0.250 × 550 = 137.5 to 0.364 × 730 = 265.72, which
    // absMin and absMax enclose.
    dv20.horizontalLegend = s("Moment");
    dv20.absMin = s("120");
    dv20.absMax = s("295");
    dv20.ordMin = s("550");
    dv20.ordMax = s("750");
    dv20.picture = StandardSchema{s("dv20.jpg"),
                                  s("Diamond DV20"),
                                  7.3,
                                  2.1,
                                  0.96,
                                  2.67,
                                  s("Référence : BDA emplanture aile"),
                                  {{2.1, 0.96, s("X1 = -1,140 m")}, {2.1, 2.67, s("X2li = X2re = 0,570 m")}}};
    dv20.envelope = StandardEnvelope{s("dv20_enveloppe.bin"),
                                     {{0.250, 550}, {0.250, 730}, {0.364, 730}, {0.364, 550}},
                                     s("250 à 364 mm en arrière du BDA à l'emplanture, 550 à 730 kg")};
    table.append(dv20);

    // The Cadet and the Warrior share one set of corners and one source text, so a change to
    // pa28_161 alters both; their picture and envelope file names stay separate.
    table.append(
        pa28("PA28-161 Cadet", "cadet.jpg", "PA28-161 Cadet", "1150", "cadet_enveloppe.bin", pa28_161, pa28_161Source));
    table.append(pa28("PA28-161 Warrior", "warrior.jpg", "PA28-161 Warrior", "1150", "warrior_enveloppe.bin", pa28_161,
                      pa28_161Source));
    // 1200, not 1150 like the other PA28s: its envelope reaches 2550 lb
    // (1156.66 kg).
    table.append(pa28("PA28-181 Archer III", "archeriii.jpg", "PA28-181 Archer III", "1200", "archerIII_enveloppe.bin",
                      fromInchesPounds({{82.0, floorLb}, {82.0, 1950}, {88.6, 2550}, {93.0, 2550}, {93.0, floorLb}}),
                      s("82,0 in jusqu'à 1950 lb puis 88,6 in à 2550 lb, limite arrière 93,0 in")));

    StandardType extra;
    extra.label = s("Extra 200");
    extra.tailWheel = true;
    extra.levelling = s("Cloison Pare-Feu");
    extra.reference = s("Ligne horizontale au-dessus du longeron");
    // X1 stands twice, matching formula2, which applies it to both W1 and W2 and keeps X2 for W3.
    extra.variables = {var("X1="), var("X1="), var("X2=")};
    // Unlike the aircraft types above, the first formula gives the total mass here, and the
    // moments are summed inside formula2.
    extra.formula1 = s("W=W1+W2+W3");
    extra.title1 = s("Masse à vide");
    extra.formula2 = s("Xg=(W1.X1+W2.X1+W3.X2)/W");
    extra.title2 = s("A la référence");
    extra.horizontalLegend = s("Bras de levier");
    extra.ordMin = s("0");
    extra.ordMax = s("1250");
    extra.picture = StandardSchema{s("extra200.jpg"),
                                   s("Extra 200"),
                                   6.8,
                                   1.0,
                                   1.5,
                                   6.2,
                                   s("Référence : cloison pare-feu"),
                                   {{1.0, 1.5, s("X1 (trains principaux)")}, {1.0, 6.2, s("X2 (roulette de queue)")}}};
    extra.envelope = StandardEnvelope{s("extra200.bin"),
                                      {{0.70, 600}, {0.70, 870}, {0.86, 870}, {0.86, 600}},
                                      s("0,70 à 0,86 m, 600 à 870 kg (catégorie normale)")};
    table.append(extra);

    // Neither picture nor envelope is set for this type, so both optionals stay empty and code
    // that reads them must test first.
    StandardType hk36;
    hk36.label = s("Diamond HK36 Tricycle");
    hk36.levelling = s("Rail de canopy à 5,4°");
    hk36.reference = s("Bord d'ataque");
    hk36.variables = {var("DN=", "A la roue avant", "0.787"), var("DR=", "A la roue Droite", "2.786"),
                      var("DL=", "A la rtoue Gauche", "")};
    hk36.formula1 = s("MO=WN.DN+WL.DL+WR.DR");
    hk36.title1 = s("Moment à vide");
    hk36.formula2 = s("CGPos=MO/(WN+WR+WL)");
    hk36.title2 = s("A la référence");
    hk36.horizontalLegend = s("Bras de levier");
    hk36.absMin = s("2.05");
    hk36.absMax = s("2.40");
    hk36.ordMin = s("650");
    hk36.ordMax = s("1150");
    table.append(hk36);

    return table;
}

} // namespace

// Looks for the word anywhere in the legend, in any letter case. Rewording or translating a legend
// can therefore switch the units of the envelope; an empty legend counts as arms.
bool StandardType::xIsMoment() const { return horizontalLegend.toLower().contains(QStringLiteral("moment")); }

QList<QPointF> StandardType::envelopePoints() const
{
    QList<QPointF> points;
    if (!envelope)
        return points;
    // Only X changes: the corner (0.427, 750) becomes (320.25, 750) on a moment chart. A limit at
    // constant arm turns into a slanted line there, because its moment grows with the mass.
    for (const QPointF& p : envelope->corners)
        points.append(xIsMoment() ? QPointF(p.x() * p.y(), p.y()) : p);
    return points;
}

const QList<StandardType>& standardTypeTable()
{
    // The language guarantees that this is initialised once, even when threads make the first call
    // together. The returned reference stays valid until static objects are destroyed at exit.
    static const QList<StandardType> table = buildTable();
    return table;
}

} // namespace zentrova
