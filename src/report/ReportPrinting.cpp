#include "report/ReportPrinting.h"

#include "platform/WorkingFileNames.h"
#include "report/ReportPainter.h"
#include "report/WeighingReport.h"
#include "store/Pictures.h"
#include "store/TDataModule1.h"
#include "store/grid/GridFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPdfWriter>
#include <QSaveFile>

#include <optional>

#include <sys/stat.h>

namespace zentrova {

namespace {

// The type's picture reduced to the width of its frame. It is a working
// file of this run: the type list keeps its own smaller copy under the
// same name in the shared image folder, which this must not replace.
// Which file, in which state: a file rewritten in place, or replaced by
// another under the same name, reads as another file.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const FileState&) const = default;
};

std::optional<FileState> fileState(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileState{st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Reducing a photograph costs more than the rest of the page's pictures: a
// report printed again from the same picture reuses the reduction made
// for the previous one, as long as neither file changed since.
struct Reduction {
    QString source;
    FileState sourceState;
    FileState thumbnailState;
    int width = 0;
};
QMutex reductionsLock;
QHash<QString, Reduction> reductions; // by thumbnail path

bool stillReduced(const QString& thumbnail, const QString& source, int width)
{
    const QMutexLocker lock(&reductionsLock);
    const auto made = reductions.constFind(thumbnail);
    if (made == reductions.cend() || made->source != source || made->width != width)
        return false;
    return fileState(source) == made->sourceState && fileState(thumbnail) == made->thumbnailState;
}

void rememberReduction(const QString& thumbnail, const QString& source, int width)
{
    const std::optional<FileState> from = fileState(source), to = fileState(thumbnail);
    const QMutexLocker lock(&reductionsLock);
    if (from && to)
        reductions.insert(thumbnail, {source, *from, *to, width});
    else
        reductions.remove(thumbnail);
}

QString reducedPicture(const TDataModule1& dm, const WeighingSheet& sheet, const QString& typeId)
{
    const QString thumbnail = fileNames::reportPicture(dm.appworkdir, typeId);
    const int width = reportPictureWidthPixels();
    if (!sheet.Image1.isEmpty() && QFile::exists(sheet.Image1) && !stillReduced(thumbnail, sheet.Image1, width)) {
        QFile::remove(thumbnail);
        ResizeImage(sheet.Image1, thumbnail, width);
        rememberReduction(thumbnail, sheet.Image1, width);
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

namespace {

QString cannotWrite(const QString& pdfPath, const QString& why)
{
    return QStringLiteral("Impossible d'écrire le fichier ") + pdfPath + QStringLiteral(" : ") + why;
}

QString cannotRemove(const QString& pdfPath)
{
    return QStringLiteral("Impossible de supprimer le fichier ") + pdfPath +
           QStringLiteral("\rIl est très certainement ouvert dans un lecteur acrobat. Veuillez le fermer");
}

// Only a regular file is ever replaced by a report: a folder, a link, a
// pipe or a device under that name is someone else's and stays as it is.
// Empty when the name is free or holds a regular file.
QString refusedTarget(const QString& pdfPath)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(pdfPath).constData(), &st) != 0)
        return {};
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return cannotWrite(pdfPath, QStringLiteral("c'est un dossier"));
    if (S_ISLNK(st.st_mode))
        return cannotWrite(pdfPath, QStringLiteral("c'est un lien symbolique"));
    return cannotWrite(pdfPath, QStringLiteral("ce n'est pas un fichier ordinaire"));
}

// The report goes to a file beside the old one, which is renamed over it
// only once every byte is known to be written: a full disk leaves the old
// report as it was and no half of a new one. The PDF engine does not look at
// what its writes return, so the document is made in memory and written in
// one checked write.
QString writePdf(const QString& pdfPath, const WeighingReport& report)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(600);
        writer.setTitle(QStringLiteral("Rapport de pesée et de centrage avion"));
        writer.setCreator(QStringLiteral("Zentrova"));
        if (!paintWeighingReport(writer, report))
            return cannotWrite(pdfPath, QStringLiteral("le rapport n'a pas pu être dessiné"));
    }
    const QByteArray& bytes = pdf.data();

    QSaveFile file(pdfPath);
    file.setDirectWriteFallback(false);
    const bool old = QFileInfo::exists(pdfPath);
    if (!file.open(QIODevice::WriteOnly)) {
        // The folder does not let the old report be replaced.
        if (old)
            return cannotRemove(pdfPath);
        return cannotWrite(pdfPath, file.errorString());
    }
    if (file.write(bytes) != bytes.size()) {
        const QString why =
            file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("écriture incomplète");
        file.cancelWriting();
        return cannotWrite(pdfPath, why);
    }
    // The flush, the close and the rename.
    if (!file.commit()) {
        if (file.error() == QFileDevice::RenameError && old)
            return cannotRemove(pdfPath);
        return cannotWrite(pdfPath, file.errorString());
    }
    return {};
}

} // namespace

ReportOutcome writeWeighingReport(TDataModule1& dm, const WeighingSheet& sheet, const ReportInputs& inputs,
                                  const QString& pdfPath)
{
    ReportOutcome outcome;
    outcome.path = pdfPath;
    bool trtok = false;
    const TParam param = dm.GetParam(true, trtok);
    if (!trtok)
        return outcome;
    outcome.message = refusedTarget(pdfPath);
    if (!outcome.message.isEmpty())
        return outcome;
    const WeighingReport report = makeWeighingReport(sheet, param, reducedPicture(dm, sheet, inputs.typeId),
                                                     inventory(inputs.inventoryFile, outcome.warnings));
    if (const QString cut = envelopeCutWarning(report.chart); !cut.isEmpty())
        outcome.warnings << cut;
    outcome.message = writePdf(pdfPath, report);
    outcome.written = outcome.message.isEmpty();
    return outcome;
}

} // namespace zentrova
