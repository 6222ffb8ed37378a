/*
 * Turns the sheet into the record and files that a save stores, and tells whether a save is
 * allowed or needed. The writing functions do not repeat saveRefusal's checks, so it has to be
 * asked before them. recordFromSheet names a file for each of the four grids, and
 * writeWorkingGrids relies on those names. saveContent gathers the same record's fields with the
 * grids and inventory as bytes, writing nothing, so that two snapshots can be compared.
 */
#include "weighing/SheetSave.h"

#include "platform/WorkingFileNames.h"

#include <QFile>

namespace zentrova {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QString orFallback(const QString& name, const QString& fallback) { return name.isEmpty() ? fallback : name; }

// Nothing means the file could not be opened, which stays distinct from an empty file that opens
// and gives no bytes.
std::optional<QByteArray> fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

} // namespace

QString archivedRefusal() { return QStringLiteral("Cette pesée a été archivée : vous ne pouvez plus la modifier."); }
QString dateRefusal() { return QStringLiteral("Date incorrecte."); }
QString unsavedChangesQuestion() { return QStringLiteral("Enregistrer les modifications de cette pesée ?"); }

std::optional<QDate> sheetDate(const QString& text, const QDate& today)
{
    const QDate date = QDate::fromString(text, kDateFormat);
    // Today itself passes; a thirtieth of February does not parse and is refused just as a future
    // day is.
    if (!date.isValid() || date > today)
        return std::nullopt;
    return date;
}

std::optional<QString> saveRefusal(const WeighingSheet& sheet, const QDate& today)
{
    // The archive flag is tested first, so an archived sheet with a bad date reports the archive.
    if (sheet.CheckBoxArchive)
        return archivedRefusal();
    if (!sheetDate(sheet.MaskEditDate, today))
        return dateRefusal();
    return std::nullopt;
}

SheetWorkingFiles workingFiles(const TPesee& p, const QString& workdir)
{
    const fileNames::WeighingGrids own = fileNames::sheetGrids(workdir);
    return {orFallback(p.PESEE_GRID_PESEE, own.pesee), orFallback(p.PESEE_GRID_CORRECT, own.correct),
            orFallback(p.PESEE_GRID_EVELOP, own.enveloppe), orFallback(p.PESEE_GRID_EXEMPLE, own.exemple),
            orFallback(p.PESEE_GRID_INVENTAIRE, own.inventaire)};
}

TPesee recordFromSheet(const WeighingSheet& s, const TPesee& current, const QString& workdir)
{
    // Starting from the current record keeps what the sheet does not set, the inventory file name
    // included.
    TPesee p = current;
    // A date that reads is stored as it reads; one that does not is kept as
    // typed, so that what the sheet would save still tells it apart.
    const QDate date = QDate::fromString(s.MaskEditDate, kDateFormat);
    p.PESEE_DATE = date.isValid() ? date.toString(kDateFormat) : s.MaskEditDate;
    p.PESEE_LIEU = s.EditLieu;
    p.PESEE_LIB_NIVEAU = s.EditMiseaniveau;
    p.PESEE_LIB_REFERENCE = s.EditLRef;
    p.PESEE_VAL_VAR1 = s.EditVar1.trimmed();
    p.PESEE_VAL_VAR2 = s.EditVar2.trimmed();
    p.PESEE_VAL_VAR3 = s.EditVar3.trimmed();
    p.PESEE_ABS_MINI = s.EditXmin;
    p.PESEE_ABS_MAXI = s.EditXmax;
    p.PESEE_ORD_MINI = s.EditYmin;
    p.PESEE_ORD_MAXI = s.EditYmax;
    p.PESEE_NB_X_MINEUR = QString::number(s.SpinEditXMineur);
    p.PESEE_NB_Y_MINEUR = QString::number(s.SpinEditYMineur);
    p.PESEE_MASSE = s.STMasseMesuree;
    p.PESEE_MASSE_CORR = s.STMasseVide;
    // Empty names are filled in here because writeWorkingGrids uses the record's names without a
    // fallback.
    const SheetWorkingFiles files = workingFiles(current, workdir);
    p.PESEE_GRID_EVELOP = files.enveloppe;
    p.PESEE_GRID_CORRECT = files.correct;
    p.PESEE_GRID_PESEE = files.pesee;
    p.PESEE_GRID_EXEMPLE = files.exemple;
    return p;
}

GridIoResult writeWorkingGrids(const WeighingSheet& s, const TPesee& p)
{
    const std::pair<const GridModel*, QString> grids[] = {{&s.AdvStringGrid1, p.PESEE_GRID_PESEE},
                                                          {&s.AdvStringGridCorrection, p.PESEE_GRID_CORRECT},
                                                          {&s.AdvStringGridEnveloppe, p.PESEE_GRID_EVELOP},
                                                          {&s.AdvStringGridDevis, p.PESEE_GRID_EXEMPLE}};
    for (const auto& [grid, file] : grids) {
        // The result of the removal is ignored, since there may be no file yet. When a grid then
        // fails to write, those before it in the list have already been replaced.
        QFile::remove(file);
        if (GridIoResult written = SaveToBinFile(*grid, file); !written)
            return written;
    }
    return {};
}

void removeWorkingFiles(const TPesee& p, const QString& workdir)
{
    const SheetWorkingFiles f = workingFiles(p, workdir);
    // The inventory file goes with the grids, although writeWorkingGrids does not write it.
    for (const QString& file : {f.enveloppe, f.correct, f.pesee, f.exemple, f.inventaire})
        QFile::remove(file);
}

SaveContent saveContent(const WeighingSheet& s, const TPesee& current, const QString& workdir)
{
    const TPesee p = recordFromSheet(s, current, workdir);
    SaveContent c;
    // The grid file names are left out, so a record that merely gains its fallback names does not
    // count as changed.
    c.fields = {p.PESEE_DATE,     p.PESEE_LIEU,        p.PESEE_LIB_NIVEAU,  p.PESEE_LIB_REFERENCE, p.PESEE_VAL_VAR1,
                p.PESEE_VAL_VAR2, p.PESEE_VAL_VAR3,    p.PESEE_ABS_MINI,    p.PESEE_ABS_MAXI,      p.PESEE_ORD_MINI,
                p.PESEE_ORD_MAXI, p.PESEE_NB_X_MINEUR, p.PESEE_NB_Y_MINEUR, p.PESEE_MASSE,         p.PESEE_MASSE_CORR};
    for (const GridModel* g :
         {&s.AdvStringGrid1, &s.AdvStringGridCorrection, &s.AdvStringGridEnveloppe, &s.AdvStringGridDevis})
        c.grids << SaveToBinStream(*g);
    c.inventory = fileBytes(workingFiles(current, workdir).inventaire);
    return c;
}

} // namespace zentrova
