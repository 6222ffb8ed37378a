/*
 * Gives tests a database and a way round the program under test to look into it or change it.
 * createEmbeddedDatabase lays a new file in the test's scratch folder and hands back its path,
 * which the other helpers take as database name. Each of adminScalar, adminRows and runAsAdmin
 * opens its own SYSDBA connection through openAsAdmin, so it shares no transaction with the code
 * being tested.
 */
#include "support/TestEnvironment.h"

#include "store/DatabaseDefinition.h"
#include "store/FbDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace zentrova::test {

QString createEmbeddedDatabase(const Scratch& scratch, const QString& name)
{
    const QString path = scratch.path(name);
    const QString error = createDatabase(path, QStringLiteral("SYSDBA"), QString());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return path;
}

bool openAsAdmin(FbDatabase& connection, const QString& databaseName, const QString& password)
{
    connection.setDatabaseName(databaseName);
    connection.setParams(QStringLiteral("SYSDBA"), password, QString());
    return connection.open();
}

QVariant adminScalar(const QString& databaseName, const QString& sql, const QString& password)
{
    FbDatabase db;
    // A failure comes back as text in place of the value, so a comparison in a test fails with the
    // reason in its message.
    if (!openAsAdmin(db, databaseName, password))
        return QStringLiteral("open failed: ") + db.lastError();
    QSqlQuery q(db.handle());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("query failed: ") + sql;
    return q.value(0);
}

QList<QStringList> adminRows(const QString& databaseName, const QString& sql, const QString& password)
{
    QList<QStringList> rows;
    FbDatabase db;
    if (!openAsAdmin(db, databaseName, password))
        return rows;
    QSqlQuery q(db.handle());
    if (!q.exec(sql))
        return rows;
    while (q.next()) {
        QStringList row;
        // Firebird pads CHAR columns with blanks, so trimming lets tests compare against plain
        // text; NULL becomes an empty string.
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString().trimmed();
        rows << row;
    }
    return rows;
}

QString runAsAdmin(const QString& databaseName, const QStringList& statements, const QString& password)
{
    FbDatabase db;
    if (!openAsAdmin(db, databaseName, password))
        return db.lastError();
    QSqlDatabase h = db.handle();
    for (const QString& s : statements) {
        // One transaction per statement: a table made by the first can be filled by the second,
        // and when the third fails the first two stay committed.
        h.transaction();
        QSqlQuery q(h);
        if (!q.exec(s)) {
            const QString e = serverText(q.lastError());
            q.finish();
            h.rollback();
            return e + QStringLiteral(" in ") + s;
        }
        q.finish();
        if (!h.commit())
            return serverText(h.lastError());
    }
    return {};
}

} // namespace zentrova::test
