#pragma once

#include <QString>
#include <QStringList>

namespace zentrova {

// The statements that define the application's database, in order.
QStringList databaseDefinitionStatements();

// Splits a script into statements: "--" comments dropped, statements ended
// by a semicolon.
QStringList splitSqlScript(const QString& script);

// Creates a new database file (a local path, or "server:path" through a
// server) with UTF8 as its character set and applies the definition. The
// user and password are those of the creating account (the embedded engine
// checks no password). Returns an empty text on success, the error otherwise;
// a half-made file is removed when it is local.
QString createDatabase(const QString& databaseName, const QString& user, const QString& password);

} // namespace zentrova
