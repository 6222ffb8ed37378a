#include "support/ConnectedModule.h"

namespace zentrova::test {

void ConnectedModule::SetUp()
{
    db = createEmbeddedDatabase(scratch);
    dm = std::make_unique<TDataModule1>(scratch.folders());
    dm->IBDatabase.setDatabaseName(db);
    dm->IBDatabase.setParams("SYSDBA", "x", dm->SQLROLECHOISI);
    ASSERT_TRUE(dm->IBDatabase.open()) << dm->IBDatabase.lastError().toStdString();
}

QVariant ConnectedModule::scalarFromElsewhere(const QString& sql) { return adminScalar(db, sql); }

int ConnectedModule::countFromElsewhere(const QString& table, const QString& where)
{
    const QVariant v =
        scalarFromElsewhere("SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where));
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : -1;
}

void ConnectedModule::admin(const QStringList& statements)
{
    const QString error = runAsAdmin(db, statements);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

} // namespace zentrova::test
