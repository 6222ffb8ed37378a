/*
 * Fills the register in one transaction over an owner connection: one weighing type, then the
 * aircraft, then the archived weighings with the update that ties them to their aircraft. The
 * values are computed from the row number alone, so repeated fills give the same rows and timings
 * can be compared. The flag ok carries the first failure through the later steps, which are then
 * skipped, and the shared error text is returned after a rollback. The database must already have
 * been opened.
 */
#include "BenchFleet.h"

#include "BenchDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

namespace zentrova::bench {

namespace {

// Runs one prepared statement per row; the caller binds the values.
struct Inserter {
    QSqlQuery query;
    // Points at the one error text of fillFleet, shared by its four inserters, and must outlive
    // them.
    QString* error;
    bool exec()
    {
        if (query.exec())
            return true;
        *error = serverText(query.lastError()) + QStringLiteral(" in ") + query.lastQuery();
        return false;
    }
};

// Every tenth aircraft has an archived weighing as its reference.
constexpr int kWithReference = 10;
// Identifiers well away from those the generators hand out, so the
// weighings the data module inserts never meet them.
constexpr int kFleetTypeId = 1;
// Added to the aircraft's number: aircraft 10 gets weighing 500010 and aircraft 10000 gets 510000.
constexpr int kFleetWeighingBase = 500000;

// Registrations in no particular order, so the list's ORDER BY has a real
// sort to do: i * 7919 runs through every four-letter suffix once.
QString registration(int i)
{
    // 7919 shares no factor with 26, so no suffix returns before all 456,976 are used. The digits
    // in base 26 are then written from the right: i = 1 gives 7919, whose remainders 15, 18, 11
    // and 0 make F-ALSP. The product is taken in 64 bits because an int would overflow past i =
    // 271181.
    int n = int((qint64(i) * 7919) % (26 * 26 * 26 * 26));
    QString suffix(4, QLatin1Char('A'));
    for (int k = 3; k >= 0; --k, n /= 26)
        suffix[k] = QLatin1Char(char('A' + n % 26));
    return QStringLiteral("F-") + suffix;
}

// Masses as scales give them, to the hundredth: mostly values a double
// cannot hold exactly, as in real registers.
double kilograms(int hundredths) { return hundredths / 100.0; }

} // namespace

QString fillFleet(const BenchDatabase& db)
{
    static const char* const types[] = {"DR400-120",   "DR400-140B",  "Cessna 172", "Piper PA-28",
                                        "Robin HR200", "Aquila A210", "TB10",       "Cap 10B"};
    static const char* const airfields[] = {"LFPN Toussus", "LFOB Beauvais", "LFBO Toulouse",
                                            "LFLY Bron",    "LFRN Rennes",   "LFMT Montpellier"};
    FbDatabase owner;
    QString error;
    if (!db.openAsOwner(owner, error))
        return error;
    QSqlDatabase h = owner.handle();
    if (!h.transaction())
        return serverText(h.lastError());

    // Prepared inside the transaction they run in, as the driver wants.
    Inserter type{QSqlQuery(h), &error};
    Inserter aircraft{QSqlQuery(h), &error};
    Inserter weighing{QSqlQuery(h), &error};
    Inserter reference{QSqlQuery(h), &error};
    bool ok = type.query.prepare(QStringLiteral("INSERT INTO TBTYPEPESEE (TYPEPESEE_ID,TYPEPESEE_LIB) VALUES (?,?)")) &&
              aircraft.query.prepare(QStringLiteral(
                  "INSERT INTO TBAVION (AVION_ID,AVION_IMMAT,AVION_TYPE,AVION_MTOW,AVION_COPECRE,AVION_DCRE,"
                  "AVION_COPEMAJ,AVION_DMAJ,AVION_PREM_PESEE_LIEU,AVION_PREM_PESEE_DATE,AVION_PREM_PESEE_MASSE,"
                  "AVION_PREM_PESEE_MASSE_CORR) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")) &&
              weighing.query.prepare(QStringLiteral(
                  "INSERT INTO TBPESEE (PESEE_ID,PESEE_AVION_ID,PESEE_COPECRE,PESEE_DCRE,PESEE_DATE,PESEE_LIEU,"
                  "PESEE_TYPEPESEE_ID,PESEE_BARCH,PESEE_MASSE,PESEE_MASSE_CORR) VALUES (?,?,?,?,?,?,?,?,?,?)")) &&
              reference.query.prepare(QStringLiteral("UPDATE TBAVION SET AVION_DER_PESEE_ARCH_ID=? WHERE AVION_ID=?"));
    // The chain above stops at the first statement refused, which may be any of the four, so their
    // texts are joined.
    if (!ok)
        error = serverText(type.query.lastError()) + serverText(aircraft.query.lastError()) +
                serverText(weighing.query.lastError()) + serverText(reference.query.lastError());

    if (ok) {
        // Values are bound by position: the order of the calls must follow the order of the
        // question marks in the statement.
        type.query.addBindValue(kFleetTypeId);
        type.query.addBindValue(QStringLiteral("Pesée sur trois points"));
        ok = type.exec();
    }
    const QDateTime created(QDate(2019, 3, 4), QTime(9, 30, 0));
    const QDate firstWeighing(2004, 1, 1);
    for (int i = 1; ok && i <= kFleetAircraft; ++i) {
        QSqlQuery& q = aircraft.query;
        q.addBindValue(i);
        q.addBindValue(registration(i));
        q.addBindValue(QString::fromUtf8(types[i % 8]));
        // Runs from 550 to 1150.5: aircraft 3 gets 550 + 30 + 0.5 = 580.5.
        q.addBindValue(550.0 + (i % 61) * 10.0 + (i % 3 == 0 ? 0.5 : 0.0));
        q.addBindValue(QStringLiteral("SYSDBA"));
        q.addBindValue(created.addSecs(qint64(i) * 3600));
        const bool modified = i % 2 == 0;
        // Odd rows were never modified. Their nulls carry a type, text here and a date and time
        // below, so that the driver knows what it binds.
        q.addBindValue(modified ? QVariant(QStringLiteral("MECANO")) : QVariant(QMetaType::fromType<QString>()));
        q.addBindValue(modified ? QVariant(created.addDays(400 + i % 300))
                                : QVariant(QMetaType::fromType<QDateTime>()));
        q.addBindValue(QString::fromUtf8(airfields[i % 6]));
        q.addBindValue(firstWeighing.addDays(i % 5000));
        // Aircraft 1 gets 420.37, and 424.87 once corrected: the correction is 4.50 throughout.
        q.addBindValue(kilograms(42000 + (i % 997) * 37));
        q.addBindValue(kilograms(42450 + (i % 997) * 37));
        ok = aircraft.exec();
    }
    // Starts only when the aircraft and the type are in, since a weighing names both.
    for (int i = kWithReference; ok && i <= kFleetAircraft; i += kWithReference) {
        const int id = kFleetWeighingBase + i;
        QSqlQuery& q = weighing.query;
        q.addBindValue(id);
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("SYSDBA"));
        q.addBindValue(created.addDays(i % 1500));
        q.addBindValue(QDate(2020, 1, 1).addDays(i % 1500));
        // i is a multiple of ten here, so i % 6 would give only 4, 2 and 0; dividing by ten first
        // goes through all six airfields.
        q.addBindValue(QString::fromUtf8(airfields[(i / 10) % 6]));
        q.addBindValue(kFleetTypeId);
        q.addBindValue(QStringLiteral("Y"));
        q.addBindValue(kilograms(43000 + (i % 887) * 41));
        q.addBindValue(kilograms(43315 + (i % 887) * 41));
        ok = weighing.exec();
        if (ok) {
            // Aircraft and weighing point at each other, so the aircraft's side can only be filled
            // once the weighing has its row.
            reference.query.addBindValue(id);
            reference.query.addBindValue(i);
            ok = reference.exec();
        }
    }
    // Closes the statements before the transaction ends, whether by commit or rollback.
    for (Inserter* each : {&type, &aircraft, &weighing, &reference})
        each->query.finish();
    if (!ok) {
        h.rollback();
        return error;
    }
    if (!h.commit())
        return serverText(h.lastError());
    return {};
}

} // namespace zentrova::bench
