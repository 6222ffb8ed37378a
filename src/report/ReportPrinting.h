#pragma once

#include "weighing/WeighingSheet.h"

#include <QString>
#include <QStringList>

namespace zentrova {

class TDataModule1;

// How writing a report ended. When nothing was written, message says why
// (empty when the data module has already shown its own error).
struct ReportOutcome {
    bool written = false;
    QString path;
    QString message;
    // Parts left out for a reason worth telling: an inventory file that
    // cannot be read.
    QStringList warnings;
    explicit operator bool() const { return written; }
};

// Writes the report of the sheet, as it stands, to pdfPath for the data
// module's current weighing: the scale parameters, the type's picture
// reduced to its frame, the weighing's inventory working file. An old file
// of that name is replaced; one that cannot be removed stops everything.
ReportOutcome writeWeighingReport(TDataModule1& dm, const WeighingSheet& sheet, const QString& pdfPath);

} // namespace zentrova
