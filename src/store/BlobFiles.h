#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zentrova {

// BLOB columns travel through files: a parameter is bound from a file, a
// column is written back to one.

// The value bound to a BLOB parameter, or why there is none.
struct BlobParameter {
    QVariant value;
    QString error;
};

// The file's bytes, or a typed null when there is no such file. A file that
// is there but cannot be read is an error: the column must not be emptied
// in its place.
BlobParameter blobFromFile(const QString& path);

// Deletes a working file before the read that rewrites it.
void removeWorkingFile(const QString& path);

// Writes a BLOB column to a file when it is not null and not empty; returns
// the path when the file exists afterwards, an empty text otherwise. A file
// that could not be written whole is not left behind, and why is added to
// errors: the caller must not take the missing file for an empty column.
QString blobToFile(const QVariant& column, const QString& path, QStringList& errors);

// The same for a file under a fixed name in a folder other runs read too
// (the image folder): not removed before the read, replaced whole and only
// when its bytes change, removed when the column holds nothing.
QString blobToSharedFile(const QVariant& column, const QString& path);

} // namespace zentrova
