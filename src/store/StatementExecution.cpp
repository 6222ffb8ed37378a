#include "store/StatementExecution.h"

#include "store/BlobFiles.h"
#include "store/FbDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zentrova {

bool executeStatement(const SqlStatement& statement, QSqlQuery& query, QString& error)
{
    if (!statement.literalError().isEmpty()) {
        error = statement.literalError();
        return false;
    }
    // Every file is read before anything reaches the server: a grid or
    // picture that cannot be read must not be stored as null in its place.
    QList<std::pair<QString, QVariant>> blobs;
    for (auto it = statement.blobFiles().cbegin(); it != statement.blobFiles().cend(); ++it) {
        BlobParameter blob = blobFromFile(it.value());
        if (!blob.error.isEmpty()) {
            error = blob.error;
            return false;
        }
        blobs.append({it.key(), blob.value});
    }
    query.setForwardOnly(true);
    if (!query.prepare(statement.text())) {
        error = serverText(query.lastError());
        return false;
    }
    for (const auto& [parameter, value] : blobs)
        query.bindValue(parameter, value);
    if (!query.exec()) {
        error = serverText(query.lastError());
        return false;
    }
    return true;
}

} // namespace zentrova
