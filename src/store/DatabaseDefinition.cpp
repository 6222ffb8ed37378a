#include "store/DatabaseDefinition.h"

#include "store/FbDatabase.h"
#include "store/FirebirdEnvironment.h"
#include "store/schema_sql.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <ibase.h>

namespace zentrova {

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
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

QStringList databaseDefinitionStatements() { return splitSqlScript(QString::fromUtf8(kSchemaSql)); }

namespace {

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
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromUtf8(buffer);
    }
    return text;
}

bool isLocal(const QString& databaseName)
{
    // "c:..." style names do not exist here; a colon before the first slash
    // names a server.
    const qsizetype colon = databaseName.indexOf(QLatin1Char(':'));
    const qsizetype slash = databaseName.indexOf(QLatin1Char('/'));
    return colon < 0 || (slash >= 0 && slash < colon);
}

} // namespace

QString createDatabase(const QString& databaseName, const QString& user, const QString& password)
{
    ensureEmbeddedLockFolder();
    if (isLocal(databaseName) && QFile::exists(databaseName))
        return QStringLiteral("Le fichier %1 existe déjà").arg(databaseName);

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
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr))
        return statusText(status);
    isc_detach_database(status, &db);

    QString error;
    {
        FbDatabase fb;
        fb.setDatabaseName(databaseName);
        fb.setParams(user.isEmpty() ? QStringLiteral("SYSDBA") : user, password, QString());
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
    if (!error.isEmpty()) {
        // Drop what was made so that a retry starts from nothing.
        ISC_STATUS_ARRAY st{};
        isc_db_handle drop = 0;
        QByteArray dpb;
        dpb.append(char(isc_dpb_version1));
        const QByteArray u = (user.isEmpty() ? QStringLiteral("SYSDBA") : user).toUtf8();
        dpb.append(char(isc_dpb_user_name)).append(char(u.size())).append(u);
        if (!password.isEmpty()) {
            const QByteArray p = password.toUtf8();
            dpb.append(char(isc_dpb_password)).append(char(p.size())).append(p);
        }
        const QByteArray name = databaseName.toUtf8();
        if (!isc_attach_database(st, 0, name.constData(), &drop, short(dpb.size()), dpb.constData()))
            isc_drop_database(st, &drop);
    }
    return error;
}

} // namespace zentrova
