// Cost of reaching the database through the embedded engine: a bare open and
// close, and the open the login form makes to fill its user list.

#include "store/DatabaseDefinition.h"
#include "store/FbDatabase.h"
#include "store/UserLookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString databasePath;

const QString kRole = QStringLiteral("ZENTROVA");

bool openDatabase(zentrova::FbDatabase& db, benchmark::State& state)
{
    db.setDatabaseName(databasePath);
    db.setParams(QStringLiteral("SYSDBA"), QString(), kRole);
    if (db.open())
        return true;
    state.SkipWithError(db.lastError().toLocal8Bit().constData());
    return false;
}

// Creates the database and lets SYSDBA take the application's role. A fresh
// database grants the role to nobody, and Firebird would silently connect
// with NONE instead: a different connection from the one users make. The
// role in use goes into the report's context.
QString prepareDatabase()
{
    if (QString error = zentrova::createDatabase(databasePath, QStringLiteral("SYSDBA"), QString()); !error.isEmpty())
        return error;
    zentrova::FbDatabase db;
    db.setDatabaseName(databasePath);
    db.setParams(QStringLiteral("SYSDBA"), QString(), QString());
    if (!db.open())
        return db.lastError();
    {
        QSqlQuery q(db.handle());
        if (!q.exec(QStringLiteral("GRANT ") + kRole + QStringLiteral(" TO SYSDBA")))
            return zentrova::serverText(q.lastError());
    }
    db.setParams(QStringLiteral("SYSDBA"), QString(), kRole);
    if (!db.open())
        return db.lastError();
    QSqlQuery q(db.handle());
    if (!q.exec(QStringLiteral("SELECT CURRENT_ROLE FROM RDB$DATABASE")) || !q.next())
        return zentrova::serverText(q.lastError());
    benchmark::AddCustomContext("role", q.value(0).toString().trimmed().toStdString());
    return QString();
}

void BM_OpenClose(benchmark::State& state)
{
    for (auto _ : state) {
        zentrova::FbDatabase db;
        if (!openDatabase(db, state))
            break;
        db.close();
    }
}
BENCHMARK(BM_OpenClose)->Unit(benchmark::kMillisecond);

void BM_OpenListUsers(benchmark::State& state)
{
    int users = 0;
    for (auto _ : state) {
        const zentrova::UserLookup lookup =
            zentrova::lookupApplicationUsers(databasePath, QStringLiteral("SYSDBA"), QString(), kRole);
        if (!lookup.listed) {
            state.SkipWithError(lookup.error.toLocal8Bit().constData());
            break;
        }
        users = int(lookup.users.size());
    }
    state.counters["users"] = users;
}
BENCHMARK(BM_OpenListUsers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    // A lock folder of our own, unless the caller chose one.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QString lock = dir.filePath(QStringLiteral("lock"));
        QDir().mkpath(lock);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    }
    databasePath = dir.filePath(QStringLiteral("bench.fdb"));
    if (const QString error = prepareDatabase(); !error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(databasePath), qPrintable(error));
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
