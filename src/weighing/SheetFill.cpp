#include "weighing/SheetFill.h"

#include "engine/NumberText.h"
#include "store/grid/GridFile.h"
#include "weighing/EnvelopeGrid.h"

#include <QFile>

#include <algorithm>

namespace zentrova {

namespace {

QString numberOrEmpty(const QString& text) { return readNumber(text) ? text : QString(); }

// The spin edits hold 1 to 100 minor graduations; a stored count outside
// that is brought back into it, as the spin edit itself would.
int minorCount(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::clamp(n, 1, 100) : 10;
}

// A grid that cannot be read stays as a new sheet has it; its name, as the
// report titles it, goes into unreadable.
void loadGrid(GridModel& grid, const QString& file, const QString& name, QStringList& errors, QStringList& unreadable)
{
    if (file.isEmpty() || !QFile::exists(file))
        return;
    GridModel loaded = grid;
    const GridIoResult r = LoadFromBinFile(loaded, file);
    if (r) {
        grid = std::move(loaded);
        return;
    }
    errors << file + QStringLiteral(" : ") + r.error;
    unreadable << name;
}

} // namespace

SheetFillResult fillSheet(WeighingSheet& s, const TPesee& p, const QDate& today)
{
    const TTypePesee& t = p.TYPEPESEE;
    SheetFillResult result;

    s.CheckBoxArchive = p.PESEE_BARCH == QLatin1String("Y");
    s.StTypeAvion = p.AVION_TYPE;
    s.STImmatAvion = p.AVION_IMMAT;
    s.StMTow = p.AVION_MTOW;
    s.MaskEditDate = p.PESEE_DATE.isEmpty() ? today.toString(QStringLiteral("dd/MM/yyyy")) : p.PESEE_DATE;
    s.EditLieu = p.PESEE_LIEU;
    s.EditMiseaniveau = p.PESEE_LIB_NIVEAU;
    s.EditLRef = p.PESEE_LIB_REFERENCE;
    s.Lblegabs = t.TYPEPESEE_LEGABS;
    s.Lblegord = t.TYPEPESEE_LEGORD;

    // The weighing record carries its type's texts as stored; a label typed
    // with spaces around its "=" is the same label as without them.
    s.Lbformul1 = NormaliseEgal(t.TYPEPESEE_FORMUL1);
    s.Lbformul2 = NormaliseEgal(t.TYPEPESEE_FORMUL2);
    s.Lbformul3 = NormaliseEgal(t.TYPEPESEE_FORMUL3);
    s.EditVar1 = p.PESEE_VAL_VAR1;
    s.EditVar2 = p.PESEE_VAL_VAR2;
    s.EditVar3 = p.PESEE_VAL_VAR3;
    s.Libformul4 = t.TYPEPESEE_LIBFORMUL4;
    s.Formul4 = NormaliseEgal(t.TYPEPESEE_FORMUL4);
    s.LibFormul5 = t.TYPEPESEE_LIBFORMUL5;
    s.Formul5 = NormaliseEgal(t.TYPEPESEE_FORMUL5);

    if (t.TYPEPESEE_IDTYPETRAIN == QLatin1String("1")) {
        s.AdvStringGrid1.setText(0, 3, QStringLiteral("Roue AR"));
        s.StTypeTrain = QStringLiteral("Classique");
    } else if (t.TYPEPESEE_IDTYPETRAIN == QLatin1String("0")) {
        s.AdvStringGrid1.setText(0, 3, QStringLiteral("Roue AV"));
        s.StTypeTrain = QStringLiteral("Tricycle");
    }
    s.Image1 = QFile::exists(t.TYPEPESEE_IMAGE_FILENAME) ? t.TYPEPESEE_IMAGE_FILENAME : QString();

    // After the scale grid's wheel label, so that one kept in its file wins.
    s.unreadableGrids.clear();
    loadGrid(s.AdvStringGrid1, p.PESEE_GRID_PESEE, QStringLiteral("Masses mesurées"), result.gridErrors,
             s.unreadableGrids);
    loadGrid(s.AdvStringGridCorrection, p.PESEE_GRID_CORRECT, QStringLiteral("Corrections"), result.gridErrors,
             s.unreadableGrids);
    loadGrid(s.AdvStringGridEnveloppe, p.PESEE_GRID_EVELOP, QStringLiteral("Limites de centrage"), result.gridErrors,
             s.unreadableGrids);
    loadGrid(s.AdvStringGridDevis, p.PESEE_GRID_EXEMPLE, QStringLiteral("Exemple de chargement"), result.gridErrors,
             s.unreadableGrids);
    // The X header is the one place the operator reads what the envelope's
    // numbers are: a legend that says it wins over an envelope file saved
    // under another legend, as the decimals and the chart follow the legend.
    setEnvelopeXHeader(s.AdvStringGridEnveloppe, t.TYPEPESEE_LEGABS);

    s.EditXmin = numberOrEmpty(p.PESEE_ABS_MINI);
    s.EditXmax = numberOrEmpty(p.PESEE_ABS_MAXI);
    s.EditYmin = numberOrEmpty(p.PESEE_ORD_MINI);
    s.EditYmax = numberOrEmpty(p.PESEE_ORD_MAXI);
    s.SpinEditXMineur = minorCount(p.PESEE_NB_X_MINEUR);
    s.SpinEditYMineur = minorCount(p.PESEE_NB_Y_MINEUR);
    s.STMasseMesuree = p.PESEE_MASSE;

    s.FormateGrilles(s.Lblegabs, s.Lblegord);
    result.formulaWarning = s.AdvStringGrid1EditCellDone(1, 1);
    s.ButtonGraphClick();
    return result;
}

} // namespace zentrova
