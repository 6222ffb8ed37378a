#pragma once

#include "store/SqlStatement.h"

#include <QList>
#include <QString>

#include <functional>

class QSqlQuery;

namespace zentrova {

class TDataModule1;

// A row's values in the given columns of the query standing on it, as one
// text: two reads give the same text exactly when those columns hold the
// same values (BLOBs byte for byte).
QString rowVersion(const QSqlQuery& row, const QList<int>& columns);

// A record's save that must not write, unseen, over what another
// workstation stored since the record was read. "Changed" is judged on the
// columns the save writes, not on the modification stamps: archiving and the
// reference weighing's upkeep change rows without stamping them.
struct GuardedSave {
    // The row by its identifier, locked for the transaction, its version's
    // columns in the query.
    std::function<SqlStatement(const QString& id)> lockRow;
    QList<int> versionColumns;
    // Why the row as it now stands may not be written over at all, once it
    // differs from what was read; empty when it may.
    std::function<QString(const QSqlQuery& row)> refusal;
    // Asked when the row was changed, and when it was deleted.
    QString changedQuestion;
    QString deletedQuestion;
    // Writes the record over its row; writes it as a new row, returning the
    // new identifier.
    SqlStatement update;
    SqlStatement insert;
};

// Runs an update (or, with insert, an insert) as one write. An update of a
// record that has a version first reads its row with a lock in the save's
// transaction: when another workstation changed or deleted it since, the
// transaction ends unwritten and the operator is asked; Yes writes over it
// (a deleted row is written as a new one), No writes nothing. The question
// is asked with no lock held, so that another workstation's save never
// waits on it; after Yes the row is read again, and asked about again if it
// changed once more. After a write, id and version are the row's as
// written. A failure or a No sets cr to "-1" and msg to the server's text
// or the question.
bool saveRecord(TDataModule1& dm, const GuardedSave& save, bool insert, QString& id, QString& version, QString& cr,
                QString& msg);

} // namespace zentrova
