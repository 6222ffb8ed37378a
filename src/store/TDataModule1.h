#pragma once

#include "platform/PlatformFolders.h"
#include "platform/RunWorkFolder.h"
#include "store/DeletionRefusals.h"
#include "store/FbDatabase.h"
#include "store/Records.h"
#include "store/SqlStatement.h"
#include "store/WriteSteps.h"
#include "store/grid/GridModel.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

namespace zentrova {

// The data module: the data folders, the one connection and the one
// transaction of the application, every statement it runs and a little
// shared state between screens. One per run.
class TDataModule1 {
public:
    explicit TDataModule1(const PlatformFolders& folders = PlatformFolders::system());
    ~TDataModule1();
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
    // Where this run keeps the working files of an open weighing (grid
    // images read from the database, the sheet's fallback files): a folder
    // of this data module's own under appbindir, removed when it ends, so
    // that two runs never write over each other's files. Ends with a
    // separator.
    QString appworkdir;

    // Connection state.
    QString SQLROLECHOISI;
    QString monprotocol;
    QString serveurname;
    QString basepath;

    // Shared between screens.
    TPesee PeseeEncours;
    QString idsearch;
    QString immatsearch;
    QString LogoFilename;

    FbDatabase IBDatabase;
    FbTransaction IBTransaction{IBDatabase};

    // Rolls back whatever work is still open and detaches; nothing is kept
    // that the operator did not save.
    void closeConnection();

    // Runs a read under the read discipline: with newtransaction, pending
    // work is committed first and the read commits after itself; without,
    // the open transaction is used (or started) and left open. rows gets the
    // executed query. A failure rolls back, is shown in the given form and
    // returns false, with the server's text in *error when asked.
    bool runRead(const SqlStatement& statement, bool newtransaction, ErrorForm form,
                 const std::function<void(QSqlQuery&)>& rows, QString* error = nullptr);

    // Runs the statements an operation gives as one transaction. With
    // newtransaction, pending work is committed first and the statements
    // commit after themselves; without, they join the open transaction (or
    // start it) and leave it open. Any failure rolls the whole transaction
    // back, is shown in the given form (or as the operation's own refusal,
    // or not at all when the operation withdrew) and returns false, with the
    // server's text in *error when asked.
    bool runTransaction(bool newtransaction, ErrorForm form, const std::function<void(WriteSteps&)>& statements,
                        QString* error = nullptr);

    // Runs statements as one write: pending work is committed, a new
    // transaction runs them all and commits. afterEach gets each executed
    // query (to read what an insert returned). The first failure rolls
    // everything back, is shown in the given form and returns false.
    bool runWrite(const QList<SqlStatement>& statements, ErrorForm form, QString* error = nullptr,
                  const std::function<void(int, QSqlQuery&)>& afterEach = {});

    // Runs the statements of a record's update, insert or delete as one
    // write. For an insert, the first statement returns the new identifier,
    // which goes into id. A failure sets cr to "-1" and msg to the server's
    // text.
    bool writeRecord(const QList<SqlStatement>& statements, bool insert, QString& id, QString& cr, QString& msg);

    // The distinct values of one column of a table; the names are the
    // program's own, never typed by the operator.
    QStringList GetDistinctValue(const QString& tb, const QString& col, bool newtransaction, bool& trtok);

    // Browsing actions of the record reads: 0 the identifier given, -1 the
    // previous one, 1 the next, -2 the first, 2 the last. A read that finds
    // no row gives the empty record with trtok true.

    // Weighing types.
    TTypePesee InitTypepesee() const;
    TTypePesee GetTypePeseeById(const QString& id, int action, bool newtransaction, bool& trtok);
    // Deleting a type takes its weighings with it: it is refused while
    // archived weighings follow it, and their aircraft's references and
    // loading sheets are set again in the same transaction.
    bool UpdateTypePeseeById(TTypePesee& TypePesee, const QString& typeupdate);
    int ChargeListeTypePesee(GridModel& grid, bool newtransaction, bool& trtok);
    bool EnregTypePeseeDefaut(bool newtransaction);
    // The aircraft whose weighings follow the type, with how many of them
    // each has and how many of those are archived.
    TTypePeseeUsage GetUsageTypePesee(const QString& idtyppesee, bool newtransaction, bool& trtok);

    // Aircraft.
    TAvion InitAvion() const;
    TAvion GetAvionById(const QString& id, int action, bool newtransaction, bool& trtok);
    bool UpdateAvionById(TAvion& Avion, const QString& typeupdate);
    // Sets the aircraft's reference weighing again, and its pilots'
    // loading-sheet rows with it.
    bool UpdateAvionDerPeseeArchivee(bool newtransaction, TAvion& Avion);
    // How many weighings the aircraft has.
    int GetNbPeseeAvion(const QString& idavion, bool newtransaction, bool& trtok);
    int ChargeListeAircraft(GridModel& grid, bool newtransaction, bool& trtok);
    QStringList GetListeAircraftDependOnTypePesee(const QString& idtyppesee, bool newtransaction, bool& trtok);

    // Weighings.
    TPesee InitPesee() const;
    TPesee GetPeseeById(const QString& id, int action, bool newtransaction, bool& trtok);
    // Deleting and archiving a weighing set its aircraft's reference
    // weighing and loading-sheet rows again in the same transaction.
    bool UpdatePeseeById(TPesee& Pesee, const QString& typeupdate);
    bool ArchiverPeseeById(const QString& idpesee);
    int ChargeListePesee(const QString& idavion, GridModel& grid, bool newtransaction, bool& trtok);

    // The pilots' loading-sheet points of an aircraft, from its reference
    // weighing (set again first); the scratch grid is the caller's.
    bool SaveDevisPilote(const QString& AVION_ID, GridModel& theAdvStringGrid, bool newtransaction);

    // Scale parameters and logo.
    TParam GetParam(bool newtransaction, bool& trtok);
    bool UpdateParam(TParam& Param, bool newtransaction);
    // The date of the scale's last calibration alone, without writing the
    // logo out: "" when none is stored, nothing when the read failed.
    std::optional<QString> GetDateEtalonnage(bool newtransaction);

    // Users: server accounts holding the application's role here. Result
    // codes of GestionAdmin_User and ModifPassword: 0 done, 1 could not
    // attach with the password given, 2 the account change failed, 3 the
    // role change (or, for a password, the reconnection) failed.
    QStringList GetListeUsers(bool newtransaction, bool& trtok);
    int GestionAdmin_User(const QString& typeaction, const QString& UserN, const QString& PassW,
                          const QString& SYSDBPass);
    // GestionAdmin_User, also telling whether the account was already on
    // the server: an "add" then leaves its password as it was.
    struct AccountChange {
        int code = 0;
        bool accountExisted = false;
    };
    AccountChange changeServerAccount(const QString& typeaction, const QString& UserN, const QString& PassW,
                                      const QString& SYSDBPass);
    bool ModifDroit(const QString& typ, const QString& user, const QString& sysdbpass);
    int ModifPassword(const QString& UserN, const QString& OldPassw, const QString& NewPassW);
    // Whether the open connection went to the embedded engine rather than a
    // server: accounts and passwords can then be neither checked nor
    // managed. Pending work is committed first.
    bool attachedWithoutServer();

private:
    std::unique_ptr<RunWorkFolder> workFolder_;

    // Starts the transaction for a read: with newtransaction, pending work
    // is committed first; without, an open transaction is kept.
    bool beginRead(bool newtransaction, QString* error = nullptr);
    // Runs one statement in the open transaction. A failure rolls back, is
    // shown in the given form and returns false.
    bool runStatement(const SqlStatement& statement, ErrorForm form, const std::function<void(QSqlQuery&)>& rows = {},
                      QString* error = nullptr);
    // Inside the write under way, after anything that may change which
    // weighing is the aircraft's reference: sets the reference again and
    // rebuilds the pilots' loading-sheet rows from it (from the latest
    // weighing when none is archived). The grid files are read into scratch.
    void refreshReference(WriteSteps& steps, const QString& avionId, GridModel& scratch);
    bool deleteTypePesee(TTypePesee& TypePesee, const SqlStatement& deletion);
    // Runs, as one write, a change to a weighing that returns its aircraft,
    // then sets that aircraft's reference again. A failure sets cr to "-1"
    // and msg to the server's text.
    bool changeReference(const SqlStatement& change, QString& cr, QString& msg);
};

// A name that may stand as an identifier in a statement: a letter, then
// letters, digits, "_" or "$", 31 characters at most.
bool isPlainIdentifier(const QString& name);

// Which data folder the application uses under localAppData: the
// "zentrova2" folder, unless only an older "zentrova" folder holds a
// param.ini.
QString chooseApplicationDataDir(const QString& localAppData);

} // namespace zentrova
