#pragma once

#include <QString>

namespace zentrova {
class TDataModule1;
}

namespace zentrova::tool {

// The account the tool works as: Firebird's own ISC_USER (SYSDBA when unset)
// and ISC_PASSWORD variables, so that no password appears on a command line.
QString toolUser();
QString toolPassword();

// The database the application would open for this user: the one its
// param.ini names, with the same defaults when a key is missing.
QString userDatabase();

// Attaches the data module to a database (a path, or server:path) as the
// tool's account under the given SQL role; the engine's text when it
// cannot, empty on success.
QString attachAsToolUser(TDataModule1& dm, const QString& name, const QString& role = {});

} // namespace zentrova::tool
