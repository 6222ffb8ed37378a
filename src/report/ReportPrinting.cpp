#include "report/ReportPrinting.h"

#include "platform/WorkingFileNames.h"
#include "report/ReportPainter.h"
#include "report/WeighingReport.h"
#include "store/Pictures.h"
#include "store/TDataModule1.h"
#include "store/grid/GridFile.h"

#include <QFile>
#include <QPdfWriter>

#include <optional>

namespace zentrova {

namespace {

// The type's picture reduced to the width of its frame. It is a working
// file of this run: the type list keeps its own smaller copy under the
// same name in the shared image folder, which this must not replace.
QString reducedPicture(const TDataModule1& dm, const WeighingSheet& sheet, const QString& typeId)
{
    const QString thumbnail = fileNames::reportPicture(dm.appworkdir, typeId);
    if (!sheet.Image1.isEmpty() && QFile::exists(sheet.Image1)) {
        QFile::remove(thumbnail);
        ResizeImage(sheet.Image1, thumbnail, reportPictureWidthPixels());
    }
    return QFile::exists(thumbnail) ? thumbnail : QString();
}

std::optional<GridModel> inventory(const QString& file, QStringList& warnings)
{
    if (file.isEmpty() || !QFile::exists(file))
        return std::nullopt;
    GridModel grid;
    const GridIoResult read = LoadFromBinFile(grid, file);
    if (!read) {
        warnings << QStringLiteral("Inventaire illisible, non imprimé : ") + read.error;
        return std::nullopt;
    }
    return grid;
}

} // namespace

ReportInputs reportInputs(const TPesee& weighing)
{
    return {weighing.PESEE_TYPEPESEE_ID.isEmpty() ? weighing.TYPEPESEE.TYPEPESEE_ID : weighing.PESEE_TYPEPESEE_ID,
            weighing.PESEE_GRID_INVENTAIRE};
}

ReportOutcome writeWeighingReport(TDataModule1& dm, const WeighingSheet& sheet, const ReportInputs& inputs,
                                  const QString& pdfPath)
{
    ReportOutcome outcome;
    outcome.path = pdfPath;
    bool trtok = false;
    const TParam param = dm.GetParam(true, trtok);
    if (!trtok)
        return outcome;
    if (QFile::exists(pdfPath) && !QFile::remove(pdfPath)) {
        outcome.message =
            QStringLiteral("Impossible de supprimer le fichier ") + pdfPath +
            QStringLiteral("\rIl est très certainement ouvert dans un lecteur acrobat. Veuillez le fermer");
        return outcome;
    }
    const WeighingReport report = makeWeighingReport(sheet, param, reducedPicture(dm, sheet, inputs.typeId),
                                                     inventory(inputs.inventoryFile, outcome.warnings));
    if (const QString cut = envelopeCutWarning(report.chart); !cut.isEmpty())
        outcome.warnings << cut;

    QPdfWriter writer(pdfPath);
    writer.setResolution(600);
    writer.setTitle(QStringLiteral("Rapport de pesée et de centrage avion"));
    writer.setCreator(QStringLiteral("Zentrova"));
    if (!paintWeighingReport(writer, report)) {
        outcome.message = QStringLiteral("Impossible d'écrire le fichier ") + pdfPath;
        return outcome;
    }
    outcome.written = QFile::exists(pdfPath);
    if (!outcome.written)
        outcome.message = QStringLiteral("Impossible d'écrire le fichier ") + pdfPath;
    return outcome;
}

} // namespace zentrova
