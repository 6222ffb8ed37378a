/*
 * Opens a short-lived connection with the credentials it is given, lists the role's members plus
 * SYSDBA, and closes it again. The result fills up step by step: connected once the connection
 * opens, then listed and embedded once the query has run. A failure at either step leaves its text
 * in error and the later flags false.
 */
#include "store/UserLookup.h"

#include "store/FbDatabase.h"
#include "store/SqlStatement.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zentrova {

UserLookup lookupApplicationUsers(const QString& databaseName, const QString& user, const QString& password,
                                  const QString& role)
{
    UserLookup result;
    FbDatabase lookup;
    lookup.setDatabaseName(databaseName);
    lookup.setParams(user, password, QString());
    if (!lookup.open()) {
        result.error = lookup.lastError();
        return result;
    }
    result.connected = true;

    SqlStatement st;
    // Grouping gives one row per user even when SYSDBA matches through several privilege rows; MAX
    // merely picks one name, which is not read below.
    st << QStringLiteral("SELECT RDB$USER, MAX(RDB$RELATION_NAME) AS SQL_ROLENAME")
       << QStringLiteral("from RDB$USER_PRIVILEGES")
       << QStringLiteral("Where ((RDB$PRIVILEGE     = 'M' AND   RDB$RELATION_NAME = ") + st.lit(role, Literal::String) +
              QStringLiteral(")")
       << QStringLiteral("OR RDB$USER='SYSDBA')") << QStringLiteral("GROUP BY  RDB$USER")
       << QStringLiteral("ORDER BY  RDB$USER ASC");

    QSqlDatabase db = lookup.handle();
    db.transaction();
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.exec(st.text())) {
            while (q.next())
                result.users.append(q.value(0).toString().trimmed());
            result.listed = true;
            result.embedded = attachedWithoutServer(db);
        } else {
            result.error = serverText(q.lastError());
        }
    }
    if (result.listed)
        db.commit();
    else
        db.rollback();
    lookup.close();
    return result;
}

} // namespace zentrova
