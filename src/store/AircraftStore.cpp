// Aircraft: reading, browsing, writing and listing TBAVION, and each
// aircraft's reference weighing.

#include "store/AircraftStatements.h"
#include "store/ColumnText.h"
#include "store/DeletionRefusals.h"
#include "store/ListFill.h"
#include "store/ReadActions.h"
#include "store/ReferenceWeighing.h"
#include "store/StoredRow.h"
#include "store/TDataModule1.h"

#include <QSqlQuery>

namespace zentrova {

namespace {

// How many weighings an aircraft has: while it has any, it stays.
SqlStatement weighingCount(const QString& avionId)
{
    // Used both by GetNbPeseeAvion and by the check before a delete, so the number shown and the
    // number that blocks the delete come from the same query.
    SqlStatement st;
    st << QStringLiteral("SELECT COUNT(*) FROM TBPESEE")
       << QStringLiteral("WHERE PESEE_AVION_ID=") + st.lit(avionId, Literal::Integer);
    return st;
}

// An aircraft's row with its own columns in the order the aircraft read
// opens with, locked for the save's transaction.
SqlStatement lockedAircraft(const QString& id)
{
    // The columns must keep the order of the first twelve in GetAvionById, because
    // aircraftVersionColumns picks from both rows by position: index 3 is AVION_MTOW in each,
    // index 8 AVION_PREM_PESEE_LIEU. The weighing's columns are left out, as Firebird does not
    // allow WITH LOCK on a join.
    SqlStatement st;
    st << QStringLiteral("SELECT") << QStringLiteral("A.AVION_ID,A.AVION_IMMAT,A.AVION_TYPE,A.AVION_MTOW,")
       << QStringLiteral("A.AVION_COPECRE,A.AVION_DCRE,A.AVION_COPEMAJ,A.AVION_DMAJ,")
       << QStringLiteral("A.AVION_PREM_PESEE_LIEU,A.AVION_PREM_PESEE_DATE,A.AVION_PREM_PESEE_MASSE,"
                         "A.AVION_PREM_PESEE_MASSE_CORR")
       << QStringLiteral("FROM TBAVION A") << QStringLiteral("WHERE A.AVION_ID=") + st.lit(id, Literal::Integer)
       << QStringLiteral("WITH LOCK");
    return st;
}

// Of those, what a save writes: all but the creation and change stamps.
QList<int> aircraftVersionColumns() { return {0, 1, 2, 3, 8, 9, 10, 11}; }

} // namespace

SqlStatement aircraftListStatement()
{
    // The left join keeps aircraft that have no reference weighing. COALESCE falls back column by
    // column, so a reference weighing without a place shows the place of the first weighing beside
    // its own date. P.PESEE_ID has no fallback and is null when there is no reference weighing.
    // ChargeListeAircraft relies on the order of these columns.
    SqlStatement st;
    st << QStringLiteral("SELECT") << QStringLiteral("A.AVION_ID,A.AVION_IMMAT,A.AVION_TYPE,A.AVION_MTOW,")
       << QStringLiteral("COALESCE(P.PESEE_DATE,A.AVION_PREM_PESEE_DATE),")
       << QStringLiteral("COALESCE(P.PESEE_LIEU,A.AVION_PREM_PESEE_LIEU),") << QStringLiteral("P.PESEE_ID,")
       << QStringLiteral("COALESCE(P.PESEE_MASSE,A.AVION_PREM_PESEE_MASSE),")
       << QStringLiteral("COALESCE(P.PESEE_MASSE_CORR,A.AVION_PREM_PESEE_MASSE_CORR),")
       << QStringLiteral("A.AVION_COPECRE,A.AVION_DCRE,A.AVION_COPEMAJ,A.AVION_DMAJ")
       << QStringLiteral("FROM TBAVION A") << QStringLiteral("LEFT JOIN TBPESEE P")
       << QStringLiteral("ON  A.AVION_DER_PESEE_ARCH_ID=P.PESEE_ID") << QStringLiteral("ORDER BY A.AVION_IMMAT ASC");
    return st;
}

TAvion TDataModule1::InitAvion() const
{
    TAvion a;
    // "0" is the status of a record without an error; failures in this file set "-1".
    a.CR = QStringLiteral("0");
    return a;
}

// Reads one aircraft with its reference weighing. The caller must look at more than trtok: a read
// that succeeds but finds no row returns the blank record, with an empty AVION_ID.
TAvion TDataModule1::GetAvionById(const QString& id, int action, bool newtransaction, bool& trtok)
{
    TAvion a = InitAvion();
    SqlStatement st;
    st << QStringLiteral("SELECT") << QStringLiteral("A.AVION_ID,A.AVION_IMMAT,A.AVION_TYPE,A.AVION_MTOW,")
       << QStringLiteral("A.AVION_COPECRE,A.AVION_DCRE,A.AVION_COPEMAJ,A.AVION_DMAJ,")
       << QStringLiteral("A.AVION_PREM_PESEE_LIEU,A.AVION_PREM_PESEE_DATE,A.AVION_PREM_PESEE_MASSE,"
                         "A.AVION_PREM_PESEE_MASSE_CORR,")
       << QStringLiteral("P.PESEE_DATE,P.PESEE_LIEU,P.PESEE_ID,P.PESEE_MASSE,P.PESEE_MASSE_CORR,P.PESEE_TYPEPESEE_ID ")
       << QStringLiteral("FROM TBAVION A") << QStringLiteral("LEFT JOIN TBPESEE P")
       << QStringLiteral("ON  A.AVION_DER_PESEE_ARCH_ID=P.PESEE_ID");
    // The statement so far ends at the join; the lines that depend on action and id are added
    // here.
    appendActionLines(st, action, QStringLiteral("A.AVION_ID"), id, true);

    // The row is read into a copy, so that a failed read returns the untouched blank record and
    // not a half-filled one.
    TAvion found = a;
    trtok = runRead(st, newtransaction, ErrorForm::Two, [&](QSqlQuery& q) {
        if (!q.next())
            return;
        // Remembers the row as it was when opened. UpdateAvionById hands this to saveRecord, which
        // can then tell whether another workstation changed the aircraft. The creation and change
        // stamps are not part of it.
        found.storedVersion = rowVersion(q, aircraftVersionColumns());
        found.AVION_ID = plainText(q.value(0));
        found.AVION_IMMAT = plainText(q.value(1));
        found.AVION_TYPE = plainText(q.value(2));
        found.AVION_MTOW = numberText(q.value(3), 2, QStringLiteral("0.00"));
        found.AVION_COPECRE = plainText(q.value(4));
        found.AVION_DCRE = timestampText(q.value(5));
        found.AVION_COPEMAJ = plainText(q.value(6));
        found.AVION_DMAJ = timestampText(q.value(7));
        found.AVION_PREM_PESEE_LIEU = plainText(q.value(8));
        found.AVION_PREM_PESEE_DATE = dateText(q.value(9));
        found.AVION_PREM_PESEE_MASSE = numberText(q.value(10), 2, QString());
        found.AVION_PREM_PESEE_MASSE_CORR = numberText(q.value(11), 2, QString());
        // From index 12 on the values come from TBPESEE and are null for an aircraft without a
        // reference weighing.
        found.DATE_DER_PESEE = dateText(q.value(12));
        found.LIEU_DER_PESEE = plainText(q.value(13));
        found.ID_DER_PESEE = plainText(q.value(14));
        found.MASSE_DER_PESEE = numberText(q.value(15), 2, QStringLiteral("0.00"));
        found.MASSE_CORR_DER_PESEE = numberText(q.value(16), 2, QStringLiteral("0.00"));
        found.TYPEPESEEID_DER_PESEE = plainText(q.value(17));
    });
    return trtok ? found : a;
}

namespace {

// The columns of an aircraft that its update and insert write before the
// user, in statement order.
QList<ColumnValue> aircraftColumns(const TAvion& a)
{
    // One list serves both the update and the insert, so a column added here reaches both, and the
    // insert's names and values stay in the same order. A new column must also be added to both
    // reads and to the version columns if changes to it are to be noticed.
    const Literal s = Literal::String;
    const Literal f = Literal::Float;
    return {
        {QStringLiteral("AVION_IMMAT"), a.AVION_IMMAT, s},
        {QStringLiteral("AVION_TYPE"), a.AVION_TYPE, s},
        {QStringLiteral("AVION_MTOW"), a.AVION_MTOW, f},
        {QStringLiteral("AVION_PREM_PESEE_DATE"), a.AVION_PREM_PESEE_DATE, Literal::Date},
        {QStringLiteral("AVION_PREM_PESEE_LIEU"), a.AVION_PREM_PESEE_LIEU, s},
        {QStringLiteral("AVION_PREM_PESEE_MASSE"), a.AVION_PREM_PESEE_MASSE, f},
        {QStringLiteral("AVION_PREM_PESEE_MASSE_CORR"), a.AVION_PREM_PESEE_MASSE_CORR, f},
    };
}

SqlStatement aircraftUpdate(const TAvion& Avion, const QString& user)
{
    SqlStatement st;
    st << QStringLiteral("UPDATE TBAVION SET");
    // The next line starts with a column name and no comma, so assignments() has to end its own
    // text with one.
    st.assignments(aircraftColumns(Avion));
    // An update writes only the change stamps, and an insert only the creation stamps. The time
    // comes from the database server, so the clocks of the workstations play no part.
    st << QStringLiteral("AVION_COPEMAJ=") + st.lit(user, Literal::String) + QLatin1Char(',')
       << QStringLiteral("AVION_DMAJ=CURRENT_TIMESTAMP")
       << QStringLiteral("WHERE AVION_ID=") + st.lit(Avion.AVION_ID, Literal::Integer);
    return st;
}

SqlStatement aircraftInsert(const TAvion& Avion, const QString& user)
{
    const QList<ColumnValue> columns = aircraftColumns(Avion);
    SqlStatement st;
    st << QStringLiteral("INSERT INTO TBAVION (AVION_ID,");
    // As in the update, columnNames() and values() must leave a trailing comma. The user and the
    // time come last in both lists, and the identifier first.
    st.columnNames(columns);
    st << QStringLiteral("AVION_COPECRE,AVION_DCRE)") << QStringLiteral("VALUES")
       << QStringLiteral("(gen_id(gen_idavion,1),");
    st.values(columns);
    st << st.lit(user, Literal::String) + QLatin1Char(',')
       << QStringLiteral("CURRENT_TIMESTAMP)")
       // The identifier this insert drew, whatever other workstations do.
       << QStringLiteral("RETURNING AVION_ID");
    return st;
}

} // namespace

// Saves or deletes an aircraft according to typeupdate, in any letter case. The outcome goes back
// in CR and MSG as well as in the return value; MSG starts as the success text and is replaced on
// failure.
bool TDataModule1::UpdateAvionById(TAvion& Avion, const QString& typeupdate)
{
    Avion.CR = QStringLiteral("0");
    Avion.MSG = QStringLiteral("Modification effectuée");
    const QString kind = typeupdate.toLower();
    const QString user = IBDatabase.user();

    SqlStatement st;
    if (kind == QLatin1String("update") || kind == QLatin1String("insert")) {
        // Carries what saveRecord needs to compare the locked row with storedVersion and to ask
        // the user before overwriting. Both statements are prepared even for an update, because an
        // aircraft deleted in the meantime may be saved again as a new row.
        GuardedSave save;
        save.lockRow = lockedAircraft;
        save.versionColumns = aircraftVersionColumns();
        save.changedQuestion = QStringLiteral(
            "Cet appareil a été modifié sur un autre poste depuis son ouverture. Enregistrer quand même ?");
        save.deletedQuestion = QStringLiteral(
            "Cet appareil a été supprimé sur un autre poste depuis son ouverture. L'enregistrer à nouveau ?");
        save.update = aircraftUpdate(Avion, user);
        save.insert = aircraftInsert(Avion, user);
        return saveRecord(*this, save, kind == QLatin1String("insert"), Avion.AVION_ID, Avion.storedVersion, Avion.CR,
                          Avion.MSG);
    } else if (kind == QLatin1String("delete")) {
        st << QStringLiteral("DELETE FROM TBAVION WHERE AVION_ID =") + st.lit(Avion.AVION_ID, Literal::Integer);
        QString error;
        // The count, the delete and the recomputation run in one new transaction, so a failure in
        // a later step does not leave the earlier ones in place.
        const bool ok = runTransaction(
            true, ErrorForm::Two,
            [&](WriteSteps& steps) {
                // Said in a sentence rather than as the key's refusal.
                int weighings = 0;
                // A count that fails ends the steps here, so the delete is not tried on an unknown
                // number of weighings.
                if (!steps.run(weighingCount(Avion.AVION_ID),
                               [&](QSqlQuery& q) { weighings = q.next() ? q.value(0).toInt() : 0; }))
                    return;
                if (weighings > 0) {
                    // With 3 weighings, for instance, the refusal carries a sentence built from
                    // that number and the DELETE is not run.
                    steps.refuse(aircraftHasWeighings(weighings));
                    return;
                }
                // The recomputation follows only a delete that went through.
                if (steps.run(st))
                    steps.run(referenceRecomputation(Avion.AVION_ID));
            },
            &error);
        if (!ok) {
            Avion.CR = QStringLiteral("-1");
            Avion.MSG = error;
        }
        return ok;
    }
    return false;
}

// Refreshes the reference weighing stored for the aircraft. Of Avion only the identifier is used;
// CR and MSG change only on failure, so on success they keep what an earlier call left there.
bool TDataModule1::UpdateAvionDerPeseeArchivee(bool newtransaction, TAvion& Avion)
{
    // refreshReference needs a grid to work with; nothing here reads it afterwards.
    GridModel scratch;
    QString error;
    const bool ok = runTransaction(
        newtransaction, ErrorForm::Two, [&](WriteSteps& steps) { refreshReference(steps, Avion.AVION_ID, scratch); },
        &error);
    if (!ok) {
        Avion.CR = QStringLiteral("-1");
        Avion.MSG = error;
    }
    return ok;
}

int TDataModule1::GetNbPeseeAvion(const QString& idavion, bool newtransaction, bool& trtok)
{
    int count = 0;
    trtok = runRead(weighingCount(idavion), newtransaction, ErrorForm::Two,
                    [&](QSqlQuery& q) { count = q.next() ? q.value(0).toInt() : 0; });
    // A failed read also returns 0, so the caller must check trtok before taking 0 to mean that
    // there are no weighings.
    return trtok ? count : 0;
}

// Fills the register's grid and returns the number of rows appended. The number is returned even
// when the read fails, so trtok has to be checked as well.
int TDataModule1::ChargeListeAircraft(GridModel& grid, bool newtransaction, bool& trtok)
{
    setListHeaders(grid, {QStringLiteral("N°"), QStringLiteral("Immat"), QStringLiteral("Type"), QStringLiteral("MTOW"),
                          QStringLiteral("Date dernière pesée"), QStringLiteral("Lieu dernière pesée"),
                          QStringLiteral("Id dernière pesée"), QStringLiteral("Masse dernière pesée"),
                          QStringLiteral("M. Corr. dernière pesée"), QStringLiteral("Créé par"),
                          QStringLiteral("Créé le"), QStringLiteral("Modifié par"), QStringLiteral("Modifié le")});
    // Columns count from zero: 6 is the identifier of the reference weighing, kept in the grid for
    // code to read but given no width.
    grid.setColWidth(6, 0);

    const SqlStatement st = aircraftListStatement();

    int count = 0;
    trtok = runRead(st, newtransaction, ErrorForm::Three, [&](QSqlQuery& q) {
        while (q.next()) {
            using C = ListColumn;
            // The thirteen kinds match the columns of aircraftListStatement and the headers above
            // one by one: index 3 is the MTOW, a mass, and index 4 a date. A column added to one
            // must be added to the others.
            appendListRow(grid, q,
                          {C::Text, C::Text, C::Text, C::Mass, C::Date, C::Text, C::Text, C::Mass, C::Mass, C::Text,
                           C::Timestamp, C::Text, C::Timestamp});
            ++count;
        }
    });
    return count;
}

// Lists the registrations of the aircraft weighed with a given weighing type. DISTINCT names an
// aircraft once however many such weighings it has; without ORDER BY the order is up to the
// server.
QStringList TDataModule1::GetListeAircraftDependOnTypePesee(const QString& idtyppesee, bool newtransaction, bool& trtok)
{
    QStringList immats;
    SqlStatement st;
    st << QStringLiteral("select distinct A.AVION_IMMAT FROM TBAVION A") << QStringLiteral("INNER JOIN TBPESEE P")
       << QStringLiteral("ON P.PESEE_AVION_ID=A.AVION_ID")
       << QStringLiteral("Where P.PESEE_TYPEPESEE_ID = ") + st.lit(idtyppesee, Literal::Integer);
    trtok = runRead(st, newtransaction, ErrorForm::Five, [&](QSqlQuery& q) {
        while (q.next())
            immats.append(plainText(q.value(0)).trimmed().toUpper());
    });
    // Drops whatever was gathered before a failure, so the caller gets a complete list or an empty
    // one. An empty list with trtok true means that no aircraft uses the type.
    if (!trtok)
        immats.clear();
    return immats;
}

} // namespace zentrova
