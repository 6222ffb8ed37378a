// The envelope chart against the number of its points:
//  - the report of a weighing whose envelope has 100, 1,000 and 10,000
//    points, from the sheet to the PDF written;
//  - the sheet's chart showing that envelope, laid out and painted.
// The time should grow no faster than the points, and stop growing past
// the points drawn. Run with QT_QPA_PLATFORM=offscreen. Nothing here fails
// on a slow machine.
#include "report/EnvelopeChart.h"
#include "report/ReportPainter.h"
#include "report/WeighingReport.h"
#include "weighing/WeighingSheet.h"

#include <QApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>

using namespace zentrova;

namespace {

// A computed sheet (650 kg at 2.30 m) whose envelope is a ring of n points
// around its loading point.
WeighingSheet sheetWithEnvelope(int n)
{
    WeighingSheet s;
    s.StMTow = QStringLiteral("1000.00");
    s.StTypeAvion = QStringLiteral("DR400-120");
    s.STImmatAvion = QStringLiteral("F-GKEP");
    s.Lblegabs = QStringLiteral("Bras de levier (m)");
    s.Lblegord = QStringLiteral("Masse (kg)");
    s.Formul4 = QStringLiteral("MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)");
    s.Formul5 = QStringLiteral("Dcg=MO vide / Masse à vide");
    s.Lbformul1 = QStringLiteral("Dn=");
    s.Lbformul2 = QStringLiteral("Dl=");
    s.Lbformul3 = QStringLiteral("Dr=");
    s.EditVar1 = s.EditVar2 = s.EditVar3 = QStringLiteral("2.30");
    for (auto [row, mass] : {std::pair{1, "300"}, {2, "300"}, {3, "50"}}) {
        s.AdvStringGrid1.setText(1, row, QString::fromUtf8(mass));
        s.AdvStringGrid1EditCellDone(1, row);
    }
    s.EditVarExit();
    s.EditXmin = QStringLiteral("2.0000");
    s.EditXmax = QStringLiteral("2.6000");
    s.EditYmin = QStringLiteral("500.00");
    s.EditYmax = QStringLiteral("1100.00");
    GridModel& env = s.AdvStringGridEnveloppe;
    env.setRowCount(n + 1);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        env.setText(0, i + 1, QString::number(i + 1));
        env.setText(1, i + 1, QString::number(2.3 + 0.25 * std::cos(a), 'f', 4));
        env.setText(2, i + 1, QString::number(775 + 220 * std::sin(a), 'f', 2));
    }
    s.ButtonGraphClick();
    return s;
}

std::map<int, WeighingSheet>& sheets()
{
    static std::map<int, WeighingSheet> made;
    return made;
}

const WeighingSheet& sheetOf(int n)
{
    auto it = sheets().find(n);
    if (it == sheets().end())
        it = sheets().emplace(n, sheetWithEnvelope(n)).first;
    return it->second;
}

void BM_ReportOfEnvelope(benchmark::State& state)
{
    const int n = int(state.range(0));
    const WeighingSheet& sheet = sheetOf(n);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        const WeighingReport report = makeWeighingReport(sheet, TParam{}, {}, std::nullopt);
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        if (!paintWeighingReport(writer, report)) {
            state.SkipWithError("the report was not written");
            break;
        }
    }
    state.counters["points"] = n;
}
BENCHMARK(BM_ReportOfEnvelope)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SheetChartOfEnvelope(benchmark::State& state)
{
    const int n = int(state.range(0));
    const WeighingSheet& sheet = sheetOf(n);
    QImage image(600, 480, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QGraphicsScene scene;
        auto* chart = new EnvelopeChart;
        scene.addItem(chart);
        chart->setGeometry(QRectF(0, 0, image.width(), image.height()));
        chart->display(sheet.chart, sheet.Lblegabs, sheet.Lblegord);
        chart->layout()->activate();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter);
    }
    state.counters["points"] = n;
}
BENCHMARK(BM_SheetChartOfEnvelope)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The chart is drawn through the widgets' graphics scene.
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sheets().clear();
    return 0;
}
