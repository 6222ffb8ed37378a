#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zentrova {

// The database name the client library attaches to: "server:path" over
// TCP/IP, the path alone for a local (embedded) connection.
QString databaseNameFor(const QString& protocol, const QString& server, const QString& path);

// One Firebird connection, owning its Qt SQL connection. Dialect 3, no
// login prompt, UTF8 as the connection character set.
class FbDatabase {
public:
    FbDatabase();
    ~FbDatabase();
    FbDatabase(const FbDatabase&) = delete;
    FbDatabase& operator=(const FbDatabase&) = delete;

    void setDatabaseName(const QString& name) { databaseName_ = name; }
    const QString& databaseName() const { return databaseName_; }
    // The three connection parameters: user, password and SQL role.
    void setParams(const QString& user, const QString& password, const QString& role);
    const QString& user() const { return user_; }
    const QString& password() const { return password_; }
    void setPassword(const QString& password) { password_ = password; }

    bool open();
    void close();
    bool connected() const;
    // The server's text for the last failure to open.
    const QString& lastError() const { return lastError_; }

    QSqlDatabase handle() const;

private:
    QString connectionName_;
    QString databaseName_;
    QString user_;
    QString password_;
    QString role_;
    QString lastError_;
};

// The one transaction of a connection. It never starts by itself.
class FbTransaction {
public:
    explicit FbTransaction(FbDatabase& db) : db_(db) {}
    ~FbTransaction();
    FbTransaction(const FbTransaction&) = delete;
    FbTransaction& operator=(const FbTransaction&) = delete;

    bool active() const { return active_ && db_.connected(); }
    bool startTransaction();
    bool commit();
    bool rollback();
    const QString& lastError() const { return lastError_; }

private:
    FbDatabase& db_;
    bool active_ = false;
    QString lastError_;
};

// Whether the connection's own attachment reached the engine in process,
// not a server: the engine gives no remote protocol then. Nothing checked
// its password, and the server's accounts cannot be managed through it. Not
// known counts as not embedded.
bool attachedWithoutServer(const QSqlDatabase& db);

// The server's message for a failed Qt SQL call, or Qt's own when the server
// gave none.
QString serverText(const class QSqlError& error);

} // namespace zentrova
