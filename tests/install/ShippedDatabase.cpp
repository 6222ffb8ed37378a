/*
 * Makes the database that the test media carries and answers questions about its contents. It is
 * created by the project's own tool, then filled through SQL with a sample aircraft and role
 * grants that an installation can be checked against.
 */
#include "ShippedDatabase.h"

#include "support/TestEnvironment.h"
#include "system/SystemCommand.h"

#include <QDir>
#include <QProcessEnvironment>

namespace zentrova::test {

QString makeShippedDatabase(const QString& folder)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/zentrova.fdb");
    SystemCommand tool;
    tool.program = QStringLiteral(ZENTROVA_TOOL);
    tool.arguments = {QStringLiteral("db"), QStringLiteral("create"), QStringLiteral("--standard-types"), path};
    // The tool inherits the whole environment; the Firebird client takes its default login from
    // the two variables added.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("masterkey"));
    tool.environment = env.toStringList();
    tool.timeoutMs = 120'000;
    const CommandResult made = runCommand(tool);
    if (!made.succeeded())
        return made.failureText();
    // In a quoted SQL name a doubled quote stands for one, so the last grantee is x" FROM y.
    return runAsAdmin(path, {
                                QStringLiteral("INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE) "
                                               "VALUES (1, 'F-GXYZ', 'DR400')"),
                                QStringLiteral("GRANT ZENTROVA TO SYSDBA"),
                                QStringLiteral("GRANT ZENTROVA TO TEST"),
                                QStringLiteral("GRANT ZENTROVA TO MARC"),
                                QStringLiteral("GRANT ZENTROVA TO \"x\"\" FROM y\""),
                            });
}

QStringList roleMembers(const QString& databaseName)
{
    QStringList users;
    // Privilege 'M' marks role membership. DISTINCT lists a user once even when several grantors
    // gave the role.
    for (const QStringList& row : adminRows(
             databaseName, QStringLiteral("SELECT DISTINCT RDB$USER FROM RDB$USER_PRIVILEGES WHERE RDB$PRIVILEGE = 'M' "
                                          "AND RDB$RELATION_NAME = 'ZENTROVA' ORDER BY RDB$USER")))
        users << row.value(0);
    return users;
}

int aircraftCount(const QString& databaseName)
{
    const QVariant n = adminScalar(databaseName, QStringLiteral("SELECT COUNT(*) FROM TBAVION"));
    // A result that does not convert leaves ok false, which keeps a failed query apart from an
    // empty table's 0.
    bool ok = false;
    const int count = n.toInt(&ok);
    return ok ? count : -1;
}

} // namespace zentrova::test
