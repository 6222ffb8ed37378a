#pragma once

#include "platform/PlatformFolders.h"
#include "store/FbDatabase.h"
#include "store/SqlStatement.h"

#include <QStringList>

#include <functional>

class QSqlQuery;

namespace zentrova {

// The data module: the data folders, the one connection and the one
// transaction of the application, every statement it runs and a little
// shared state between screens. One per run.
class TDataModule1 {
public:
    explicit TDataModule1(const PlatformFolders& folders = PlatformFolders::system());
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    // Chooses and creates the data folders, installs the process formats
    // and resets the connection state.
    void DataModuleCreate(const PlatformFolders& folders);

    // Folders. ApplicationDataDir has no trailing separator, the others
    // end with one.
    QString ApplicationDataDir;
    QString ApplicationDir;
    QString ModeleDir;
    QString MesDocDir;
    QString appimagedir;
    QString appbindir;

    // Connection state.
    QString SQLROLECHOISI;
    QString monprotocol;
    QString serveurname;
    QString basepath;

    // Shared between screens.
    QString idsearch;
    QString immatsearch;
    QString LogoFilename;

    FbDatabase IBDatabase;
    FbTransaction IBTransaction{IBDatabase};

    // Runs a read under the read discipline: with newtransaction, pending
    // work is committed first and the read commits after itself; without,
    // the open transaction is used (or started) and left open. rows gets the
    // executed query. A failure rolls back, is shown in the given form and
    // returns false, with the server's text in *error when asked.
    bool runRead(const SqlStatement& statement, bool newtransaction, ErrorForm form,
                 const std::function<void(QSqlQuery&)>& rows, QString* error = nullptr);

    // Runs statements as one write: pending work is committed, a new
    // transaction runs them all and commits. afterEach gets each executed
    // query (to read what an insert returned). The first failure rolls
    // everything back, is shown in the given form and returns false.
    bool runWrite(const QList<SqlStatement>& statements, ErrorForm form, QString* error = nullptr,
                  const std::function<void(int, QSqlQuery&)>& afterEach = {});

    // The distinct values of one column of a table; the names are the
    // program's own, never typed by the operator.
    QStringList GetDistinctValue(const QString& tb, const QString& col, bool newtransaction, bool& trtok);

private:
    bool execute(const SqlStatement& statement, QSqlQuery& query, QString& error);
};

// Which data folder the application uses under localAppData: the
// "zentrova2" folder, unless only an older "zentrova" folder holds a
// param.ini.
QString chooseApplicationDataDir(const QString& localAppData);

} // namespace zentrova
