#pragma once

#include "support/ScratchFiles.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zentrova {
class FbDatabase;
}

namespace zentrova::test {

// A new database made from the application's definition, opened through
// the embedded engine. Fails the calling test when it cannot be made.
QString createEmbeddedDatabase(const Scratch& scratch, const QString& name = QStringLiteral("test.fdb"));

// Opens a connection of its own as SYSDBA, as a second workstation or an
// administrator has one; the embedded engine takes any password.
bool openAsAdmin(FbDatabase& connection, const QString& databaseName, const QString& password = {});

// One value read as SYSDBA on a connection of its own (committed work only),
// or a text saying what failed.
QVariant adminScalar(const QString& databaseName, const QString& sql, const QString& password = {});

// The rows of a query read the same way, each value as trimmed text; empty
// when the query fails.
QList<QStringList> adminRows(const QString& databaseName, const QString& sql, const QString& password = {});

// Runs statements as SYSDBA on a database (DDL, grants, fixtures), each
// committed; returns the first error, empty on success.
QString runAsAdmin(const QString& databaseName, const QStringList& statements, const QString& password = {});

} // namespace zentrova::test
