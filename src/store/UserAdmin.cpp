// Users of the application: server accounts that hold the application's
// role in this database. Accounts are handled with the SQL user statements
// over an attachment to the application's own database.

#include "platform/MessageService.h"
#include "store/SqlStatement.h"
#include "store/TDataModule1.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace zentrova {

// Accepts one ASCII letter followed by up to 30 letters, digits, underscores or dollar signs, so
// 31 characters at most. bob_2 passes; 2bob, o'neil and an empty name do not. The account
// statements below splice the name in unquoted, so it has to pass here first.
bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    return plain.match(name).hasMatch();
}

namespace {

// Doubles each apostrophe so that the password stays a single SQL string: ab'c becomes 'ab''c'.
// The enclosing quotes are added last, otherwise they would be doubled too.
QString passwordLiteral(const QString& password)
{
    QString p = password;
    p.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + p + QLatin1Char('\'');
}

// Runs one statement in a transaction of its own on a separate connection.
bool runAlone(FbDatabase& db, const QString& sql, QString* error = nullptr)
{
    QSqlDatabase h = db.handle();
    if (!h.transaction()) {
        if (error)
            *error = serverText(h.lastError());
        return false;
    }
    bool ok;
    {
        // The query has a block of its own so that it is destroyed before the transaction is
        // committed or rolled back.
        QSqlQuery q(h);
        ok = q.exec(sql);
        if (!ok && error)
            *error = serverText(q.lastError());
    }
    if (ok)
        ok = h.commit();
    else
        h.rollback();
    return ok;
}

} // namespace

QStringList TDataModule1::GetListeUsers(bool newtransaction, bool& trtok)
{
    QStringList users;
    SqlStatement st{QStringLiteral("SELECT DISTINCT RDB$USER from RDB$USER_PRIVILEGES"),
                    QStringLiteral("Where RDB$PRIVILEGE     = 'M'"),
                    QStringLiteral("AND   RDB$RELATION_NAME = 'ZENTROVA'"), QStringLiteral("ORDER BY  RDB$USER ASC")};
    trtok = runRead(st, newtransaction, ErrorForm::Five, [&](QSqlQuery& q) {
        // Firebird pads its fixed-width system names with blanks, hence the trim.
        while (q.next())
            users.append(q.value(0).toString().trimmed());
    });
    // A read can fail after some rows were appended; the caller then gets an empty list, not a
    // partial one.
    if (!trtok)
        users.clear();
    return users;
}

int TDataModule1::GestionAdmin_User(const QString& typeaction, const QString& UserN, const QString& PassW,
                                    const QString& SYSDBPass)
{
    return changeServerAccount(typeaction, UserN, PassW, SYSDBPass).code;
}

// Works in two stages: the server account first, over a SYSDBA connection, then the role through
// ModifDroit. Code 1 means that connection did not open, 2 that the name was refused or an account
// statement failed, 3 that the account stage passed but the role change did not, and 0 success.
// The exists value tells whether the account was there before the call.
TDataModule1::AccountChange TDataModule1::changeServerAccount(const QString& typeaction, const QString& UserN,
                                                              const QString& PassW, const QString& SYSDBPass)
{
    const QString action = typeaction.toLower();
    // The administrator's account is the one every account change is made
    // with: dropping it would leave nobody able to manage the others.
    if (action == QLatin1String("delete") && UserN.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0)
        return {2};
    FbDatabase admin;
    admin.setDatabaseName(IBDatabase.databaseName());
    admin.setParams(QStringLiteral("SYSDBA"), SYSDBPass, QString());
    if (!admin.open())
        return {1};
    if (!isPlainIdentifier(UserN))
        return {2};

    bool exists = false;
    {
        QSqlQuery q(admin.handle());
        // An unquoted name is stored in upper case by CREATE USER, so bob has to be looked up as
        // BOB.
        if (!q.exec(QStringLiteral("SELECT 1 FROM SEC$USERS WHERE SEC$USER_NAME = '") + UserN.toUpper() +
                    QStringLiteral("'")))
            return {2};
        exists = q.next();
    }
    // An account that already exists keeps its password: PassW goes unused and only the role is
    // granted below.
    if (action == QLatin1String("add") && !exists) {
        if (!runAlone(admin,
                      QStringLiteral("CREATE USER ") + UserN + QStringLiteral(" PASSWORD ") + passwordLiteral(PassW)))
            return {2, exists};
    }
    // A missing account is no error for a delete; the revoke below still runs.
    if (action == QLatin1String("delete") && exists) {
        if (!runAlone(admin, QStringLiteral("DROP USER ") + UserN))
            return {2, exists};
    }
    admin.close();

    if (action == QLatin1String("delete"))
        return {ModifDroit(QStringLiteral("revoke"), UserN, SYSDBPass) ? 0 : 3, exists};
    if (action == QLatin1String("add"))
        return {ModifDroit(QStringLiteral("grant"), UserN, SYSDBPass) ? 0 : 3, exists};
    // Any other action changes nothing and just reports whether the account exists.
    return {0, exists};
}

bool TDataModule1::ModifDroit(const QString& typ, const QString& user, const QString& sysdbpass)
{
    // The user name becomes an identifier of the statement: only a plain
    // one may get that far.
    if (!isPlainIdentifier(user))
        return false;
    FbDatabase admin;
    admin.setDatabaseName(IBDatabase.databaseName());
    admin.setParams(QStringLiteral("SYSDBA"), sysdbpass, QString());
    if (!admin.open())
        return false;
    // Anything but "grant", in whatever case, revokes. A failed statement is shown to the user
    // here, whereas a refused name or a failed connection only returns false.
    SqlStatement st;
    if (typ.compare(QLatin1String("grant"), Qt::CaseInsensitive) == 0)
        st << QStringLiteral("GRANT ") + SQLROLECHOISI + QStringLiteral(" TO ") + user;
    else
        st << QStringLiteral("REVOKE ") + SQLROLECHOISI + QStringLiteral(" FROM ") + user;
    if (!runAlone(admin, st.text())) {
        messages().information(errorMessage(ErrorForm::Five, QString(), st));
        return false;
    }
    return true;
}

// Returns 1 if the user cannot connect with the old password, 2 if the server refuses the new one,
// and 3 if the password was changed but the main connection did not reopen with it.
int TDataModule1::ModifPassword(const QString& UserN, const QString& OldPassw, const QString& NewPassW)
{
    {
        FbDatabase self;
        self.setDatabaseName(IBDatabase.databaseName());
        self.setParams(UserN, OldPassw, QString());
        if (!self.open())
            return 1;
        if (!runAlone(self, QStringLiteral("ALTER CURRENT USER SET PASSWORD ") + passwordLiteral(NewPassW)))
            return 2;
    }
    // The main connection still carries the old password. Its pending work is committed before the
    // close, and the new password is set before the reopening.
    if (IBTransaction.active())
        IBTransaction.commit();
    IBDatabase.close();
    IBDatabase.setPassword(NewPassW);
    return IBDatabase.open() ? 0 : 3;
}

bool TDataModule1::attachedWithoutServer()
{
    // False also covers a read that could not begin, so it does not prove that a server is in use.
    if (!beginRead(true))
        return false;
    // The namespace has to be spelled out: inside this method the bare name finds the member
    // itself, not the free function.
    const bool embedded = zentrova::attachedWithoutServer(IBDatabase.handle());
    IBTransaction.commit();
    return embedded;
}

} // namespace zentrova
