// Cost of one evaluation of each formula pair, the sheet's work each time a
// scale reading or a variable changes, and of the number formatting every
// cell and field goes through.

#include "engine/FormulaCatalogue.h"
#include "engine/NumberText.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Times the formula engine and the number formatting on their own, with no grid or database behind
// them. A table holds one worked case per formula pair, and the argument given to the first
// benchmark picks its row; the others use fixed inputs of their own. Texts become QStrings before
// each timed loop, so that conversion stays out of the figures, and results pass through
// DoNotOptimize so that the calls cannot be discarded.
struct PairInput {
    const char* formula1;
    const char* formula2;
    const char* labels[3];
};

// Labels as the standard weighing types write them, so that the lower-case
// pairs pay for their comparison.
const std::array<PairInput, 12> pairInputs = {{
    {"D2=p1.D/M", "x=d-D2", {"D=", "d=", ""}},
    {"D1=p2.D/M", "x=d+D1", {"D=", "d=", ""}},
    {"L=p2.(Y-D)/M", "x=L+D", {"Y=", "D=", ""}},
    {"MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)", "Dcg=MO vide / Masse à vide", {"Dn=", "Dl=", "Dr="}},
    {"MO Vide=X2.G2+X1lh.G1lh+X1rh.G1rh", "Dcg=MO vide / Masse à vide", {"X2=", "X1lh=", "X1rh="}},
    {"MO Vide=X1.G1+X2li.G2li+X2re.G2re", "Dcg=MO vide / Masse à vide", {"X1=", "X2li=", "X2re="}},
    {"MO Vide=N.A+(D+G).B", "Dcg=MO vide / Masse à vide", {"A=", "B=", ""}},
    {"W=W1+W2+W3", "Xg=(W1.X1+W2.X1+W3.X2)/W", {"X1=", "X2=", ""}},
    {"M=m1+m2L+m2R", "xe=(x2L.m2L+x2R.m2R+x1.m1)/M", {"x1=", "x2L=", "x2R="}},
    {"D2=p1.B/M", "x=d-D2", {"A=", "B=", ""}},
    {"T=N+R+L", "Xg=1.99+A-B.N/T", {"A=", "B=", ""}},
    {"MO=WN.DN+WL.DL+WR.DR", "CGPos=MO/(WN+WR+WL)", {"DN=", "DL=", "DR="}},
}};

void BM_CalculeFormules(benchmark::State& state)
{
    // Cases count from 1 while the array starts at 0, so case 12 reads pairInputs[11]. A new pair
    // needs both the array size and the DenseRange end raised.
    const PairInput& in = pairInputs[state.range(0) - 1];
    const QString f1 = QString::fromUtf8(in.formula1), f2 = QString::fromUtf8(in.formula2);
    const QString l1 = QString::fromUtf8(in.labels[0]), l2 = QString::fromUtf8(in.labels[1]),
                  l3 = QString::fromUtf8(in.labels[2]);
    long double wl = 301.5L, wr = 298.0L, wn = 102.25L, m = 701.75L;
    for (auto _ : state) {
        // Handing over wl makes the compiler assume it may have changed, so the evaluation cannot
        // be done once and moved out of the loop.
        benchmark::DoNotOptimize(wl);
        const zentrova::FormulaResult r =
            zentrova::CalculeFormules(f1, f2, l1, l2, l3, wl, wr, wn, m, 2.25L, 1.5L, 0.75L);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(in.formula1);
}
BENCHMARK(BM_CalculeFormules)->DenseRange(1, 12);

// The first key fails: the message is built, twice for two failing keys.
void BM_CalculeFormulesUnbound(benchmark::State& state)
{
    const QString f1 = QStringLiteral("MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)"),
                  f2 = QString::fromUtf8("Dcg=MO vide / Masse à vide");
    // "dn=" and "dl=" differ from the formula's Dn and Dl only in case, which is enough to make
    // them fail; "Dr=" matches.
    const QString l1 = QStringLiteral("dn="), l2 = QStringLiteral("dl="), l3 = QStringLiteral("Dr=");
    for (auto _ : state) {
        const zentrova::FormulaResult r = zentrova::CalculeFormules(f1, f2, l1, l2, l3, 300, 300, 100, 700, 1, 2, 3);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CalculeFormulesUnbound);

const char* const typedTexts[] = {"", "1 250,5", "2.675", "-0,5", "123456.789", "1e3", "abc"};

void BM_FormateNombre(benchmark::State& state)
{
    const QString text = QString::fromUtf8(typedTexts[state.range(0)]);
    const QString pattern = state.range(1) == 2 ? QStringLiteral("%.2f") : QStringLiteral("%.4f");
    for (auto _ : state) {
        QString out = zentrova::FormateNombre(text, pattern);
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel(typedTexts[state.range(0)]);
}
// Seven texts by two precisions give 14 runs. The range 0 to 6 must stay within typedTexts, and 2
// or 4 selects the pattern's decimals.
BENCHMARK(BM_FormateNombre)->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {2, 4}});

void BM_formatFixed(benchmark::State& state)
{
    // The mix covers a short fraction, an endless one (1/3), a large value and one that vanishes
    // at four decimals (1e-12).
    const long double values[] = {0.4L, 701.75L, 1.0L / 3, 1234567.891L, 1e-12L};
    const long double value = values[state.range(0)];
    for (auto _ : state) {
        QString out = zentrova::formatFixed(value, 4);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_formatFixed)->DenseRange(0, 4);

void BM_ArrondiPremierChiffre(benchmark::State& state)
{
    long double x = 1234.5L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(zentrova::ArrondiPremierChiffre(x));
    }
}
BENCHMARK(BM_ArrondiPremierChiffre);

} // namespace

BENCHMARK_MAIN();
