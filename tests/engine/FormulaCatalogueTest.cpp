#include "engine/FormulaCatalogue.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <array>

using namespace zentrova;

namespace {

// The catalogue's texts, typed once so that a case names its pair by number.
struct PairText {
    const char* formula1;
    const char* formula2;
};
const std::array<PairText, 13> pairs = {{
    {"", ""},
    {"D2=p1.D/M", "x=d-D2"},
    {"D1=p2.D/M", "x=d+D1"},
    {"L=p2.(Y-D)/M", "x=L+D"},
    {"MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)", "Dcg=MO vide / Masse à vide"},
    {"MO Vide=X2.G2+X1lh.G1lh+X1rh.G1rh", "Dcg=MO vide / Masse à vide"},
    {"MO Vide=X1.G1+X2li.G2li+X2re.G2re", "Dcg=MO vide / Masse à vide"},
    {"MO Vide=N.A+(D+G).B", "Dcg=MO vide / Masse à vide"},
    {"W=W1+W2+W3", "Xg=(W1.X1+W2.X1+W3.X2)/W"},
    {"M=m1+m2L+m2R", "xe=(x2L.m2L+x2R.m2R+x1.m1)/M"},
    {"D2=p1.B/M", "x=d-D2"},
    {"T=N+R+L", "Xg=1.99+A-B.N/T"},
    {"MO=WN.DN+WL.DL+WR.DR", "CGPos=MO/(WN+WR+WL)"},
}};

struct Weighing {
    long double wl = 300, wr = 200, wn = 100, m = 600;
};

struct Variables {
    const char* label1 = "";
    const char* label2 = "";
    const char* label3 = "";
    long double v1 = 0, v2 = 0, v3 = 0;
};

FormulaResult evaluate(int pair, const Variables& v, const Weighing& w = {})
{
    return CalculeFormules(QString::fromUtf8(pairs[pair].formula1), QString::fromUtf8(pairs[pair].formula2),
                           QString::fromUtf8(v.label1), QString::fromUtf8(v.label2), QString::fromUtf8(v.label3), w.wl,
                           w.wr, w.wn, w.m, v.v1, v.v2, v.v3);
}

QString variablesMessage(const char* formula, const Variables& v)
{
    return QString::fromUtf8("Formule %1 non comprise vis à vis des variables %2 %3 %4")
        .arg(QString::fromUtf8(formula), QString::fromUtf8(v.label1), QString::fromUtf8(v.label2),
             QString::fromUtf8(v.label3));
}

constexpr long double tolerance = 1e-15L;

struct PairCase {
    int pair;
    Variables variables;
    long double result1;
    long double result2;
};

} // namespace

// WL 300, WR 200, WN 100, M 600 throughout; the labels are spread over the
// three positions so that a value taken by position instead of by name, or
// a wheel taken for another, shows.
TEST(FormulaCatalogue, EveryPairComputesItsOwnFormula)
{
    const PairCase cases[] = {
        {1, {"D=", "d=", "", 2.4L, 3.0L}, 0.4L, 2.6L},                         // 100×2.4/600; 3 − 0.4
        {2, {"D=", "d=", "", 1.8L, 0.5L}, 0.3L, 0.8L},                         // 100×1.8/600; 0.5 + 0.3
        {3, {"Y=", "D=", "", 5.0L, 2.0L}, 0.5L, 2.5L},                         // 100×(5−2)/600; 2 + 0.5
        {4, {"Dn=", "Dl=", "Dr=", 0.25L, 1.5L, 2.0L}, 875, 875.0L / 600},      // 25 + 450 + 400
        {5, {"X1rh=", "X2=", "X1lh=", 1.25L, -0.5L, 1.5L}, 650, 650.0L / 600}, // −50 + 450 + 250
        {6, {"X2re=", "X2li=", "X1=", 0.75L, 0.5L, 2.0L}, 500, 500.0L / 600},  // 200 + 150 + 150
        {7, {"B=", "A=", "", 0.5L, 3.0L}, 550, 550.0L / 600},                  // 300 + 500×0.5
        {8, {"X2=", "X1=", "", 4.0L, 1.0L}, 600, 1.5L},                        // (400 + 200 + 300)/600
        {9, {"x2L=", "X2R=", "X1=", 1.0L, 2.0L, -1.0L}, 600, 1.0L},            // (−100 + 400 + 300)/600
        {10, {"A=", "B=", "", 2.0L, 1.2L}, 0.2L, 1.8L},                        // 100×1.2/600; 2 − 0.2
        {11, {"B=", "A=", "", 3.0L, 0.5L}, 600, 1.99L},                        // 1.99 + 0.5 − 100×3/600
        {12, {"DL=", "DN=", "DR=", 2.0L, 0.5L, 1.0L}, 850, 850.0L / 600},      // 50 + 200 + 600
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pair " << c.pair);
        const FormulaResult r = evaluate(c.pair, c.variables);
        EXPECT_EQ(r.error, QString());
        EXPECT_NEAR(double(r.result1), double(c.result1), double(tolerance));
        EXPECT_NEAR(double(r.result2), double(c.result2), double(tolerance));
    }
}

TEST(FormulaCatalogue, WorkedExampleOfTheFirstPair)
{
    // M is the measured mass, not the sum of the wheels
    const FormulaResult r = evaluate(1, {"D=", "d=", "", 2.0L, 3.0L}, {250, 150, 100, 500});
    EXPECT_EQ(r.error, QString());
    EXPECT_NEAR(double(r.result1), 0.4, 1e-15);
    EXPECT_NEAR(double(r.result2), 2.6, 1e-15);
}

TEST(FormulaCatalogue, ComputesInExtendedPrecision)
{
    // 10^18 + 1 needs 60 bits of mantissa: a double would lose the 1.
    const FormulaResult r = evaluate(7, {"A=", "B=", "", 1e18L, 1.0L}, {1, 0, 1, 1});
    EXPECT_EQ(r.result1, 1000000000000000001.0L);
    // The constant of pair 11 is the extended real nearest 1.99, not a double's.
    const FormulaResult eleven = evaluate(11, {"A=", "B=", "", 0.0L, 3.0L}, {300, 300, 0, 600});
    EXPECT_EQ(eleven.result2, 1.99L);
}

TEST(FormulaCatalogue, PairsOutsideTheCatalogueAreRefusedWithBothTexts)
{
    const struct {
        const char* formula1;
        const char* formula2;
    } cases[] = {
        {"D2=p1.D/M", "x=d+D1"},  // two catalogue texts, but not a pair
        {"d2=p1.D/M", "x=d-D2"},  // case counts
        {"D2=p1.D/M", "x=d-D2 "}, // so does a trailing space
        {"MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)", "Dcg=MO vide / Masse a vide"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString f1 = QString::fromUtf8(c.formula1), f2 = QString::fromUtf8(c.formula2);
        const FormulaResult r = CalculeFormules(f1, f2, "D=", "d=", "Dn=", 300, 200, 100, 600, 2, 3, 4);
        EXPECT_EQ(r.error, "Formule " + f1 + " ou " + f2 + " non comprise");
        EXPECT_EQ(r.result1, 0);
        EXPECT_EQ(r.result2, 0);
    }
}

TEST(FormulaCatalogue, BindsVariablesByLabelWithThePairsComparison)
{
    const PairCase cases[] = {
        // label order does not matter, case does: "d=" is V1 and "D=" is V2
        {1, {"d=", "D=", "", 3.0L, 2.4L}, 0.4L, 2.6L},
        // the standard types' "X1lh=" and a lower-case "x1lh=" are the same variable
        {5, {"X2=", "X1lh=", "X1rh=", -0.5L, 1.5L, 1.25L}, 650, 650.0L / 600},
        {5, {"x2=", "x1lh=", "x1rh=", -0.5L, 1.5L, 1.25L}, 650, 650.0L / 600},
        // one "X1=" serves both main wheels
        {8, {"X1=", "X2=", "", 1.0L, 4.0L}, 600, 1.5L},
        // of two labels naming one variable the earlier wins
        {8, {"X1=", "x1=", "X2=", 1.0L, 5.0L, 4.0L}, 600, 1.5L},
        // pair 3 takes Y and D by position in either order
        {3, {"D=", "Y=", "", 2.0L, 5.0L}, 0.5L, 2.5L},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pair " << c.pair << " labels " << c.variables.label1 << ' '
                                        << c.variables.label2 << ' ' << c.variables.label3);
        const FormulaResult r = evaluate(c.pair, c.variables);
        EXPECT_EQ(r.error, QString());
        EXPECT_NEAR(double(r.result1), double(c.result1), double(tolerance));
        EXPECT_NEAR(double(r.result2), double(c.result2), double(tolerance));
    }
}

TEST(FormulaCatalogue, AnUnboundVariableNamesTheFormulaAndAllThreeLabels)
{
    const struct {
        int pair;
        Variables variables;
        const char* namedFormula;
    } cases[] = {
        {4, {"dn=", "Dl=", "Dr="}, pairs[4].formula1}, // exact pairs do not lower-case
        {7, {"B=", "C=", "A="}, pairs[7].formula1},    // Label 3 is not searched by pair 7
        {11, {"B=", "", "A="}, pairs[11].formula1},    // nor by pairs 11, 10 and 2
        {10, {"B=", "", "A="}, pairs[10].formula1},
        {2, {"D=", "", "d="}, pairs[2].formula1},
        {1, {"D=", "D=", "d="}, pairs[1].formula1},
        {3, {"y=", "D=", ""}, pairs[3].formula1}, // pair 3's labels are exact too
        {3, {"Y=", "X=", "D="}, pairs[3].formula1},
        {12, {"dn=", "dr=", ""}, pairs[12].formula1}, // an empty Label 3 matches no key
        {8, {"X1=", "", ""}, pairs[8].formula2},      // the mass pairs name their second formula
        {9, {"", "", ""}, pairs[9].formula2},         // three keys fail, one text
        {6, {"", "", ""}, pairs[6].formula1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pair " << c.pair);
        const FormulaResult r = evaluate(c.pair, c.variables);
        EXPECT_EQ(r.error, variablesMessage(c.namedFormula, c.variables));
    }
}

TEST(FormulaCatalogue, AFailedTermContributesNothingAndTheRestIsEvaluated)
{
    const PairCase cases[] = {
        // Dr missing: 100×0.25 + 300×1.5
        {4, {"Dn=", "Dl=", "Dx=", 0.25L, 1.5L, 2.0L}, 475, 475.0L / 600},
        // D missing: Result 1 stays 0 and Result 2 is d alone
        {1, {"X=", "d=", "", 2.0L, 3.0L}, 0, 3.0L},
        // neither Y/D order: Result 1 stays 0, D is still found
        {3, {"D=", "Z=", "", 2.0L, 5.0L}, 0, 2.0L},
        // X2 missing: the main wheels alone, (200 + 300)×1/600
        {8, {"X1=", "", "", 1.0L}, 600, 500.0L / 600},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pair " << c.pair);
        const FormulaResult r = evaluate(c.pair, c.variables);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_NEAR(double(r.result1), double(c.result1), double(tolerance));
        EXPECT_NEAR(double(r.result2), double(c.result2), double(tolerance));
    }
}

TEST(FormulaCatalogue, GuardedDivisionsAndPairElevenWithoutThirdWheel)
{
    // pair 11, WN = 0: the arm is 1.99 + A
    const FormulaResult noNose = evaluate(11, {"A=", "B=", "", 0.25L, 3.0L}, {300, 300, 0, 600});
    EXPECT_EQ(noNose.error, QString());
    EXPECT_EQ(noNose.result1, 600);
    EXPECT_NEAR(double(noNose.result2), 2.24, 1e-15);

    // M = 0 never reaches the engine from the sheet; the pairs that guard
    // their division leave the arm at 0 (pair 11: A alone)
    const Weighing empty{0, 0, 0, 0};
    const Weighing weightless{300, 200, 100, 0};
    const PairCase cases[] = {
        {4, {"Dn=", "Dl=", "Dr=", 0.25L, 1.5L, 2.0L}, 875, 0},
        {12, {"dn=", "dr=", "dl=", 0.5L, 1.0L, 2.0L}, 850, 0},
        {8, {"X1=", "X2=", "", 1.0L, 4.0L}, 0, 0},
        {9, {"x1=", "x2r=", "x2l=", 1.0L, 2.0L, 3.0L}, 0, 0},
        {11, {"A=", "B=", "", 0.25L, 3.0L}, 0, 0.25L},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pair " << c.pair);
        const FormulaResult r = evaluate(c.pair, c.variables, c.pair == 4 || c.pair == 12 ? weightless : empty);
        EXPECT_EQ(r.error, QString());
        EXPECT_EQ(r.result1, c.result1);
        EXPECT_EQ(r.result2, c.result2);
    }
}
