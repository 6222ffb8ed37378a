#pragma once

#include "support/ScratchFiles.h"

#include <QString>
#include <QStringList>

namespace zentrova::test {

// A new database made from the application's definition, opened through
// the embedded engine. Fails the calling test when it cannot be made.
QString createEmbeddedDatabase(const Scratch& scratch, const QString& name = QStringLiteral("test.fdb"));

// Runs statements as SYSDBA on a database (DDL, grants, fixtures), each
// committed; returns the first error, empty on success.
QString runAsAdmin(const QString& databaseName, const QStringList& statements, const QString& password = {});

} // namespace zentrova::test
