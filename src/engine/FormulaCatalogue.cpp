#include "engine/FormulaCatalogue.h"

#include <QStringView>

#include <initializer_list>
#include <optional>
#include <utility>

namespace zentrova {

namespace {

enum class Match {
    Exact, // the label as stored, case included
    Lower, // the label lower-cased, so that "X1lh=" of the standard types and "x1lh=" are one variable
};

struct Inputs {
    const QString* labels[3];
    long double values[3];
    long double wl, wr, wn, m;
};

// One evaluation of one pair: binds keys to the variables' values and
// records a failed binding without stopping the computation, so that the
// results stay what the rules make of the terms that could be evaluated.
class Evaluation {
public:
    Evaluation(const Inputs& in, int labelsSearched, Match match, const QString& namedFormula, FormulaResult& out)
        : in_(in), labelsSearched_(labelsSearched), match_(match), namedFormula_(namedFormula), out_(out)
    {
    }

    long double wl() const { return in_.wl; }
    long double wr() const { return in_.wr; }
    long double wn() const { return in_.wn; }
    long double m() const { return in_.m; }
    const QString& label(int i) const { return *in_.labels[i]; }
    long double value(int i) const { return in_.values[i]; }
    long double& result1() { return out_.result1; }
    long double& result2() { return out_.result2; }

    std::optional<long double> val(QLatin1StringView key)
    {
        for (int i = 0; i < labelsSearched_; ++i) {
            if (matches(label(i), key))
                return value(i);
        }
        fail();
        return std::nullopt;
    }

    // Every failure writes the same text, so however many keys fail the
    // operator reads it once.
    void fail()
    {
        out_.error = QStringLiteral("Formule ") + namedFormula_ +
                     QStringLiteral(" non comprise vis à vis des variables ") + label(0) + QLatin1Char(' ') + label(1) +
                     QLatin1Char(' ') + label(2);
    }

    // Pairs 1, 2 and 10: a distance from the main wheels, then the arm
    // from the reference.
    void armFromMainWheels(QLatin1StringView wheelbaseKey, QLatin1StringView wheelsKey, bool behindWheels)
    {
        if (const auto wheelbase = val(wheelbaseKey))
            result1() = wn() * *wheelbase / m();
        if (const auto wheels = val(wheelsKey))
            result2() = behindWheels ? *wheels + result1() : *wheels - result1();
    }

    // Pairs 4 to 7 and 12: the empty-mass moment, then its arm.
    void moment(std::initializer_list<std::pair<long double, QLatin1StringView>> terms)
    {
        for (const auto& [mass, key] : terms) {
            if (const auto arm = val(key))
                result1() += mass * *arm;
        }
        if (m() != 0)
            result2() = result1() / m();
    }

    // Pairs 8 and 9: the total mass, then the arm of the wheels' moments.
    void armOfTotalMass(std::initializer_list<std::pair<long double, QLatin1StringView>> terms)
    {
        result1() = m();
        for (const auto& [mass, key] : terms) {
            if (const auto arm = val(key))
                result2() += mass * *arm;
        }
        result2() = result1() != 0 ? result2() / result1() : 0;
    }

private:
    bool matches(const QString& label, QLatin1StringView key) const
    {
        if (match_ == Match::Exact)
            return label == key;
        if (label.size() != key.size())
            return false;
        for (qsizetype i = 0; i < key.size(); ++i) {
            if (label[i].toLower() != QLatin1Char(key[i]))
                return false;
        }
        return true;
    }

    const Inputs& in_;
    int labelsSearched_;
    Match match_;
    const QString& namedFormula_;
    FormulaResult& out_;
};

using namespace Qt::Literals::StringLiterals;

struct CataloguePair {
    QStringView formula1;
    QStringView formula2;
    int labelsSearched;
    Match match;
    bool errorNamesFormula2; // the mass pairs name their second formula, the one that uses the variables
    void (*compute)(Evaluation&);
};

const CataloguePair catalogue[] = {
    {u"D2=p1.D/M", u"x=d-D2", 2, Match::Exact, false,
     [](Evaluation& e) { e.armFromMainWheels("D="_L1, "d="_L1, false); }},
    {u"D1=p2.D/M", u"x=d+D1", 2, Match::Exact, false,
     [](Evaluation& e) { e.armFromMainWheels("D="_L1, "d="_L1, true); }},
    {u"L=p2.(Y-D)/M", u"x=L+D", 2, Match::Exact, false,
     [](Evaluation& e) {
         // The two variables are taken by position, in whichever order the type stored them.
         if (e.label(0) == "Y="_L1 && e.label(1) == "D="_L1)
             e.result1() = e.wn() * (e.value(0) - e.value(1)) / e.m();
         else if (e.label(0) == "D="_L1 && e.label(1) == "Y="_L1)
             e.result1() = e.wn() * (e.value(1) - e.value(0)) / e.m();
         else
             e.fail();
         if (const auto wheelbase = e.val("D="_L1))
             e.result2() = *wheelbase + e.result1();
     }},
    {u"MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)", u"Dcg=MO vide / Masse à vide", 3, Match::Exact, false,
     [](Evaluation& e) {
         e.moment({{e.wn(), "Dn="_L1}, {e.wl(), "Dl="_L1}, {e.wr(), "Dr="_L1}});
     }},
    {u"MO Vide=X2.G2+X1lh.G1lh+X1rh.G1rh", u"Dcg=MO vide / Masse à vide", 3, Match::Lower, false,
     [](Evaluation& e) {
         e.moment({{e.wn(), "x2="_L1}, {e.wl(), "x1lh="_L1}, {e.wr(), "x1rh="_L1}});
     }},
    {u"MO Vide=X1.G1+X2li.G2li+X2re.G2re", u"Dcg=MO vide / Masse à vide", 3, Match::Lower, false,
     [](Evaluation& e) {
         e.moment({{e.wn(), "x1="_L1}, {e.wl(), "x2li="_L1}, {e.wr(), "x2re="_L1}});
     }},
    {u"MO Vide=N.A+(D+G).B", u"Dcg=MO vide / Masse à vide", 2, Match::Exact, false,
     [](Evaluation& e) {
         e.moment({{e.wn(), "A="_L1}, {e.wl() + e.wr(), "B="_L1}});
     }},
    {u"W=W1+W2+W3", u"Xg=(W1.X1+W2.X1+W3.X2)/W", 3, Match::Lower, true,
     [](Evaluation& e) {
         e.armOfTotalMass({{e.wn(), "x2="_L1}, {e.wr(), "x1="_L1}, {e.wl(), "x1="_L1}});
     }},
    {u"M=m1+m2L+m2R", u"xe=(x2L.m2L+x2R.m2R+x1.m1)/M", 3, Match::Lower, true,
     [](Evaluation& e) {
         e.armOfTotalMass({{e.wn(), "x1="_L1}, {e.wr(), "x2r="_L1}, {e.wl(), "x2l="_L1}});
     }},
    {u"D2=p1.B/M", u"x=d-D2", 2, Match::Exact, false,
     [](Evaluation& e) { e.armFromMainWheels("B="_L1, "A="_L1, false); }},
    {u"T=N+R+L", u"Xg=1.99+A-B.N/T", 2, Match::Exact, false,
     [](Evaluation& e) {
         e.result1() = e.m();
         if (const auto a = e.val("A="_L1))
             e.result2() = *a;
         if (e.m() != 0) {
             // 1.99 m is part of the formula as written, not a variable
             e.result2() = 1.99L + e.result2();
             if (const auto b = e.val("B="_L1))
                 e.result2() -= e.wn() * *b / e.m();
         }
     }},
    {u"MO=WN.DN+WL.DL+WR.DR", u"CGPos=MO/(WN+WR+WL)", 3, Match::Lower, false,
     [](Evaluation& e) {
         e.moment({{e.wn(), "dn="_L1}, {e.wr(), "dr="_L1}, {e.wl(), "dl="_L1}});
     }},
};

} // namespace

FormulaResult CalculeFormules(const QString& formula1, const QString& formula2, const QString& label1,
                              const QString& label2, const QString& label3, long double wl, long double wr,
                              long double wn, long double m, long double v1, long double v2, long double v3)
{
    FormulaResult out;
    for (const CataloguePair& pair : catalogue) {
        if (formula1 != pair.formula1 || formula2 != pair.formula2)
            continue;
        const Inputs in{{&label1, &label2, &label3}, {v1, v2, v3}, wl, wr, wn, m};
        Evaluation evaluation(in, pair.labelsSearched, pair.match, pair.errorNamesFormula2 ? formula2 : formula1, out);
        pair.compute(evaluation);
        return out;
    }
    out.error =
        QStringLiteral("Formule ") + formula1 + QStringLiteral(" ou ") + formula2 + QStringLiteral(" non comprise");
    return out;
}

} // namespace zentrova
