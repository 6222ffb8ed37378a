#include "store/DatabaseUpgrade.h"

#include "store/DatabaseDefinition.h"
#include "store/FbDatabase.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <optional>

namespace zentrova {

namespace {

// A part of the definition that earlier versions did not make. Its statement
// is the definition's, found by the name it creates.
struct UpgradeStep {
    QString name;
    QString description;
    // A count that is not 0 when the database has it already.
    QString presence;
    // Why the statement would fail on this database, read before it runs;
    // empty when it may run.
    std::function<QString(QSqlDatabase&)> obstacle;
};

std::optional<qlonglong> count(QSqlDatabase& h, const QString& sql, QString& error)
{
    h.transaction();
    QSqlQuery q(h);
    std::optional<qlonglong> n;
    if (q.exec(sql) && q.next())
        n = q.value(0).toLongLong();
    else
        error = serverText(q.lastError()) + QStringLiteral("\n") + sql;
    q.finish();
    h.commit();
    return n;
}

const QList<UpgradeStep>& steps()
{
    static const QList<UpgradeStep> all{
        {QStringLiteral("TBPARAM_ONE_ROW"), QStringLiteral("the scale parameters' one-row index"),
         QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'TBPARAM_ONE_ROW'"),
         [](QSqlDatabase& h) {
             QString error;
             const std::optional<qlonglong> rows = count(h, QStringLiteral("SELECT COUNT(*) FROM TBPARAM"), error);
             if (!rows)
                 return error;
             if (*rows > 1)
                 return QStringLiteral("TBPARAM holds %1 rows of scale parameters where the index allows one: "
                                       "delete the ones not to keep, then upgrade again")
                     .arg(*rows);
             return QString();
         }},
    };
    return all;
}

// The definition's statement that creates the named object.
QString definitionOf(const QString& name)
{
    const QRegularExpression creates(QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?(INDEX|TABLE|SEQUENCE)\\s+") +
                                     QRegularExpression::escape(name) + QStringLiteral("\\b"));
    for (const QString& statement : databaseDefinitionStatements())
        if (creates.match(statement.trimmed()).hasMatch())
            return statement;
    return {};
}

} // namespace

UpgradeResult upgradeDatabase(FbDatabase& db)
{
    UpgradeResult result;
    QSqlDatabase h = db.handle();
    for (const UpgradeStep& step : steps()) {
        const std::optional<qlonglong> present = count(h, step.presence, result.error);
        if (!present)
            return result;
        if (*present != 0)
            continue;
        if (step.obstacle) {
            result.error = step.obstacle(h);
            if (!result.error.isEmpty())
                return result;
        }
        const QString statement = definitionOf(step.name);
        if (statement.isEmpty()) {
            result.error = QStringLiteral("the database definition does not make ") + step.name;
            return result;
        }
        // Metadata is usable once committed: the statement has its own
        // transaction.
        h.transaction();
        QSqlQuery q(h);
        const bool ran = q.exec(statement);
        if (!ran)
            result.error = serverText(q.lastError()) + QStringLiteral("\n") + statement;
        q.finish();
        if (!ran) {
            h.rollback();
            return result;
        }
        if (!h.commit()) {
            result.error = serverText(h.lastError()) + QStringLiteral("\n") + statement;
            return result;
        }
        result.done << QStringLiteral("added ") + step.name + QStringLiteral(", ") + step.description;
    }
    return result;
}

} // namespace zentrova
