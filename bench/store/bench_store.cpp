// The data store's heavier operations, the first two beside the yardstick
// they have to hold up against:
//  - the reduction of a logo or type picture (ResampleBitmap) against Qt's
//    own smooth scaling of the same 24-bit picture;
//  - the aircraft list of a 10,000-aircraft register (ChargeListeAircraft)
//    against a bare fetch of the same statement's rows;
//  - the read of one weighing with its five grids (GetPeseeById).
// The figures and the ratios are printed; nothing here fails on a slow
// machine. The database is an embedded Firebird file in a temporary folder,
// made and filled the first time a benchmark needs it.

#include "BenchDatabase.h"
#include "BenchFleet.h"
#include "MadeOnce.h"
#include "platform/PlatformFolders.h"
#include "store/AircraftStatements.h"
#include "store/DatabaseDefinition.h"
#include "store/FbDatabase.h"
#include "store/Pictures.h"
#include "store/SqlStatement.h"
#include "store/TDataModule1.h"
#include "store/grid/GridFile.h"
#include "store/grid/GridModel.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace zentrova;

// ---------------------------------------------------------------------------
// Ratios between benchmarks. Each benchmark times its own final loop, so the
// comparison uses the same clocks whatever the reporter prints, and a second
// benchmark can show its ratio to the first as a counter.

struct Figures {
    double wallSeconds = 0; // per iteration
    double cpuSeconds = 0;  // per iteration, every thread of the process
};

std::map<std::string, Figures> measured;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class LoopClock {
public:
    LoopClock() : wall_(std::chrono::steady_clock::now()), cpu_(processCpuSeconds()) {}

    // Keeps the figures of this call; the library calls a benchmark several
    // times while it settles the iteration count, and the last call is the
    // one it reports.
    Figures stop(const std::string& name, const benchmark::State& state) const
    {
        const double n = double(state.iterations());
        Figures f;
        if (n > 0) {
            f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count() / n;
            f.cpuSeconds = (processCpuSeconds() - cpu_) / n;
        }
        if (!state.error_occurred())
            measured[name] = f;
        return f;
    }

private:
    std::chrono::steady_clock::time_point wall_;
    double cpu_;
};

const Figures* figuresOf(const std::string& name)
{
    const auto it = measured.find(name);
    return it == measured.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------
// Pictures.

// A photograph-like 800 x 600 picture: smooth gradients under a fine
// texture and hard-edged squares, so neither resampler meets flat runs.
const QImage& sourcePicture()
{
    static const QImage picture = [] {
        const int w = 800;
        const int h = 600;
        QImage image(w, h, QImage::Format_RGB888);
        std::uint32_t noise = 0x2545F491u;
        for (int y = 0; y < h; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < w; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const bool square = ((x / 24) + (y / 24)) % 5 == 0;
                const int grain = int(noise >> 28) - 8;
                const int r = (x * 255) / (w - 1) + grain;
                const int g = (y * 255) / (h - 1) - grain;
                const int b = square ? 255 - ((x * y) >> 9) % 256 : ((x * x + 3 * y * y) >> 7) % 256;
                line[3 * x] = uchar(qBound(0, r, 255));
                line[3 * x + 1] = uchar(qBound(0, g, 255));
                line[3 * x + 2] = uchar(b);
            }
        }
        return image;
    }();
    return picture;
}

constexpr int kReducedWidth = 390;
constexpr int kReducedHeight = 293;

void BM_QtSmoothScaled(benchmark::State& state)
{
    const QImage& source = sourcePicture();
    QImage::Format produced = QImage::Format_Invalid;
    LoopClock clock;
    for (auto _ : state) {
        QImage reduced = source.scaled(kReducedWidth, kReducedHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(reduced.constBits());
        produced = reduced.format();
    }
    clock.stop("qt", state);
    // Qt may hand back another pixel format than the one it was given.
    state.counters["rgb888_out"] = produced == QImage::Format_RGB888 ? 1 : 0;
}
BENCHMARK(BM_QtSmoothScaled)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ResampleBitmap(benchmark::State& state)
{
    const QImage& source = sourcePicture();
    LoopClock clock;
    for (auto _ : state) {
        // As ResizeImage does it: a destination of the final size, then the
        // resampling into it.
        QImage reduced(kReducedWidth, kReducedHeight, QImage::Format_RGB888);
        ResampleBitmap(source, reduced);
        benchmark::DoNotOptimize(reduced.constBits());
    }
    const Figures ours = clock.stop("resample", state);
    if (const Figures* qt = figuresOf("qt"); qt && qt->wallSeconds > 0 && qt->cpuSeconds > 0) {
        state.counters["ours/Qt_wall"] = ours.wallSeconds / qt->wallSeconds;
        state.counters["ours/Qt_cpu"] = ours.cpuSeconds / qt->cpuSeconds;
    }
}
BENCHMARK(BM_ResampleBitmap)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

// ---------------------------------------------------------------------------
// The database.

// The database with the data module logged in, and what the benchmarks
// have put in it so far.
struct Store : bench::BenchDatabase {
    bool fleetLoaded = false;
    QString weighingId;
    qint64 gridBytes = 0;
};

QString makeStore(Store& s) { return s.open(); }

bench::MadeOnce<Store> theStore(makeStore);

Store* fleetStore(benchmark::State& state)
{
    Store* s = theStore.get(state);
    if (!s)
        return nullptr;
    if (!s->fleetLoaded) {
        const auto start = std::chrono::steady_clock::now();
        if (const QString error = bench::fillFleet(*s); !error.isEmpty()) {
            std::fprintf(stderr, "filling the register: %s\n", qPrintable(error));
            state.SkipWithError(error.toLocal8Bit().constData());
            return nullptr;
        }
        s->fleetLoaded = true;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "register of %d aircraft filled in %.2f s\n", bench::kFleetAircraft, seconds);
    }
    return s;
}

// The same rows through the same connection and the same transaction
// discipline (a transaction of its own, committed after the read), with
// nothing done to them but taking each column's value.
void BM_AircraftBareFetch(benchmark::State& state)
{
    Store* s = fleetStore(state);
    if (!s)
        return;
    TDataModule1& dm = *s->dm;
    const QString text = aircraftListStatement().text();
    int rows = 0;
    LoopClock clock;
    for (auto _ : state) {
        if (dm.IBTransaction.active())
            dm.IBTransaction.commit();
        if (!dm.IBTransaction.startTransaction()) {
            state.SkipWithError(dm.IBTransaction.lastError().toLocal8Bit().constData());
            break;
        }
        QSqlQuery q(dm.IBDatabase.handle());
        q.setForwardOnly(true);
        if (!q.prepare(text) || !q.exec()) {
            state.SkipWithError(serverText(q.lastError()).toLocal8Bit().constData());
            dm.IBTransaction.rollback();
            break;
        }
        rows = 0;
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c) {
                const QVariant v = q.value(c);
                benchmark::DoNotOptimize(v.constData());
            }
            ++rows;
        }
        q.finish();
        if (!dm.IBTransaction.commit()) {
            state.SkipWithError(dm.IBTransaction.lastError().toLocal8Bit().constData());
            break;
        }
    }
    clock.stop("bare", state);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AircraftBareFetch)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ChargeListeAircraft(benchmark::State& state)
{
    Store* s = fleetStore(state);
    if (!s)
        return;
    TDataModule1& dm = *s->dm;
    // The list screen keeps its grid and refills it.
    GridModel grid;
    int rows = 0;
    LoopClock clock;
    for (auto _ : state) {
        bool trtok = false;
        rows = dm.ChargeListeAircraft(grid, true, trtok);
        if (!trtok) {
            state.SkipWithError("ChargeListeAircraft failed");
            break;
        }
    }
    const Figures ours = clock.stop("list", state);
    state.counters["rows"] = rows;
    if (const Figures* bare = figuresOf("bare"); bare && bare->wallSeconds > 0 && bare->cpuSeconds > 0) {
        state.counters["ours/bare_wall"] = ours.wallSeconds / bare->wallSeconds;
        state.counters["ours/bare_cpu"] = ours.cpuSeconds / bare->cpuSeconds;
    }
}
BENCHMARK(BM_ChargeListeAircraft)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// ---------------------------------------------------------------------------
// One weighing and its grids.

constexpr int kWeighingTypeId = 2;
constexpr int kWeighingAircraftId = 900001;

// A grid as the weighing screens leave it: a header row of centred titles,
// labels in the first column, numbers right-aligned in the others.
GridModel weighingGrid(int cols, int rows, const QString& what)
{
    GridModel grid(cols, rows);
    CellProperties header = defaultCellProperties();
    header.alignment = CellAlignment::Center;
    header.brushColor = gridcolor::None;
    CellProperties number = defaultCellProperties();
    number.alignment = CellAlignment::Right;
    for (int c = 0; c < cols; ++c) {
        grid.setText(c, 0, c == 0 ? what : QStringLiteral("Colonne %1").arg(c));
        grid.setProperties(c, 0, header);
    }
    for (int r = 1; r < rows; ++r) {
        grid.setText(0, r, QStringLiteral("%1 %2").arg(what).arg(r));
        for (int c = 1; c < cols; ++c) {
            grid.setText(c, r, QString::number(r * 37.125 + c * 1.5, 'f', 2));
            grid.setProperties(c, r, number);
        }
    }
    return grid;
}

QString storeWeighing(Store& s)
{
    {
        FbDatabase owner;
        QString error;
        if (!s.openAsOwner(owner, error))
            return error;
        QSqlDatabase h = owner.handle();
        if (!h.transaction())
            return serverText(h.lastError());
        QSqlQuery type(h);
        QSqlQuery aircraft(h);
        bool ok =
            type.prepare(QStringLiteral("INSERT INTO TBTYPEPESEE (TYPEPESEE_ID,TYPEPESEE_LIB,TYPEPESEE_IDTYPETRAIN,"
                                        "TYPEPESEE_FORMUL1,TYPEPESEE_LIBFORMUL1,TYPEPESEE_LEGABS,TYPEPESEE_LEGORD) "
                                        "VALUES (?,?,?,?,?,?,?)"));
        if (ok) {
            type.addBindValue(kWeighingTypeId);
            type.addBindValue(QStringLiteral("Train tricycle, roulette avant"));
            type.addBindValue(1);
            type.addBindValue(QStringLiteral("(P1*D1+P2*D2+P3*D3)/(P1+P2+P3)"));
            type.addBindValue(QStringLiteral("Centrage"));
            type.addBindValue(QStringLiteral("Centrage (m)"));
            type.addBindValue(QStringLiteral("Masse (kg)"));
            ok = type.exec();
        }
        if (!ok)
            return serverText(type.lastError());
        ok = aircraft.prepare(
            QStringLiteral("INSERT INTO TBAVION (AVION_ID,AVION_IMMAT,AVION_TYPE,AVION_MTOW,AVION_COPECRE,AVION_DCRE) "
                           "VALUES (?,?,?,?,?,CURRENT_TIMESTAMP)"));
        if (ok) {
            aircraft.addBindValue(kWeighingAircraftId);
            aircraft.addBindValue(QStringLiteral("F-BZZZ"));
            aircraft.addBindValue(QStringLiteral("DR400-140B"));
            aircraft.addBindValue(1000.0);
            aircraft.addBindValue(QStringLiteral("SYSDBA"));
            ok = aircraft.exec();
        }
        if (!ok)
            return serverText(aircraft.lastError());
        type.finish();
        aircraft.finish();
        if (!h.commit())
            return serverText(h.lastError());
    }

    const QString folder = s.dir.filePath(QStringLiteral("grids"));
    QDir().mkpath(folder);
    const struct {
        const char* file;
        int cols;
        int rows;
        const char* what;
        QString TPesee::*field;
    } grids[] = {
        {"pese.bin", 5, 5, "Balance", &TPesee::PESEE_GRID_PESEE},
        {"enveloppe.bin", 3, 8, "Point", &TPesee::PESEE_GRID_EVELOP},
        {"correct.bin", 4, 10, "Correction", &TPesee::PESEE_GRID_CORRECT},
        {"exemple.bin", 4, 8, "Cas", &TPesee::PESEE_GRID_EXEMPLE},
        {"inventaire.bin", 4, 40, "Equipement", &TPesee::PESEE_GRID_INVENTAIRE},
    };
    TPesee p = s.dm->InitPesee();
    for (const auto& g : grids) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(g.file);
        if (const GridIoResult written = SaveToBinFile(weighingGrid(g.cols, g.rows, QLatin1String(g.what)), path);
            !written)
            return written.error;
        p.*g.field = path;
        s.gridBytes += QFile(path).size();
    }
    p.PESEE_AVION_ID = QString::number(kWeighingAircraftId);
    p.PESEE_TYPEPESEE_ID = QString::number(kWeighingTypeId);
    p.PESEE_DATE = QStringLiteral("14/05/2024");
    p.PESEE_LIB_NIVEAU = QStringLiteral("Longeron supérieur horizontal");
    p.PESEE_LIB_REFERENCE = QStringLiteral("Bord d'attaque de l'aile à l'emplanture");
    p.PESEE_LIEU = QStringLiteral("LFPN Toussus");
    p.PESEE_ABS_MINI = QStringLiteral("0.2050");
    p.PESEE_ABS_MAXI = QStringLiteral("0.5640");
    p.PESEE_ORD_MINI = QStringLiteral("500");
    p.PESEE_ORD_MAXI = QStringLiteral("1100");
    p.PESEE_NB_X_MINEUR = QStringLiteral("5");
    p.PESEE_NB_Y_MINEUR = QStringLiteral("4");
    p.PESEE_BARCH = QStringLiteral("N");
    p.PESEE_MASSE = QStringLiteral("612.35");
    p.PESEE_MASSE_CORR = QStringLiteral("618.10");
    if (!s.dm->UpdatePeseeById(p, QStringLiteral("insert")))
        return QStringLiteral("UpdatePeseeById insert: ") + p.MSG;
    s.weighingId = p.PESEE_ID;
    return s.weighingId.isEmpty() ? QStringLiteral("the insert gave no identifier") : QString();
}

void BM_GetPeseeById(benchmark::State& state)
{
    Store* s = theStore.get(state);
    if (!s)
        return;
    if (s->weighingId.isEmpty()) {
        if (const QString error = storeWeighing(*s); !error.isEmpty()) {
            std::fprintf(stderr, "storing the weighing: %s\n", qPrintable(error));
            state.SkipWithError(error.toLocal8Bit().constData());
            return;
        }
    }
    TDataModule1& dm = *s->dm;
    for (auto _ : state) {
        bool trtok = false;
        const TPesee p = dm.GetPeseeById(s->weighingId, 0, true, trtok);
        if (!trtok || p.PESEE_ID != s->weighingId) {
            state.SkipWithError("GetPeseeById failed or found nothing");
            break;
        }
        // Every grid must have come back as its working file.
        if (p.PESEE_GRID_PESEE.isEmpty() || p.PESEE_GRID_EVELOP.isEmpty() || p.PESEE_GRID_CORRECT.isEmpty() ||
            p.PESEE_GRID_EXEMPLE.isEmpty() || p.PESEE_GRID_INVENTAIRE.isEmpty()) {
            state.SkipWithError("GetPeseeById lost a grid");
            break;
        }
    }
    // Every read fetches these BLOBs and writes them back as working files.
    state.counters["grid_bytes"] = double(s->gridBytes);
}
BENCHMARK(BM_GetPeseeById)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void printRatio(const char* what, const char* ours, const char* yardstick)
{
    const Figures* a = figuresOf(ours);
    const Figures* b = figuresOf(yardstick);
    if (!a || !b || b->wallSeconds <= 0)
        return;
    std::printf("%s, last run: %.3f (wall clock)", what, a->wallSeconds / b->wallSeconds);
    if (b->cpuSeconds > 0)
        std::printf(", %.3f (CPU time of the whole process)", a->cpuSeconds / b->cpuSeconds);
    std::printf("\n");
}

} // namespace

int main(int argc, char* argv[])
{
    // QImage needs no window system, but nothing here must ever reach for one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    printRatio("ResampleBitmap / QImage::scaled smooth", "resample", "qt");
    printRatio("ChargeListeAircraft / bare fetch", "list", "bare");
    std::fflush(stdout);

    // The data module and its connection go before the application object.
    theStore.reset();
    return 0;
}
