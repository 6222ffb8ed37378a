#pragma once

#include <QString>
#include <QStringList>

namespace zentrova {

// The users of the application as the login offers them: every member of
// the role, plus SYSDBA, in ascending order, read through a connection of
// its own (the lookup account) before anyone has logged in.
struct UserLookup {
    bool connected = false; // the lookup connection opened
    bool listed = false;    // the statement ran
    QStringList users;
    QString error; // the server's text when either failed
    // The lookup went through the embedded engine, not a server: no
    // password was checked, and none will be at login. Only the database
    // file's permissions keep others out.
    bool embedded = false;
};

UserLookup lookupApplicationUsers(const QString& databaseName, const QString& user, const QString& password,
                                  const QString& role);

} // namespace zentrova
