/*
 * Builds paths as text only: nothing here reads the disk or creates a folder. Names that carry an
 * identifier go through named(), which leaves the separator to joinPath(); fixed names call
 * joinPath() directly. The same folder and identifier give the same path each time, so a writer
 * and a reader can each work it out alone.
 */
#include "platform/WorkingFileNames.h"

#include "platform/PlatformFolders.h"

namespace zentrova::fileNames {

namespace {

QString named(const QString& folder, const QString& prefix, const QString& id, const QString& suffix)
{
    return joinPath(folder, prefix + id + suffix);
}

} // namespace

WeighingGrids readWeighingGrids(const QString& folder, const QString& weighingId)
{
    const QString bin = QStringLiteral(".bin");
    // Filled by position: the fields are all strings, so a changed order would still compile and
    // silently cross the files.
    return {named(folder, QStringLiteral("pese_"), weighingId, bin),
            named(folder, QStringLiteral("correct_"), weighingId, bin),
            named(folder, QStringLiteral("enveloppe_"), weighingId, bin),
            named(folder, QStringLiteral("exemple_"), weighingId, bin),
            named(folder, QStringLiteral("inventaire_"), weighingId, bin)};
}

QString readWeighingPicture(const QString& folder, const QString& weighingId)
{
    return named(folder, QStringLiteral("typ_pesee_"), weighingId, QStringLiteral(".jpg"));
}

WeighingGrids sheetGrids(const QString& folder)
{
    // The fourth name, devis_tmp.bin, goes into the exemple field, although the per-weighing file
    // for that field starts with "exemple_".
    return {joinPath(folder, QStringLiteral("pese_tmp.bin")), joinPath(folder, QStringLiteral("correct_tmp.bin")),
            joinPath(folder, QStringLiteral("enveloppe_tmp.bin")), joinPath(folder, QStringLiteral("devis_tmp.bin")),
            joinPath(folder, QStringLiteral("inventaire_tmp.bin"))};
}

QString readTypePicture(const QString& folder, const QString& typeId)
{
    return named(folder, QStringLiteral("typepesee_"), typeId, QStringLiteral(".jpg"));
}

QString readTypeEnvelope(const QString& folder, const QString& typeId)
{
    return named(folder, QStringLiteral("typepesee_"), typeId, QStringLiteral("_enveloppe.bin"));
}

QString listTypePicture(const QString& folder, const QString& typeId)
{
    return named(folder, QStringLiteral("typ_pesee_"), typeId, QStringLiteral(".jpg"));
}

QString listTypeThumbnail(const QString& folder, const QString& typeId)
{
    return named(folder, QStringLiteral("typ_pesee_"), typeId, QStringLiteral("_thumb.jpg"));
}

QString savedTypeEnvelope(const QString& folder, const QString& typeId)
{
    // An empty typeId still gives a usable name, "enveloppe_.bin".
    return named(folder, QStringLiteral("enveloppe_"), typeId, QStringLiteral(".bin"));
}

QString savedTypePicture(const QString& folder, const QString& typeId)
{
    return named(folder, QStringLiteral("enveloppe_"), typeId, QStringLiteral(".jpg"));
}

// The same file as the list's thumbnail, so a change to that name moves both.
QString reportPicture(const QString& folder, const QString& typeId) { return listTypeThumbnail(folder, typeId); }

QString logo(const QString& folder) { return joinPath(folder, QStringLiteral("logo.jpg")); }

QString pilotEnvelope(const QString& folder, const QString& aircraftId)
{
    // The identifier takes the prefix's place and leads the name: "7" gives
    // "7_enveloppe_temp.bin".
    return named(folder, aircraftId, {}, QStringLiteral("_enveloppe_temp.bin"));
}

QString pilotExample(const QString& folder, const QString& aircraftId)
{
    return named(folder, aircraftId, {}, QStringLiteral("_exemple_temp.bin"));
}

} // namespace zentrova::fileNames
