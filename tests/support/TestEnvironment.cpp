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

Scratch::Scratch() { dir_.setAutoRemove(true); }

QString Scratch::path(const QString& name) const
{
    return name.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + name;
}

PlatformFolders Scratch::folders() const
{
    PlatformFolders f;
    f.localAppData = path(QStringLiteral("local"));
    f.documents = path(QStringLiteral("Documents"));
    f.programDir = path(QStringLiteral("program"));
    QDir().mkpath(f.documents);
    QDir().mkpath(f.programDir);
    return f;
}

void Scratch::openToAll() const
{
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                           QFile::ExeOther);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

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
