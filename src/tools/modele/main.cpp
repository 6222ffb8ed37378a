// Writes the standard weighing types' schema pictures and envelope grid
// files into a modele folder: zentrova-modele FOLDER.

#include "engine/NumberText.h"
#include "store/grid/GridFile.h"
#include "tools/modele/SchemaPictures.h"
#include "tools/modele/StandardEnvelopes.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

using namespace zentrova;

namespace {

GridModel envelopeGrid(const modele::StandardEnvelope& e)
{
    GridModel grid(3, int(e.points.size()) + 1);
    grid.setColWidth(0, 30);
    grid.setColWidth(1, 80);
    grid.setColWidth(2, 80);
    grid.setText(1, 0, e.moment ? QStringLiteral("Moment") : QStringLiteral("D au C.G"));
    grid.setText(2, 0, QStringLiteral("Masse"));
    CellProperties number = defaultCellProperties();
    number.alignment = CellAlignment::Right;
    for (int i = 0; i < e.points.size(); ++i) {
        const int row = i + 1;
        grid.setText(0, row, QString::number(row));
        grid.setText(1, row, formatFixed(static_cast<long double>(e.points[i].x()), e.moment ? 2 : 4));
        grid.setText(2, row, formatFixed(static_cast<long double>(e.points[i].y()), 2));
        grid.setProperties(1, row, number);
        grid.setProperties(2, row, number);
    }
    return grid;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: zentrova-modele FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        err << "zentrova-modele: cannot create " << folder << "\n";
        return 1;
    }
    for (const modele::Schema& s : modele::standardSchemas()) {
        QImageWriter writer(folder + QLatin1Char('/') + s.file, "jpeg");
        writer.setQuality(90);
        if (!writer.write(modele::drawSchema(s))) {
            err << "zentrova-modele: " << s.file << ": " << writer.errorString() << "\n";
            return 1;
        }
    }
    for (const modele::StandardEnvelope& e : modele::standardEnvelopes()) {
        const GridIoResult r = SaveToBinFile(envelopeGrid(e), folder + QLatin1Char('/') + e.file);
        if (!r) {
            err << "zentrova-modele: " << e.file << ": " << r.error << "\n";
            return 1;
        }
    }
    return 0;
}
