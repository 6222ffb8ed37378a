// The weighing sheet as the operator meets it:
//  - opening a stored weighing into the screen: the store's read with its
//    grid files, the sheet filled and computed, the dialog shown and painted
//    offscreen with its chart;
//  - one scale reading typed: the sheet recomputed and the chart redrawn.
// Run with QT_QPA_PLATFORM=offscreen; the figures are medians of repeated
// runs (--benchmark_repetitions).
#include "BenchDatabase.h"
#include "MadeOnce.h"
#include "store/DatabaseDefinition.h"
#include "store/FbDatabase.h"
#include "store/StandardTypes.h"
#include "store/TDataModule1.h"
#include "store/grid/GridFile.h"
#include "ui/EditableGrid.h"
#include "weighing/SheetFill.h"
#include "weighing/form/SheetChart.h"
#include "weighing/form/TFormPesee.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zentrova;

namespace {

// A database of its own with one DR400 weighing of a standard type, as the
// sheet saves one: scale readings, a correction, an envelope of six points
// and a loading example.
struct Stored : bench::BenchDatabase {
    // Set at the very end of makeStored; openSheet reads the weighing back by it.
    QString weighingId;
};

// Writes the grid inside the temporary folder, so it goes away with the database. The result is
// the path to keep in the weighing, empty when the file could not be written.
QString gridFile(const Stored& s, const GridModel& grid, const QString& name)
{
    const QString path = s.dir.filePath(name);
    return SaveToBinFile(grid, path) ? path : QString();
}

// Inserts the type, the aircraft and the weighing in that order, because the weighing takes the
// identifiers of the other two from their records after the inserts. A refused insert gives its
// reason in the record's MSG.
QString makeStored(Stored& s)
{
    if (QString error = s.open(); !error.isEmpty())
        return error;

    // The DR400 type of the standard set, without its files.
    TTypePesee type;
    // The empty name lets the first type in as a fallback; after that only a name with DR400
    // replaces it. If several match, the last one wins.
    for (const TTypePesee& t : standardWeighingTypes(s.dm->ModeleDir))
        if (t.TYPEPESEE_LIB.contains(QStringLiteral("DR400")) || type.TYPEPESEE_LIB.isEmpty())
            type = t;
    type.TYPEPESEE_IMAGE_FILENAME.clear();
    type.TYPEPESEE_GRID_EVELOP.clear();
    if (!s.dm->UpdateTypePeseeById(type, QStringLiteral("insert")))
        return type.MSG;

    TAvion a = s.dm->InitAvion();
    a.AVION_IMMAT = QStringLiteral("F-GKEP");
    a.AVION_TYPE = QStringLiteral("DR400-140B");
    a.AVION_MTOW = QStringLiteral("1000");
    if (!s.dm->UpdateAvionById(a, QStringLiteral("insert")))
        return a.MSG;

    // Dates and numbers are held as text in these records, the date as day/month/year.
    TPesee p = s.dm->InitPesee();
    p.PESEE_AVION_ID = a.AVION_ID;
    p.PESEE_TYPEPESEE_ID = type.TYPEPESEE_ID;
    p.PESEE_DATE = QStringLiteral("14/05/2024");
    p.PESEE_LIEU = QStringLiteral("LFPN Toussus");
    // Not archived, unlike the weighings of fillFleet, which carry Y.
    p.PESEE_BARCH = QStringLiteral("N");
    // The two figures stand in only when the type brings none of its own, so the formulas have
    // values to work with.
    p.PESEE_VAL_VAR1 = type.TYPEPESEE_VAL_VAR1.isEmpty() ? QStringLiteral("0.787") : type.TYPEPESEE_VAL_VAR1;
    p.PESEE_VAL_VAR2 = type.TYPEPESEE_VAL_VAR2.isEmpty() ? QStringLiteral("2.786") : type.TYPEPESEE_VAL_VAR2;
    p.PESEE_VAL_VAR3 = type.TYPEPESEE_VAL_VAR3;
    p.PESEE_ABS_MINI = type.TYPEPESEE_ABS_MINI;
    p.PESEE_ABS_MAXI = type.TYPEPESEE_ABS_MAXI;
    p.PESEE_ORD_MINI = type.TYPEPESEE_ORD_MINI;
    p.PESEE_ORD_MAXI = type.TYPEPESEE_ORD_MAXI;

    GridModel scale = makeScaleGrid();
    // Only the first pair names its type; the compiler takes the others to be the same. setText
    // wants the column before the row, and the three masses add up to 619.0.
    for (auto [row, mass] : {std::pair{1, "251.5"}, {2, "249.0"}, {3, "118.5"}}) {
        scale.setText(1, row, QString::fromLatin1(mass));
        scale.setText(3, row, QString::fromLatin1(mass));
    }
    GridModel corrections = makeCorrectionsGrid();
    corrections.insertRow(2);
    // The third figure is the product of the first two, -12.00 x 0.5000 = -6.00, written as text
    // like the others. The loading example below does the same: 1.1200 x 80.00 = 89.60.
    corrections.setText(1, 2, QStringLiteral("-12.00"));
    corrections.setText(2, 2, QStringLiteral("0.5000"));
    corrections.setText(3, 2, QStringLiteral("-6.00"));
    GridModel envelope = makeEnvelopeGrid();
    const std::pair<const char*, const char*> points[] = {{"0.205", "500"},  {"0.205", "850"}, {"0.330", "1000"},
                                                          {"0.564", "1000"}, {"0.564", "500"}, {"0.400", "450"}};
    for (auto [x, y] : points) {
        // Inserting at the row count appends, and the same number, taken before the insertion,
        // labels the point in column 0.
        const int r = envelope.rowCount();
        envelope.insertRow(r);
        envelope.setText(0, r, QString::number(r));
        envelope.setText(1, r, QString::fromLatin1(x));
        envelope.setText(2, r, QString::fromLatin1(y));
    }
    GridModel loading = makeLoadingGrid();
    loading.setText(1, 2, QStringLiteral("1.1200"));
    loading.setText(2, 2, QStringLiteral("80.00"));
    loading.setText(3, 2, QStringLiteral("89.60"));
    p.PESEE_GRID_PESEE = gridFile(s, scale, QStringLiteral("scale.bin"));
    p.PESEE_GRID_CORRECT = gridFile(s, corrections, QStringLiteral("corrections.bin"));
    p.PESEE_GRID_EVELOP = gridFile(s, envelope, QStringLiteral("envelope.bin"));
    p.PESEE_GRID_EXEMPLE = gridFile(s, loading, QStringLiteral("loading.bin"));
    if (!s.dm->UpdatePeseeById(p, QStringLiteral("insert")))
        return p.MSG;
    s.weighingId = p.PESEE_ID;
    return {};
}

// Building this global only stores the function. The database is made at the first get, once main
// has its QApplication, and ahead of the timed loop.
bench::MadeOnce<Stored> theStored(makeStored);

// Reads the weighing, fills a sheet and shows it in a new form that the caller owns. drawn tells
// whether the read succeeded and the chart got envelope edges; the callers give up without it, as
// they would be timing an empty screen.
std::unique_ptr<TFormPesee> openSheet(Stored& s, bool& drawn)
{
    bool trtok = false;
    const TPesee p = s.dm->GetPeseeById(s.weighingId, 0, true, trtok);
    WeighingSheet sheet;
    // A fixed date rather than today's, so that runs on different days fill the sheet alike.
    fillSheet(sheet, p, QDate(2026, 1, 2));
    // Must be read before the sheet is moved into the form below.
    drawn = trtok && !sheet.chart.edges.empty();
    auto form = std::make_unique<TFormPesee>(*s.dm, std::move(sheet));
    form->resize(1018, 700);
    form->show();
    // Lets the events queued by show run now, inside the opening being measured.
    QCoreApplication::processEvents();
    return form;
}

void BM_OpenStoredWeighing(benchmark::State& state)
{
    Stored* s = theStored.get(state);
    if (!s)
        return;
    for (auto _ : state) {
        bool drawn = false;
        // Destroyed at the end of each pass, so closing the form counts in the time as well.
        std::unique_ptr<TFormPesee> form = openSheet(*s, drawn);
        // Painted as the screen would be, chart included.
        benchmark::DoNotOptimize(form->grab());
        if (!drawn) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the stored weighing did not open computed and drawn");
            break;
        }
    }
}
// Wall time decides how many passes are run, and the CPU figure covers the threads of the whole
// process, not just this one.
BENCHMARK(BM_OpenStoredWeighing)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_TypeOneScaleReading(benchmark::State& state)
{
    Stored* s = theStored.get(state);
    if (!s)
        return;
    bool drawn = false;
    // Opened once, outside the loop: only the typing is timed.
    std::unique_ptr<TFormPesee> form = openSheet(*s, drawn);
    if (!drawn) {
        state.SkipWithError("the stored weighing did not open computed and drawn");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // Alternates between 250.00 and 251.00, so that each pass really changes the cell.
        const QString reading = QString::number(250 + (n++ % 2), 'f', 2);
        // Takes the place of the keyboard: the text goes into the cell first, then the handler of
        // a finished edit is called for that same cell.
        form->AdvStringGrid1->updateGrid([&](GridModel& g) { g.setText(1, 1, reading); });
        form->AdvStringGrid1EditCellDone(1, 1);
        benchmark::DoNotOptimize(form->Chart1->grab());
    }
    if (!form->sheet().STMasseMesuree.startsWith(QStringLiteral("61")))
        state.SkipWithError("the typed reading did not reach the measured mass");
}
BENCHMARK(BM_TypeOneScaleReading)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform while QApplication is constructed, so this must come first. A platform
    // already chosen is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // QApplication has by now taken its own arguments out of argv, leaving the rest to the
    // benchmark library.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // As a global it would otherwise be destroyed after app, which goes when main returns.
    theStored.reset();
    return 0;
}
