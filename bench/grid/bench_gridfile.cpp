// Writing and reading the grid file of a large weighing sheet: 1,000 rows
// of five columns, every number cell right-aligned through its own
// property record, as the weighing screens leave them.
#include "store/grid/GridFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Builds one weighing sheet in memory and times turning it into bytes and back. The sheet is the
// same at every call, so the writer and the reader work on equal content; the reader's input is
// saved before its loop starts, outside the timing. Both benchmarks add up the bytes over their
// iterations, because the throughput is worked out from the total.
zentrova::GridModel weighingSheet()
{
    using namespace zentrova;
    const int rows = 1000;
    GridModel grid(5, rows);
    const char* headers[] = {"Désignation", "Masse (kg)", "Bras (m)", "Moment (m.kg)", "Observations"};
    CellProperties header = defaultCellProperties();
    header.alignment = CellAlignment::Center;
    header.brushColor = gridcolor::None;
    CellProperties number = defaultCellProperties();
    number.alignment = CellAlignment::Right;
    for (int c = 0; c < 5; ++c) {
        grid.setText(c, 0, QString::fromUtf8(headers[c]));
        grid.setProperties(c, 0, header);
    }
    for (int r = 1; r < rows; ++r) {
        grid.setText(0, r, QStringLiteral("Point %1").arg(r));
        // Columns 1 to 3 hold the numbers: row 1 gets 13.375, 14.375 and 15.375. Over 999 rows
        // that makes 2,997 cells with properties of their own, besides the five headers.
        for (int c = 1; c < 4; ++c) {
            grid.setText(c, r, QString::number(r * 12.375 + c, 'f', 3));
            grid.setProperties(c, r, number);
        }
        if (r % 10 == 0)
            grid.setText(4, r, QString::fromUtf8("Vérifié"));
    }
    return grid;
}

void BM_SaveToBinStream(benchmark::State& state)
{
    const zentrova::GridModel grid = weighingSheet();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray file = zentrova::SaveToBinStream(grid);
        benchmark::DoNotOptimize(file.constData());
        bytes += file.size();
    }
    state.SetBytesProcessed(bytes);
    // Saved once more after the loop, so that the size of a single file is reported without being
    // timed.
    state.counters["file_bytes"] = double(zentrova::SaveToBinStream(grid).size());
}
BENCHMARK(BM_SaveToBinStream)->Unit(benchmark::kMillisecond);

void BM_LoadFromBinStream(benchmark::State& state)
{
    const QByteArray file = zentrova::SaveToBinStream(weighingSheet());
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new grid each time, so that no load meets the content of the one before; creating and
        // destroying it is part of the measured time.
        zentrova::GridModel grid;
        if (!zentrova::LoadFromBinStream(grid, file)) {
            state.SkipWithError("the benchmark's own file did not load");
            break;
        }
        benchmark::DoNotOptimize(grid.rowCount());
        bytes += file.size();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_LoadFromBinStream)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
