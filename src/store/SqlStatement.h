#pragma once

#include "store/SqlString.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zentrova {

// One column of a record's write: its name, the record's value and the
// kind of literal the value is written as.
struct ColumnValue {
    QString column;
    QString value;
    Literal kind;
};

// A statement kept as the list of its lines, as it is shown in error
// messages, with the literals spliced into it and the files bound to its
// BLOB parameters.
class SqlStatement {
public:
    SqlStatement() = default;
    SqlStatement(std::initializer_list<QString> lines) : lines_(lines) {}

    SqlStatement& operator<<(const QString& line)
    {
        lines_.append(line);
        return *this;
    }

    // The literal of a value for splicing into a line (see SqlString). A
    // value that cannot be a literal gives "null" here and marks the whole
    // statement as not runnable; the operation then fails as if the server
    // had refused it.
    QString lit(const QString& value, Literal kind);

    // One line per column, in the order given: "COLUMN=literal," for an
    // update's assignments, "COLUMN," for an insert's column list and
    // "literal," for its values.
    void assignments(const QList<ColumnValue>& columns);
    void columnNames(const QList<ColumnValue>& columns);
    void values(const QList<ColumnValue>& columns);

    // Binds the bytes of a file to a BLOB parameter (":NAME"), or null when
    // the file does not exist.
    void bindFile(const QString& parameter, const QString& path) { blobFiles_.insert(parameter, path); }

    const QStringList& lines() const { return lines_; }
    // The text sent to the server and shown in messages: every line followed
    // by a carriage return and a line feed.
    QString text() const;
    const QMap<QString, QString>& blobFiles() const { return blobFiles_; }
    // Why the statement must not run; empty when it may.
    const QString& literalError() const { return literalError_; }

private:
    QStringList lines_;
    QMap<QString, QString> blobFiles_;
    QString literalError_;
};

// The five forms in which a failed statement is reported.
enum class ErrorForm { One = 1, Two, Three, Four, Five };

// The text of the box reporting that statement failed with error.
QString errorMessage(ErrorForm form, const QString& error, const SqlStatement& statement);

} // namespace zentrova
