#pragma once

#include "store/Records.h"
#include "weighing/WeighingSheet.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentrova {

// What opening a weighing had to say: the formula pair's warning, and the
// working grid files that could not be read (their grids stay as a new
// sheet has them).
struct SheetFillResult {
    std::optional<QString> formulaWarning;
    QStringList gridErrors;
};

// Fills a new sheet from the current weighing and the grid files it names,
// then formats the grids, computes and draws as opening the sheet does.
// today stands for an empty date of a new weighing.
SheetFillResult fillSheet(WeighingSheet& sheet, const TPesee& pesee, const QDate& today);

} // namespace zentrova
