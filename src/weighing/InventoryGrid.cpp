#include "weighing/InventoryGrid.h"

#include "engine/NumberText.h"
#include "weighing/SheetGrids.h"

#include <iterator>

namespace zentrova {

namespace {

constexpr int kColumns = 5;
constexpr int kCount = 2;
constexpr int kMass = 3;
constexpr int kMoment = 4;

const char* const kItems[] = {"Hélice",
                              "Démarreur",
                              "Génératrice ou Alternateur",
                              "Batterie",
                              "Anémomètre",
                              "Altimètre",
                              "Variométre",
                              "Horizon/Dr de vol",
                              "Indicateur de virage",
                              "Directionnel",
                              "Compas à distance",
                              "V.H.F.",
                              "H.F.",
                              "V.O.R.",
                              "D.M.E.",
                              "I.L.S.",
                              "Marker",
                              "Transpondeur",
                              "Balise détresse",
                              "Radio-compas",
                              "Casques, micros",
                              "Dégivrage plans",
                              "Dégivrage hélice",
                              "Réservoir suplémentaire",
                              "Pilote automatique",
                              "Sièges",
                              "Chauffage cabine",
                              "Divers"};

// The count is a whole number, the unit mass and moment decimals read as
// the operator types them, a comma for the point included.
std::optional<long double> readValue(const GridModel& g, int col, int row)
{
    if (col != kCount)
        return g.contains(col, row) ? readTypedNumber(g.text(col, row)) : std::nullopt;
    bool ok = false;
    const int n = g.text(col, row).trimmed().toInt(&ok);
    return ok ? std::optional<long double>(n) : std::nullopt;
}

struct ItemRow {
    std::optional<long double> count, mass, moment;
    bool complete() const { return count && mass && moment; }
};

ItemRow readItemRow(const GridModel& g, int row)
{
    return {readValue(g, kCount, row), readValue(g, kMass, row), readValue(g, kMoment, row)};
}

// In the totals a cell left empty (a row added and not filled in) counts
// 0; any other text that is not a number makes the totals unknown.
std::optional<long double> term(const GridModel& g, int col, int row)
{
    return g.text(col, row).trimmed().isEmpty() ? std::optional<long double>(0) : readValue(g, col, row);
}

bool isItemCell(const GridModel& g, int col, int row)
{
    return g.colCount() >= kColumns && col >= kCount && col <= kMoment && row >= 1 && row < g.rowCount() - 1;
}

} // namespace

GridModel makeInventoryGrid()
{
    constexpr int rows = int(std::size(kItems)) + 2;
    GridModel g(kColumns, rows);
    g.fixedRows = 1;
    g.fixedCols = 0;
    g.fixedFooterRows = 1;
    const char* const headers[] = {"Equipement", "Marque Type", "Nombre", "Masse unitaire (kg)", "Moment unitaire +/-"};
    const int widths[] = {340, 340, 60, 100, 100};
    for (int c = 0; c < kColumns; ++c) {
        g.setText(c, 0, QString::fromUtf8(headers[c]));
        alignCell(g, c, 0, CellAlignment::Center);
        g.setColWidth(c, widths[c]);
    }
    int r = 1;
    for (const char* item : kItems)
        g.setText(0, r++, QString::fromUtf8(item));
    g.setText(0, rows - 1, QStringLiteral("Correction globale"));
    for (r = 1; r < rows; ++r)
        for (int c = kCount; c <= kMoment; ++c) {
            g.setText(c, r, QStringLiteral("0"));
            alignCellRight(g, c, r);
        }
    return g;
}

void InventoryGrid::FormCreate() { AdvStringGridInventaire = makeInventoryGrid(); }

InventoryEditor InventoryGrid::AdvStringGridInventaireGetEditorType(int ACol, int ARow)
{
    if (ARow < 1)
        return InventoryEditor::Text;
    switch (ACol) {
    case kCount: return InventoryEditor::PositiveInteger;
    case kMass:
    case kMoment: return InventoryEditor::Real;
    default: return InventoryEditor::Text;
    }
}

std::optional<CellMessage> InventoryGrid::AdvStringGridInventaireEditCellDone(int ACol, int ARow)
{
    GridModel& g = AdvStringGridInventaire;
    if (!isItemCell(g, ACol, ARow))
        return std::nullopt;
    // The cell is judged on what the operator typed, a stray character
    // refused even though the cell then shows it cleaned; the totals follow
    // the rows as they are shown, so that they never disagree with them.
    const ItemRow typed = readItemRow(g, ARow);
    if (ACol != kCount)
        reformatCell(g, ACol, ARow, QStringLiteral("%.2f"));
    if (readItemRow(g, ARow).complete())
        writeTotals();
    if (ACol == kCount && !typed.count)
        return CellMessage{QStringLiteral("Nombre incorrecte"), ACol, ARow};
    if (ACol == kMass && !typed.mass)
        return CellMessage{QStringLiteral("Masse incorrecte"), ACol, ARow};
    if (ACol == kMoment && !typed.moment)
        return CellMessage{QStringLiteral("Moment incorrect"), ACol, ARow};
    return std::nullopt;
}

void InventoryGrid::writeTotals()
{
    GridModel& g = AdvStringGridInventaire;
    const int footer = g.rowCount() - 1;
    if (g.colCount() < kColumns || footer < 1)
        return;
    long double mass = 0, moment = 0;
    for (int r = 1; r < footer; ++r) {
        const std::optional<long double> n = term(g, kCount, r);
        const std::optional<long double> m = term(g, kMass, r);
        const std::optional<long double> mo = term(g, kMoment, r);
        // A stored inventory may hold a text that is not a number; the totals
        // shown are then kept rather than replaced by a sum that leaves it out.
        if (!n || !m || !mo)
            return;
        mass += *n * *m;
        moment += *n * *mo;
    }
    g.setText(kMass, footer, formatFixed(mass, 2));
    g.setText(kMoment, footer, formatFixed(moment, 2));
}

std::optional<CellPosition> InventoryGrid::AddInventaireLineClick()
{
    GridModel& g = AdvStringGridInventaire;
    const int n = g.rowCount();
    if (n < 2 || g.colCount() < kColumns)
        return std::nullopt;
    // Only an item row is checked: a stored inventory reduced to its header
    // and footer can still be given rows.
    if (n > 2 && !readItemRow(g, n - 2).complete())
        return std::nullopt;
    g.insertRow(n - 1);
    return CellPosition{0, n};
}

bool InventoryGrid::DelInventaireLineClick(int selectedRow)
{
    GridModel& g = AdvStringGridInventaire;
    if (selectedRow < 2 || selectedRow >= g.rowCount() - 1)
        return false;
    g.removeRow(selectedRow);
    writeTotals();
    return true;
}

} // namespace zentrova
