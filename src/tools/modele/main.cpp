// Writes the standard weighing types' schema pictures and envelope grid
// files into a modele folder: zentrova-modele FOLDER.

#include "engine/NumberText.h"
#include "store/grid/GridFile.h"
#include "store/standard/StandardTypeTable.h"
#include "tools/modele/SchemaPictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

using namespace zentrova;

namespace {

// Row 0 holds the headings, column 0 the running number, columns 1 and 2 a corner's x and mass, in
// drawing order. Four points give five rows.
GridModel envelopeGrid(const StandardType& t)
{
    const QList<QPointF> points = t.envelopePoints();
    GridModel grid(3, int(points.size()) + 1);
    grid.setColWidth(0, 30);
    grid.setColWidth(1, 80);
    grid.setColWidth(2, 80);
    grid.setText(1, 0, t.xIsMoment() ? QStringLiteral("Moment") : QStringLiteral("D au C.G"));
    grid.setText(2, 0, QStringLiteral("Masse"));
    CellProperties number = defaultCellProperties();
    number.alignment = CellAlignment::Right;
    for (int i = 0; i < points.size(); ++i) {
        const int row = i + 1;
        grid.setText(0, row, QString::number(row));
        // An arm needs more decimals than a moment: two would turn 0.427 into 0.43.
        grid.setText(1, row, formatFixed(static_cast<long double>(points[i].x()), t.xIsMoment() ? 2 : 4));
        grid.setText(2, row, formatFixed(static_cast<long double>(points[i].y()), 2));
        grid.setProperties(1, row, number);
        grid.setProperties(2, row, number);
    }
    return grid;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before the application object, which chooses its platform when constructed. The
    // pictures need that object because they draw text with fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: zentrova-modele FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the folder is already there, so the files can be written into the
    // same folder again.
    if (!QDir().mkpath(folder)) {
        err << "zentrova-modele: cannot create " << folder << "\n";
        return 1;
    }
    // A type may have a picture, an envelope, both or neither. The first failure ends the run with
    // code 1 and leaves the files already written in place.
    for (const StandardType& t : standardTypeTable()) {
        if (t.picture) {
            // The format is named, so it does not hang on the extension of the file name in the
            // table.
            QImageWriter writer(folder + QLatin1Char('/') + t.picture->file, "jpeg");
            writer.setQuality(90);
            if (!writer.write(modele::drawSchema(*t.picture, t.tailWheel))) {
                err << "zentrova-modele: " << t.picture->file << ": " << writer.errorString() << "\n";
                return 1;
            }
        }
        if (t.envelope) {
            const GridIoResult r = SaveToBinFile(envelopeGrid(t), folder + QLatin1Char('/') + t.envelope->file);
            if (!r) {
                err << "zentrova-modele: " << t.envelope->file << ": " << r.error << "\n";
                return 1;
            }
        }
    }
    return 0;
}
