/*
 * Sets up the application's folders and runs its SQL over one connection and one shared
 * transaction. Reads go through runRead, which opens the transaction and hands the statement to
 * runStatement; writes go through runTransaction, which lets the operation run its steps and then
 * commits or rolls back once. runWrite and writeRecord are narrower forms of the latter. As the
 * transaction is shared, a failing call that joined an open one also undoes the earlier work in
 * it.
 */
#include "store/TDataModule1.h"

#include "platform/MessageService.h"
#include "platform/ProcessFormats.h"
#include "store/ParamIni.h"
#include "store/StatementExecution.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace zentrova {

QString chooseApplicationDataDir(const QString& localAppData)
{
    const QString a = joinPath(localAppData, QStringLiteral("zentrova2"));
    const QString b = joinPath(localAppData, QStringLiteral("zentrova"));
    // The newer folder is asked first, so it wins when both hold a param.ini; with neither, a
    // first run lands there too.
    if (ParamIni::exists(a))
        return a;
    if (ParamIni::exists(b))
        return b;
    return a;
}

TDataModule1::TDataModule1(const PlatformFolders& folders) { DataModuleCreate(folders); }

TDataModule1::~TDataModule1() = default;

void TDataModule1::DataModuleCreate(const PlatformFolders& folders)
{
    IBDatabase.close();
    IBDatabase.setDatabaseName(QString());

    ApplicationDataDir = chooseApplicationDataDir(folders.localAppData);
    ApplicationDir = withTrailingSeparator(folders.programDir);
    ModeleDir = ApplicationDir + QStringLiteral("modele/");
    // A folder that cannot be made is not reported here: whatever writes
    // into it later fails with its own message.
    QDir().mkpath(ApplicationDataDir);
    QDir().mkpath(ModeleDir);
    MesDocDir = withTrailingSeparator(folders.documents);
    // These two start with a slash because ApplicationDataDir ends without one, whereas ModeleDir
    // is joined straight on to ApplicationDir.
    appimagedir = ApplicationDataDir + QStringLiteral("/image/");
    appbindir = ApplicationDataDir + QStringLiteral("/bin/");
    QDir().mkpath(appimagedir);
    QDir().mkpath(appbindir);
    // The folder of a run that could not make its own is the bin folder:
    // working files still have a place, shared as they always were.
    workFolder_.reset();
    // appbindir has to exist by now, as the run's folder is made under it; an earlier folder was
    // let go just above, before its successor is made.
    workFolder_ = std::make_unique<RunWorkFolder>(appbindir);
    appworkdir = workFolder_->path().isEmpty() ? appbindir : workFolder_->path();
    installProcessFormats();
    monprotocol.clear();
    serveurname.clear();
    basepath.clear();
    SQLROLECHOISI = QStringLiteral("ZENTROVA");
}

void TDataModule1::closeConnection()
{
    if (IBTransaction.active())
        IBTransaction.rollback();
    IBDatabase.close();
}

bool TDataModule1::beginRead(bool newtransaction, QString* error)
{
    if (newtransaction && IBTransaction.active())
        IBTransaction.commit();
    if (IBTransaction.active() || IBTransaction.startTransaction())
        return true;
    if (error)
        *error = IBTransaction.lastError();
    return false;
}

bool TDataModule1::runStatement(const SqlStatement& statement, ErrorForm form,
                                const std::function<void(QSqlQuery&)>& rows, QString* error)
{
    QString failure;
    // A missing transaction is treated as a failed statement, so it takes the same path to the
    // message and to error.
    bool ok = IBTransaction.active();
    if (!ok)
        failure = QStringLiteral("Aucune transaction n'est ouverte");
    if (ok) {
        // The query is made inside the transaction it must run in.
        QSqlQuery query(IBDatabase.handle());
        ok = executeStatement(statement, query, failure);
        if (ok && rows)
            rows(query);
        // The query is finished while the transaction is still open, before a rollback here or a
        // commit in runRead ends it.
        query.finish();
    }
    if (!ok) {
        // Rolled back first, so that the transaction is not held open while the message is on
        // screen.
        if (IBTransaction.active())
            IBTransaction.rollback();
        messages().information(errorMessage(form, failure, statement));
        if (error)
            *error = failure;
    }
    return ok;
}

bool TDataModule1::runRead(const SqlStatement& statement, bool newtransaction, ErrorForm form,
                           const std::function<void(QSqlQuery&)>& rows, QString* error)
{
    QString failure;
    if (!beginRead(newtransaction, &failure)) {
        messages().information(errorMessage(form, failure, statement));
        if (error)
            *error = failure;
        return false;
    }
    if (!runStatement(statement, form, rows, error))
        return false;
    // A failed commit makes the read fail even though rows has already run, so callers have to
    // drop what it collected.
    if (newtransaction && !IBTransaction.commit()) {
        failure = IBTransaction.lastError();
        if (IBTransaction.active())
            IBTransaction.rollback();
        messages().information(errorMessage(form, failure, statement));
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

bool TDataModule1::runTransaction(bool newtransaction, ErrorForm form,
                                  const std::function<void(WriteSteps&)>& statements, QString* error)
{
    if (newtransaction && IBTransaction.active())
        IBTransaction.commit();
    WriteSteps steps(IBTransaction, IBDatabase);
    statements(steps);
    // A refused commit is passed to steps as a failure, which sends it through the same rollback
    // and message as a failed statement. Without newtransaction nothing is committed here, and
    // that is left to the caller.
    if (!steps.failed() && newtransaction && IBTransaction.active() && !IBTransaction.commit())
        steps.commitFailed(IBTransaction.lastError());
    if (!steps.failed())
        return true;
    if (IBTransaction.active())
        IBTransaction.rollback();
    if (!steps.withdrawn())
        messages().information(steps.message(form));
    if (error)
        *error = steps.error();
    return false;
}

bool TDataModule1::runWrite(const QList<SqlStatement>& statements, ErrorForm form, QString* error,
                            const std::function<void(int, QSqlQuery&)>& afterEach)
{
    const auto all = [&](WriteSteps& steps) {
        for (int i = 0; i < statements.size(); ++i) {
            // afterEach may be left out, and calling an empty std::function throws, hence the
            // wrapper with its test.
            const auto rows = [&](QSqlQuery& q) {
                if (afterEach)
                    afterEach(i, q);
            };
            if (!steps.run(statements[i], rows))
                return;
        }
    };
    return runTransaction(true, form, all, error);
}

bool TDataModule1::writeRecord(const QList<SqlStatement>& statements, bool insert, QString& id, QString& cr,
                               QString& msg)
{
    QString error;
    QString newId;
    // The new identifier waits in newId until the commit has succeeded, so a failed insert leaves
    // the caller's id as it was.
    const bool ok = runWrite(statements, ErrorForm::Two, &error, [&](int index, QSqlQuery& q) {
        if (insert && index == 0 && q.next())
            newId = q.value(0).toString();
    });
    if (!ok) {
        cr = QStringLiteral("-1");
        msg = error;
        return false;
    }
    if (insert)
        id = newId;
    return true;
}

QStringList TDataModule1::GetDistinctValue(const QString& tb, const QString& col, bool newtransaction, bool& trtok)
{
    QStringList values;
    SqlStatement st;
    st << QStringLiteral("select distinct ") + col + QStringLiteral(" FROM ") + tb;
    trtok = runRead(st, newtransaction, ErrorForm::Five, [&](QSqlQuery& q) {
        while (q.next())
            values.append(q.value(0).toString());
    });
    // A commit can fail after the rows were read, so the list is emptied to match trtok.
    if (!trtok)
        values.clear();
    return values;
}

} // namespace zentrova
