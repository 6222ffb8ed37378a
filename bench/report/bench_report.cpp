// The printed report of a weighing:
//  - "Imprimer" up to the PDF written (without opening it): the scale
//    parameters read with their logo, the type's picture reduced, the
//    inventory file read, both parts laid out and written;
//  - the floor of that work: a one-page PDF holding only the same chart.
// Run with QT_QPA_PLATFORM=offscreen and --benchmark_repetitions; the
// medians over the repetitions and their ratio are printed at the end.
// Nothing here fails on a slow machine.
#include "BenchDatabase.h"
#include "MadeOnce.h"
#include "report/ReportPainter.h"
#include "report/ReportPrinting.h"
#include "report/WeighingReport.h"
#include "store/TDataModule1.h"
#include "store/grid/GridFile.h"
#include "weighing/InventoryGrid.h"
#include "weighing/WeighingSheet.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace zentrova;

namespace {

// Two benchmarks time the writing of a PDF over one shared fixture, built by makePrinting and
// reached through thePrinting. BM_Imprimer goes through the data module, the filled sheet and the
// inventory file again on each iteration, while BM_ChartOnlyPdf paints a report already computed
// in chartOnly. Both hand their start time to keep, which files seconds per iteration in runs.
// After the benchmarks have run, main picks the repetitions out of runs, compares their medians,
// and releases the fixture while the application object still exists.
struct Printing : bench::BenchDatabase {
    WeighingSheet sheet;
    ReportInputs inputs;
    WeighingReport chartOnly;
};

// A picture with detail enough that its encoding costs what a photograph's
// would.
QImage photograph(int w, int h)
{
    // Each channel wraps at 256 and changes from pixel to pixel, so the picture has no flat areas:
    // x = 10, y = 20 gives red 90, green 100 and blue (10 ^ 20) * 3 = 90.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, ((x ^ y) * 3) % 256));
    return image;
}

// Column comes before row. This only writes the text; the callers follow it with the grid's own
// EditCellDone handler, as an edit on screen would.
void setCell(GridModel& g, int col, int row, const char* text) { g.setText(col, row, QString::fromUtf8(text)); }

// A DR400 weighing computed on the sheet: three wheels, two corrections,
// a six-point envelope, fuel and two passengers, and every one of the 28
// items of its inventory filled in.
QString makePrinting(Printing& s)
{
    // Has to come first, since the data module and the folder are used from here on. An empty
    // string returned means success, any other text is the error.
    if (QString error = s.open(); !error.isEmpty())
        return error;
    TDataModule1& dm = *s.dm;

    const QString logo = s.dir.filePath(QStringLiteral("logo.jpg"));
    const QString picture = s.dir.filePath(QStringLiteral("dr400.jpg"));
    if (!photograph(115, 100).save(logo, "JPEG") || !photograph(400, 210).save(picture, "JPEG"))
        return QStringLiteral("cannot write the pictures");
    TParam param;
    param.BAL_TYPE = QStringLiteral("Balance plateaux AeroPes 3");
    param.BAL_SN = QStringLiteral("SN-48213");
    param.BAL_DER_ETAL = QStringLiteral("15/03/2026");
    param.LOGO_FILENAME = logo;
    // On failure the message comes back in the MSG field of the same param that was passed in.
    if (!dm.UpdateParam(param, true))
        return param.MSG;

    WeighingSheet& w = s.sheet;
    w.StTypeAvion = QStringLiteral("DR400-140B");
    w.STImmatAvion = QStringLiteral("F-GKEP");
    w.StMTow = QStringLiteral("1000.00");
    w.MaskEditDate = QStringLiteral("14/05/2026");
    w.EditLieu = QStringLiteral("LFPN Toussus");
    w.EditMiseaniveau = QStringLiteral("Longeron de porte horizontal");
    w.EditLRef = QStringLiteral("Bord d'attaque de l'aile");
    w.Image1 = picture;
    w.Lblegabs = QStringLiteral("Bras de levier (m)");
    w.Lblegord = QStringLiteral("Masse (kg)");
    w.Formul4 = QStringLiteral("MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)");
    w.Formul5 = QStringLiteral("Dcg=MO vide / Masse à vide");
    w.Lbformul1 = QStringLiteral("Dn=");
    w.Lbformul2 = QStringLiteral("Dl=");
    w.Lbformul3 = QStringLiteral("Dr=");
    w.EditVar1 = QStringLiteral("-0.787");
    w.EditVar2 = w.EditVar3 = QStringLiteral("0.520");
    // Only the first element spells out std::pair; the others take their type from it. The three
    // masses add up to 619 kg.
    for (auto [row, mass] : {std::pair{1, "251.5"}, {2, "249.0"}, {3, "118.5"}}) {
        setCell(w.AdvStringGrid1, 1, row, mass);
        w.AdvStringGrid1EditCellDone(1, row);
    }
    // Together the corrections take off 7.5 kg, which brings 619 kg down to 611.5 kg.
    for (auto [mass, arm] : {std::pair{"-12", "0.5"}, {"4.5", "1.9"}}) {
        // The row to fill is the one the click returns, so nothing here depends on where the grid
        // puts a new correction.
        const std::optional<CellPosition> at = w.ButtonAddCorrectionClick();
        if (!at)
            return QStringLiteral("no correction row");
        setCell(w.AdvStringGridCorrection, 1, at->row, mass);
        w.AdvStringGridCorrectionEditCellDone(1, at->row);
        setCell(w.AdvStringGridCorrection, 2, at->row, arm);
        w.AdvStringGridCorrectionEditCellDone(2, at->row);
    }
    w.EditVarExit();
    // The axes must enclose the points below, whose arms run from 0.205 to 0.564 and masses from
    // 450 to 1000.
    w.EditXmin = QStringLiteral("0.1000");
    w.EditXmax = QStringLiteral("0.7000");
    w.EditYmin = QStringLiteral("400.00");
    w.EditYmax = QStringLiteral("1100.00");
    const std::pair<const char*, const char*> points[] = {{"0.205", "500"},  {"0.205", "850"}, {"0.330", "1000"},
                                                          {"0.564", "1000"}, {"0.564", "500"}, {"0.400", "450"}};
    for (auto [x, y] : points) {
        const std::optional<CellPosition> at = w.ButtonAddPointClick();
        if (!at)
            return QStringLiteral("no envelope row");
        setCell(w.AdvStringGridEnveloppe, 1, at->row, x);
        w.AdvStringGridEnveloppeEditCellDone(1, at->row);
        setCell(w.AdvStringGridEnveloppe, 2, at->row, y);
        w.AdvStringGridEnveloppeEditCellDone(2, at->row);
    }
    // With 80 kg and 150 kg more, 611.5 kg becomes 841.5 kg, still under the 1000.00 of StMTow.
    for (auto [row, arm, mass] : {std::tuple{2, "0.48", "80"}, {3, "0.41", "150"}}) {
        setCell(w.AdvStringGridDevis, 1, row, arm);
        w.AdvStringGridDevisEditCellDone(1, row);
        setCell(w.AdvStringGridDevis, 2, row, mass);
        w.AdvStringGridDevisEditCellDone(2, row);
    }
    w.ButtonGraphClick();
    // Six points give six edges only if the last is joined back to the first. Stopping here keeps
    // the benchmarks from timing a report whose chart is incomplete.
    if (w.chart.edges.size() != 6 || !w.chart.bubble)
        return QStringLiteral("the sheet did not draw its chart");

    InventoryGrid inventory;
    GridModel& g = inventory.AdvStringGridInventaire;
    // The first and last rows are left alone, so 28 items mean a grid of 30 rows.
    for (int row = 1; row < g.rowCount() - 1; ++row) {
        g.setText(1, row, QStringLiteral("Fabricant modèle %1").arg(row));
        for (auto [col, text] : {std::pair{2, "1"}, {3, "2.35"}, {4, "-1.20"}}) {
            setCell(g, col, row, text);
            inventory.AdvStringGridInventaireEditCellDone(col, row);
        }
    }
    // The inventory grid is local and ends with this function; what the benchmark uses is the file
    // saved under this path.
    s.inputs = {QStringLiteral("7"), s.dir.filePath(QStringLiteral("inventaire.bin"))};
    if (!SaveToBinFile(g, s.inputs.inventoryFile))
        return QStringLiteral("cannot write the inventory");

    // Computed once here, so that the chart benchmark times the painting and not the making of the
    // report.
    s.chartOnly = makeWeighingReport(w, param, {}, std::nullopt);
    return {};
}

bench::MadeOnce<Printing> thePrinting(makePrinting);

// Each run's iterations and time per iteration. The library first runs a
// benchmark a few times to settle its iteration count; the repetitions are
// the runs at the count it settled on, the last one's.
std::map<std::string, std::vector<std::pair<benchmark::IterationCount, double>>> runs;

// Call it right after the loop, because the clock is read here. Failed runs are dropped, and so
// are runs without iterations, which would divide by zero. For example, 20 iterations in 3 s are
// kept as {20, 0.15}.
void keep(const std::string& name, const benchmark::State& state, std::chrono::steady_clock::time_point start)
{
    if (state.error_occurred() || state.iterations() == 0)
        return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    runs[name].push_back({state.iterations(), seconds / double(state.iterations())});
}

// With runs of 1, 4, 4 and 4 iterations, the last count is 4 and three times are returned. For a
// name with no runs the loop body is not entered, so back() is not called on an empty vector, and
// the result is empty.
std::vector<double> repetitions(const std::string& name)
{
    std::vector<double> times;
    const auto& all = runs[name];
    for (const auto& [iterations, seconds] : all)
        if (iterations == all.back().first)
            times.push_back(seconds);
    return times;
}

void BM_Imprimer(benchmark::State& state)
{
    Printing* s = thePrinting.get(state);
    if (!s)
        return;
    const QString pdf = s->dir.filePath(QStringLiteral("F-GKEP.pdf"));
    // Started after the fixture is obtained, so building the database and the sheet is not
    // counted.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const ReportOutcome written = writeWeighingReport(*s->dm, s->sheet, s->inputs, pdf);
        if (!written) {
            // Marks the state as failed, which makes keep discard this run's time.
            state.SkipWithError("the report was not written");
            break;
        }
    }
    keep("report", state, start);
    // Read after keep, so the file access stays out of the time. Each iteration writes to the same
    // path, so this is the size of one report.
    state.counters["pdf_bytes"] = double(QFile(pdf).size());
}
BENCHMARK(BM_Imprimer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChartOnlyPdf(benchmark::State& state)
{
    Printing* s = thePrinting.get(state);
    if (!s)
        return;
    const QString pdf = s->dir.filePath(QStringLiteral("chart.pdf"));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A new writer for each iteration, so its setup is counted in the floor as well.
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        if (!paintChartPage(writer, s->chartOnly)) {
            state.SkipWithError("the chart page was not written");
            break;
        }
    }
    keep("chart", state, start);
}
BENCHMARK(BM_ChartOnlyPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sorts its own copy. The list must not be empty, or n / 2 - 1 would wrap around; main checks this
// first. {3, 1, 2} gives 2 and {4, 1, 3, 2} gives 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin. A value already given by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes the library's own flags out of argv, so whatever is left over counts as unrecognized
    // and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The chart is drawn through the widgets' graphics scene.
    QApplication app(argc, argv);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const std::vector<double> reports = repetitions("report"), charts = repetitions("chart");
    // Either list is empty when its benchmark was filtered out or failed; the summary is then left
    // out and the exit code is still 0.
    if (!reports.empty() && !charts.empty()) {
        // The medians are in seconds: 0.150 and 0.050 print as 150.0 ms, 50.0 ms and a ratio of
        // 3.00.
        const double report = median(reports), chart = median(charts);
        std::printf("medians over %zu and %zu runs: Imprimer %.1f ms, chart alone %.1f ms, ratio %.2f\n",
                    reports.size(), charts.size(), report * 1e3, chart * 1e3, report / chart);
    }
    std::fflush(stdout);
    // Left to static destruction, the data module and its connection would outlive app, which is
    // destroyed when main returns.
    thePrinting.reset();
    return 0;
}
