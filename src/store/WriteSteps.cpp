/*
 * Runs the statements of one write in a shared transaction and latches the first failure, so later
 * calls to run return false without touching the database. The stored error, lead and last
 * statement then feed message.
 */
#include "store/WriteSteps.h"

#include "store/StatementExecution.h"

#include <QSqlQuery>

namespace zentrova {

bool WriteSteps::run(const SqlStatement& statement, const std::function<void(QSqlQuery&)>& rows, const QString& lead)
{
    if (failed_)
        return false;
    // Kept before execution, so a failing statement is the one reported.
    last_ = statement;
    QString error;
    bool ok = transaction_.active() || transaction_.startTransaction();
    if (!ok)
        error = transaction_.lastError();
    if (ok) {
        // The query is made inside the transaction it must run in.
        QSqlQuery query(database_.handle());
        ok = executeStatement(statement, query, error);
        if (ok && rows)
            rows(query);
        query.finish();
    }
    if (!ok) {
        failed_ = true;
        error_ = error;
        lead_ = lead;
    }
    return ok;
}

void WriteSteps::refuse(const QString& text)
{
    if (failed_)
        return;
    failed_ = true;
    refused_ = true;
    error_ = text;
}

void WriteSteps::withdraw()
{
    // Leaves the error text empty, since the caller gives the reason.
    if (failed_)
        return;
    failed_ = true;
    withdrawn_ = true;
}

void WriteSteps::fail(const QString& error)
{
    if (failed_)
        return;
    failed_ = true;
    error_ = error;
}

void WriteSteps::commitFailed(const QString& error)
{
    // No check for an earlier failure here: the commit error replaces whatever text was stored.
    failed_ = true;
    error_ = error;
}

QString WriteSteps::message(ErrorForm form) const
{
    if (refused_)
        return error_;
    const QString report = errorMessage(form, error_, last_);
    return lead_.isEmpty() ? report : lead_ + QLatin1Char('\r') + report;
}

} // namespace zentrova
