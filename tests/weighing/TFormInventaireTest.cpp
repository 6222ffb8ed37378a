/*
 * Drives the inventory dialog with real clicks and keys, then checks what its grid, its totals row
 * and its file hold. FormInventaire shows the dialog by itself on a new inventory. SheetInventory
 * opens it modally from the weighing sheet's button, where the edits end up in the file named by
 * PESEE_GRID_INVENTAIRE of the current weighing. Typed text is formatted when the edit ends, then
 * count times unit mass and count times unit moment are summed in the last row. Typing needs an
 * active window, so both fixtures wait for one first.
 */
#include "SheetFixture.h"
#include "support/Keyboard.h"
#include "support/MessageRecorder.h"
#include "support/ScratchFiles.h"

#include "store/TDataModule1.h"
#include "store/grid/GridFile.h"
#include "ui/EditableGrid.h"
#include "weighing/form/TFormInventaire.h"
#include "weighing/form/TFormPesee.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace zentrova;

namespace {

// The operator clicks a cell, types over its text and ends the edit with a
// key.
void typeInto(EditableGrid* grid, int col, int row, const QString& keys, Qt::Key end = Qt::Key_Tab)
{
    test::typeIntoCell(grid, col, row, keys, end);
}

// Counts the visible line edits below the viewport, since a closed editor may still be a hidden
// child until Qt deletes it.
int openEditors(const EditableGrid* grid)
{
    int open = 0;
    for (const QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
        open += editor->isVisible();
    return open;
}

// A right click on a cell, then the entry of the menu it opens.
void fromMenu(TFormInventaire& f, int col, int row, QAction* entry)
{
    EditableGrid* grid = f.AdvStringGridInventaire;
    // Scrolling comes first: the rectangle of a cell out of view lies outside the viewport, and
    // the click would miss it.
    grid->scrollTo(grid->model()->index(row, col));
    const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &click);
    // The menu has to open without blocking, or sendEvent would not return. A failed ASSERT leaves
    // this helper but not the test that called it.
    ASSERT_TRUE(f.PopupMenuInventaire->isVisible());
    f.PopupMenuInventaire->hide();
    // The desktop gives the window back its focus as the menu closes.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The action carries no cell, so the row it works on has to come from the right click above.
    entry->trigger();
    QCoreApplication::processEvents();
}

// The new inventory, its header as high as the dialog makes it.
bool showsNewInventory(const EditableGrid* grid)
{
    GridModel expected = makeInventoryGrid();
    expected.setRowHeight(0, grid->grid().rowHeight(0));
    return grid->grid() == expected;
}

QStringList footerTotals(const EditableGrid* grid)
{
    // The totals row moves as lines are added or removed, so it is found from the row count;
    // columns 3 and 4 hold the mass and the moment.
    const int footer = grid->rowCount() - 1;
    return {grid->cellText(3, footer), grid->cellText(4, footer)};
}

class FormInventaire : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Declared before the form so that it is in place while the form is built and outlives it.
    test::MessageRecorder recorder;
    TFormInventaire form;
};

} // namespace

TEST_F(FormInventaire, TheDialogAndItsGrid)
{
    EXPECT_EQ(form.windowTitle(), "Inventaire de l'équipement présent lors de la pesée");
    EXPECT_EQ(form.size(), QSize(1008, 734));
    EXPECT_EQ(form.GroupBoxInventaire->title(), "Inventaire de l'équipement");
    EXPECT_EQ(form.LabelInventaire->text(), "Utilisez le clic droit de la souris pour insérer / supprimer une ligne "
                                            "ou éditer directement les valeurs");
    EXPECT_EQ(form.findChild<EditableGrid*>("AdvStringGridInventaire"), form.AdvStringGridInventaire);
    EXPECT_TRUE(form.findChildren<QPushButton*>().isEmpty()); // closed by the operator, no OK or Cancel
    QStringList entries;
    for (const QAction* a : form.PopupMenuInventaire->actions())
        entries << a->text();
    EXPECT_EQ(entries, (QStringList{"Ajouter une ligne", "Supprimer la ligne"}));

    const EditableGrid* grid = form.AdvStringGridInventaire;
    EXPECT_TRUE(showsNewInventory(grid));
    EXPECT_EQ(grid->columnWidth(0), 340);
    EXPECT_EQ(grid->columnWidth(4), 100);
    const struct {
        int col;
        CellEditorKind kind;
    } editors[] = {{0, CellEditorKind::Text},
                   {1, CellEditorKind::Text},
                   {2, CellEditorKind::PositiveInteger},
                   {3, CellEditorKind::Real},
                   {4, CellEditorKind::Real}};
    for (const auto& e : editors)
        EXPECT_EQ(grid->editorKind(e.col, 7), e.kind) << e.col;
    // Header and totals take no typing.
    EXPECT_FALSE(form.AdvStringGridInventaire->editCell(3, 0));
    // A new inventory has 30 rows, header and totals included, so its totals are in row 29.
    EXPECT_FALSE(form.AdvStringGridInventaire->editCell(3, 29));
}

TEST_F(FormInventaire, TheHeadersFitOnTwoLines)
{
    // "Masse unitaire (kg)" and "Moment unitaire +/-" wrap in their 100
    // pixels; a stored inventory has the one-line header of older screens.
    GridModel stored = makeInventoryGrid();
    // The file gets the low header, so loading it would shrink the header if the dialog took that
    // height over.
    stored.setRowHeight(0, 18);
    test::Scratch scratch;
    const QString file = scratch.path("inventaire.bin");
    ASSERT_TRUE(SaveToBinFile(stored, file));
    const EditableGrid* grid = form.AdvStringGridInventaire;
    const int twoLines = 2 * grid->fontMetrics().lineSpacing();
    EXPECT_GE(grid->rowHeight(0), twoLines);
    ASSERT_TRUE(form.loadFromFile(file));
    EXPECT_GE(grid->rowHeight(0), twoLines);
    EXPECT_EQ(grid->rowHeight(1), stored.rowHeight(1));
}

TEST_F(FormInventaire, ANewInventoryShowsEveryRowTotalsIncluded)
{
    const EditableGrid* grid = form.AdvStringGridInventaire;
    for (int row : {0, 29}) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 4));
        EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << row;
    }
}

TEST_F(FormInventaire, TypedValuesAreFormattedAndTotalled)
{
    EditableGrid* grid = form.AdvStringGridInventaire;
    typeInto(grid, 1, 4, "Varta 12 V");
    typeInto(grid, 2, 4, "x2"); // the count's editor takes digits only
    typeInto(grid, 3, 4, "3.5");
    // Enter must commit the edit as Tab does. The line then adds 2 x 3.50 = 7.00 to the mass and 2
    // x -1.20 = -2.40 to the moment.
    typeInto(grid, 4, 4, "-1.2", Qt::Key_Return);
    EXPECT_EQ(grid->cellText(1, 4), "Varta 12 V");
    EXPECT_EQ(grid->cellText(2, 4), "2");
    EXPECT_EQ(grid->cellText(3, 4), "3.50");
    EXPECT_EQ(grid->cellText(4, 4), "-1.20");
    EXPECT_EQ(footerTotals(grid), (QStringList{"7.00", "-2.40"}));
    EXPECT_TRUE(recorder.shown.isEmpty()) << recorder.texts().join('|').toStdString();
}

TEST_F(FormInventaire, ARefusedCellShowsItsMessageOnceAndTakesTheCursorBack)
{
    EditableGrid* grid = form.AdvStringGridInventaire;
    // Row 4 gives the totals a known value, so that a refused entry in row 9 can be seen to leave
    // them alone.
    typeInto(grid, 2, 4, "2");
    typeInto(grid, 3, 4, "3.5");
    typeInto(grid, 4, 4, "-1.2");
    ASSERT_EQ(footerTotals(grid), (QStringList{"7.00", "-2.40"}));
    const struct {
        int col;
        const char* typed;
        Qt::Key end;
        const char* message;
        const char* shown;
    } cases[] = {
        {2, "", Qt::Key_Tab, "Nombre incorrecte", ""},         {3, ",", Qt::Key_Tab, "Masse incorrecte", "0.00"},
        {3, "", Qt::Key_Return, "Masse incorrecte", "0.00"},   {4, "-", Qt::Key_Tab, "Moment incorrect", "0.00"},
        {4, "-,", Qt::Key_Return, "Moment incorrect", "0.00"},
    };
    // The cases run in turn on the same row. A refused count leaves the cell empty, a refused mass
    // or moment leaves 0.00, so row 9 adds nothing whichever cell was tried.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.end == Qt::Key_Tab ? " Tab" : " Enter"));
        recorder.clear();
        typeInto(grid, c.col, 9, c.typed, c.end);
        ASSERT_EQ(recorder.texts(test::MessageRecorder::Kind::Plain), QStringList{c.message});
        // The check above looks at plain messages; this one rules out a second message of another
        // kind.
        EXPECT_EQ(recorder.shown.size(), 1);
        EXPECT_EQ(grid->currentCol(), c.col);
        EXPECT_EQ(grid->currentRow(), 9);
        EXPECT_EQ(openEditors(grid), 0);
        EXPECT_EQ(grid->cellText(c.col, 9), c.shown);
        EXPECT_EQ(footerTotals(grid), (QStringList{"7.00", "-2.40"}));
    }
}

TEST_F(FormInventaire, TheRightClickMenuAddsAndRemovesRows)
{
    EditableGrid* grid = form.AdvStringGridInventaire;
    typeInto(grid, 2, 5, "2");
    typeInto(grid, 3, 5, "3.5");
    typeInto(grid, 2, 28, "1");
    typeInto(grid, 3, 28, "1");
    ASSERT_EQ(footerTotals(grid), (QStringList{"8.00", "0.00"}));

    // Removing row 5 takes its 2 x 3.50 = 7.00 away from the 8.00, moves the next item up into its
    // place and leaves the totals in row 28.
    fromMenu(form, 1, 5, form.DelInventaireLine);
    EXPECT_EQ(grid->rowCount(), 29);
    EXPECT_EQ(grid->cellText(0, 5), "Altimètre");
    EXPECT_EQ(footerTotals(grid), (QStringList{"1.00", "0.00"}));

    // Neither the first item nor the totals go.
    for (int row : {1, 28}) {
        fromMenu(form, 0, row, form.DelInventaireLine);
        EXPECT_EQ(grid->rowCount(), 29) << row;
        EXPECT_EQ(grid->cellText(0, 1), "Hélice");
    }

    // The new line goes just above the totals, not at row 10 where the click was; the cursor lands
    // in the totals row, now 29.
    fromMenu(form, 3, 10, form.AddInventaireLine);
    ASSERT_EQ(grid->rowCount(), 30);
    EXPECT_EQ(grid->cellText(0, 28), "");
    EXPECT_EQ(grid->cellText(0, 29), "Correction globale");
    EXPECT_EQ(grid->currentCol(), 0);
    EXPECT_EQ(grid->currentRow(), 29);
    // Until the new row is filled in, no other comes.
    fromMenu(form, 3, 10, form.AddInventaireLine);
    EXPECT_EQ(grid->rowCount(), 30);
    // 4 x 0.5 = 2.00 joins the 1.00 still there, giving 3.00, and 4 x 2 gives the moment 8.00.
    // With values in it, the line no longer blocks the next one.
    typeInto(grid, 2, 28, "4");
    typeInto(grid, 3, 28, "0.5");
    typeInto(grid, 4, 28, "2");
    EXPECT_EQ(footerTotals(grid), (QStringList{"3.00", "8.00"}));
    fromMenu(form, 3, 10, form.AddInventaireLine);
    EXPECT_EQ(grid->rowCount(), 31);
    EXPECT_TRUE(recorder.shown.isEmpty()) << recorder.texts().join('|').toStdString();
}

namespace {

// The weighing sheet of the fixture on screen, for its "Inventaire" button.
class SheetInventory : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TFormPesee>(dm, test::computedSheet());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Presses "Inventaire"; act runs on the dialog once it is shown, and the
    // operator then closes it.
    void openInventory(const std::function<void(TFormInventaire&)>& act)
    {
        // Queued before the click because the click does not return until the dialog closes; the
        // timer fires in the dialog's own event loop. If no dialog is found, act is not run.
        QTimer::singleShot(0, [act] {
            TFormInventaire* dialog = shownDialog();
            if (!dialog)
                return;
            act(*dialog);
            dialog->close();
        });
        QTest::mouseClick(form->ButtonInventaire, Qt::LeftButton);
    }

    // Static, so that a lambda without captures can call it. Hidden windows are also among the
    // top-level widgets, hence the visibility test. ADD_FAILURE is used because the ASSERT macros
    // need a function returning void.
    static TFormInventaire* shownDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TFormInventaire*>(w); d && d->isVisible())
                return d;
        ADD_FAILURE() << "no inventory shown";
        return nullptr;
    }

    // The file the sheet uses, and then names in the weighing, when the weighing has no inventory
    // file of its own.
    QString fallbackFile() const { return dm.appworkdir + "inventaire_tmp.bin"; }

    // The order matters: dm is built from the folders of scratch, and the form, declared last, is
    // destroyed before the module it works on.
    test::Scratch scratch;
    TDataModule1 dm{scratch.folders()};
    test::MessageRecorder recorder;
    std::unique_ptr<TFormPesee> form;
};

} // namespace

TEST_F(SheetInventory, ReopeningShowsTheEditsKeptInTheWorkingFile)
{
    ASSERT_TRUE(form->ButtonInventaire->isEnabled());
    ASSERT_TRUE(dm.PeseeEncours.PESEE_GRID_INVENTAIRE.isEmpty());
    bool shown = false;
    openInventory([&](TFormInventaire& d) {
        shown = true;
        EXPECT_TRUE(d.isModal());
        EXPECT_EQ(d.parentWidget(), form.get());
        EXPECT_TRUE(showsNewInventory(d.AdvStringGridInventaire));
        typeInto(d.AdvStringGridInventaire, 1, 4, "Varta");
        typeInto(d.AdvStringGridInventaire, 2, 4, "2");
        typeInto(d.AdvStringGridInventaire, 3, 4, "3.5");
        typeInto(d.AdvStringGridInventaire, 4, 4, "-1.2");
        // The extra line brings the grid to 31 rows, so that the reopened dialog proves the row
        // count is kept along with the texts.
        d.AddInventaireLineClick();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(dm.PeseeEncours.PESEE_GRID_INVENTAIRE, fallbackFile());
    ASSERT_TRUE(QFile::exists(fallbackFile()));

    shown = false;
    openInventory([&](TFormInventaire& d) {
        shown = true;
        const EditableGrid* grid = d.AdvStringGridInventaire;
        EXPECT_EQ(grid->rowCount(), 31);
        EXPECT_EQ(grid->cellText(1, 4), "Varta");
        EXPECT_EQ(grid->cellText(3, 4), "3.50");
        EXPECT_EQ(footerTotals(grid), (QStringList{"7.00", "-2.40"}));
        EXPECT_EQ(grid->cellAlignment(3, 4), CellAlignment::Right);
        // The screen's fixed parts are its own, not the file's.
        EXPECT_FALSE(d.AdvStringGridInventaire->editCell(3, 30));
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(recorder.shown.isEmpty()) << recorder.texts().join('|').toStdString();
}

TEST_F(SheetInventory, TheWeighingsOwnInventoryFileIsShownAndWrittenBack)
{
    // As reading a stored weighing names it; its row count is its own.
    GridModel stored = makeInventoryGrid();
    stored.setRowCount(3);
    stored.setText(0, 1, "Radio");
    stored.setText(0, 2, "Correction globale");
    stored.setText(2, 1, "1");
    stored.setText(3, 1, "2.00");
    stored.setText(4, 1, "3.00");
    const QString file = scratch.path("inventaire_12.bin");
    ASSERT_TRUE(SaveToBinFile(stored, file));
    dm.PeseeEncours.PESEE_GRID_INVENTAIRE = file;

    openInventory([&](TFormInventaire& d) {
        EditableGrid* grid = d.AdvStringGridInventaire;
        EXPECT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->cellText(0, 1), "Radio");
        // Changing the count alone must redo both totals: 3 x 2.00 = 6.00 and 3 x 3.00 = 9.00.
        typeInto(grid, 2, 1, "3");
    });
    EXPECT_EQ(dm.PeseeEncours.PESEE_GRID_INVENTAIRE, file);
    EXPECT_FALSE(QFile::exists(fallbackFile()));
    GridModel back;
    ASSERT_TRUE(LoadFromBinFile(back, file));
    EXPECT_EQ(back.rowCount(), 3);
    EXPECT_EQ(back.text(2, 1), "3");
    EXPECT_EQ(back.text(3, 2), "6.00");
    EXPECT_EQ(back.text(4, 2), "9.00");
}

TEST_F(SheetInventory, ACellStillBeingTypedInWhenTheDialogClosesIsKept)
{
    openInventory([](TFormInventaire& d) {
        EditableGrid* grid = d.AdvStringGridInventaire;
        // No end key follows, so the editor is still open on the mass when the dialog closes.
        test::clickCell(grid, 3, 6);
        test::typeKeys("2.5");
        // The count goes in directly, because typing it would end the edit under test. Once the
        // mass is committed on closing, the line gives 2 x 2.50 = 5.00.
        grid->setCellText(2, 6, "2");
    });
    GridModel back;
    ASSERT_TRUE(LoadFromBinFile(back, fallbackFile()));
    EXPECT_EQ(back.text(3, 6), "2.50");
    EXPECT_EQ(back.text(3, 29), "5.00");
}

TEST_F(SheetInventory, EditsSurviveAFailureThatEndsTheDialog)
{
    QTimer::singleShot(0, [] {
        TFormInventaire* dialog = shownDialog();
        if (!dialog)
            return;
        typeInto(dialog->AdvStringGridInventaire, 1, 2, "Bendix");
        throw std::runtime_error("interrupted");
    });
    // The handler is called directly, so that the exception reaches EXPECT_THROW without passing
    // through the delivery of a mouse event.
    EXPECT_THROW(form->ButtonInventaireClick(), std::runtime_error);
    GridModel back;
    ASSERT_TRUE(LoadFromBinFile(back, fallbackFile()));
    EXPECT_EQ(back.text(1, 2), "Bendix");
    EXPECT_EQ(back.rowCount(), 30);
}

TEST_F(SheetInventory, AnUnreadableFileIsReportedAndTheNewInventoryShown)
{
    test::writeFile(fallbackFile(), "not a grid");
    dm.PeseeEncours.PESEE_GRID_INVENTAIRE = fallbackFile();
    openInventory([](TFormInventaire& d) { EXPECT_TRUE(showsNewInventory(d.AdvStringGridInventaire)); });
    const QStringList warnings = recorder.texts(test::MessageRecorder::Kind::Warning);
    ASSERT_EQ(warnings.size(), 1) << recorder.texts().join('|').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(fallbackFile() + " : "));
    GridModel back;
    // Closing the dialog wrote the inventory shown over the unreadable content, so the next
    // opening has a grid to read.
    EXPECT_TRUE(LoadFromBinFile(back, fallbackFile()));
}
