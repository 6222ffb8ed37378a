// Weighings: TBPESEE with their five grids, the parts of their type and
// aircraft the weighing sheet shows, and the aircraft's previous weighing.

#include "platform/WorkingFileNames.h"
#include "store/BlobFiles.h"
#include "store/CappedBlobs.h"
#include "store/ColumnText.h"
#include "store/ListFill.h"
#include "store/ReadActions.h"
#include "store/StoredRow.h"
#include "store/TDataModule1.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <array>

namespace zentrova {

namespace {

// A weighing's row with its own columns in the order the weighing read
// opens with, locked for the save's transaction.
SqlStatement lockedWeighing(const QString& id)
{
    // The 28 columns, positions 0 to 27, must stay in the same order as the start of
    // GetPeseeById's list: the version taken there is compared by position with this row. WITH
    // LOCK makes Firebird hold the row until the transaction ends, so no other workstation can
    // change it between the check and the write.
    SqlStatement st;
    st << QStringLiteral("SELECT")
       << QStringLiteral("P.PESEE_ID,P.PESEE_COPECRE,P.PESEE_DCRE,P.PESEE_COPEMAJ,P.PESEE_DMAJ,")
       << QStringLiteral("P.PESEE_DATE,P.PESEE_LIB_NIVEAU,P.PESEE_LIB_REFERENCE,P.PESEE_LIEU,P.PESEE_TYPEPESEE_ID,")
       << QStringLiteral("P.PESEE_ABS_MINI,P.PESEE_ABS_MAXI,P.PESEE_ORD_MINI,P.PESEE_ORD_MAXI,")
       << QStringLiteral("P.PESEE_NB_X_MINEUR,P.PESEE_NB_Y_MINEUR,")
       << QStringLiteral("P.PESEE_GRID_CORRECT,P.PESEE_GRID_EVELOP,P.PESEE_GRID_EXEMPLE,P.PESEE_GRID_INVENTAIRE,"
                         "P.PESEE_GRID_PESEE,")
       << QStringLiteral("P.PESEE_VAL_VAR1,P.PESEE_VAL_VAR2,P.PESEE_VAL_VAR3,")
       << QStringLiteral("P.PESEE_AVION_ID,P.PESEE_BARCH,P.PESEE_MASSE,P.PESEE_MASSE_CORR")
       << QStringLiteral("FROM TBPESEE P") << QStringLiteral("WHERE P.PESEE_ID=") + st.lit(id, Literal::Integer)
       << QStringLiteral("WITH LOCK");
    return st;
}

// Of those, what a save writes: all but the creation and change stamps.
QList<int> weighingVersionColumns()
{
    // Position 0 is the identifier and 1 to 4 are the stamps left out, so the list is 0, 5, 6 and
    // so on to 27: 24 positions. They match what weighingUpdate sets besides its stamps: the
    // identifier, the aircraft, the 17 entries of weighingColumns and the five grids. A column
    // added to the save belongs in both selects and in this range.
    QList<int> columns{0};
    for (int c = 5; c <= 27; ++c)
        columns << c;
    return columns;
}

// Position of PESEE_BARCH in lockedWeighing's row, counted from 0: the three variables are at 21
// to 23, the aircraft at 24, then this one. It has to move if a column is inserted before it.
const int kArchiveColumn = 25;

// The weighing's BLOBs, in the order of its statement.
constexpr std::array<const char*, 6> kWeighingBlobs{"P.PESEE_GRID_CORRECT", "P.PESEE_GRID_EVELOP",
                                                    "P.PESEE_GRID_EXEMPLE", "P.PESEE_GRID_INVENTAIRE",
                                                    "P.PESEE_GRID_PESEE",   "T.TYPEPESEE_IMAGE"};

} // namespace

// CR holds the outcome as text: "0" here, "-1" once a read or a save has failed.
TPesee TDataModule1::InitPesee() const
{
    TPesee p;
    p.TYPEPESEE = InitTypepesee();
    p.CR = QStringLiteral("0");
    return p;
}

// Reads one weighing with its type, its aircraft and the previous weighing in a single row, and
// writes the grids and the type's picture to working files. If no row is found, the record stays
// as InitPesee made it, and that alone is not a failure. On failure trtok is false, CR is "-1" and
// MSG holds the error.
TPesee TDataModule1::GetPeseeById(const QString& id, int action, bool newtransaction, bool& trtok)
{
    const TPesee empty = InitPesee();
    const fileNames::WeighingGrids grids = fileNames::readWeighingGrids(appworkdir, id);
    const QString& pese = grids.pesee;
    const QString& enveloppe = grids.enveloppe;
    const QString& correct = grids.correct;
    const QString& inventaire = grids.inventaire;
    const QString& exemple = grids.exemple;
    // The type's picture is this run's too: in the shared image folder, the
    // type list writes its pictures under the same names after the types'
    // numbers, which would put another type's picture under this weighing.
    const QString picture = fileNames::readWeighingPicture(appworkdir, id);
    // File names depend on the identifier, so an earlier read of the same weighing may have left
    // files here. They are removed first, or an old grid could pass for one that is now empty.
    for (const QString& f : {pese, enveloppe, correct, inventaire, exemple, picture})
        removeWorkingFile(f);

    SqlStatement st;
    st << QStringLiteral("SELECT")
       << QStringLiteral("P.PESEE_ID,P.PESEE_COPECRE,P.PESEE_DCRE,P.PESEE_COPEMAJ,P.PESEE_DMAJ,")
       << QStringLiteral("P.PESEE_DATE,P.PESEE_LIB_NIVEAU,P.PESEE_LIB_REFERENCE,P.PESEE_LIEU,P.PESEE_TYPEPESEE_ID,")
       << QStringLiteral("P.PESEE_ABS_MINI,P.PESEE_ABS_MAXI,P.PESEE_ORD_MINI,P.PESEE_ORD_MAXI,")
       << QStringLiteral("P.PESEE_NB_X_MINEUR,P.PESEE_NB_Y_MINEUR,")
       // Each BLOB is fetched only within the cap; its length, at the end
       // of the list, says whether it was.
       << cappedBlob(QStringLiteral("P.PESEE_GRID_CORRECT")) + QLatin1Char(',')
       << cappedBlob(QStringLiteral("P.PESEE_GRID_EVELOP")) + QLatin1Char(',')
       << cappedBlob(QStringLiteral("P.PESEE_GRID_EXEMPLE")) + QLatin1Char(',')
       << cappedBlob(QStringLiteral("P.PESEE_GRID_INVENTAIRE")) + QLatin1Char(',')
       << cappedBlob(QStringLiteral("P.PESEE_GRID_PESEE")) + QLatin1Char(',')
       << QStringLiteral("P.PESEE_VAL_VAR1,P.PESEE_VAL_VAR2,P.PESEE_VAL_VAR3,")
       << QStringLiteral("P.PESEE_AVION_ID,P.PESEE_BARCH,P.PESEE_MASSE,P.PESEE_MASSE_CORR,")
       << QStringLiteral("T.TYPEPESEE_ID,T.TYPEPESEE_LIB,")
       << QStringLiteral("T.TYPEPESEE_FORMUL1,T.TYPEPESEE_FORMUL2,T.TYPEPESEE_FORMUL3,T.TYPEPESEE_FORMUL4,"
                         "T.TYPEPESEE_FORMUL5,")
       << QStringLiteral("T.TYPEPESEE_LIBFORMUL1,T.TYPEPESEE_LIBFORMUL2,T.TYPEPESEE_LIBFORMUL3,"
                         "T.TYPEPESEE_LIBFORMUL4,T.TYPEPESEE_LIBFORMUL5,")
       << QStringLiteral("T.TYPEPESEE_IDTYPETRAIN,T.TYPEPESEE_LEGABS,T.TYPEPESEE_LEGORD,")
       << cappedBlob(QStringLiteral("T.TYPEPESEE_IMAGE")) + QLatin1Char(',')
       << QStringLiteral("A.AVION_IMMAT,A.AVION_TYPE,A.AVION_MTOW,")
       << QStringLiteral("PP.PESEE_MASSE,PP.PESEE_MASSE_CORR,PP.PESEE_DATE,PP.PESEE_LIEU,");
    // The six lengths close the select list, in the order of kWeighingBlobs, which nextBlob relies
    // on. The last one takes no comma because FROM follows.
    for (const char* blob : kWeighingBlobs)
        st << blobLength(QLatin1String(blob)) + (blob == kWeighingBlobs.back() ? QString() : QStringLiteral(","));
    // The inner joins drop a weighing whose type or aircraft is missing, while the left join keeps
    // one that has no predecessor. Suppose an aircraft has weighing 3 undated, 5 and 7 both on day
    // 10, and 4 on day 20. Their order is 3, 5, 7, 4, so 4 gets 7 as its previous weighing, 7 gets
    // 5, 5 gets 3, and 3 gets none, with the PP columns null.
    st << QStringLiteral("FROM TBPESEE P") << QStringLiteral("INNER JOIN TBTYPEPESEE T")
       << QStringLiteral("ON P.PESEE_TYPEPESEE_ID=T.TYPEPESEE_ID") << QStringLiteral("INNER JOIN TBAVION A")
       << QStringLiteral("ON P.PESEE_AVION_ID=A.AVION_ID")
       // The previous weighing: the one just before in the aircraft's
       // weighings ordered by date (undated first), then by identifier.
       << QStringLiteral("LEFT JOIN TBPESEE PP")
       << QStringLiteral("ON PP.PESEE_ID = (SELECT FIRST 1 Q.PESEE_ID FROM TBPESEE Q")
       << QStringLiteral("   WHERE Q.PESEE_AVION_ID = P.PESEE_AVION_ID")
       << QStringLiteral("   AND (Q.PESEE_DATE < P.PESEE_DATE")
       << QStringLiteral("        OR (Q.PESEE_DATE IS NULL AND P.PESEE_DATE IS NOT NULL)")
       << QStringLiteral("        OR (Q.PESEE_DATE IS NOT DISTINCT FROM P.PESEE_DATE AND Q.PESEE_ID < P.PESEE_ID))")
       << QStringLiteral("   ORDER BY Q.PESEE_DATE DESC NULLS LAST, Q.PESEE_ID DESC)");
    // Up to here the statement does not say which weighing is wanted; the action and the
    // identifier enter it with these lines.
    appendActionLines(st, action, QStringLiteral("P.PESEE_ID"), id, false);

    TPesee p = empty;
    QString error;
    QStringList unwritten;
    CappedBlobs blobs;
    trtok = runRead(
        st, newtransaction, ErrorForm::One,
        [&](QSqlQuery& q) {
            if (!q.next())
                return;
            // The weighing's own columns open the row, as the save's lock
            // reads them.
            p.storedVersion = rowVersion(q, weighingVersionColumns());
            // Values are taken strictly by position: each call of next moves one column on. The
            // assignments below must therefore follow the select list exactly, since one added,
            // dropped or swapped on a single side shifts every field after it.
            int c = 0;
            const auto next = [&] { return q.value(c++); };
            // The lengths follow the columns the statement reads by name.
            int lengths = q.record().count() - int(kWeighingBlobs.size());
            // Pairs a BLOB with its length. Two counters advance together, c through the columns
            // and lengths through the tail of the row, so the calls must come in the order of
            // kWeighingBlobs: the five grids, then the picture.
            const auto nextBlob = [&](const char* column) {
                const QVariant value = next();
                return blobs.take(value, q.value(lengths++), QLatin1String(column));
            };
            p.PESEE_ID = plainText(next());
            p.PESEE_COPECRE = plainText(next());
            p.PESEE_DCRE = timestampText(next());
            p.PESEE_COPEMAJ = plainText(next());
            p.PESEE_DMAJ = timestampText(next());
            p.PESEE_DATE = dateText(next());
            p.PESEE_LIB_NIVEAU = plainText(next());
            p.PESEE_LIB_REFERENCE = plainText(next());
            p.PESEE_LIEU = plainText(next());
            p.PESEE_TYPEPESEE_ID = plainText(next());
            p.PESEE_ABS_MINI = numberText(next(), 4, QStringLiteral("0.0000"));
            p.PESEE_ABS_MAXI = numberText(next(), 4, QStringLiteral("0.0000"));
            p.PESEE_ORD_MINI = numberText(next(), 4, QStringLiteral("0.0000"));
            p.PESEE_ORD_MAXI = numberText(next(), 4, QStringLiteral("0.0000"));
            p.PESEE_NB_X_MINEUR = plainText(next());
            p.PESEE_NB_Y_MINEUR = plainText(next());
            p.PESEE_GRID_CORRECT = blobToFile(nextBlob("P.PESEE_GRID_CORRECT"), correct, unwritten);
            p.PESEE_GRID_EVELOP = blobToFile(nextBlob("P.PESEE_GRID_EVELOP"), enveloppe, unwritten);
            p.PESEE_GRID_EXEMPLE = blobToFile(nextBlob("P.PESEE_GRID_EXEMPLE"), exemple, unwritten);
            p.PESEE_GRID_INVENTAIRE = blobToFile(nextBlob("P.PESEE_GRID_INVENTAIRE"), inventaire, unwritten);
            p.PESEE_GRID_PESEE = blobToFile(nextBlob("P.PESEE_GRID_PESEE"), pese, unwritten);
            p.PESEE_VAL_VAR1 = plainNumberText(next());
            p.PESEE_VAL_VAR2 = plainNumberText(next());
            p.PESEE_VAL_VAR3 = plainNumberText(next());
            p.PESEE_AVION_ID = plainText(next());
            p.PESEE_BARCH = plainText(next());
            p.PESEE_MASSE = numberText(next(), 2, QStringLiteral("0.00"));
            p.PESEE_MASSE_CORR = numberText(next(), 2, QStringLiteral("0.00"));
            TTypePesee& t = p.TYPEPESEE;
            t.TYPEPESEE_ID = plainText(next());
            t.TYPEPESEE_LIB = plainText(next());
            t.TYPEPESEE_FORMUL1 = plainText(next());
            t.TYPEPESEE_FORMUL2 = plainText(next());
            t.TYPEPESEE_FORMUL3 = plainText(next());
            t.TYPEPESEE_FORMUL4 = plainText(next());
            t.TYPEPESEE_FORMUL5 = plainText(next());
            t.TYPEPESEE_LIBFORMUL1 = plainText(next());
            t.TYPEPESEE_LIBFORMUL2 = plainText(next());
            t.TYPEPESEE_LIBFORMUL3 = plainText(next());
            t.TYPEPESEE_LIBFORMUL4 = plainText(next());
            t.TYPEPESEE_LIBFORMUL5 = plainText(next());
            t.TYPEPESEE_IDTYPETRAIN = plainText(next());
            t.TYPEPESEE_LEGABS = plainText(next());
            t.TYPEPESEE_LEGORD = plainText(next());
            t.TYPEPESEE_IMAGE_FILENAME = blobToFile(nextBlob("T.TYPEPESEE_IMAGE"), picture, unwritten);
            p.AVION_IMMAT = plainText(next());
            p.AVION_TYPE = plainText(next());
            p.AVION_MTOW = numberText(next(), 2, QStringLiteral("0.00"));
            // These four come from the left join and are null for the aircraft's first weighing.
            p.PREC_PESEE_MASSE = numberText(next(), 2, QStringLiteral("0.00"));
            p.PREC_PESEE_MASSE_CORR = numberText(next(), 2, QStringLiteral("0.00"));
            p.PREC_PESEE_DATE = dateText(next());
            p.PREC_PESEE_LIEU = plainText(next());
        },
        &error);
    // BLOBs over the cap are dealt with first, then working files that could not be written. Each
    // check runs only if everything before it passed, so the error kept is that of the first
    // failure.
    if (trtok)
        trtok = acceptBlobs(blobs, IBTransaction, ErrorForm::One, st, &error);
    if (trtok)
        trtok = acceptWorkingFiles(unwritten, ErrorForm::One, st, &error);
    // Nothing of a failed read is handed on: all six files go, and the fields already filled are
    // replaced by the empty record. CR and MSG have to be set after that, because the empty record
    // brings its own CR of "0".
    if (!trtok) {
        for (const QString& f : {pese, enveloppe, correct, inventaire, exemple, picture})
            removeWorkingFile(f);
        p = empty;
        p.CR = QStringLiteral("-1");
        p.MSG = error;
    }
    return p;
}

namespace {

// The columns of a weighing that its update and insert write after the
// aircraft and the user, in statement order.
QList<ColumnValue> weighingColumns(const TPesee& p)
{
    const Literal s = Literal::String;
    const Literal f = Literal::Float;
    const Literal i = Literal::Integer;
    // Both the update and the insert are built from this list, so a column added here reaches
    // both. The identifier, the aircraft, the user and time stamps and the grids are left to the
    // statements themselves.
    return {
        {QStringLiteral("PESEE_DATE"), p.PESEE_DATE, Literal::Date},
        {QStringLiteral("PESEE_LIB_NIVEAU"), p.PESEE_LIB_NIVEAU, s},
        {QStringLiteral("PESEE_LIB_REFERENCE"), p.PESEE_LIB_REFERENCE, s},
        {QStringLiteral("PESEE_LIEU"), p.PESEE_LIEU, s},
        {QStringLiteral("PESEE_TYPEPESEE_ID"), p.PESEE_TYPEPESEE_ID, i},
        {QStringLiteral("PESEE_ABS_MINI"), p.PESEE_ABS_MINI, f},
        {QStringLiteral("PESEE_ABS_MAXI"), p.PESEE_ABS_MAXI, f},
        {QStringLiteral("PESEE_ORD_MINI"), p.PESEE_ORD_MINI, f},
        {QStringLiteral("PESEE_ORD_MAXI"), p.PESEE_ORD_MAXI, f},
        {QStringLiteral("PESEE_NB_X_MINEUR"), p.PESEE_NB_X_MINEUR, i},
        {QStringLiteral("PESEE_NB_Y_MINEUR"), p.PESEE_NB_Y_MINEUR, i},
        {QStringLiteral("PESEE_VAL_VAR1"), p.PESEE_VAL_VAR1, f},
        {QStringLiteral("PESEE_VAL_VAR2"), p.PESEE_VAL_VAR2, f},
        {QStringLiteral("PESEE_VAL_VAR3"), p.PESEE_VAL_VAR3, f},
        {QStringLiteral("PESEE_MASSE"), p.PESEE_MASSE, f},
        {QStringLiteral("PESEE_MASSE_CORR"), p.PESEE_MASSE_CORR, f},
        {QStringLiteral("PESEE_BARCH"), p.PESEE_BARCH, s},
    };
}

// The five grids: column (and parameter) names and the files they come from.
QList<std::pair<QString, QString>> weighingGrids(const TPesee& p)
{
    // The first name of each pair serves twice, as the column and, after a colon, as the
    // parameter: PESEE_GRID_PESEE=:PESEE_GRID_PESEE. The second is the working file whose content
    // is bound to it.
    return {
        {QStringLiteral("PESEE_GRID_CORRECT"), p.PESEE_GRID_CORRECT},
        {QStringLiteral("PESEE_GRID_EVELOP"), p.PESEE_GRID_EVELOP},
        {QStringLiteral("PESEE_GRID_EXEMPLE"), p.PESEE_GRID_EXEMPLE},
        {QStringLiteral("PESEE_GRID_INVENTAIRE"), p.PESEE_GRID_INVENTAIRE},
        {QStringLiteral("PESEE_GRID_PESEE"), p.PESEE_GRID_PESEE},
    };
}

} // namespace

namespace {

// Sets the change stamps, with the time taken from the server's clock, and leaves the creation
// stamps out so that they keep their values.
SqlStatement weighingUpdate(const TPesee& Pesee, const QString& user)
{
    const QString comma = QStringLiteral(",");
    const QList<std::pair<QString, QString>> grids = weighingGrids(Pesee);
    SqlStatement st;
    st << QStringLiteral("UPDATE TBPESEE SET")
       << QStringLiteral("PESEE_ID=") + st.lit(Pesee.PESEE_ID, Literal::Integer) + comma
       << QStringLiteral("PESEE_AVION_ID=") + st.lit(Pesee.PESEE_AVION_ID, Literal::Integer) + comma
       << QStringLiteral("PESEE_COPEMAJ=") + st.lit(user, Literal::String) + comma
       << QStringLiteral("PESEE_DMAJ=CURRENT_TIMESTAMP,");
    st.assignments(weighingColumns(Pesee));
    // The grids end the SET list, so the last one goes without a comma; WHERE comes next.
    for (const auto& [column, file] : grids)
        st << column + QStringLiteral("=:") + column + (column == grids.last().first ? QString() : comma);
    st << QStringLiteral("WHERE PESEE_ID=") + st.lit(Pesee.PESEE_ID, Literal::Integer);
    // The statement's text holds just the parameter names; the grids' files are attached to them
    // here.
    for (const auto& [column, file] : grids)
        st.bindFile(QLatin1Char(':') + column, file);
    return st;
}

// The new row gets its identifier from the generator, not from Pesee.PESEE_ID, and RETURNING hands
// it back. Here the creation stamps are written and the change stamps are not.
SqlStatement weighingInsert(const TPesee& Pesee, const QString& user)
{
    const QString comma = QStringLiteral(",");
    const QList<ColumnValue> columns = weighingColumns(Pesee);
    const QList<std::pair<QString, QString>> grids = weighingGrids(Pesee);
    SqlStatement st;
    st << QStringLiteral("INSERT INTO TBPESEE") << QStringLiteral("(")
       << QStringLiteral("PESEE_ID,PESEE_AVION_ID,PESEE_COPECRE,PESEE_DCRE,");
    st.columnNames(columns);
    for (const auto& [column, file] : grids)
        st << column + (column == grids.last().first ? QString() : comma);
    // The values must follow the order of the names above: identifier, aircraft, user, time, then
    // the shared columns and the grids. Both halves run through the same two lists, which keeps
    // those parts aligned.
    st << QStringLiteral(")") << QStringLiteral("VALUES") << QStringLiteral("(gen_id(gen_idpesee,1),")
       << st.lit(Pesee.PESEE_AVION_ID, Literal::Integer) + comma << st.lit(user, Literal::String) + comma
       << QStringLiteral("CURRENT_TIMESTAMP,");
    st.values(columns);
    for (const auto& [column, file] : grids)
        st << QLatin1Char(':') + column + (column == grids.last().first ? QString() : comma);
    st << QStringLiteral(")")
       // The identifier this insert drew, whatever other workstations do.
       << QStringLiteral("RETURNING PESEE_ID");
    for (const auto& [column, file] : grids)
        st.bindFile(QLatin1Char(':') + column, file);
    return st;
}

} // namespace

// Handles "delete", "update" and "insert" in any case; another kind returns false before a
// statement is built. A delete goes through changeReference, since it may take away the weighing
// its aircraft refers to. The other two go through saveRecord with the checks set up below.
bool TDataModule1::UpdatePeseeById(TPesee& Pesee, const QString& typeupdate)
{
    Pesee.CR = QStringLiteral("0");
    Pesee.MSG.clear();
    const QString kind = typeupdate.toLower();
    const QString user = IBDatabase.user();

    if (kind == QLatin1String("delete")) {
        SqlStatement st;
        st << QStringLiteral("DELETE FROM TBPESEE WHERE PESEE_ID =") + st.lit(Pesee.PESEE_ID, Literal::Integer)
           // The aircraft whose reference this may have been.
           << QStringLiteral("RETURNING PESEE_AVION_ID");
        return changeReference(st, Pesee.CR, Pesee.MSG);
    }
    if (kind != QLatin1String("update") && kind != QLatin1String("insert"))
        return false;

    // The version in Pesee.storedVersion was taken by GetPeseeById from these same positions,
    // which lets the locked row be compared with what the user opened.
    GuardedSave save;
    save.lockRow = lockedWeighing;
    save.versionColumns = weighingVersionColumns();
    // Writing over a weighing archived meanwhile would open it again behind
    // its aircraft's reference.
    save.refusal = [&Pesee](const QSqlQuery& row) {
        // Refuses only when the stored row is archived and the record being saved is not. A record
        // that itself carries "Y" passes, as it would not reopen the weighing.
        return plainText(row.value(kArchiveColumn)) == QLatin1String("Y") && Pesee.PESEE_BARCH != QLatin1String("Y")
                   ? QStringLiteral("Cette pesée a été archivée sur un autre poste depuis son ouverture : vous ne "
                                    "pouvez plus la modifier.")
                   : QString();
    };
    save.changedQuestion =
        QStringLiteral("Cette pesée a été modifiée sur un autre poste depuis son ouverture. Enregistrer quand même ?");
    save.deletedQuestion = QStringLiteral(
        "Cette pesée a été supprimée sur un autre poste depuis son ouverture. L'enregistrer à nouveau ?");
    // Both statements are prepared whichever kind was asked for, and saveRecord is told by a flag
    // whether this is an insert. The question for a deleted weighing offers to save it again,
    // which an update alone could not do, as it would find no row.
    save.update = weighingUpdate(Pesee, user);
    save.insert = weighingInsert(Pesee, user);
    return saveRecord(*this, save, kind == QLatin1String("insert"), Pesee.PESEE_ID, Pesee.storedVersion, Pesee.CR,
                      Pesee.MSG);
}

// Touches the archive flag alone, so the change stamps stay as they were. The flag is one of the
// version columns, and a copy still open elsewhere without it meets the refusal in
// UpdatePeseeById. The error text is dropped here; callers get just the result.
bool TDataModule1::ArchiverPeseeById(const QString& idpesee)
{
    SqlStatement archive;
    archive << QStringLiteral("UPDATE TBPESEE SET") << QStringLiteral("PESEE_BARCH='Y'")
            << QStringLiteral("WHERE PESEE_ID=") + archive.lit(idpesee, Literal::Integer)
            << QStringLiteral("RETURNING PESEE_AVION_ID");
    QString cr, msg;
    return changeReference(archive, cr, msg);
}

// Runs a statement that returns the aircraft's identifier, then refreshes that aircraft's
// reference in the same transaction, so that the weighing and the reference change together. The
// outcome strings are written only on failure, so a caller wanting "0" for success sets it
// beforehand, as UpdatePeseeById does.
bool TDataModule1::changeReference(const SqlStatement& change, QString& cr, QString& msg)
{
    GridModel scratch;
    QString error;
    const bool ok = runTransaction(
        true, ErrorForm::Two,
        [&](WriteSteps& steps) {
            QString avionId;
            // No returned row means that no weighing had that identifier; avionId stays empty and
            // there is no reference to refresh.
            if (!steps.run(change, [&](QSqlQuery& q) { avionId = q.next() ? plainText(q.value(0)) : QString(); }))
                return;
            if (!avionId.isEmpty())
                refreshReference(steps, avionId, scratch);
        },
        &error);
    if (!ok) {
        cr = QStringLiteral("-1");
        msg = error;
    }
    return ok;
}

// Fills the grid with an aircraft's weighings and returns how many rows were added. If the read
// fails midway, trtok is false and the count covers the rows appended so far.
int TDataModule1::ChargeListePesee(const QString& idavion, GridModel& grid, bool newtransaction, bool& trtok)
{
    trtok = true;
    setListHeaders(grid, {QStringLiteral("N°"), QStringLiteral("Date"), QStringLiteral("Lieu"), QStringLiteral("Type"),
                          QStringLiteral("Appareil"), QStringLiteral("Masse mesurée"), QStringLiteral("M. Corrigéee"),
                          QStringLiteral("Archivée"), QStringLiteral("Créé par"), QStringLiteral("Créé le"),
                          QStringLiteral("Modifié par"), QStringLiteral("Modifié le")});
    // The identifier stays in the grid, but at zero width the user does not see it.
    grid.setColWidth(0, 0);
    // Without an aircraft the grid still has its headers, and the result is zero rows with trtok
    // true.
    if (idavion.isEmpty())
        return 0;

    SqlStatement st;
    // Twelve columns, matching the twelve headers above and the twelve kinds given to
    // appendListRow; the three lists have to change together. A null archive flag falls to the
    // ELSE branch and reads 'Non'. Rows come by identifier, not by date, so the line above a
    // weighing need not be the previous one that GetPeseeById finds.
    st << QStringLiteral("SELECT") << QStringLiteral("P.PESEE_ID,P.PESEE_DATE,P.PESEE_LIEU,")
       << QStringLiteral("T.TYPEPESEE_LIB,A.AVION_IMMAT,") << QStringLiteral("P.PESEE_MASSE,P.PESEE_MASSE_CORR,")
       << QStringLiteral("CASE WHEN P.PESEE_BARCH='Y' Then 'Oui' ELSE 'Non' END,")
       << QStringLiteral("P.PESEE_COPECRE,P.PESEE_DCRE,P.PESEE_COPEMAJ,P.PESEE_DMAJ")
       << QStringLiteral("FROM TBPESEE P")
       << QStringLiteral("INNER JOIN TBTYPEPESEE T ON P.PESEE_TYPEPESEE_ID=T.TYPEPESEE_ID")
       << QStringLiteral("INNER JOIN TBAVION A ON P.PESEE_AVION_ID=A.AVION_ID")
       << QStringLiteral("WHERE P.PESEE_AVION_ID=") + st.lit(idavion, Literal::Integer)
       << QStringLiteral("ORDER BY PESEE_ID ASC");

    int count = 0;
    trtok = runRead(st, newtransaction, ErrorForm::Three, [&](QSqlQuery& q) {
        while (q.next()) {
            using C = ListColumn;
            const int row = appendListRow(grid, q,
                                          {C::Text, C::Date, C::Text, C::Text, C::Text, C::Mass, C::Mass, C::Text,
                                           C::Text, C::Timestamp, C::Text, C::Timestamp});
            // Column 7 holds the CASE text, either 'Oui' or 'Non', so this greys the archived
            // weighings. Rewording 'Non' in the statement without changing it here would grey
            // every row.
            if (grid.text(7, row) != QLatin1String("Non"))
                setRowFontColor(grid, row, gridcolor::Silver);
            ++count;
        }
    });
    return count;
}

} // namespace zentrova
