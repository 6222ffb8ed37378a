#include "store/TDataModule1.h"

#include "platform/MessageService.h"
#include "platform/ProcessFormats.h"
#include "store/BlobFiles.h"
#include "store/ParamIni.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace zentrova {

QString chooseApplicationDataDir(const QString& localAppData)
{
    const QString a = joinPath(localAppData, QStringLiteral("zentrova2"));
    const QString b = joinPath(localAppData, QStringLiteral("zentrova"));
    if (ParamIni::exists(a))
        return a;
    if (ParamIni::exists(b))
        return b;
    return a;
}

TDataModule1::TDataModule1(const PlatformFolders& folders) { DataModuleCreate(folders); }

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
    appimagedir = ApplicationDataDir + QStringLiteral("/image/");
    appbindir = ApplicationDataDir + QStringLiteral("/bin/");
    QDir().mkpath(appimagedir);
    QDir().mkpath(appbindir);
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

bool TDataModule1::execute(const SqlStatement& statement, QSqlQuery& query, QString& error)
{
    if (!statement.literalError().isEmpty()) {
        error = statement.literalError();
        return false;
    }
    query.setForwardOnly(true);
    if (!query.prepare(statement.text())) {
        error = serverText(query.lastError());
        return false;
    }
    for (auto it = statement.blobFiles().cbegin(); it != statement.blobFiles().cend(); ++it)
        query.bindValue(it.key(), blobFromFile(it.value()));
    if (!query.exec()) {
        error = serverText(query.lastError());
        return false;
    }
    return true;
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
    bool ok = IBTransaction.active();
    if (!ok)
        failure = QStringLiteral("Aucune transaction n'est ouverte");
    if (ok) {
        // The query is made inside the transaction it must run in.
        QSqlQuery query(IBDatabase.handle());
        ok = execute(statement, query, failure);
        if (ok && rows)
            rows(query);
        query.finish();
    }
    if (!ok) {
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

bool TDataModule1::runWrite(const QList<SqlStatement>& statements, ErrorForm form, QString* error,
                            const std::function<void(int, QSqlQuery&)>& afterEach)
{
    if (IBTransaction.active())
        IBTransaction.commit();

    QString failure;
    int failed = -1;
    bool ok = IBTransaction.startTransaction();
    if (!ok) {
        failure = IBTransaction.lastError();
        failed = 0;
    }
    for (int i = 0; ok && i < statements.size(); ++i) {
        QSqlQuery query(IBDatabase.handle());
        ok = execute(statements[i], query, failure);
        if (ok && afterEach)
            afterEach(i, query);
        query.finish();
        if (!ok)
            failed = i;
    }
    if (ok && !IBTransaction.commit()) {
        ok = false;
        failure = IBTransaction.lastError();
        failed = int(statements.size()) - 1;
    }
    if (!ok) {
        if (IBTransaction.active())
            IBTransaction.rollback();
        const SqlStatement shown = statements.isEmpty() ? SqlStatement() : statements[qMax(0, failed)];
        messages().information(errorMessage(form, failure, shown));
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

bool TDataModule1::writeRecord(const QList<SqlStatement>& statements, bool insert, QString& id, QString& cr,
                               QString& msg)
{
    QString error;
    QString newId;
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
    if (!trtok)
        values.clear();
    return values;
}

} // namespace zentrova
