#pragma once

#include <QString>

namespace zentrova::test {

class Scratch;

// The database the media carries, as the build makes it: the definition and
// the standard types by zentrova-tool, plus a sample aircraft and the role
// memberships a shop's own database could have left in it (the
// administrator, the lookup account "TEST", MARC, and an account whose name
// reads as SQL). Written as <folder>/zentrova.fdb; returns what failed.
QString makeShippedDatabase(const QString& folder);

// Memberships of the application's role in a database, as "USER" names.
QStringList roleMembers(const QString& databaseName);
// Aircraft in a database, or -1 when it cannot be read.
int aircraftCount(const QString& databaseName);

} // namespace zentrova::test
