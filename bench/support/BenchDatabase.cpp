/*
 * Brings up a Firebird database in an order that must hold: create the file, grant the role over a
 * short-lived owner connection, then log the data module in with that role and ask the server
 * which role it really got. A step that fails returns its error text at once, so the later ones
 * run only on success. openAsOwner reads databasePath, which open sets, so it is of use only
 * afterwards.
 */
#include "BenchDatabase.h"

#include "platform/PlatformFolders.h"
#include "store/DatabaseDefinition.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace zentrova::bench {

bool BenchDatabase::openAsOwner(FbDatabase& db, QString& error) const
{
    db.setDatabaseName(databasePath);
    // The role stays empty: open itself connects this way to grant the role, before SYSDBA holds
    // it.
    db.setParams(QStringLiteral("SYSDBA"), QString(), QString());
    if (db.open())
        return true;
    error = db.lastError();
    return false;
}

QString BenchDatabase::open()
{
    if (!dir.isValid())
        return QStringLiteral("cannot create a temporary folder");
    // A lock folder of our own, unless the caller chose one.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QString lock = dir.filePath(QStringLiteral("lock"));
        QDir().mkpath(lock);
        // Set ahead of createDatabase, the first use of the engine here, because Firebird reads
        // the variable as it starts.
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    }
    databasePath = dir.filePath(QStringLiteral("bench.fdb"));
    if (QString error = createDatabase(databasePath, QStringLiteral("SYSDBA"), QString()); !error.isEmpty())
        return error;
    {
        // Without the grant, Firebird would connect the data module with the
        // role NONE: not the connection users make.
        FbDatabase owner;
        QString error;
        if (!openAsOwner(owner, error))
            return error;
        // Declared after owner and so destroyed before it: a query must not outlive its
        // connection.
        QSqlQuery q(owner.handle());
        if (!q.exec(QStringLiteral("GRANT ZENTROVA TO SYSDBA")))
            return serverText(q.lastError());
    }

    PlatformFolders folders;
    folders.localAppData = dir.filePath(QStringLiteral("local"));
    folders.documents = dir.filePath(QStringLiteral("Documents"));
    folders.programDir = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(folders.documents);
    QDir().mkpath(folders.programDir);
    dm = std::make_unique<TDataModule1>(folders);
    dm->IBDatabase.setDatabaseName(databasePath);
    dm->IBDatabase.setParams(QStringLiteral("SYSDBA"), QString(), dm->SQLROLECHOISI);
    if (!dm->IBDatabase.open())
        return dm->IBDatabase.lastError();
    QSqlQuery q(dm->IBDatabase.handle());
    if (!q.exec(QStringLiteral("SELECT CURRENT_ROLE FROM RDB$DATABASE")) || !q.next())
        return serverText(q.lastError());
    const QString role = q.value(0).toString().trimmed();
    if (role != dm->SQLROLECHOISI)
        return QStringLiteral("the data module connected with the role ") + role;
    return {};
}

} // namespace zentrova::bench
