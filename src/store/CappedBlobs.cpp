/*
 * Keeps oversized BLOBs out of a read and turns an incomplete read into a failed one. The select
 * list carries the capped value and its length, take() compares the two and notes refusals, and
 * acceptBlobs() then reports them.
 */
#include "store/CappedBlobs.h"

#include "platform/MessageService.h"
#include "store/FbDatabase.h"

namespace zentrova {

QString cappedBlob(const QString& column)
{
    // A CASE without ELSE gives null, so an oversized column looks empty until take() sees its
    // length.
    return QStringLiteral("CASE WHEN OCTET_LENGTH(%1) <= %2 THEN %1 END").arg(column).arg(kMaxBlobBytes);
}

QString blobLength(const QString& column) { return QStringLiteral("OCTET_LENGTH(%1)").arg(column); }

QVariant CappedBlobs::take(const QVariant& value, const QVariant& length, const QString& column)
{
    // A null length means the column itself is null. Exactly 67108864 bytes still pass; one more
    // is refused.
    if (length.isNull() || length.toLongLong() <= kMaxBlobBytes)
        return value;
    refused_ << QStringLiteral("%1 contient %2 octets, plus que les %3 admis : la colonne n'est pas lue")
                    .arg(column)
                    .arg(length.toLongLong())
                    .arg(kMaxBlobBytes);
    return QVariant(QMetaType::fromType<QByteArray>());
}

bool acceptBlobs(const CappedBlobs& blobs, FbTransaction& transaction, ErrorForm form, const SqlStatement& statement,
                 QString* error)
{
    const QString refusal = blobs.refusal();
    if (refusal.isEmpty())
        return true;
    // The rollback comes before the message, so the transaction is not held open while it shows.
    if (transaction.active())
        transaction.rollback();
    messages().information(errorMessage(form, refusal, statement));
    if (error)
        *error = refusal;
    return false;
}

bool acceptWorkingFiles(const QStringList& unwritten, ErrorForm form, const SqlStatement& statement, QString* error)
{
    if (unwritten.isEmpty())
        return true;
    const QString why = unwritten.join(QLatin1Char('\r'));
    messages().information(errorMessage(form, why, statement));
    if (error)
        *error = why;
    return false;
}

} // namespace zentrova
