#pragma once

#include "store/FbDatabase.h"
#include "store/TDataModule1.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zentrova::bench {

// A database of a benchmark's own: a new embedded file in a temporary
// folder, the application's role granted to SYSDBA, and a data module
// logged in with that role as the application logs in, its data folders
// inside the temporary folder and never in the real home.
struct BenchDatabase {
    QTemporaryDir dir;
    QString databasePath;
    std::unique_ptr<TDataModule1> dm;

    // Makes the file and logs the data module in; the error, empty on
    // success.
    QString open();
    // A connection of the benchmark's own as the owner, for filling tables
    // faster than the data module's statements would.
    bool openAsOwner(FbDatabase& db, QString& error) const;
};

} // namespace zentrova::bench
