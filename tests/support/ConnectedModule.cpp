/*
 * Gives each test a data module logged in as SYSDBA on an embedded database of its own. SetUp
 * creates the database, then the module, then logs in; the other helpers reuse the name it leaves
 * in db, so they work only after it has run.
 */
#include "support/ConnectedModule.h"

namespace zentrova::test {

QString logInAsAdmin(TDataModule1& dm, const QString& databaseName)
{
    dm.IBDatabase.setDatabaseName(databaseName);
    dm.IBDatabase.setParams(QStringLiteral("SYSDBA"), QStringLiteral("x"), dm.SQLROLECHOISI);
    return dm.IBDatabase.open() ? QString() : dm.IBDatabase.lastError();
}

void ConnectedModule::SetUp()
{
    db = createEmbeddedDatabase(scratch);
    dm = std::make_unique<TDataModule1>(scratch.folders());
    const QString error = logInAsAdmin(*dm, db);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

std::unique_ptr<TDataModule1> ConnectedModule::anotherWorkstation()
{
    auto other = std::make_unique<TDataModule1>(scratch.folders());
    const QString error = logInAsAdmin(*other, db);
    // An ASSERT needs a function returning void, so a failed login is noted here and the module is
    // still returned.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return other;
}

QVariant ConnectedModule::scalarFromElsewhere(const QString& sql) { return adminScalar(db, sql); }

int ConnectedModule::countFromElsewhere(const QString& table, const QString& where)
{
    const QVariant v =
        scalarFromElsewhere("SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where));
    bool ok = false;
    // A value that does not convert gives -1, which no real count can equal.
    const int n = v.toInt(&ok);
    return ok ? n : -1;
}

void ConnectedModule::admin(const QStringList& statements)
{
    const QString error = runAsAdmin(db, statements);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

} // namespace zentrova::test
