// The pilots' loading-sheet points of an aircraft (TBDEVISPIL), rebuilt
// from its most relevant weighing: chart limits, graduations, envelope
// points and loading cases.

#include "platform/MessageService.h"
#include "platform/WorkingFileNames.h"
#include "store/BlobFiles.h"
#include "store/CappedBlobs.h"
#include "store/ColumnText.h"
#include "store/TDataModule1.h"
#include "store/grid/GridFile.h"

#include <QFile>
#include <QSqlQuery>

namespace zentrova {

namespace {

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

} // namespace

bool TDataModule1::SaveDevisPilote(const QString& AVION_ID, GridModel& theAdvStringGrid, bool newtransaction)
{
    const QString envelopeFile = fileNames::pilotEnvelope(appworkdir, AVION_ID);
    const QString exampleFile = fileNames::pilotExample(appworkdir, AVION_ID);

    SqlStatement source;
    const QString aircraft = source.lit(AVION_ID, Literal::Integer);
    source << QStringLiteral("SELECT A.PESEE_ID,A.PESEE_MASSE_CORR,A.PESEE_DATE,A.PESEE_BARCH,")
           << QStringLiteral("       A.PESEE_ABS_MINI,A.PESEE_ORD_MINI,")
           << QStringLiteral("       A.PESEE_ABS_MAXI,A.PESEE_ORD_MAXI,")
           << QStringLiteral("       A.PESEE_NB_X_MINEUR,A.PESEE_NB_Y_MINEUR,")
           << QStringLiteral("       A.PESEE_TYPEPESEE_ID,")
           << QStringLiteral("       ") + cappedBlob(QStringLiteral("A.PESEE_GRID_EVELOP")) + QLatin1Char(',')
           << QStringLiteral("       ") + cappedBlob(QStringLiteral("A.PESEE_GRID_EXEMPLE")) + QLatin1Char(',')
           << QStringLiteral("       ") + blobLength(QStringLiteral("A.PESEE_GRID_EVELOP")) + QLatin1Char(',') +
                  blobLength(QStringLiteral("A.PESEE_GRID_EXEMPLE"))
           << QStringLiteral("FROM TBPESEE A") << QStringLiteral("INNER JOIN") << QStringLiteral("(")
           << QStringLiteral("SELECT PESEE_AVION_ID,PESEE_BARCH,MAX(PESEE_DATE) AS PESEE_DATE")
           << QStringLiteral("FROM TBPESEE") << QStringLiteral("WHERE PESEE_AVION_ID=") + aircraft
           << QStringLiteral("GROUP BY PESEE_AVION_ID,PESEE_BARCH")
           << QStringLiteral("ORDER BY PESEE_AVION_ID,PESEE_BARCH DESC") << QStringLiteral(") AS B")
           << QStringLiteral("ON  A.PESEE_AVION_ID=B.PESEE_AVION_ID")
           << QStringLiteral("AND A.PESEE_BARCH=B.PESEE_BARCH") << QStringLiteral("AND A.PESEE_DATE=B.PESEE_DATE")
           << QStringLiteral("WHERE A.PESEE_AVION_ID=") + aircraft
           // Of two weighings with the same flag and date, the later one.
           << QStringLiteral("ORDER BY A.PESEE_BARCH DESC, A.PESEE_ID DESC");

    QList<TDevisPil> entries;
    TDevisPil common;
    common.DEVIS_AVION_ID = AVION_ID;
    removeWorkingFile(envelopeFile);
    removeWorkingFile(exampleFile);
    QString x1, y1, x2, y2, nx, ny;
    CappedBlobs blobs;
    const bool read = runRead(source, newtransaction, ErrorForm::Four, [&](QSqlQuery& q) {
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
        const QVariant envelope = blobs.take(q.value(11), q.value(13), QStringLiteral("A.PESEE_GRID_EVELOP"));
        const QVariant example = blobs.take(q.value(12), q.value(14), QStringLiteral("A.PESEE_GRID_EXEMPLE"));
        blobToFile(envelope, envelopeFile);
        blobToFile(example, exampleFile);
    });
    if (!read || !acceptBlobs(blobs, IBTransaction, ErrorForm::Four, source))
        return false;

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
    entry(QStringLiteral("LIMITES"), QStringLiteral("LEFTBOTTOM"), QStringLiteral("1"), x1, y1);
    entry(QStringLiteral("LIMITES"), QStringLiteral("RIGHTTOP"), QStringLiteral("2"), x2, y2);
    entry(QStringLiteral("NBMIN"), QStringLiteral("NBMINEURS"), QStringLiteral("1"), nx, ny);

    if (QFile::exists(envelopeFile) && QFile::exists(exampleFile)) {
        // A grid that cannot be read is not an empty one: exporting the rest
        // would give the pilots a sheet without its envelope.
        GridIoResult loaded = LoadFromBinFile(theAdvStringGrid, envelopeFile);
        for (int r = 1; loaded && r < theAdvStringGrid.rowCount(); ++r)
            entry(QStringLiteral("ENVELOPPE"), QStringLiteral("ENVELOPPE"), theAdvStringGrid.text(0, r),
                  theAdvStringGrid.text(1, r), theAdvStringGrid.text(2, r));
        if (loaded) {
            theAdvStringGrid.setRowCount(qMin(1, theAdvStringGrid.rowCount()));
            loaded = LoadFromBinFile(theAdvStringGrid, exampleFile);
        }
        for (int r = 1; loaded && r < theAdvStringGrid.rowCount(); ++r)
            entry(QStringLiteral("EXEMPLE"), theAdvStringGrid.text(0, r).left(32), QString::number(r),
                  theAdvStringGrid.text(1, r), theAdvStringGrid.text(2, r));
        if (!loaded) {
            messages().information(errorMessage(ErrorForm::Four, loaded.error, source));
            removeWorkingFile(envelopeFile);
            removeWorkingFile(exampleFile);
            return false;
        }
    }

    bool result = true;
    if (entries.size() >= 6) {
        SqlStatement purge;
        purge << QStringLiteral("DELETE FROM TBDEVISPIL") << QStringLiteral("WHERE DEVIS_AVION_ID=") + aircraft;
        result = runTransaction(newtransaction, ErrorForm::Four, [&](WriteSteps& steps) {
            if (!steps.run(purge))
                return;
            for (const TDevisPil& e : entries)
                if (!steps.run(insertStatement(e)))
                    return;
        });
        removeWorkingFile(envelopeFile);
        removeWorkingFile(exampleFile);
    }
    return result;
}

} // namespace zentrova
