// The aircraft picker over a register of 10,000 aircraft, from the click
// that opens it to the list painted on screen: the store's list, the list
// widget filled, the window shown and its rows painted. Run with
// QT_QPA_PLATFORM=offscreen (set when missing); the figure to read is the
// median of the repetitions (--benchmark_repetitions).
#include "BenchDatabase.h"
#include "BenchFleet.h"
#include "MadeOnce.h"
#include "aircraft/TAircraftSearchNameForm.h"
#include "ui/ListGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zentrova;

namespace {

QString makeFleet(bench::BenchDatabase& db)
{
    if (QString error = db.open(); !error.isEmpty())
        return error;
    return bench::fillFleet(db);
}

bench::MadeOnce<bench::BenchDatabase> theDatabase(makeFleet);

// Notes the first paint of the list's rows.
class PaintSeen : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

void BM_AircraftPickerShown(benchmark::State& state)
{
    bench::BenchDatabase* db = theDatabase.get(state);
    if (!db)
        return;
    int rows = 0;
    for (auto _ : state) {
        TAircraftSearchNameForm picker(*db->dm);
        PaintSeen painted;
        picker.AdvStringGrid1->viewport()->installEventFilter(&painted);
        picker.show();
        QElapsedTimer waited;
        waited.start();
        while (!painted.seen && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!painted.seen) {
            state.SkipWithError("the list was never painted");
            break;
        }
        rows = picker.AdvStringGrid1->rowCount() - 1;
        picker.hide();
    }
    state.counters["aircraft"] = rows;
}
BENCHMARK(BM_AircraftPickerShown)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The data module and its connection go before the application object.
    theDatabase.reset();
    return 0;
}
