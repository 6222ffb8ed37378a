/*
 * Creates a database from the embedded schema script and fills it if asked. A local database is
 * made in a draft folder and renamed to its final name once everything has succeeded; one behind a
 * server is made directly under its name and dropped on failure. Both go through makeDatabase,
 * which creates the file with the Firebird C API, then reconnects through FbDatabase to run the
 * definition statement by statement.
 */
#include "store/DatabaseDefinition.h"

#include "store/DatabaseDraft.h"
#include "store/FbDatabase.h"
#include "store/FirebirdEnvironment.h"
#include "store/schema_sql.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <ibase.h>

namespace zentrova {

// Works line by line: a semicolon ends a statement only as the last character of a trimmed line.
// "A;", "B", "C;" on three lines give "A" and "B\nC", while "A; -- note" does not end there. Blank
// and comment lines are dropped even inside a statement.
QStringList splitSqlScript(const QString& script)
{
    QStringList statements;
    QString current;
    for (const QString& rawLine : script.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        if (!current.isEmpty())
            current += QLatin1Char('\n');
        current += rawLine;
        if (line.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            statements.append(current);
            current.clear();
        }
    }
    // A last statement without a semicolon is still kept.
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

QStringList databaseDefinitionStatements() { return splitSqlScript(QString::fromUtf8(kSchemaSql)); }

namespace {

// Makes an SQL string literal by doubling inner quotes: l'eau becomes 'l''eau'. CREATE DATABASE
// takes no bound parameters, so its name, user and password go through here.
QString quoted(const QString& s)
{
    QString v = s;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString statusText(const ISC_STATUS* status)
{
    QString text;
    char buffer[1024];
    const ISC_STATUS* p = status;
    // fb_interpret moves p along the status vector by itself and returns 0 when no message is
    // left, which ends the loop.
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromUtf8(buffer);
    }
    return text;
}

// "srv:/data/a.fdb" and "srv/3050:/data/a.fdb" name a server; "/data/a:b.fdb" is local, because a
// slash comes before the colon. The answer decides whether createDatabase uses a draft.
bool isLocal(const QString& databaseName)
{
    // "c:..." style names do not exist here; a name before the first colon,
    // with a port after a slash or not, names a server.
    static const QRegularExpression server(QStringLiteral("^[^/:]+(/[0-9]+)?:"));
    return !server.match(databaseName).hasMatch();
}

// Drops a database that could not be made whole; the error, empty when it
// is gone.
QString dropDatabase(const QString& databaseName, const QString& user, const QString& password)
{
    ISC_STATUS_ARRAY st{};
    isc_db_handle drop = 0;
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const QByteArray u = user.toUtf8();
    dpb.append(char(isc_dpb_user_name)).append(char(u.size())).append(u);
    if (!password.isEmpty()) {
        const QByteArray p = password.toUtf8();
        dpb.append(char(isc_dpb_password)).append(char(p.size())).append(p);
    }
    const QByteArray name = databaseName.toUtf8();
    // The engine drops a database only through an attachment to it, so this attaches first; a
    // failure of either call ends up in the same status vector.
    if (isc_attach_database(st, 0, name.constData(), &drop, short(dpb.size()), dpb.constData()) ||
        isc_drop_database(st, &drop))
        return statusText(st);
    return {};
}

// Creates the database under the name given, applies the definition and
// the fill; the error, with the database dropped, or left for the caller
// to name when even that failed.
QString makeDatabase(const QString& databaseName, const QString& user, const QString& password,
                     const DatabaseCreation& how, QString& dropError)
{
    QString create = QStringLiteral("CREATE DATABASE ") + quoted(databaseName);
    if (!user.isEmpty())
        create += QStringLiteral(" USER ") + quoted(user);
    if (!password.isEmpty())
        create += QStringLiteral(" PASSWORD ") + quoted(password);
    create += QStringLiteral(" PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8");

    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray sql = create.toUtf8();
    // The statement runs with no attachment and hands one back in db; 3 is the SQL dialect. A
    // failure returns without dropping anything: the name may already belong to an existing
    // database, which a drop would destroy.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr))
        return statusText(status);
    // This attachment served only to create the file; the definition runs over a connection of its
    // own.
    isc_detach_database(status, &db);

    // Without a user, the CREATE statement has no USER clause, but the connection and the drop
    // still need a name.
    const QString account = user.isEmpty() ? QStringLiteral("SYSDBA") : user;
    QString error;
    {
        // The block ends the connection and its handle before the fill opens the same database,
        // and before a drop, which fails while others are attached.
        FbDatabase fb;
        fb.setDatabaseName(databaseName);
        fb.setParams(account, password, QString());
        if (!fb.open()) {
            error = fb.lastError();
        } else {
            QSqlDatabase h = fb.handle();
            for (const QString& statement : databaseDefinitionStatements()) {
                // Metadata becomes usable only once committed, so every
                // statement runs in a transaction of its own.
                h.transaction();
                QSqlQuery q(h);
                if (!q.exec(statement)) {
                    error = serverText(q.lastError()) + QStringLiteral("\n") + statement;
                    // The query is finished before the transaction ends, so that no statement is
                    // still active on it.
                    q.finish();
                    h.rollback();
                    break;
                }
                q.finish();
                if (!h.commit()) {
                    error = serverText(h.lastError()) + QStringLiteral("\n") + statement;
                    break;
                }
            }
            fb.close();
        }
    }
    // The fill runs only on a complete definition, and its error leads to the same drop as a
    // failed statement.
    if (error.isEmpty() && how.fill)
        error = how.fill(databaseName);
    if (!error.isEmpty())
        dropError = dropDatabase(databaseName, account, password);
    return error;
}

} // namespace

QString createDatabase(const QString& databaseName, const QString& user, const QString& password,
                       const DatabaseCreation& how)
{
    ensureEmbeddedLockFolder();
    QString dropError;
    if (!isLocal(databaseName)) {
        const QString error = makeDatabase(databaseName, user, password, how, dropError);
        // dropError is also empty when the creation itself failed, since no drop was tried. Only a
        // failed drop leaves a file for the user to remove.
        if (error.isEmpty() || dropError.isEmpty())
            return error;
        return error + QStringLiteral("\nLa base %1 n'a pas pu être supprimée (%2) : "
                                      "supprimez ce fichier sur le serveur avant de recommencer.")
                           .arg(databaseName, dropError.simplified());
    }

    // An early refusal that saves the work; a file appearing later is still not replaced, because
    // putInPlace renames without overwriting.
    if (QFile::exists(databaseName))
        return QStringLiteral("Le fichier %1 existe déjà").arg(databaseName);
    // Whatever stops the making below, the draft goes with its folder.
    DatabaseDraft draft(databaseName);
    if (!draft.error().isEmpty())
        return draft.error();
    // dropError is not reported here: the draft's destructor removes the folder, and with it
    // whatever a failed drop left.
    const QString error = makeDatabase(draft.path(), user, password, how, dropError);
    if (!error.isEmpty())
        return error;
    // By now makeDatabase has closed its connections, as the rename requires; a fill must have
    // closed its own too.
    return draft.putInPlace(how.ownerOnly);
}

} // namespace zentrova
