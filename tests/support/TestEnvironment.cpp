#include "support/TestEnvironment.h"

#include "store/DatabaseDefinition.h"
#include "store/FbDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace zentrova::test {

QString createEmbeddedDatabase(const Scratch& scratch, const QString& name)
{
    const QString path = scratch.path(name);
    const QString error = createDatabase(path, QStringLiteral("SYSDBA"), QString());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return path;
}

QString runAsAdmin(const QString& databaseName, const QStringList& statements, const QString& password)
{
    FbDatabase db;
    db.setDatabaseName(databaseName);
    db.setParams(QStringLiteral("SYSDBA"), password, QString());
    if (!db.open())
        return db.lastError();
    QSqlDatabase h = db.handle();
    for (const QString& s : statements) {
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
