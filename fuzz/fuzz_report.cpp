// A stored weighing whose grids are any bytes: the sheet is filled from
// them as opening it does, and the whole report is painted, through a PDF
// writer whose bytes go nowhere. Nothing may crash, overrun or allocate
// without bound, whatever loads and whatever is refused.
//
// The input is cut into the weighing's five grid files by a marker line;
// a missing or empty part stands for a grid the weighing does not have.
#include "report/ReportPainter.h"
#include "report/WeighingReport.h"
#include "store/grid/GridFile.h"
#include "weighing/SheetFill.h"

#include <QApplication>
#include <QByteArrayView>
#include <QDate>
#include <QFile>
#include <QIODevice>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

constexpr QByteArrayView kMarker = "\n#grid#\n";

// Takes every byte and keeps none.
class Discard final : public QIODevice {
protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};

// A type whose formulas use the readings, so the sheet computes from them.
zentrova::TPesee weighing()
{
    zentrova::TPesee p;
    zentrova::TTypePesee& t = p.TYPEPESEE;
    t.TYPEPESEE_ID = QStringLiteral("1");
    t.TYPEPESEE_LIB = QStringLiteral("Tricycle simple");
    t.TYPEPESEE_IDTYPETRAIN = QStringLiteral("0");
    t.TYPEPESEE_FORMUL1 = QStringLiteral("Dn=");
    t.TYPEPESEE_FORMUL2 = QStringLiteral("Dl=");
    t.TYPEPESEE_FORMUL4 = QStringLiteral("MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)");
    t.TYPEPESEE_FORMUL5 = QStringLiteral("Dcg=MO vide / Masse à vide");
    t.TYPEPESEE_LEGABS = QStringLiteral("Bras de levier (m)");
    t.TYPEPESEE_LEGORD = QStringLiteral("Masse (kg)");
    p.PESEE_ID = QStringLiteral("1");
    p.PESEE_TYPEPESEE_ID = QStringLiteral("1");
    p.PESEE_DATE = QStringLiteral("03/04/2022");
    p.PESEE_VAL_VAR1 = QStringLiteral("0.80");
    p.PESEE_VAL_VAR2 = QStringLiteral("2.30");
    p.PESEE_ABS_MINI = QStringLiteral("0.2000");
    p.PESEE_ABS_MAXI = QStringLiteral("0.6000");
    p.PESEE_ORD_MINI = QStringLiteral("400.0000");
    p.PESEE_ORD_MAXI = QStringLiteral("1200.0000");
    p.PESEE_NB_X_MINEUR = QStringLiteral("4");
    p.PESEE_NB_Y_MINEUR = QStringLiteral("4");
    p.AVION_IMMAT = QStringLiteral("F-GKEP");
    p.AVION_MTOW = QStringLiteral("1000.00");
    return p;
}

QTemporaryDir* folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    static QApplication app(*argc, *argv);
    folder = new QTemporaryDir;
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArrayView rest(reinterpret_cast<const char*>(data), qsizetype(size));
    std::array<QByteArray, 5> parts;
    for (QByteArray& part : parts) {
        const qsizetype cut = rest.indexOf(kMarker);
        part = (cut < 0 ? rest : rest.first(cut)).toByteArray();
        rest = cut < 0 ? QByteArrayView() : rest.sliced(cut + kMarker.size());
    }

    zentrova::TPesee p = weighing();
    std::array<QString*, 4> gridFiles{&p.PESEE_GRID_PESEE, &p.PESEE_GRID_EVELOP, &p.PESEE_GRID_CORRECT,
                                      &p.PESEE_GRID_EXEMPLE};
    for (std::size_t i = 0; i < gridFiles.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        *gridFiles[i] = folder->filePath(QStringLiteral("grid%1.bin").arg(i));
        QFile f(*gridFiles[i]);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(parts[i]) != parts[i].size())
            std::abort();
    }

    zentrova::WeighingSheet sheet;
    zentrova::fillSheet(sheet, p, QDate(2022, 4, 3));
    std::optional<zentrova::GridModel> inventory;
    if (!parts[4].isEmpty()) {
        zentrova::GridModel grid;
        if (zentrova::LoadFromBinStream(grid, parts[4]))
            inventory = std::move(grid);
    }
    zentrova::TParam param;
    param.BAL_TYPE = QStringLiteral("Balance");
    const zentrova::WeighingReport report = zentrova::makeWeighingReport(sheet, param, QString(), inventory);

    Discard nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter writer(&nowhere);
    writer.setResolution(600);
    zentrova::paintWeighingReport(writer, report);
    return 0;
}
