// Weighing types: the templates of weighings, in TBTYPEPESEE.

#include "engine/NumberText.h"
#include "platform/MessageService.h"
#include "platform/WorkingFileNames.h"
#include "store/BlobFiles.h"
#include "store/CappedBlobs.h"
#include "store/ColumnText.h"
#include "store/ListFill.h"
#include "store/Pictures.h"
#include "store/ReadActions.h"
#include "store/StandardTypes.h"
#include "store/TDataModule1.h"

#include <QFile>
#include <QSqlQuery>

namespace zentrova {

TTypePesee TDataModule1::InitTypepesee() const { return TTypePesee{}; }

// Reads one type and writes its two BLOBs out to files. Two records are kept: t stays blank and is
// what a failure returns, found is filled from the row. The read is judged in three stages, each
// only if the one before passed: runRead itself, then acceptBlobs for the capped contents, then
// acceptWorkingFiles for the envelope file.
TTypePesee TDataModule1::GetTypePeseeById(const QString& id, int action, bool newtransaction, bool& trtok)
{
    TTypePesee t = InitTypepesee();
    t.CR = QStringLiteral("0");
    const QString picture = fileNames::readTypePicture(appimagedir, id);
    const QString envelope = fileNames::readTypeEnvelope(appworkdir, id);
    // The picture is in the image folder, which other runs read too: it is
    // replaced once the row is read, not removed before.
    removeWorkingFile(envelope);

    SqlStatement st;
    // The row is read by position below, 0 to 29, so a column added in the middle shifts every
    // index after it. The two BLOB lengths stand at the end, at 28 and 29, away from their
    // contents at 17 and 27.
    st << QStringLiteral("SELECT TYPEPESEE_ID,     TYPEPESEE_LIB    ,TYPEPESEE_IDTYPETRAIN,")
       << QStringLiteral("       TYPEPESEE_LIB_NIVEAU,TYPEPESEE_LIB_REFERENCE,")
       << QStringLiteral("       TYPEPESEE_FORMUL1,TYPEPESEE_FORMUL2,")
       << QStringLiteral("       TYPEPESEE_FORMUL3,TYPEPESEE_FORMUL4,") << QStringLiteral("       TYPEPESEE_FORMUL5,")
       << QStringLiteral("       TYPEPESEE_LIBFORMUL1,TYPEPESEE_LIBFORMUL2,")
       << QStringLiteral("       TYPEPESEE_LIBFORMUL3,TYPEPESEE_LIBFORMUL4,")
       << QStringLiteral("       TYPEPESEE_LIBFORMUL5,") << QStringLiteral("       TYPEPESEE_LEGABS,TYPEPESEE_LEGORD,")
       << QStringLiteral("       ") + cappedBlob(QStringLiteral("TYPEPESEE_IMAGE")) + QLatin1Char(',')
       << QStringLiteral("       TYPEPESEE_ABS_MINI,TYPEPESEE_ABS_MAXI,")
       << QStringLiteral("       TYPEPESEE_ORD_MINI,TYPEPESEE_ORD_MAXI,")
       << QStringLiteral("       TYPEPESEE_NB_X_MINEUR,TYPEPESEE_NB_Y_MINEUR,")
       << QStringLiteral("       TYPEPESEE_VAL_VAR1,") << QStringLiteral("       TYPEPESEE_VAL_VAR2,")
       << QStringLiteral("       TYPEPESEE_VAL_VAR3,")
       << QStringLiteral("       ") + cappedBlob(QStringLiteral("TYPEPESEE_GRID_EVELOP")) + QLatin1Char(',')
       << QStringLiteral("       ") + blobLength(QStringLiteral("TYPEPESEE_IMAGE")) + QLatin1Char(',') +
              blobLength(QStringLiteral("TYPEPESEE_GRID_EVELOP"))
       << QStringLiteral("FROM TBTYPEPESEE ");
    appendActionLines(st, action, QStringLiteral("TYPEPESEE_ID"), id, true);

    TTypePesee found = t;
    QString error;
    QStringList unwritten;
    CappedBlobs blobs;
    trtok = runRead(
        st, newtransaction, ErrorForm::One,
        [&](QSqlQuery& q) {
            // Finding no row is not a failure: found is still blank with CR "0", so the caller has
            // to look at the empty TYPEPESEE_ID. The picture file goes, since no row stands behind
            // it.
            if (!q.next()) {
                removeWorkingFile(picture);
                return;
            }
            found.TYPEPESEE_ID = plainText(q.value(0));
            found.TYPEPESEE_LIB = plainText(q.value(1));
            found.TYPEPESEE_IDTYPETRAIN = plainText(q.value(2));
            found.TYPEPESEE_LIB_NIVEAU = plainText(q.value(3));
            found.TYPEPESEE_LIB_REFERENCE = plainText(q.value(4));
            // Labels typed with spaces around "=" are the same labels.
            found.TYPEPESEE_FORMUL1 = NormaliseEgal(plainText(q.value(5)));
            found.TYPEPESEE_FORMUL2 = NormaliseEgal(plainText(q.value(6)));
            found.TYPEPESEE_FORMUL3 = NormaliseEgal(plainText(q.value(7)));
            found.TYPEPESEE_FORMUL4 = NormaliseEgal(plainText(q.value(8)));
            found.TYPEPESEE_FORMUL5 = NormaliseEgal(plainText(q.value(9)));
            found.TYPEPESEE_LIBFORMUL1 = plainText(q.value(10));
            found.TYPEPESEE_LIBFORMUL2 = plainText(q.value(11));
            found.TYPEPESEE_LIBFORMUL3 = plainText(q.value(12));
            found.TYPEPESEE_LIBFORMUL4 = plainText(q.value(13));
            found.TYPEPESEE_LIBFORMUL5 = plainText(q.value(14));
            found.TYPEPESEE_LEGABS = plainText(q.value(15));
            found.TYPEPESEE_LEGORD = plainText(q.value(16));
            const QVariant image = blobs.take(q.value(17), q.value(28), QStringLiteral("TYPEPESEE_IMAGE"));
            const QVariant envelopeGrid = blobs.take(q.value(27), q.value(29), QStringLiteral("TYPEPESEE_GRID_EVELOP"));
            // Both BLOBs are taken before either file is written, so a refusal of one leaves no
            // new file from the other. The lambda cannot fail the read itself, so the refusal is
            // raised after runRead.
            if (!blobs.refusal().isEmpty())
                return;
            found.TYPEPESEE_IMAGE_FILENAME = blobToSharedFile(image, picture);
            found.TYPEPESEE_ABS_MINI = plainNumberText(q.value(18));
            found.TYPEPESEE_ABS_MAXI = plainNumberText(q.value(19));
            found.TYPEPESEE_ORD_MINI = plainNumberText(q.value(20));
            found.TYPEPESEE_ORD_MAXI = plainNumberText(q.value(21));
            found.TYPEPESEE_NB_X_MINEUR = plainText(q.value(22));
            found.TYPEPESEE_NB_Y_MINEUR = plainText(q.value(23));
            found.TYPEPESEE_VAL_VAR1 = plainNumberText(q.value(24));
            found.TYPEPESEE_VAL_VAR2 = plainNumberText(q.value(25));
            found.TYPEPESEE_VAL_VAR3 = plainNumberText(q.value(26));
            found.TYPEPESEE_GRID_EVELOP = blobToFile(envelopeGrid, envelope, unwritten);
        },
        &error);
    if (trtok)
        trtok = acceptBlobs(blobs, IBTransaction, ErrorForm::One, st, &error);
    // A failed write must not leave an envelope behind under its usual name.
    if (trtok && !acceptWorkingFiles(unwritten, ErrorForm::One, st, &error)) {
        trtok = false;
        removeWorkingFile(envelope);
    }
    // t and not found goes back, so a failed read never hands over a half-filled record.
    if (!trtok) {
        t.CR = QStringLiteral("-1");
        t.MSG = error;
        return t;
    }
    return found;
}

namespace {

// The columns a type's update and insert write, in statement order.
QList<ColumnValue> typeColumns(const TTypePesee& t)
{
    // Update and insert share this list, which keeps names and values in step between them. The
    // identifier and the two BLOBs are left out: the identifier is placed differently in each
    // statement, and the BLOBs are bound from files.
    const Literal s = Literal::String;
    // The chart limits go as integers, as the types have always been
    // written; they may carry a decimal point all the same ("2.4").
    const Literal i = Literal::Integer;
    // Under the rules of SqlString, Float takes a decimal comma, so "1,25" is written as 1.25,
    // while Integer refuses a comma and wants the point.
    const Literal f = Literal::Float;
    return {
        {QStringLiteral("TYPEPESEE_LIB"), t.TYPEPESEE_LIB, s},
        {QStringLiteral("TYPEPESEE_IDTYPETRAIN"), t.TYPEPESEE_IDTYPETRAIN, i},
        {QStringLiteral("TYPEPESEE_LIB_NIVEAU"), t.TYPEPESEE_LIB_NIVEAU, s},
        {QStringLiteral("TYPEPESEE_LIB_REFERENCE"), t.TYPEPESEE_LIB_REFERENCE, s},
        {QStringLiteral("TYPEPESEE_FORMUL1"), t.TYPEPESEE_FORMUL1, s},
        {QStringLiteral("TYPEPESEE_FORMUL2"), t.TYPEPESEE_FORMUL2, s},
        {QStringLiteral("TYPEPESEE_FORMUL3"), t.TYPEPESEE_FORMUL3, s},
        {QStringLiteral("TYPEPESEE_FORMUL4"), t.TYPEPESEE_FORMUL4, s},
        {QStringLiteral("TYPEPESEE_FORMUL5"), t.TYPEPESEE_FORMUL5, s},
        {QStringLiteral("TYPEPESEE_LIBFORMUL1"), t.TYPEPESEE_LIBFORMUL1, s},
        {QStringLiteral("TYPEPESEE_LIBFORMUL2"), t.TYPEPESEE_LIBFORMUL2, s},
        {QStringLiteral("TYPEPESEE_LIBFORMUL3"), t.TYPEPESEE_LIBFORMUL3, s},
        {QStringLiteral("TYPEPESEE_LIBFORMUL4"), t.TYPEPESEE_LIBFORMUL4, s},
        {QStringLiteral("TYPEPESEE_LIBFORMUL5"), t.TYPEPESEE_LIBFORMUL5, s},
        {QStringLiteral("TYPEPESEE_LEGABS"), t.TYPEPESEE_LEGABS, s},
        {QStringLiteral("TYPEPESEE_LEGORD"), t.TYPEPESEE_LEGORD, s},
        {QStringLiteral("TYPEPESEE_ABS_MINI"), t.TYPEPESEE_ABS_MINI, i},
        {QStringLiteral("TYPEPESEE_ABS_MAXI"), t.TYPEPESEE_ABS_MAXI, i},
        {QStringLiteral("TYPEPESEE_ORD_MINI"), t.TYPEPESEE_ORD_MINI, i},
        {QStringLiteral("TYPEPESEE_ORD_MAXI"), t.TYPEPESEE_ORD_MAXI, i},
        {QStringLiteral("TYPEPESEE_NB_X_MINEUR"), t.TYPEPESEE_NB_X_MINEUR, i},
        {QStringLiteral("TYPEPESEE_NB_Y_MINEUR"), t.TYPEPESEE_NB_Y_MINEUR, i},
        {QStringLiteral("TYPEPESEE_VAL_VAR1"), t.TYPEPESEE_VAL_VAR1, f},
        {QStringLiteral("TYPEPESEE_VAL_VAR2"), t.TYPEPESEE_VAL_VAR2, f},
        {QStringLiteral("TYPEPESEE_VAL_VAR3"), t.TYPEPESEE_VAL_VAR3, f},
    };
}

// Only the paths are given here. executeStatement reads the files just before it prepares the
// statement, so they have to stay in place until then. The parameter names must match the
// placeholders in both the update and the insert.
void bindTypeFiles(SqlStatement& st, const TTypePesee& t)
{
    st.bindFile(QStringLiteral(":TYPEPESEE_IMAGE"), t.TYPEPESEE_IMAGE_FILENAME);
    st.bindFile(QStringLiteral(":TYPEPESEE_GRID_EVELOP"), t.TYPEPESEE_GRID_EVELOP);
}

// The insert of a type whose identifier is given by idValue: the
// generator's next value, or a number the caller has chosen.
SqlStatement typeInsert(const TTypePesee& t, const QString& idValue)
{
    // idValue goes into the text as it stands, with no literal check, so it has to come from the
    // program: the generator call or a number made here.
    const QList<ColumnValue> columns = typeColumns(t);
    SqlStatement st;
    st << QStringLiteral("INSERT INTO TBTYPEPESEE") << QStringLiteral("(") << QStringLiteral("TYPEPESEE_ID,");
    // Names and values come from the same list and are framed alike, identifier first and BLOBs
    // last, because SQL matches the two halves by position only.
    st.columnNames(columns);
    st << QStringLiteral("TYPEPESEE_IMAGE,") << QStringLiteral("TYPEPESEE_GRID_EVELOP") << QStringLiteral(")")
       << QStringLiteral("VALUES") << QStringLiteral("(") << idValue + QLatin1Char(',');
    st.values(columns);
    st << QStringLiteral(":TYPEPESEE_IMAGE,") << QStringLiteral(":TYPEPESEE_GRID_EVELOP") << QStringLiteral(")")
       << QStringLiteral("RETURNING TYPEPESEE_ID");
    bindTypeFiles(st, t);
    return st;
}

} // namespace

// Turns the asked change, named in any letter case, into one statement. Updates and inserts are
// run by writeRecord; a delete leaves by its own path, since it has to check the type's weighings
// and set the aircraft's references again within the same transaction. CR and MSG are reset first,
// so an earlier failure does not linger in the record.
bool TDataModule1::UpdateTypePeseeById(TTypePesee& TypePesee, const QString& typeupdate)
{
    TypePesee.CR = QStringLiteral("0");
    TypePesee.MSG.clear();
    const QString kind = typeupdate.toLower();
    const TTypePesee& t = TypePesee;

    SqlStatement st;
    if (kind == QLatin1String("update")) {
        st << QStringLiteral("UPDATE TBTYPEPESEE SET ");
        // The picture's assignment follows directly, so this list has to end with a comma.
        st.assignments(typeColumns(t));
        st << QStringLiteral("TYPEPESEE_IMAGE = :TYPEPESEE_IMAGE,")
           << QStringLiteral("TYPEPESEE_GRID_EVELOP = :TYPEPESEE_GRID_EVELOP")
           << QStringLiteral("WHERE TYPEPESEE_ID=") + st.lit(t.TYPEPESEE_ID, Literal::Integer);
        bindTypeFiles(st, t);
    } else if (kind == QLatin1String("insert")) {
        // The server hands out the number, so two workstations inserting at once get different
        // ones. A generator step is not undone by a rollback, so a failed insert may leave a gap
        // in the numbers.
        st = typeInsert(t, QStringLiteral("gen_id(gen_idtypepesee,1)"));
    } else if (kind == QLatin1String("delete")) {
        st << QStringLiteral("DELETE FROM TBTYPEPESEE")
           << QStringLiteral("WHERE TYPEPESEE_ID=") + st.lit(t.TYPEPESEE_ID, Literal::Integer);
        return deleteTypePesee(TypePesee, st);
    } else {
        return false;
    }

    return writeRecord({st}, kind == QLatin1String("insert"), TypePesee.TYPEPESEE_ID, TypePesee.CR, TypePesee.MSG);
}

namespace {

// Gives one row per aircraft that has weighings of the type, counting its archived ones and then
// all of them. For an aircraft with three such weighings, one of them marked 'Y', the row ends in
// 1 and 3. The identifier closes the sort so that equal AVION_IMMAT values keep a fixed order.
SqlStatement usageStatement(const QString& idtyppesee)
{
    SqlStatement st;
    st << QStringLiteral("SELECT A.AVION_ID,A.AVION_IMMAT,")
       << QStringLiteral("       SUM(CASE WHEN P.PESEE_BARCH='Y' THEN 1 ELSE 0 END),COUNT(*)")
       << QStringLiteral("FROM TBPESEE P") << QStringLiteral("INNER JOIN TBAVION A ON P.PESEE_AVION_ID=A.AVION_ID")
       << QStringLiteral("WHERE P.PESEE_TYPEPESEE_ID=") + st.lit(idtyppesee, Literal::Integer)
       << QStringLiteral("GROUP BY A.AVION_ID,A.AVION_IMMAT")
       << QStringLiteral("ORDER BY UPPER(TRIM(A.AVION_IMMAT)),A.AVION_ID");
    return st;
}

// Rows are appended, so usage has to arrive empty, and the braces rely on its members standing in
// the order of the select.
void readUsage(QSqlQuery& q, TTypePeseeUsage& usage)
{
    while (q.next())
        usage.aircraft.append({plainText(q.value(0)), plainText(q.value(1)), q.value(2).toInt(), q.value(3).toInt()});
}

} // namespace

TTypePeseeUsage TDataModule1::GetUsageTypePesee(const QString& idtyppesee, bool newtransaction, bool& trtok)
{
    TTypePeseeUsage usage;
    trtok = runRead(usageStatement(idtyppesee), newtransaction, ErrorForm::Five,
                    [&](QSqlQuery& q) { readUsage(q, usage); });
    // The commit can fail after the rows were read, hence the blank usage in that case.
    return trtok ? usage : TTypePeseeUsage{};
}

// Refuses or deletes, then sets references again, all in one transaction. The usage is read first
// because the weighings go with their type, and with them the means of finding which aircraft are
// affected.
bool TDataModule1::deleteTypePesee(TTypePesee& TypePesee, const SqlStatement& deletion)
{
    GridModel scratch;
    QString error;
    const bool ok = runTransaction(
        true, ErrorForm::Two,
        [&](WriteSteps& steps) {
            // Read again here: another workstation may have archived one
            // since the operator was asked.
            TTypePeseeUsage usage;
            if (!steps.run(usageStatement(TypePesee.TYPEPESEE_ID), [&](QSqlQuery& q) { readUsage(q, usage); }))
                return;
            // One archived weighing on any aircraft is enough to stop the deletion.
            if (usage.archived() > 0) {
                steps.refuse(typeUsedByArchivedWeighings(usage));
                return;
            }
            if (!steps.run(deletion))
                return;
            // Run after the deletion, so that each reference is chosen among the weighings that
            // remain. refreshReference returns nothing: a failure is carried by steps, and
            // runTransaction then undoes the deletion too.
            for (const TTypePeseeUsage::Aircraft& a : usage.aircraft)
                refreshReference(steps, a.AVION_ID, scratch);
        },
        &error);
    if (!ok) {
        TypePesee.CR = QStringLiteral("-1");
        TypePesee.MSG = error;
    }
    return ok;
}

int TDataModule1::ChargeListeTypePesee(GridModel& grid, bool newtransaction, bool& trtok)
{
    setListHeaders(
        grid, {QStringLiteral("N°"), QStringLiteral("Libellé"), QStringLiteral("Détail"), QStringLiteral("Schéma")});
    // One width for each header above; the loop's 4 has to follow if a column is added.
    const int widths[] = {30, 100, 180, 400};
    for (int c = 0; c < 4; ++c)
        grid.setColWidth(c, widths[c]);

    SqlStatement st;
    // This row is read by position as well, 0 to 16. The envelope is not fetched, as the list does
    // not show it.
    st << QStringLiteral("SELECT TYPEPESEE_ID,     TYPEPESEE_LIB,")
       << QStringLiteral("       TYPEPESEE_LIBFORMUL1, TYPEPESEE_FORMUL1, TYPEPESEE_VAL_VAR1,")
       << QStringLiteral("       TYPEPESEE_LIBFORMUL2, TYPEPESEE_FORMUL2, TYPEPESEE_VAL_VAR2,")
       << QStringLiteral("       TYPEPESEE_LIBFORMUL3, TYPEPESEE_FORMUL3, TYPEPESEE_VAL_VAR3,")
       << QStringLiteral("       TYPEPESEE_LIBFORMUL4, TYPEPESEE_FORMUL4,")
       << QStringLiteral("       TYPEPESEE_LIBFORMUL5, TYPEPESEE_FORMUL5,")
       << QStringLiteral("       ") + cappedBlob(QStringLiteral("TYPEPESEE_IMAGE")) + QLatin1Char(',') +
              blobLength(QStringLiteral("TYPEPESEE_IMAGE"))
       << QStringLiteral("FROM TBTYPEPESEE ") << QStringLiteral("ORDER BY TYPEPESEE_ID ASC");

    trtok = runRead(st, newtransaction, ErrorForm::One, [&](QSqlQuery& q) {
        while (q.next()) {
            const int row = appendListRow(grid);
            grid.setRowHeight(row, 180);
            const QString id = plainText(q.value(0));
            grid.setText(0, row, id);
            grid.setText(1, row, plainText(q.value(1)));
            // Ten lines in a fixed order: a title, then a label with its value, for each of the
            // three variables, and a title and formula for the last two. Label and value are
            // joined without a space, so a label "a=" and a value of 12 read "a=12". An empty
            // column still takes its line.
            const QStringList detail{plainText(q.value(2)),  plainText(q.value(3)) + plainNumberText(q.value(4)),
                                     plainText(q.value(5)),  plainText(q.value(6)) + plainNumberText(q.value(7)),
                                     plainText(q.value(8)),  plainText(q.value(9)) + plainNumberText(q.value(10)),
                                     plainText(q.value(11)), plainText(q.value(12)),
                                     plainText(q.value(13)), plainText(q.value(14))};
            grid.setText(2, row, detail.join(QLatin1Char('\r')));

            const QString picture = fileNames::listTypePicture(appimagedir, id);
            const QString thumb = fileNames::listTypeThumbnail(appimagedir, id);
            // Both stay in place while this run reads, for another run may
            // be showing them; each is replaced only when it changes. A
            // picture over the cap is left out of the list, unread; opening
            // its type says why.
            CappedBlobs unread;
            // An empty result means there is no picture file to work from, and the short circuit
            // then skips the resize. In both cases an old thumbnail could show a picture the type
            // no longer has, so it is removed. The width asked for is 10 less than the column's:
            // 400 gives 390.
            if (blobToSharedFile(unread.take(q.value(15), q.value(16), QString()), picture).isEmpty() ||
                !ResizeImage(picture, thumb, grid.colWidth(3) - 10))
                removeWorkingFile(thumb);
            grid.setPicture(3, row, QFile::exists(thumb) ? thumb : QString());
        }
    });
    // Failure is told by trtok alone; the grid may then already hold some rows.
    return 0;
}

// Replaces the whole content of TBTYPEPESEE by the standard set. An absent file stops it before
// any transaction and existing weighings stop it inside one; only then are the old types deleted,
// the new ones inserted and the generator set.
bool TDataModule1::EnregTypePeseeDefaut(bool newtransaction)
{
    // A write like any other: its own transaction, committed at the end.
    Q_UNUSED(newtransaction);
    const QList<TTypePesee> types = standardWeighingTypes(ModeleDir);
    // Every standard file must be there before anything changes.
    for (const TTypePesee& t : types)
        for (const QString& file : {t.TYPEPESEE_IMAGE_FILENAME, t.TYPEPESEE_GRID_EVELOP})
            if (!file.isEmpty() && !QFile::exists(file)) {
                messages().information(file + QStringLiteral(" est absent"));
                return false;
            }

    const SqlStatement weighings{QStringLiteral("SELECT COUNT(*) FROM TBPESEE")};
    const SqlStatement purge{QStringLiteral("DELETE FROM TBTYPEPESEE")};
    // The types take 1 to 10 from their place in the set rather than from
    // the generator, which is then set past them. Only the owner may set
    // it, so it comes last: a refusal there undoes the rest with it.
    const SqlStatement reset{QStringLiteral("SET GENERATOR gen_idtypepesee TO ") + QString::number(types.size())};
    return runTransaction(true, ErrorForm::Two, [&](WriteSteps& steps) {
        int held = 0;
        // The count is taken in the same transaction as the purge; COUNT yields a row even for an
        // empty table, holding 0.
        if (!steps.run(weighings, [&](QSqlQuery& q) { held = q.next() ? q.value(0).toInt() : 0; }))
            return;
        // Weighings go with their type: replacing the types would erase them.
        if (held > 0) {
            steps.refuse(QStringLiteral("La base contient des pesées : les types de pesée standard ne peuvent pas "
                                        "remplacer les types existants."));
            return;
        }
        if (!steps.run(purge))
            return;
        // With ten types, i runs from 0 to 9 and the identifiers from 1 to 10; the generator is
        // then set to 10, and the next ordinary insert draws 11.
        for (int i = 0; i < types.size(); ++i)
            if (!steps.run(typeInsert(types[i], QString::number(i + 1))))
                return;
        // The result is not tested, as this is the last step: runTransaction asks steps whether
        // anything failed.
        steps.run(reset, {},
                  QStringLiteral("Seul le propriétaire de la base peut réinitialiser le générateur gen_idtypepesee : "
                                 "les types de pesée standard n'ont pas été enregistrés."));
    });
}

} // namespace zentrova
