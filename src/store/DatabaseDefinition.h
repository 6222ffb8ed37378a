#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zentrova {

// The statements that define the application's database, in order.
QStringList databaseDefinitionStatements();

// Splits a script into statements: "--" comments dropped, statements ended
// by a semicolon.
QStringList splitSqlScript(const QString& script);

// How a new database is made beyond its definition.
struct DatabaseCreation {
    // A local file readable and writable by its owner alone from its first
    // byte (the embedded engine checks no password).
    bool ownerOnly = false;
    // What goes into it before it counts as made, run with the name it
    // has meanwhile; returns the error, empty on success.
    std::function<QString(const QString& madeName)> fill;
};

// Creates a new database file (a local path, or "server:path" through a
// server) with UTF8 as its character set, applies the definition and runs
// the fill. The user and password are those of the creating account (the
// embedded engine checks no password). Returns an empty text on success,
// the error otherwise. Nothing is ever left half-made under a local name:
// the file takes it only once whole. Through a server, a database whose
// making failed is dropped, and the error says what to remove when it
// cannot be.
QString createDatabase(const QString& databaseName, const QString& user, const QString& password,
                       const DatabaseCreation& how = {});

} // namespace zentrova
