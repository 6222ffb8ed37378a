#pragma once

#include "store/FbDatabase.h"
#include "store/SqlStatement.h"

#include <functional>

class QSqlQuery;

namespace zentrova {

// The statements of one write, as TDataModule1::runTransaction hands them to
// an operation. The first statement starts the transaction when none is
// open; after the first failure nothing more runs, and the transaction is
// rolled back by runTransaction.
class WriteSteps {
public:
    explicit WriteSteps(FbTransaction& transaction, FbDatabase& database)
        : transaction_(transaction), database_(database)
    {
    }

    // Runs a statement; rows gets the executed query. lead, when given,
    // opens the message shown if this statement fails. False once anything
    // has failed.
    bool run(const SqlStatement& statement, const std::function<void(QSqlQuery&)>& rows = {}, const QString& lead = {});
    // Ends the write for a reason of the operation's own, shown as it is.
    void refuse(const QString& text);
    // Ends the write because what the last statement gave cannot be used;
    // reported as that statement's failure, for that reason.
    void fail(const QString& error);
    // Ends the write without a word: the operation tells its caller why.
    void withdraw();
    // The commit of the statements run failed.
    void commitFailed(const QString& error);

    bool failed() const { return failed_; }
    bool withdrawn() const { return withdrawn_; }
    // The server's text (or the reason) of the failure.
    const QString& error() const { return error_; }
    // The text of the box that reports the failure, in the operation's form.
    QString message(ErrorForm form) const;

private:
    FbTransaction& transaction_;
    FbDatabase& database_;
    bool failed_ = false;
    bool refused_ = false;
    bool withdrawn_ = false;
    QString error_;
    QString lead_;
    SqlStatement last_;
};

} // namespace zentrova
