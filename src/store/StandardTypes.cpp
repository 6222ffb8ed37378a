#include "store/StandardTypes.h"

namespace zentrova {

namespace {

struct Variable {
    const char* label;
    const char* title;
    const char* value;
};

struct StandardType {
    const char* label;
    const char* gear;
    const char* levelling;
    const char* reference;
    Variable variables[3];
    const char* formula1;
    const char* title1;
    const char* formula2;
    const char* title2;
    const char* horizontalLegend;
    const char* absMin;
    const char* absMax;
    const char* ordMin;
    const char* ordMax;
    const char* picture;
    const char* envelope;
};

// The PA28 variants share their variables and formulas.
// clang-format off
#define PA28_VARIABLES {{"A=", "A la roue avant", "0.787"}, {"B=", "Au train principale", "2.786"}, {"", "", ""}}
#define PA28_FORMULAS "MO Vide=N.A+(D+G).B", "Moment à vide", "Dcg=MO vide / Masse à vide", "Bras de levier"

const StandardType kStandardTypes[] = {
    {"Standard pour train tricylcle", "0", "Vis fuselage à Gauche", "BDA nervure emplanture aile",
     {{"D=", "", ""}, {"d=", "", ""}, {"", "", ""}},
     "D2=p1.D/M", "Aux roues principales", "x=d-D2", "A la référence", "Bras de levier", "", "", "0", "1250",
     "tricycle.jpg", ""},
    // Gear 0 like the tricycle standard: that is how the set has always
    // been stored.
    {"Standard pour train classique", "0", "Vis fuselage à Gauche", "BDA nervure emplanture aile",
     {{"D=", "", ""}, {"d=", "", ""}, {"", "", ""}},
     "D1=p2.D/M", "Aux roues principales", "x=d+D1", "A la référence", "Bras de levier", "", "", "0", "1250",
     "classique.jpg", ""},
    {"Aquila AT01", "0", "5,5° à 1.60m du bord d'attaque de la profondeur", "BDA emplanture aile",
     {{"Dn=", "A la roue avant", "-0.830"}, {"Dr=", "Au train principale droit", "0.770"},
      {"Dl=", "Au train pricipale gauche", "0.770"}},
     "MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)", "Moment à vide", "Dcg=MO vide / Masse à vide", "Bras de levier", "Moment", "100",
     "450", "540", "760", "at01.jpg", "at01_enveloppe.bin"},
    {"Diamond DA40", "0", "Cale de pente 600x31 à 2910 mm en arrière de la feuillure du cockpit",
     "2194 mm en avant du bord d'attaque de l'aile à la nervure d'emplanture",
     {{"X2=", "A la roue avant", "0.98"}, {"X1lh=", "Au train principale droit", "2.735"},
      {"X1rh=", "Au train pricipale gauche", "2.735"}},
     "MO Vide=X2.G2+X1lh.G1lh+X1rh.G1rh", "Moment à vide", "Dcg=MO vide / Masse à vide", "Bras de levier",
     "Bras de levier", "2.4", "2.6", "760", "1200", "da40.jpg", "da40_enveloppe.bin"},
    {"Diamond DV20", "0", "Cale de 52x1000 à  500mm du BDA du plan fixe de profondeur",
     "BDA nervure d'implanture de l'aile",
     {{"X1=", "A la roue avant", "-1.140"}, {"X2re=", "Au train principale droit", "0.570"},
      {"X2li=", "Au train pricipale gauche", "0.570"}},
     "MO Vide=X1.G1+X2li.G2li+X2re.G2re", "Moment à vide", "Dcg=MO vide / Masse à vide", "Bras de levier", "Moment",
     "120", "295", "550", "750", "dv20.jpg", "dv20_enveloppe.bin"},
    {"PA28-161 Cadet", "0", "Vis fuselage à Gauche", "Cone hélice", PA28_VARIABLES, PA28_FORMULAS, "Bras de levier",
     "2.05", "2.40", "650", "1150", "cadet.jpg", "cadet_enveloppe.bin"},
    {"PA28-161 Warrior", "0", "Vis fuselage à Gauche", "Cone hélice", PA28_VARIABLES, PA28_FORMULAS, "Bras de levier",
     "2.05", "2.40", "650", "1150", "warrior.jpg", "warrior_enveloppe.bin"},
    // 1200, not 1150 like the other PA28s: its envelope reaches 2550 lb
    // (1156.66 kg).
    {"PA28-181 Archer III", "0", "Vis fuselage à Gauche", "Cone hélice", PA28_VARIABLES, PA28_FORMULAS,
     "Bras de levier", "2.05", "2.40", "650", "1200", "archeriii.jpg", "archerIII_enveloppe.bin"},
    {"Extra 200", "1", "Cloison Pare-Feu", "Ligne horizontale au-dessus du longeron",
     {{"X1=", "", ""}, {"X1=", "", ""}, {"X2=", "", ""}},
     "W=W1+W2+W3", "Masse à vide", "Xg=(W1.X1+W2.X1+W3.X2)/W", "A la référence", "Bras de levier", "", "", "0", "1250",
     "extra200.jpg", "extra200.bin"},
    {"Diamond HK36 Tricycle", "0", "Rail de canopy à 5,4°", "Bord d'ataque",
     {{"DN=", "A la roue avant", "0.787"}, {"DR=", "A la roue Droite", "2.786"}, {"DL=", "A la rtoue Gauche", ""}},
     "MO=WN.DN+WL.DL+WR.DR", "Moment à vide", "CGPos=MO/(WN+WR+WL)", "A la référence", "Bras de levier", "2.05",
     "2.40", "650", "1150", "", ""},
};
// clang-format on

#undef PA28_VARIABLES
#undef PA28_FORMULAS

QString text(const char* s) { return QString::fromUtf8(s); }

QString file(const QString& modeleDir, const char* name)
{
    return *name ? modeleDir + QString::fromUtf8(name) : QString();
}

} // namespace

QList<TTypePesee> standardWeighingTypes(const QString& modeleDir)
{
    QList<TTypePesee> types;
    for (const StandardType& s : kStandardTypes) {
        TTypePesee t;
        t.TYPEPESEE_LIB = text(s.label);
        t.TYPEPESEE_IDTYPETRAIN = text(s.gear);
        t.TYPEPESEE_LIB_NIVEAU = text(s.levelling);
        t.TYPEPESEE_LIB_REFERENCE = text(s.reference);
        t.TYPEPESEE_FORMUL1 = text(s.variables[0].label);
        t.TYPEPESEE_FORMUL2 = text(s.variables[1].label);
        t.TYPEPESEE_FORMUL3 = text(s.variables[2].label);
        t.TYPEPESEE_LIBFORMUL1 = text(s.variables[0].title);
        t.TYPEPESEE_LIBFORMUL2 = text(s.variables[1].title);
        t.TYPEPESEE_LIBFORMUL3 = text(s.variables[2].title);
        t.TYPEPESEE_VAL_VAR1 = text(s.variables[0].value);
        t.TYPEPESEE_VAL_VAR2 = text(s.variables[1].value);
        t.TYPEPESEE_VAL_VAR3 = text(s.variables[2].value);
        t.TYPEPESEE_FORMUL4 = text(s.formula1);
        t.TYPEPESEE_LIBFORMUL4 = text(s.title1);
        t.TYPEPESEE_FORMUL5 = text(s.formula2);
        t.TYPEPESEE_LIBFORMUL5 = text(s.title2);
        t.TYPEPESEE_LEGABS = text(s.horizontalLegend);
        t.TYPEPESEE_LEGORD = QStringLiteral("Masse");
        t.TYPEPESEE_ABS_MINI = text(s.absMin);
        t.TYPEPESEE_ABS_MAXI = text(s.absMax);
        t.TYPEPESEE_ORD_MINI = text(s.ordMin);
        t.TYPEPESEE_ORD_MAXI = text(s.ordMax);
        t.TYPEPESEE_NB_X_MINEUR = QStringLiteral("10");
        t.TYPEPESEE_NB_Y_MINEUR = QStringLiteral("10");
        t.TYPEPESEE_IMAGE_FILENAME = file(modeleDir, s.picture);
        t.TYPEPESEE_GRID_EVELOP = file(modeleDir, s.envelope);
        types.append(t);
    }
    return types;
}

} // namespace zentrova
