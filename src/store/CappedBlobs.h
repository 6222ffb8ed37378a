#pragma once

#include "store/SqlStatement.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zentrova {

class FbTransaction;

// The most a BLOB column may hold for the store to read it: as much as a
// grid file may be, which is more than any picture needs.
inline constexpr qint64 kMaxBlobBytes = 64 * 1024 * 1024;

// A BLOB column in a select list, fetched only when it is within the cap
// (null otherwise); the engine knows the length without reading the BLOB,
// so an oversized one is never read at all. Each such column is followed,
// at the end of the list, by blobLength() of the same column.
QString cappedBlob(const QString& column);
QString blobLength(const QString& column);

// The BLOBs of one read, and those it left unread for their size.
class CappedBlobs {
public:
    // The value of a column selected with cappedBlob(), given the length
    // selected with blobLength(): null, and noted, when it was over the cap.
    QVariant take(const QVariant& value, const QVariant& length, const QString& column);

    // Why the read is refused: one line per column left unread; empty when
    // none was.
    QString refusal() const { return refused_.join(QLatin1Char('\r')); }

private:
    QStringList refused_;
};

// After a read that went through: when it left a BLOB unread, the read
// fails as if its statement had, in the operation's message form, its
// transaction rolled back. False then, with the text in error when asked.
bool acceptBlobs(const CappedBlobs& blobs, FbTransaction& transaction, ErrorForm form, const SqlStatement& statement,
                 QString* error = nullptr);

// After a read whose working copies were written (blobToFile's errors): a
// copy that did not reach its file would open as empty, and be saved so, so
// the read fails in the operation's message form. False then, with the
// text in error when asked.
bool acceptWorkingFiles(const QStringList& unwritten, ErrorForm form, const SqlStatement& statement,
                        QString* error = nullptr);

} // namespace zentrova
