#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zentrova {

// The accounts of a Firebird server, handled through its security service
// (the services API): unlike the SQL user statements, it needs no database
// to attach to, which the installer does not have yet when it checks the
// administrator's password and makes the lookup account.
struct ServerUserList {
    bool ok = false;
    QStringList users; // in the server's order, every one of them
    QString error;     // the server's text when !ok
};

// Every account of the server at host, or only the one named (empty when
// there is none), asked as the administrator account given.
ServerUserList listServerUsers(const QString& host, const QString& adminUser, const QString& adminPassword,
                               const QString& onlyUser = {});

// Adds the account, or when modify is set changes its password. Returns the
// server's text of a failure, empty when done.
QString saveServerUser(const QString& host, const QString& adminUser, const QString& adminPassword, const QString& user,
                       const QString& password, bool modify);

// The user names in the answer of the security service to a user listing
// (the bytes of the get-users items put end to end). Stops at the first item
// it does not know or that runs past the end.
QStringList userNamesFromServiceAnswer(const QByteArray& answer);

} // namespace zentrova
