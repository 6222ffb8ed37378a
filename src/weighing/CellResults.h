#pragma once

#include <QString>

namespace zentrova {

// What the grid handlers of the weighing screens hand back to the widget
// that shows them.

// A check of an edited cell that failed: the text to show, and the cell to
// put the cursor back on.
struct CellMessage {
    QString text;
    int col = 0;
    int row = 0;
    bool operator==(const CellMessage&) const = default;
};

// Where the cursor goes after a row operation.
struct CellPosition {
    int col = 0;
    int row = 0;
    bool operator==(const CellPosition&) const = default;
};

} // namespace zentrova
