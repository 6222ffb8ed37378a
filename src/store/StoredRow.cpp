/*
 * Guards a record's save against changes made by others since it was read. A row is reduced to a
 * hash of its columns; the save locks the row, hashes it again and compares, all in the
 * transaction that then writes. On a difference the transaction is given up and the operator is
 * asked, and a Yes makes the state just seen the new expectation for another round. The caller's
 * id and version change only after a committed write.
 */
#include "store/StoredRow.h"

#include "platform/MessageService.h"
#include "store/ColumnText.h"
#include "store/TDataModule1.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QSqlQuery>

#include <optional>

namespace zentrova {

QString rowVersion(const QSqlQuery& row, const QList<int>& columns)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The order of the columns is part of the result, so two reads compare only when given the
    // same list.
    for (const int column : columns) {
        const QVariant value = row.value(column);
        // A null carries its column's type: written apart, it cannot match
        // an empty text or a zero.
        out << value.isNull();
        if (!value.isNull())
            out << value;
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool saveRecord(TDataModule1& dm, const GuardedSave& save, bool insert, QString& id, QString& version, QString& cr,
                QString& msg)
{
    // What the row must hold for the save to go ahead unasked; nothing when
    // there is nothing to compare. Empty: the row is gone.
    std::optional<QString> expected;
    if (!insert && !version.isEmpty())
        expected = version;
    bool asNewRow = insert;
    for (;;) {
        std::optional<QString> found;
        QString newId = id;
        QString newVersion;
        QString error;
        const bool written = dm.runTransaction(
            true, ErrorForm::Two,
            [&](WriteSteps& steps) {
                if (expected) {
                    bool exists = false;
                    QString now;
                    QString refusal;
                    if (!steps.run(save.lockRow(id), [&](QSqlQuery& q) {
                            exists = q.next();
                            if (!exists)
                                return;
                            now = rowVersion(q, save.versionColumns);
                            if (save.refusal)
                                refusal = save.refusal(q);
                        }))
                        return;
                    // For a deleted row now stays empty, which no hash ever is, so it differs from
                    // a version read earlier but matches once the operator has agreed to write a
                    // deleted row again.
                    if (now != *expected) {
                        if (!refusal.isEmpty())
                            steps.refuse(refusal);
                        else {
                            found = now;
                            steps.withdraw();
                        }
                        return;
                    }
                    // The row can be gone here only after a Yes to the deleted question; an update
                    // would then find nothing to write to, so the insert is used.
                    asNewRow = !exists;
                }
                if (asNewRow) {
                    if (!steps.run(save.insert, [&](QSqlQuery& q) {
                            if (q.next())
                                newId = plainText(q.value(0));
                        }))
                        return;
                } else if (!steps.run(save.update)) {
                    return;
                }
                // The version is taken from the stored row, in the same transaction, so the next
                // save compares with what the server holds and not with the text sent.
                steps.run(save.lockRow(newId), [&](QSqlQuery& q) {
                    if (q.next())
                        newVersion = rowVersion(q, save.versionColumns);
                });
            },
            &error);
        if (written) {
            id = newId;
            version = newVersion;
            return true;
        }
        if (!found) {
            cr = QStringLiteral("-1");
            msg = error;
            return false;
        }
        const QString& question = found->isEmpty() ? save.deletedQuestion : save.changedQuestion;
        if (!messages().question(question, QuestionKind::Warning)) {
            cr = QStringLiteral("-1");
            msg = question;
            return false;
        }
        expected = found;
    }
}

} // namespace zentrova
