/*
 * Reaches the local Firebird server and makes databases and accounts on it for tests. The SYSDBA
 * password is looked up afresh for each administrative step: making the database, making an
 * account, dropping it. serveDatabase makes the database first because the accounts are created
 * through it, and it stops at the first error.
 */
#include "support/FirebirdServer.h"

#include "platform/IniFile.h"
#include "platform/TcpProbe.h"
#include "store/DatabaseDefinition.h"
#include "support/ScratchFiles.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

namespace zentrova::test {

bool FirebirdServer::reachable() { return tcpPortReachable(QStringLiteral("127.0.0.1"), 3050, 2000); }

// The environment variable wins over the file. No password found comes back as an empty string,
// which unavailableReason turns into a message.
QString FirebirdServer::sysdbaPassword()
{
    const QString fromEnv = qEnvironmentVariable("ZENTROVA_TEST_SYSDBA_PASSWORD");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // A shell-style file: ISC_PASSWORD="...".
    QFile f(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("ISC_PASSWORD=")) {
            // The key and its equals sign take 13 characters. From ISC_PASSWORD="abc" this leaves
            // "abc" with its quotes, five characters, and the next step keeps the three between
            // them.
            QByteArray v = line.mid(13);
            if (v.size() >= 2 && (v.startsWith('"') || v.startsWith('\'')))
                v = v.mid(1, v.size() - 2);
            return QString::fromUtf8(v);
        }
    }
    return {};
}

QString FirebirdServer::unavailableReason()
{
    if (!reachable())
        return QStringLiteral("nothing answers on 127.0.0.1:3050 (bash scripts/firebird-server.sh starts it)");
    if (sysdbaPassword().isEmpty())
        return QStringLiteral("no SYSDBA password (set ZENTROVA_TEST_SYSDBA_PASSWORD, or make "
                              "/etc/firebird/3.0/SYSDBA.password readable)");
    return {};
}

QString serverDatabaseName(const QString& path) { return QStringLiteral("127.0.0.1:") + path; }

ServerAccount::ServerAccount(const QString& prefix, const QString& database, const QString& role) : database_(database)
{
    // Prefix ZTUSER, process 1234 and draw 42 give ZTUSER_1234_42, so test runs side by side are
    // unlikely to collide. Firebird folds unquoted names to upper case, so name_ matches the
    // stored form.
    name_ = QStringLiteral("%1_%2_%3")
                .arg(prefix)
                .arg(QCoreApplication::applicationPid())
                .arg(QRandomGenerator::global()->bounded(100000))
                .toUpper();
    // One letter and at most seven digits, so it needs no escaping inside the quotes of CREATE
    // USER.
    password_ = QStringLiteral("p%1").arg(QRandomGenerator::global()->bounded(10000000));
    QStringList statements{QStringLiteral("CREATE USER %1 PASSWORD '%2'").arg(name_, password_)};
    if (!role.isEmpty())
        statements << QStringLiteral("GRANT %1 TO %2").arg(role, name_);
    error_ = runAsAdmin(serverDatabaseName(database_), statements, FirebirdServer::sysdbaPassword());
}

ServerAccount::~ServerAccount()
{
    // User accounts live in the server's security database: any attachment
    // through the server can drop them.
    runAsAdmin(serverDatabaseName(database_), {QStringLiteral("DROP USER %1").arg(name_)},
               FirebirdServer::sysdbaPassword());
}

ServedDatabase serveDatabase(Scratch& scratch)
{
    ServedDatabase served;
    // The server creates the database file itself, under its own account, so the folder must be
    // open before createDatabase.
    scratch.openToAll();
    served.path = scratch.path("server.fdb");
    served.error = createDatabase(serverDatabaseName(served.path), "SYSDBA", FirebirdServer::sysdbaPassword());
    if (!served.error.isEmpty())
        return served;
    // Made without a role, unlike the member below. If this account fails, member stays null.
    served.lookup = std::make_unique<ServerAccount>("ZTLOOK", served.path);
    served.error = served.lookup->error();
    if (!served.error.isEmpty())
        return served;
    served.member = std::make_unique<ServerAccount>("ZTUSER", served.path, "ZENTROVA");
    served.error = served.member->error();
    return served;
}

} // namespace zentrova::test
