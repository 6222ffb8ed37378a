#pragma once

#include "store/grid/GridModel.h"
#include "weighing/CellResults.h"

#include <optional>

namespace zentrova {

// The editor a cell of the inventory opens.
enum class InventoryEditor {
    Text,            // item and make
    PositiveInteger, // the count
    Real,            // the unit mass and the unit moment
};

// The inventory as a new weighing has it: a header row, the usual items
// of a light aircraft each with a count, unit mass and unit moment of "0",
// and the footer "Correction globale" that carries the totals.
GridModel makeInventoryGrid();

// The equipment on board at a weighing, without its widgets: the grid and
// the handlers that check an edited cell, keep the totals and add or
// remove item rows. The screen copies the grid in, calls the handler the
// control names, shows the message it returns and the grid.
class InventoryGrid {
public:
    GridModel AdvStringGridInventaire = makeInventoryGrid();

    // Back to the new inventory.
    void FormCreate();

    static InventoryEditor AdvStringGridInventaireGetEditorType(int ACol, int ARow);

    // The count, unit mass or unit moment of an item row was edited.
    std::optional<CellMessage> AdvStringGridInventaireEditCellDone(int ACol, int ARow);
    // An empty row above the footer; nothing while the last item row is
    // incomplete. Returns where the cursor goes.
    std::optional<CellPosition> AddInventaireLineClick();
    // Removes an item row other than the first; false when the row may not
    // go.
    bool DelInventaireLineClick(int selectedRow);

private:
    void writeTotals();
};

} // namespace zentrova
