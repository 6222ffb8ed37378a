// The aircraft register showing an aircraft with 200 weighings: the
// aircraft read, its weighing list filled by the store and displayed in the
// register's list (columns fitted), then the register painted offscreen.
// Run with QT_QPA_PLATFORM=offscreen; print the median with
// --benchmark_repetitions=9 --benchmark_report_aggregates_only=true.
#include "BenchDatabase.h"
#include "MadeOnce.h"
#include "aircraft/TAircraftForm.h"
#include "store/StandardTypes.h"
#include "ui/ListGrid.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zentrova;

namespace {

constexpr int kWeighings = 200;

struct Fleet {
    bench::BenchDatabase db;
    QString aircraftId;
};

QString makeFleet(Fleet& f)
{
    if (QString error = f.db.open(); !error.isEmpty())
        return error;
    TDataModule1* dm = f.db.dm.get();

    TTypePesee type = standardWeighingTypes(dm->ModeleDir).at(0);
    type.TYPEPESEE_IMAGE_FILENAME.clear();
    type.TYPEPESEE_GRID_EVELOP.clear();
    if (!dm->UpdateTypePeseeById(type, QStringLiteral("insert")))
        return type.MSG;
    TAvion a = dm->InitAvion();
    a.AVION_IMMAT = QStringLiteral("F-GKEP");
    a.AVION_TYPE = QStringLiteral("DR400-140B");
    a.AVION_MTOW = QStringLiteral("1000");
    if (!dm->UpdateAvionById(a, QStringLiteral("insert")))
        return a.MSG;
    f.aircraftId = a.AVION_ID;

    // Weighings over the years, one in ten archived, the last archived
    // being the aircraft's reference.
    const QDate first(2004, 1, 5);
    QString lastArchived;
    for (int i = 0; i < kWeighings; ++i) {
        TPesee p = dm->InitPesee();
        p.PESEE_AVION_ID = a.AVION_ID;
        p.PESEE_TYPEPESEE_ID = type.TYPEPESEE_ID;
        p.PESEE_DATE = first.addDays(30 * i).toString(QStringLiteral("dd/MM/yyyy"));
        p.PESEE_LIEU = QStringLiteral("LFPN Toussus");
        p.PESEE_BARCH = i % 10 == 0 ? QStringLiteral("Y") : QStringLiteral("N");
        p.PESEE_MASSE = QString::number(640 + i % 17);
        p.PESEE_MASSE_CORR = QString::number(630 + i % 13);
        if (!dm->UpdatePeseeById(p, QStringLiteral("insert")))
            return p.MSG;
        if (i % 10 == 0)
            lastArchived = p.PESEE_ID;
    }
    if (!dm->ArchiverPeseeById(lastArchived))
        return QStringLiteral("archiving failed");
    return {};
}

bench::MadeOnce<Fleet> theFleet(makeFleet);

// "Consulter" on the aircraft: the read, the list filled and displayed.
void BM_ShowAircraftWith200Weighings(benchmark::State& state)
{
    Fleet* f = theFleet.get(state);
    if (!f)
        return;
    TAircraftForm form(*f->db.dm);
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.EditIdAirCraft->setText(f->aircraftId);
        form.ButtonValideIdClick();
        QCoreApplication::processEvents();
        if (form.AdvStringGridPesee->rowCount() != kWeighings + 1) {
            state.SkipWithError("the list does not hold every weighing");
            break;
        }
    }
}
BENCHMARK(BM_ShowAircraftWith200Weighings)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The same, then the register painted as the screen would show it.
void BM_ShowAndPaint(benchmark::State& state)
{
    Fleet* f = theFleet.get(state);
    if (!f)
        return;
    TAircraftForm form(*f->db.dm);
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.EditIdAirCraft->setText(f->aircraftId);
        form.ButtonValideIdClick();
        benchmark::DoNotOptimize(form.grab());
    }
}
BENCHMARK(BM_ShowAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFleet.reset();
    return 0;
}
