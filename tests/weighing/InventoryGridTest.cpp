/*
 * Exercises the equipment inventory: its initial rows, the checks made when a cell is left, the
 * totals in the footer, and adding and removing rows. Most tests write text into the grid and then
 * call the end-of-edit handler, which answers with a message or nothing and brings the totals up
 * to date when the rows can be read. The footer is always the last row, so its number changes as
 * rows come and go. The last test saves an inventory with a weighing and reads it back.
 */
#include "weighing/InventoryGrid.h"
#include "support/QtPrinters.h"
#include "weighing/StoredWeighings.h"

#include "store/StandardTypes.h"
#include "store/grid/GridFile.h"

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// The footer's row in a new grid of 30 rows: the header is row 0 and the items are rows 1 to 28.
// After a row is added the footer is row 30, so this constant no longer applies.
constexpr int kFooter = 29;

// Does what leaving an edited cell does: the text is already in the grid when the handler judges
// it. An empty result means that the cell was accepted.
std::optional<CellMessage> type(InventoryGrid& inv, int col, int row, const QString& text)
{
    inv.AdvStringGridInventaire.setText(col, row, text);
    return inv.AdvStringGridInventaireEditCellDone(col, row);
}

// Fills a row through its three checks; any message fails the test.
void fillRow(InventoryGrid& inv, int row, const char* count, const char* mass, const char* moment)
{
    EXPECT_EQ(type(inv, 2, row, count), std::nullopt);
    EXPECT_EQ(type(inv, 3, row, mass), std::nullopt);
    EXPECT_EQ(type(inv, 4, row, moment), std::nullopt);
}

QStringList totals(const InventoryGrid& inv)
{
    // Reads the last row rather than kFooter, so it stays right after rows are added or removed.
    // Column 3 holds the mass and column 4 the moment.
    const GridModel& g = inv.AdvStringGridInventaire;
    return {g.text(3, g.rowCount() - 1), g.text(4, g.rowCount() - 1)};
}

} // namespace

TEST(InventoryGrid, ANewInventoryListsTheUsualItemsAboveTheTotals)
{
    const GridModel g = makeInventoryGrid();
    ASSERT_EQ(g.colCount(), 5);
    ASSERT_EQ(g.rowCount(), 30);
    EXPECT_EQ(g.fixedRows, 1);
    EXPECT_EQ(g.fixedCols, 0);
    EXPECT_EQ(g.fixedFooterRows, 1);
    const QStringList headers = {"Equipement", "Marque Type", "Nombre", "Masse unitaire (kg)", "Moment unitaire +/-"};
    const int widths[] = {340, 340, 60, 100, 100};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(g.text(c, 0), headers[c]);
        EXPECT_EQ(g.colWidth(c), widths[c]) << c;
        ASSERT_NE(g.properties(c, 0), nullptr) << c;
        EXPECT_EQ(g.properties(c, 0)->alignment, CellAlignment::Center) << c;
    }
    const std::pair<int, const char*> items[] = {
        {1, "Hélice"},           {3, "Génératrice ou Alternateur"}, {7, "Variométre"}, {8, "Horizon/Dr de vol"},
        {21, "Casques, micros"}, {24, "Réservoir suplémentaire"},   {28, "Divers"},    {kFooter, "Correction globale"}};
    for (const auto& [row, item] : items)
        EXPECT_EQ(g.text(0, row), QString::fromUtf8(item)) << row;
    for (int r = 1; r <= kFooter; ++r) {
        EXPECT_FALSE(g.text(0, r).isEmpty()) << r;
        EXPECT_EQ(g.text(1, r), "") << r;
        for (int c = 2; c <= 4; ++c) {
            EXPECT_EQ(g.text(c, r), "0") << c << "," << r;
            ASSERT_NE(g.properties(c, r), nullptr) << c << "," << r;
            EXPECT_EQ(g.properties(c, r)->alignment, CellAlignment::Right);
        }
    }
    // Item names are not numbers and carry no property record of their own.
    EXPECT_EQ(g.properties(0, 5), nullptr);
}

TEST(InventoryGrid, EditorsByColumn)
{
    const struct {
        int col;
        InventoryEditor editor;
    } cases[] = {{0, InventoryEditor::Text},
                 {1, InventoryEditor::Text},
                 {2, InventoryEditor::PositiveInteger},
                 {3, InventoryEditor::Real},
                 {4, InventoryEditor::Real}};
    for (const auto& c : cases) {
        EXPECT_EQ(InventoryGrid::AdvStringGridInventaireGetEditorType(c.col, 1), c.editor) << c.col;
        // Row 40 lies beyond a new grid: the editor depends on the column and on whether the row
        // is the header, not on how many rows there are.
        EXPECT_EQ(InventoryGrid::AdvStringGridInventaireGetEditorType(c.col, 40), c.editor) << c.col;
    }
    EXPECT_EQ(InventoryGrid::AdvStringGridInventaireGetEditorType(2, 0), InventoryEditor::Text);
}

TEST(InventoryGrid, TotalsAreCountTimesUnitValuesOverEveryItemRow)
{
    InventoryGrid inv;
    // 2 × 3.5 gives 7.00 and 2 × -1.2 gives -2.40. Accepted masses and moments are rewritten with
    // two decimals.
    fillRow(inv, 4, "2", "3.5", "-1.2");
    EXPECT_EQ(totals(inv), (QStringList{"7.00", "-2.40"}));
    const GridModel& g = inv.AdvStringGridInventaire;
    EXPECT_EQ(g.text(3, 4), "3.50");
    EXPECT_EQ(g.text(4, 4), "-1.20");
    EXPECT_EQ(g.text(2, 4), "2"); // a count is not re-formatted

    // Adds 3 × 0.25 = 0.75 to the mass and 3 × 0.1 = 0.30 to the moment: 7.00 becomes 7.75 and
    // -2.40 becomes -2.10.
    fillRow(inv, 28, "3", "0.25", "0.1");
    EXPECT_EQ(totals(inv), (QStringList{"7.75", "-2.10"}));
    // A count of 0 takes the item out of the totals without a message.
    EXPECT_EQ(type(inv, 2, 4, "0"), std::nullopt);
    EXPECT_EQ(totals(inv), (QStringList{"0.75", "0.30"}));
    // The footer's own count is not part of any total.
    inv.AdvStringGridInventaire.setText(2, kFooter, "100");
    // Editing another row forces a new sum: 4 × 0.25 = 1.00 and 4 × 0.1 = 0.40, with no trace of
    // the 100 in the footer.
    EXPECT_EQ(type(inv, 2, 28, "4"), std::nullopt);
    EXPECT_EQ(totals(inv), (QStringList{"1.00", "0.40"}));
}

TEST(InventoryGrid, EachRefusedCellGivesItsMessageAndLeavesTheTotals)
{
    // A refused count stays as typed, while a refused mass or moment is replaced by 0.00.
    struct Case {
        int col;
        const char* typed;
        const char* message; // nullptr: accepted
        const char* shown;   // the cell afterwards
        const char* mass;    // footer totals afterwards
        const char* moment;
    };
    // Row 4 already holds 2 × 3.50 and 2 × -1.20; row 6 is edited. The
    // mass and moment are judged as typed, before they are cleaned; a comma
    // is the decimal point the operator's keyboard gives.
    const Case cases[] = {
        {2, "", "Nombre incorrecte", "", "7.00", "-2.40"},
        {2, "x", "Nombre incorrecte", "x", "7.00", "-2.40"},
        {2, "1.5", "Nombre incorrecte", "1.5", "7.00", "-2.40"},
        {2, "3", nullptr, "3", "7.00", "-2.40"},
        {3, "abc", "Masse incorrecte", "0.00", "7.00", "-2.40"},
        {3, "", "Masse incorrecte", "0.00", "7.00", "-2.40"},
        {3, "1,5", nullptr, "1.50", "7.00", "-2.40"},
        {3, " 1.5 ", nullptr, "1.50", "7.00", "-2.40"}, // the count of row 6 is still 0
        {4, "-", "Moment incorrect", "0.00", "7.00", "-2.40"},
        {4, "2,5", nullptr, "2.50", "7.00", "-2.40"},
        {4, ",", "Moment incorrect", "0.00", "7.00", "-2.40"},
        {4, "1e1", nullptr, "10.00", "7.00", "-2.40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " '" + c.typed + "'");
        InventoryGrid inv;
        fillRow(inv, 4, "2", "3.5", "-1.2");
        // Row 6 still has a count of 0, so even an accepted mass or moment there adds nothing to
        // the totals.
        const std::optional<CellMessage> got = type(inv, c.col, 6, QString::fromUtf8(c.typed));
        if (c.message)
            EXPECT_EQ(got, (CellMessage{QString::fromUtf8(c.message), c.col, 6}));
        else
            EXPECT_EQ(got, std::nullopt);
        EXPECT_EQ(inv.AdvStringGridInventaire.text(c.col, 6), QString::fromUtf8(c.shown));
        EXPECT_EQ(totals(inv), (QStringList{c.mass, c.moment}));
    }
}

TEST(InventoryGrid, TotalsWaitForTheWholeEditedRow)
{
    InventoryGrid inv;
    fillRow(inv, 1, "1", "10", "20");
    // The added row takes number 29 with all its cells empty, and the footer moves to 30.
    ASSERT_TRUE(inv.AddInventaireLineClick());
    // The new row 29: its mass and moment alone do not read as a row yet.
    EXPECT_EQ(type(inv, 3, 29, "5"), std::nullopt);
    EXPECT_EQ(totals(inv), (QStringList{"10.00", "20.00"}));
    EXPECT_EQ(type(inv, 2, 29, "2"), std::nullopt); // moment still empty
    // Count and mass would already give 10 more, but the mass total waits for the moment as well,
    // so the two totals never come from different states of the row.
    EXPECT_EQ(totals(inv), (QStringList{"10.00", "20.00"}));
    EXPECT_EQ(type(inv, 4, 29, "1"), std::nullopt);
    // Now complete, the row adds 2 × 5 to 10 and 2 × 1 to 20.
    EXPECT_EQ(totals(inv), (QStringList{"20.00", "22.00"}));
}

TEST(InventoryGrid, AnAddedRowLeftEmptyCountsZero)
{
    InventoryGrid inv;
    fillRow(inv, 28, "1", "4", "2");
    const std::optional<CellPosition> to = inv.AddInventaireLineClick();
    const GridModel& g = inv.AdvStringGridInventaire;
    ASSERT_EQ(g.rowCount(), 31);
    // The position returned is in the last row, one below the new empty row 29.
    EXPECT_EQ(to, (CellPosition{0, 30}));
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g.text(c, 29), "") << c;
    EXPECT_EQ(g.text(0, 30), "Correction globale");
    EXPECT_EQ(g.text(3, 30), "4.00");

    fillRow(inv, 2, "2", "1.5", "-3");
    // Row 28 gives 4 and 2, row 2 gives 2 × 1.5 = 3 and 2 × -3 = -6. Empty row 29 counts as zero
    // because it is not the row being edited; an edited row must be complete first.
    EXPECT_EQ(totals(inv), (QStringList{"7.00", "-4.00"}));
}

TEST(InventoryGrid, AddingWaitsForACompleteLastItemRow)
{
    // The count must be a whole number, so "1.5" blocks the new row, while spaces around a number
    // do not. Zero is a complete value; an empty cell is not.
    const struct {
        const char* count;
        const char* mass;
        const char* moment;
        bool added;
    } cases[] = {
        {"1", "2.00", "-3.00", true}, {"", "2.00", "3.00", false}, {"1.5", "2.00", "3.00", false},
        {"1", "", "3.00", false},     {"1", "2.00", "x", false},   {" 2 ", "0", "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.count) + "|" + c.mass + "|" + c.moment);
        InventoryGrid inv;
        GridModel& g = inv.AdvStringGridInventaire;
        // Written straight into the grid, without the cell check, which would have replaced an
        // invalid mass or moment.
        g.setText(2, 28, c.count);
        g.setText(3, 28, c.mass);
        g.setText(4, 28, c.moment);
        EXPECT_EQ(inv.AddInventaireLineClick().has_value(), c.added);
        EXPECT_EQ(g.rowCount(), c.added ? 31 : 30);
        EXPECT_EQ(g.text(0, g.rowCount() - 1), "Correction globale");
    }
    // A row added and not filled in is itself the incomplete last row.
    InventoryGrid inv;
    ASSERT_TRUE(inv.AddInventaireLineClick());
    EXPECT_FALSE(inv.AddInventaireLineClick());
    EXPECT_EQ(inv.AdvStringGridInventaire.rowCount(), 31);

    // A stored inventory of a header and totals only has no item row to
    // wait for.
    InventoryGrid bare;
    GridModel& g = bare.AdvStringGridInventaire;
    // From the bottom up, so that removing a row does not renumber those still to be removed.
    for (int r = 28; r >= 1; --r)
        g.removeRow(r);
    ASSERT_EQ(g.text(0, 1), "Correction globale");
    EXPECT_EQ(bare.AddInventaireLineClick(), (CellPosition{0, 2}));
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.text(0, 2), "Correction globale");
}

TEST(InventoryGrid, RemovingARowRecomputesTheTotals)
{
    InventoryGrid inv;
    fillRow(inv, 1, "1", "10", "1");
    fillRow(inv, 5, "2", "3.5", "-1.2");
    fillRow(inv, 28, "1", "0.5", "0.5");
    // 10 + 2 × 3.5 + 0.5 = 17.50 and 1 - 2 × 1.2 + 0.5 = -0.90. Removing row 5 then takes away
    // 7.00 and -2.40, leaving 10.50 and 1.50.
    ASSERT_EQ(totals(inv), (QStringList{"17.50", "-0.90"}));
    EXPECT_TRUE(inv.DelInventaireLineClick(5));
    const GridModel& g = inv.AdvStringGridInventaire;
    EXPECT_EQ(g.rowCount(), 29);
    EXPECT_EQ(g.text(0, 4), "Batterie");
    EXPECT_EQ(g.text(0, 5), "Altimètre"); // the rows below moved up
    EXPECT_EQ(totals(inv), (QStringList{"10.50", "1.50"}));

    // The first item row, the header, the footer and rows outside the grid stay.
    for (int row : {1, 0, 28, 29, -1}) {
        // A full copy, while g refers to the live grid, so the comparison notices any changed
        // cell. With 29 rows left, row 28 is now the footer and 29 is outside.
        const GridModel before = g;
        EXPECT_FALSE(inv.DelInventaireLineClick(row)) << row;
        EXPECT_EQ(g, before) << row;
    }
    // Row 27 is now the last item row; it holds what was entered in row 28, moved up by the
    // removal.
    EXPECT_TRUE(inv.DelInventaireLineClick(27));
    EXPECT_EQ(totals(inv), (QStringList{"10.00", "1.00"}));
}

TEST(InventoryGrid, AStoredCellThatIsNotANumberKeepsTheTotalsAsTheyWere)
{
    // Every row entered here is checked; only a stored inventory can hold
    // such a cell in another row.
    for (const auto& [col, text] : {std::pair{2, "deux"}, {2, "1.5"}, {3, "3 kg"}, {4, "n/a"}}) {
        // Row 12 holds the unreadable cell while rows 1 and 3 are filled in properly. One such
        // cell stops the whole sum, so the totals stay at row 1's 10.00 and 1.00.
        SCOPED_TRACE(std::to_string(col) + " " + text);
        InventoryGrid inv;
        fillRow(inv, 1, "1", "10", "1");
        inv.AdvStringGridInventaire.setText(col, 12, QString::fromUtf8(text));
        EXPECT_EQ(type(inv, 2, 3, "2"), std::nullopt);
        EXPECT_EQ(type(inv, 3, 3, "5"), std::nullopt);
        EXPECT_EQ(totals(inv), (QStringList{"10.00", "1.00"}));
        // The removal itself succeeds although the totals cannot be worked out. It moves the
        // unreadable cell up to row 11 and the edited row 3 up to row 2, which explains the row
        // numbers used next.
        EXPECT_TRUE(inv.DelInventaireLineClick(2));
        EXPECT_EQ(totals(inv), (QStringList{"10.00", "1.00"}));
        // Once the cell is put right the totals follow again.
        inv.AdvStringGridInventaire.setText(col, 11, QStringLiteral("0"));
        EXPECT_EQ(type(inv, 4, 2, "1"), std::nullopt);
        // Row 1 gives 10 and 1, row 2 now gives 2 × 5 = 10 and 2 × 1 = 2.
        EXPECT_EQ(totals(inv), (QStringList{"20.00", "3.00"}));
    }
}

TEST(InventoryGrid, CellsOutsideTheItemNumbersDoNothing)
{
    InventoryGrid inv;
    GridModel& g = inv.AdvStringGridInventaire;
    g.setText(3, 0, "x");
    g.setText(0, 3, "x");
    g.setText(1, 3, "y");
    g.setText(3, kFooter, "abc");
    const GridModel before = g;
    // Covers the header, the two text columns, the footer, and a column and a row just outside the
    // grid. The texts set above are not numbers, so any check that ran would show as a message or
    // a changed cell.
    for (const auto& [col, row] : {std::pair{3, 0}, {0, 3}, {1, 3}, {3, kFooter}, {5, 3}, {3, 30}})
        EXPECT_EQ(inv.AdvStringGridInventaireEditCellDone(col, row), std::nullopt) << col << "," << row;
    EXPECT_EQ(g, before);
}

namespace {

class StoredInventory : public test::StoredWeighings {};

} // namespace

TEST_F(StoredInventory, AWeighingKeepsItsInventoryThroughSavingAndReading)
{
    const TTypePesee t = standardWeighingTypes(dm->ModeleDir).at(0);
    TPesee p = weighingOfType(t, storeType(t));
    InventoryGrid inv;
    fillRow(inv, 1, "1", "7.25", "-0.5");
    ASSERT_TRUE(inv.AddInventaireLineClick());
    inv.AdvStringGridInventaire.setText(0, 29, "Gilets de sauvetage");
    inv.AdvStringGridInventaire.setText(1, 29, "Crewsaver é");
    fillRow(inv, 29, "2", "1.5", "0.75");
    // The weighing carries the path of a file holding the grid, not the grid itself, so the file
    // must be written before the record is saved.
    p.PESEE_GRID_INVENTAIRE = gridFile(inv.AdvStringGridInventaire, "inventaire_tmp.bin");
    ASSERT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();

    const auto readBack = [&] {
        bool trtok = false;
        const TPesee stored = dm->GetPeseeById(p.PESEE_ID, 0, true, trtok);
        EXPECT_TRUE(trtok);
        EXPECT_NE(stored.PESEE_GRID_INVENTAIRE, p.PESEE_GRID_INVENTAIRE); // a file of its own
        // Starts with the usual 30 rows, so loading must replace the size as well as the texts:
        // the first reading brings 31.
        GridModel g = makeInventoryGrid();
        EXPECT_TRUE(LoadFromBinFile(g, stored.PESEE_GRID_INVENTAIRE));
        return g;
    };
    GridModel back = readBack();
    EXPECT_EQ(back, inv.AdvStringGridInventaire);
    // 1 × 7.25 + 2 × 1.5 = 10.25; the footer is stored like any other row.
    EXPECT_EQ(back.text(3, 30), "10.25");

    // Saved again with a row fewer.
    ASSERT_TRUE(inv.DelInventaireLineClick(29));
    // Writes the shorter grid under the same file name, so the path already held by the weighing
    // serves for the update.
    gridFile(inv.AdvStringGridInventaire, "inventaire_tmp.bin");
    ASSERT_TRUE(dm->UpdatePeseeById(p, "update")) << p.MSG.toStdString();
    back = readBack();
    EXPECT_EQ(back, inv.AdvStringGridInventaire);
    // Back to 30 rows: nothing of the longer inventory saved before may remain.
    EXPECT_EQ(back.rowCount(), 30);
    EXPECT_EQ(back.text(3, 29), "7.25");
    EXPECT_TRUE(messages.shown.isEmpty());
}
