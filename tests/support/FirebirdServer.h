#pragma once

#include <QString>

#include <memory>

namespace zentrova::test {

// The local Firebird server the test command starts on 127.0.0.1:3050.
// Its SYSDBA password comes from ZENTROVA_TEST_SYSDBA_PASSWORD, or from the
// file the Debian package writes it to.
struct FirebirdServer {
    static bool reachable();
    static QString sysdbaPassword();
    // Why server tests cannot run here, empty when they can.
    static QString unavailableReason();
};

// Skips the test when no server can be used, except under CI where a
// missing server is a failure.
#define ZENTROVA_REQUIRE_SERVER()                                                                                      \
    do {                                                                                                               \
        const QString reason = ::zentrova::test::FirebirdServer::unavailableReason();                                  \
        if (!reason.isEmpty()) {                                                                                       \
            if (qEnvironmentVariableIsSet("CI") && qgetenv("CI") != "false")                                           \
                FAIL() << "Firebird server needed: " << reason.toStdString();                                          \
            GTEST_SKIP() << "Firebird server needed: " << reason.toStdString();                                        \
        }                                                                                                              \
    } while (0)

// A server account made for one test and dropped at the end of it.
class ServerAccount {
public:
    // Made through the server on database (a path the server can open);
    // role, when given, is granted to the account in that database.
    ServerAccount(const QString& prefix, const QString& database, const QString& role = {});
    ~ServerAccount();
    ServerAccount(const ServerAccount&) = delete;
    ServerAccount& operator=(const ServerAccount&) = delete;

    const QString& name() const { return name_; }
    const QString& password() const { return password_; }
    const QString& error() const { return error_; }

private:
    QString database_;
    QString name_;
    QString password_;
    QString error_;
};

// The name through which the server reaches its security database.
QString serverDatabaseName(const QString& path);

class Scratch;

// A database the local server serves from the test's scratch folder (opened
// to the server's account), with the lookup account the login lists users
// through and one member of the application's role. The accounts are
// dropped when this goes. error says what could not be made, empty when all
// was.
struct ServedDatabase {
    QString path;
    std::unique_ptr<ServerAccount> lookup;
    std::unique_ptr<ServerAccount> member;
    QString error;
};
ServedDatabase serveDatabase(Scratch& scratch);

} // namespace zentrova::test
