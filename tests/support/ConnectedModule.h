#pragma once

#include "store/TDataModule1.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace zentrova::test {

// Logs a data module in as SYSDBA with the application's role, as the login
// does; returns the engine's error, empty on success.
QString logInAsAdmin(TDataModule1& dm, const QString& databaseName);

// A data module logged in on a fresh embedded database, with the boxes it
// shows recorded.
class ConnectedModule : public ::testing::Test {
protected:
    void SetUp() override;

    // Another workstation on the same database: a data module of its own,
    // logged in; fails the test when it cannot log in.
    std::unique_ptr<TDataModule1> anotherWorkstation();
    // Rows as a second workstation sees them (committed work only).
    int countFromElsewhere(const QString& table, const QString& where = {});
    // One value read as SYSDBA on a connection of its own.
    QVariant scalarFromElsewhere(const QString& sql);
    // Statements run as SYSDBA, each committed; fails the test on error.
    void admin(const QStringList& statements);

    Scratch scratch;
    QString db;
    std::unique_ptr<TDataModule1> dm;
    MessageRecorder messages;
};

} // namespace zentrova::test
