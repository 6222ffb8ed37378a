/*
 * Runs the installer's clean-up statements over one connection, which open must attach first.
 * Reading the memberships and executing a statement each use their own transaction, so one
 * revocation that fails leaves those already committed in place. The memberships read are turned
 * into REVOKE statements with both names quoted.
 */
#include "store/InstalledDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zentrova {

namespace {

// The privileges list pads its names with blanks.
QString nameColumn(const QVariant& value)
{
    QString name = value.toString();
    // Only trailing blanks go: the names are quoted later, where each remaining character counts.
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

} // namespace

SqlStatement deleteAircraftStatement() { return {QStringLiteral("DELETE FROM TBAVION")}; }

SqlStatement leftOverMembershipsStatement()
{
    // Privilege 'M' marks a role membership, and the relation name then holds the role. Grouping
    // gives one row per pair even when several grantors gave the same role.
    return {QStringLiteral("SELECT RDB$USER, RDB$RELATION_NAME AS SQL_ROLENAME"),
            QStringLiteral("from RDB$USER_PRIVILEGES"),
            QStringLiteral("Where (RDB$PRIVILEGE = 'M') AND (RDB$USER<>'SYSDBA') AND (RDB$USER<>?)"),
            QStringLiteral("GROUP BY  RDB$USER, RDB$RELATION_NAME")};
}

QString quotedIdentifier(const QString& name)
{
    QString quoted = name;
    // A quote inside the name is doubled so that it does not end the identifier: A"B becomes
    // "A""B".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString revokeStatement(const RoleMembership& membership)
{
    return QStringLiteral("REVOKE ") + quotedIdentifier(membership.role) + QStringLiteral(" FROM ") +
           quotedIdentifier(membership.user);
}

bool InstalledDatabase::open(const QString& databaseName, const QString& user, const QString& password)
{
    db_.setDatabaseName(databaseName);
    // The empty role means that no role option is passed when connecting.
    db_.setParams(user, password, QString());
    return db_.open();
}

QString InstalledDatabase::execute(const SqlStatement& statement)
{
    QSqlDatabase h = db_.handle();
    if (!h.transaction())
        return serverText(h.lastError());
    QString error;
    {
        // The block destroys the query before the transaction is committed or rolled back, so no
        // statement is still open on it.
        QSqlQuery q(h);
        if (!q.exec(statement.text()))
            error = serverText(q.lastError());
    }
    if (!error.isEmpty()) {
        h.rollback();
        return error;
    }
    // A commit can fail too, and its text is returned like that of a failed statement.
    return h.commit() ? QString() : serverText(h.lastError());
}

std::optional<QList<RoleMembership>> InstalledDatabase::leftOverMemberships(const QString& lookupUser, QString& error)
{
    QSqlDatabase h = db_.handle();
    if (!h.transaction()) {
        error = serverText(h.lastError());
        return std::nullopt;
    }
    QList<RoleMembership> memberships;
    bool read = false;
    {
        QSqlQuery q(h);
        q.setForwardOnly(true);
        read = q.prepare(leftOverMembershipsStatement().text());
        if (read) {
            q.addBindValue(lookupUser);
            read = q.exec();
        }
        if (!read)
            error = serverText(q.lastError());
        // An empty list is a valid result, distinct from the nullopt of a failed read.
        while (read && q.next())
            memberships.append({nameColumn(q.value(0)), nameColumn(q.value(1))});
    }
    if (!read) {
        h.rollback();
        return std::nullopt;
    }
    h.commit();
    return memberships;
}

} // namespace zentrova
