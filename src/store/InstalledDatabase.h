#pragma once

#include "store/FbDatabase.h"
#include "store/SqlStatement.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentrova {

// A role held by a user, as the database's privileges list it.
struct RoleMembership {
    QString user;
    QString role;
};

// The shipped database as the installer prepares it, attached as the
// administrator: its sample aircraft go and the memberships left in it are
// revoked, each statement committed on its own.
class InstalledDatabase {
public:
    bool open(const QString& databaseName, const QString& user, const QString& password);
    const QString& lastError() const { return db_.lastError(); }

    // Runs one statement in a transaction of its own, rolled back when it
    // fails. Returns the server's text of the failure, empty when done.
    QString execute(const SqlStatement& statement);

    // The memberships of every user but the administrator and the lookup
    // account; nullopt with error set when they cannot be read.
    std::optional<QList<RoleMembership>> leftOverMemberships(const QString& lookupUser, QString& error);

private:
    FbDatabase db_;
};

// The statement that empties the aircraft register.
SqlStatement deleteAircraftStatement();
// The statement reading the memberships left over; the lookup account's
// name is its one parameter.
SqlStatement leftOverMembershipsStatement();

// A name as a quoted identifier: kept exactly, whatever it holds.
QString quotedIdentifier(const QString& name);
// Revokes the role from the user, both names quoted.
QString revokeStatement(const RoleMembership& membership);

} // namespace zentrova
