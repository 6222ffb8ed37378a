#include "store/FbDatabase.h"

#include "store/FirebirdEnvironment.h"
#include "store/SqlStatement.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>

namespace zentrova {

namespace {

// Firebird 3.0's engine opens its shared files (lock table, monitoring,
// trace) with a loop that retries fstat() for as long as errno reads EINTR,
// whatever fstat() returned. A poll() that a signal interrupted leaves
// exactly that value behind in the event loop's thread, so the first attach
// or detach after a signal spun there for good, holding the engine's init
// lock and with it every other process on the same lock folder. errno is no
// state of ours to keep: each entry that may open those files starts from a
// clean one.
void enterEngine() { errno = 0; }

} // namespace

QString databaseNameFor(const QString& protocol, const QString& server, const QString& path)
{
    if (protocol.compare(QLatin1String("LOCAL"), Qt::CaseInsensitive) == 0)
        return path;
    return server + QLatin1Char(':') + path;
}

QString serverText(const QSqlError& error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

bool attachedWithoutServer(const QSqlDatabase& db)
{
    SqlStatement st;
    st << QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS")
       << QStringLiteral("WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    enterEngine();
    return q.exec(st.text()) && q.next() && q.isNull(0);
}

namespace {
QAtomicInteger<int> connectionCounter;
}

FbDatabase::FbDatabase()
    : connectionName_(QStringLiteral("zentrova-fb-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    ensureEmbeddedLockFolder();
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName_);
}

FbDatabase::~FbDatabase()
{
    close();
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase FbDatabase::handle() const { return QSqlDatabase::database(connectionName_, false); }

void FbDatabase::setParams(const QString& user, const QString& password, const QString& role)
{
    user_ = user;
    password_ = password;
    role_ = role;
}

bool FbDatabase::open()
{
    QSqlDatabase db = handle();
    if (db.isOpen()) {
        enterEngine();
        db.close();
    }
    if (!db.isValid()) {
        lastError_ = QStringLiteral("Le pilote Firebird de Qt (QIBASE) est introuvable");
        return false;
    }
    db.setHostName(QString());
    db.setDatabaseName(databaseName_);
    db.setUserName(user_);
    db.setPassword(password_);
    db.setConnectOptions(role_.isEmpty() ? QString() : QStringLiteral("ISC_DPB_SQL_ROLE_NAME=") + role_);
    enterEngine();
    if (!db.open()) {
        lastError_ = serverText(db.lastError());
        return false;
    }
    lastError_.clear();
    return true;
}

void FbDatabase::close()
{
    QSqlDatabase db = handle();
    if (db.isValid() && db.isOpen()) {
        enterEngine();
        db.close();
    }
}

bool FbDatabase::connected() const { return handle().isOpen(); }

FbTransaction::~FbTransaction()
{
    if (active())
        rollback();
}

bool FbTransaction::startTransaction()
{
    QSqlDatabase db = db_.handle();
    if (!db.isOpen()) {
        lastError_ = QStringLiteral("La connexion à la base de données n'est pas ouverte");
        return false;
    }
    if (!db.transaction()) {
        lastError_ = serverText(db.lastError());
        return false;
    }
    active_ = true;
    return true;
}

bool FbTransaction::commit()
{
    QSqlDatabase db = db_.handle();
    const bool ok = db.commit();
    if (!ok)
        lastError_ = serverText(db.lastError());
    active_ = !ok && db.isOpen();
    return ok;
}

bool FbTransaction::rollback()
{
    QSqlDatabase db = db_.handle();
    const bool ok = db.rollback();
    if (!ok)
        lastError_ = serverText(db.lastError());
    active_ = false;
    return ok;
}

} // namespace zentrova
