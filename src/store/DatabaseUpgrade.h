#pragma once

#include <QString>
#include <QStringList>

namespace zentrova {

class FbDatabase;

// What bringing a database up to date did.
struct UpgradeResult {
    // One line per change made, in order; none when it was up to date.
    QStringList done;
    // Why it stopped, empty when it went through; the changes made before
    // stay made.
    QString error;
    explicit operator bool() const { return error.isEmpty(); }
};

// Gives a database made by an earlier version what the definition has and it
// lacks, each with the definition's own statement, and changes nothing else:
// run again, it does nothing. The connection must be the owner's or an
// administrator's, with no transaction open.
UpgradeResult upgradeDatabase(FbDatabase& db);

} // namespace zentrova
