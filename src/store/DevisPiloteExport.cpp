// The pilots' loading-sheet points of an aircraft (TBDEVISPIL), rebuilt
// from its reference weighing together with the reference itself: chart
// limits, graduations, envelope points and loading cases.

#include "platform/WorkingFileNames.h"
#include "store/BlobFiles.h"
#include "store/CappedBlobs.h"
#include "store/ColumnText.h"
#include "store/ReferenceWeighing.h"
#include "store/TDataModule1.h"
#include "store/grid/GridFile.h"

#include <QFile>
#include <QSqlQuery>

namespace zentrova {

namespace {

// One row to insert, with every column held as text; insertStatement gives each its literal kind,
// so numbers must arrive here in plain form.
struct TDevisPil {
    QString DEVIS_AVION_ID;
    QString DEVIS_TYPE_DATA;
    QString DEVIS_ID;
    QString DEVIS_PESEE_ID;
    QString DEVIS_PESEE_ARCH;
    QString DEVIS_LIB_DATA;
    QString DEVIS_X;
    QString DEVIS_Y;
    QString DEVIS_TYPEPESEE_ID;
};

SqlStatement insertStatement(const TDevisPil& e)
{
    SqlStatement st;
    const Literal i = Literal::Integer;
    const Literal s = Literal::String;
    const Literal f = Literal::Float;
    st << QStringLiteral("INSERT INTO TBDEVISPIL(DEVIS_AVION_ID,DEVIS_TYPE_DATA,")
       << QStringLiteral("       DEVIS_LIB_DATA,DEVIS_ID,DEVIS_PESEE_ID,DEVIS_PESEE_ARCH,")
       << QStringLiteral("       DEVIS_X,DEVIS_Y,DEVIS_TYPEPESEE_ID)") << QStringLiteral("VALUES(")
       << st.lit(e.DEVIS_AVION_ID, i) + "," << st.lit(e.DEVIS_TYPE_DATA, s) + "," << st.lit(e.DEVIS_LIB_DATA, s) + ","
       << st.lit(e.DEVIS_ID, i) + "," << st.lit(e.DEVIS_PESEE_ID, i) + "," << st.lit(e.DEVIS_PESEE_ARCH, s) + ","
       << st.lit(e.DEVIS_X, f) + "," << st.lit(e.DEVIS_Y, f) + "," << st.lit(e.DEVIS_TYPEPESEE_ID, i)
       << QStringLiteral(");");
    return st;
}

// The weighing the pilots' sheet is made from: the aircraft's reference
// weighing, or without one its latest weighing (exported as not archived).
SqlStatement sourceStatement(const QString& avionId)
{
    SqlStatement st;
    // The same literal goes into both reference subqueries below, so they look at the same
    // aircraft.
    const QString aircraft = st.lit(avionId, Literal::Integer);
    st << QStringLiteral("SELECT A.PESEE_ID,A.PESEE_MASSE_CORR,A.PESEE_DATE,A.PESEE_BARCH,")
       << QStringLiteral("       A.PESEE_ABS_MINI,A.PESEE_ORD_MINI,")
       << QStringLiteral("       A.PESEE_ABS_MAXI,A.PESEE_ORD_MAXI,")
       << QStringLiteral("       A.PESEE_NB_X_MINEUR,A.PESEE_NB_Y_MINEUR,")
       << QStringLiteral("       A.PESEE_TYPEPESEE_ID,")
       << QStringLiteral("       ") + cappedBlob(QStringLiteral("A.PESEE_GRID_EVELOP")) + QLatin1Char(',')
       << QStringLiteral("       ") + cappedBlob(QStringLiteral("A.PESEE_GRID_EXEMPLE")) + QLatin1Char(',')
       << QStringLiteral("       ") + blobLength(QStringLiteral("A.PESEE_GRID_EVELOP")) + QLatin1Char(',') +
              blobLength(QStringLiteral("A.PESEE_GRID_EXEMPLE"))
       << QStringLiteral("FROM TBPESEE A") << QStringLiteral("WHERE A.PESEE_ID=COALESCE(");
    // COALESCE takes the first subquery's weighing and turns to the second only when that one is
    // null. With both null the comparison matches no row, and the SELECT comes back empty.
    for (const QString& line : referenceWeighingQuery(aircraft, true))
        st << line;
    st << QStringLiteral(",");
    for (const QString& line : referenceWeighingQuery(aircraft, false))
        st << line;
    st << QStringLiteral(")");
    return st;
}

} // namespace

void TDataModule1::refreshReference(WriteSteps& steps, const QString& avionId, GridModel& scratch)
{
    // The reference is recomputed first, since the SELECT below looks it up; a failure here ends
    // the work before any file or row is touched.
    if (!steps.run(referenceRecomputation(avionId)))
        return;

    const QString envelopeFile = fileNames::pilotEnvelope(appworkdir, avionId);
    const QString exampleFile = fileNames::pilotExample(appworkdir, avionId);
    // The file names depend on the aircraft, so files of an earlier run could still be there. They
    // go first, because the later existence test must answer for this run's grids alone.
    removeWorkingFile(envelopeFile);
    removeWorkingFile(exampleFile);

    QList<TDevisPil> entries;
    // Holds the fields shared by all rows of the export; each entry starts as a copy of it.
    TDevisPil common;
    common.DEVIS_AVION_ID = avionId;
    QString x1, y1, x2, y2, nx, ny;
    QStringList unwritten;
    CappedBlobs blobs;
    const bool read = steps.run(sourceStatement(avionId), [&](QSqlQuery& q) {
        // Without a weighing the fields stay empty and no file is written, which leads to the
        // short-list branch further down.
        if (!q.next())
            return;
        common.DEVIS_PESEE_ID = plainText(q.value(0));
        common.DEVIS_PESEE_ARCH = plainText(q.value(3));
        x1 = plainNumberText(q.value(4));
        y1 = plainNumberText(q.value(5));
        x2 = plainNumberText(q.value(6));
        y2 = plainNumberText(q.value(7));
        nx = plainText(q.value(8));
        ny = plainText(q.value(9));
        common.DEVIS_TYPEPESEE_ID = plainText(q.value(10));
        // Columns 13 and 14 carry the lengths of the blobs in columns 11 and 12, so each capped
        // blob is taken together with its own length. A refusal is kept in blobs and looked at
        // once the read is over.
        const QVariant envelope = blobs.take(q.value(11), q.value(13), QStringLiteral("A.PESEE_GRID_EVELOP"));
        const QVariant example = blobs.take(q.value(12), q.value(14), QStringLiteral("A.PESEE_GRID_EXEMPLE"));
        blobToFile(envelope, envelopeFile, unwritten);
        blobToFile(example, exampleFile, unwritten);
    });
    if (!read)
        return;
    // A refused blob or a file that could not be written stops the export before the purge, so the
    // aircraft's earlier rows are not replaced by a partial sheet. The refusal is reported in
    // preference to the write errors.
    if (!blobs.refusal().isEmpty() || !unwritten.isEmpty()) {
        removeWorkingFile(envelopeFile);
        removeWorkingFile(exampleFile);
        steps.fail(blobs.refusal().isEmpty() ? unwritten.join(QLatin1Char('\r')) : blobs.refusal());
        return;
    }

    const auto entry = [&](const QString& kind, const QString& label, const QString& id, const QString& x,
                           const QString& y) {
        TDevisPil e = common;
        e.DEVIS_TYPE_DATA = kind;
        e.DEVIS_LIB_DATA = label;
        e.DEVIS_ID = id;
        e.DEVIS_X = x;
        e.DEVIS_Y = y;
        entries.append(e);
    };
    // These three rows are added whatever was read, even with empty values, so the size of the
    // list alone does not show that a weighing was found.
    entry(QStringLiteral("LIMITES"), QStringLiteral("LEFTBOTTOM"), QStringLiteral("1"), x1, y1);
    entry(QStringLiteral("LIMITES"), QStringLiteral("RIGHTTOP"), QStringLiteral("2"), x2, y2);
    entry(QStringLiteral("NBMIN"), QStringLiteral("NBMINEURS"), QStringLiteral("1"), nx, ny);

    // Both grids are needed: with either file absent neither is read, and the list stays at three
    // entries.
    if (QFile::exists(envelopeFile) && QFile::exists(exampleFile)) {
        // A grid that cannot be read is not an empty one: exporting the rest
        // would give the pilots a sheet without its envelope.
        GridIoResult loaded = LoadFromBinFile(scratch, envelopeFile);
        // Row 0 is skipped as the header. Columns 0, 1 and 2 give the point's id, x and y; after a
        // failed load the loop does not run.
        for (int r = 1; loaded && r < scratch.rowCount(); ++r)
            entry(QStringLiteral("ENVELOPPE"), QStringLiteral("ENVELOPPE"), scratch.text(0, r), scratch.text(1, r),
                  scratch.text(2, r));
        if (loaded) {
            // Cuts the shared grid back to its header row at most, so that envelope points are not
            // left in it to be exported as loading cases.
            scratch.setRowCount(qMin(1, scratch.rowCount()));
            loaded = LoadFromBinFile(scratch, exampleFile);
        }
        // Here column 0 is the label, cut to 32 characters, and the row number serves as the id:
        // the first case gets 1, the second 2.
        for (int r = 1; loaded && r < scratch.rowCount(); ++r)
            entry(QStringLiteral("EXEMPLE"), scratch.text(0, r).left(32), QString::number(r), scratch.text(1, r),
                  scratch.text(2, r));
        // Catches a failure of either load. Envelope rows may already be in the list, but nothing
        // has been purged or inserted yet.
        if (!loaded) {
            removeWorkingFile(envelopeFile);
            removeWorkingFile(exampleFile);
            steps.fail(loaded.error);
            return;
        }
    }

    SqlStatement purge;
    purge << QStringLiteral("DELETE FROM TBDEVISPIL")
          << QStringLiteral("WHERE DEVIS_AVION_ID=") + purge.lit(avionId, Literal::Integer);
    // Three entries are fixed, so six means at least three grid rows, counted over both grids
    // together. Two envelope points and no case make 5 and stop here; two points and one case make
    // 6 and go on.
    if (entries.size() < 6) {
        // Nothing to export from: earlier rows stay, unless the weighing
        // they came from is gone, and with it what they show.
        purge << QStringLiteral("AND NOT EXISTS (SELECT 1 FROM TBPESEE P")
              << QStringLiteral("     WHERE P.PESEE_ID=TBDEVISPIL.DEVIS_PESEE_ID")
              << QStringLiteral("     AND P.PESEE_AVION_ID=TBDEVISPIL.DEVIS_AVION_ID)");
        steps.run(purge);
        return;
    }
    // The grids are now in the list, so the files are no longer needed.
    removeWorkingFile(envelopeFile);
    removeWorkingFile(exampleFile);
    // The purge comes before the inserts, otherwise the new rows would be added beside the old
    // ones or be deleted with them.
    if (!steps.run(purge))
        return;
    // Stops at the first insert that fails.
    for (const TDevisPil& e : entries)
        if (!steps.run(insertStatement(e)))
            return;
}

bool TDataModule1::SaveDevisPilote(const QString& AVION_ID, GridModel& theAdvStringGrid, bool newtransaction)
{
    // The caller's grid is only working space: loading the files replaces what it held, and it is
    // left with the example grid after a full run.
    return runTransaction(newtransaction, ErrorForm::Four,
                          [&](WriteSteps& steps) { refreshReference(steps, AVION_ID, theAdvStringGrid); });
}

} // namespace zentrova
