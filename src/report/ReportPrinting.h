#pragma once

#include "store/Records.h"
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

// What the report takes from the weighing besides its sheet.
struct ReportInputs {
    // The weighing's type: its number names the reduced copy of the picture.
    QString typeId;
    // The weighing's inventory working file; empty or missing, no inventory.
    QString inventoryFile;
};

// The report's inputs of a weighing as read or being made.
ReportInputs reportInputs(const TPesee& weighing);

// Writes the report of the sheet, as it stands, to pdfPath: the data
// module's scale parameters, the sheet's type picture reduced to its frame
// in the run's working folder, the inventory file. An old file of that name
// is replaced; one that cannot be removed stops everything.
ReportOutcome writeWeighingReport(TDataModule1& dm, const WeighingSheet& sheet, const ReportInputs& inputs,
                                  const QString& pdfPath);

} // namespace zentrova
