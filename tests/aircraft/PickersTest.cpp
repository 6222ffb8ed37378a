/*
 * Runs the aircraft picker and the weighing type picker as modal lists and checks which choice
 * each leaves in dm->idsearch. Opening a picker empties that field, a double click or Enter on a
 * row fills it and accepts, and other ways out leave it empty. Since exec blocks, execWith queues
 * the operator's actions first and closes the picker if they did not. One fixture adds two
 * aircraft to a connected module, the other adds them to the standard weighing types.
 */
#include "StandardTypeLists.h"
#include "aircraft/TAircraftSearchNameForm.h"
#include "aircraft/TFormChoixTypePesee.h"
#include "store/StandardTypes.h"
#include "support/ConnectedModule.h"
#include "ui/ListGrid.h"
#include "ui/SearchBar.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zentrova;
using namespace zentrova::test;

namespace {

// Runs act on the picker once it is shown modally, then makes sure the
// modal loop ends even when act chose nothing.
int execWith(ListPicker& picker, const std::function<void(ListPicker&)>& act)
{
    // Queued before exec is called, so it runs inside the modal loop that exec starts. The picker
    // is the timer's context, so the call is dropped if the picker is destroyed first.
    QTimer::singleShot(0, &picker, [&picker, act] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&picker));
        act(picker);
        // A choice has already closed the picker and must keep its result. Otherwise, even when an
        // ASSERT left act early, this ends the loop with Rejected.
        if (picker.isVisible())
            picker.reject();
    });
    return picker.exec();
}

// The grid row whose first column holds this number, 0 if none.
int rowOf(const ListGrid* list, const QString& number)
{
    // Row 0 is the header, which is why the search starts at 1 and 0 can mean "not found".
    for (int r = 1; r < list->rowCount(); ++r)
        if (list->cellText(0, r) == number)
            return r;
    return 0;
}

// A double click where the operator sees the row: by its position on
// screen, whatever the order of the list.
void doubleClickRow(ListGrid* list, int gridRow)
{
    // Grid rows keep the order of loading and count the header, while view rows follow the sorting
    // and start at 0.
    const QModelIndex index = list->model()->index(list->viewRowOf(gridRow), 1);
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

class Pickers : public ConnectedModule {
protected:
    void SetUp() override
    {
        ConnectedModule::SetUp();
        // The two orders are opposite: by registration F-BXYZ (9) comes before F-GKEP (4), by
        // number it comes after. Sorting therefore has to move both rows.
        admin({"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW) VALUES (4, 'F-GKEP', 'PA28', 1200)",
               "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW) VALUES (9, 'F-BXYZ', 'DR400', "
               "1000)"});
    }
};

TEST_F(Pickers, ADoubleClickedAircraftIsTheChoiceAndClosesThePicker)
{
    dm->idsearch = "earlier choice";
    TAircraftSearchNameForm picker(*dm);
    EXPECT_TRUE(dm->idsearch.isEmpty()) << "opening forgets an earlier choice";
    EXPECT_EQ(picker.windowTitle(), "Liste des appareils");
    ASSERT_EQ(picker.AdvStringGrid1->rowCount(), 3);
    EXPECT_EQ(picker.AdvStringGrid1->cellText(1, 0), "Immat");

    // The store lists by registration; sorted by number, the rows move on
    // screen and the one double clicked is still the one chosen.
    int row9 = 0;
    for (int r = 1; r < picker.AdvStringGrid1->rowCount(); ++r)
        if (picker.AdvStringGrid1->cellText(0, r) == "9")
            row9 = r;
    ASSERT_GT(row9, 0);
    int onScreen = -1;
    const int rc = execWith(picker, [&](ListPicker& p) {
        QHeaderView* header = p.AdvStringGrid1->horizontalHeader();
        // Five pixels inside the left edge of the first heading, at half its height, to hit the
        // number column and not a border.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        onScreen = p.AdvStringGrid1->viewRowOf(row9);
        doubleClickRow(p.AdvStringGrid1, row9);
    });
    // Worked through: aircraft 9 is grid row 1, so on screen it starts at row 0. Sorted by number
    // it comes after 4, at row 1.
    EXPECT_NE(onScreen, row9 - 1) << "sorting moved the row";
    EXPECT_EQ(rc, QDialog::Accepted);
    EXPECT_EQ(dm->idsearch, "9");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(Pickers, ClosingWithoutADoubleClickOrOnTheHeaderChoosesNothing)
{
    dm->idsearch = "4";
    TAircraftSearchNameForm picker(*dm);
    bool stillOpen = false;
    const int rc = execWith(picker, [&](ListPicker& p) {
        // The row comes first here, so this is the header row at column 1. The click that follows
        // lands on view row 0, which is the first aircraft.
        p.AdvStringGrid1DblClickCell(0, 1);
        QTest::mouseClick(p.AdvStringGrid1->viewport(), Qt::LeftButton, {},
                          p.AdvStringGrid1->visualRect(p.AdvStringGrid1->model()->index(0, 1)).center());
        // Read inside act, because execWith closes the picker right afterwards and it would then
        // look closed in any case.
        stillOpen = p.isVisible();
    });
    EXPECT_TRUE(stillOpen) << "neither the header nor a single click chooses";
    EXPECT_EQ(rc, QDialog::Rejected);
    EXPECT_TRUE(dm->idsearch.isEmpty());
}

TEST_F(Pickers, AnEmptyRegisterShowsOnlyTheHeaders)
{
    admin({"DELETE FROM TBAVION"});
    TAircraftSearchNameForm picker(*dm);
    EXPECT_TRUE(picker.loaded());
    EXPECT_EQ(picker.AdvStringGrid1->rowCount(), 1);
    EXPECT_EQ(picker.AdvStringGrid1->colCount(), 13);
    // Row 1 does not exist when only the header is there, so the double click chooses nothing and
    // execWith ends the picker.
    EXPECT_EQ(execWith(picker, [](ListPicker& p) { p.AdvStringGrid1DblClickCell(1, 0); }), QDialog::Rejected);
    EXPECT_TRUE(dm->idsearch.isEmpty());
}

TEST_F(Pickers, AListThatCannotBeLoadedEndsThePickerAsCancelled)
{
    dm->idsearch = "4";
    // The connection is closed before the pickers are built, since they load their list on
    // construction.
    dm->closeConnection();
    TAircraftSearchNameForm aircraft(*dm);
    EXPECT_FALSE(aircraft.loaded());
    // Called without execWith: with no list the picker has to return by itself, as nothing here
    // would close it.
    EXPECT_EQ(aircraft.exec(), QDialog::Rejected);
    EXPECT_FALSE(aircraft.isVisible());
    TFormChoixTypePesee types(*dm);
    EXPECT_EQ(types.exec(), QDialog::Rejected);
    EXPECT_TRUE(dm->idsearch.isEmpty());
    EXPECT_EQ(messages.texts(MessageRecorder::Kind::Information).size(), 2) << "the store said why, once per list";
}

TEST_F(Pickers, TheTypePickerShowsSchemasAndFindsAType)
{
    const QString picture = scratch.path("schema.jpg");
    // A real image file is needed, because the list makes its thumbnail from the file the type
    // names.
    QImage image(300, 160, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(picture));
    // Taken by value, so that the picture can be set on a copy before it is inserted.
    for (TTypePesee t : standardWeighingTypes(dm->ModeleDir)) {
        t.TYPEPESEE_IMAGE_FILENAME = picture;
        t.TYPEPESEE_GRID_EVELOP.clear();
        ASSERT_TRUE(dm->UpdateTypePeseeById(t, "insert")) << t.MSG.toStdString();
    }

    TFormChoixTypePesee picker(*dm);
    EXPECT_EQ(picker.windowTitle(), "Choix du type de fiche de pesée");
    ASSERT_GT(picker.AdvStringGrid1->rowCount(), 2);
    EXPECT_EQ(picker.AdvStringGrid1->cellText(3, 0), "Schéma");
    EXPECT_FALSE(picker.AdvStringGrid1->picture(3, 1).isNull()) << "the schema's thumbnail is shown";

    // The search bar under the list finds the type by its label.
    int warrior = -1;
    // Several labels may contain the word, so the condition on warrior keeps the first match,
    // where the search is expected to stop.
    for (int r = 1; r < picker.AdvStringGrid1->rowCount(); ++r)
        if (picker.AdvStringGrid1->cellText(1, r).contains("Warrior") && warrior < 0)
            warrior = r;
    ASSERT_GT(warrior, 0);
    const int rc = execWith(picker, [&](ListPicker& p) {
        // Typed in lower case while the label has a capital: the search must ignore case. Enter in
        // the list then chooses the row it found.
        p.searchBar->textEdit()->setText("warrior");
        p.searchBar->nextButton()->click();
        QTest::keyClick(p.AdvStringGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(rc, QDialog::Accepted);
    EXPECT_EQ(dm->idsearch, picker.AdvStringGrid1->cellText(0, warrior));
}

} // namespace

namespace {

// The pickers over the standard weighing types and two aircraft.
class PickersOverStandardTypes : public StandardTypeLists {
protected:
    void SetUp() override
    {
        StandardTypeLists::SetUp();
        // The same guard as in the other fixtures: a fatal failure in the base leaves only that
        // function, so it is checked before the inserts.
        if (HasFatalFailure())
            return;
        admin({"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW) VALUES (4, 'F-GKEP', 'PA28', 1200)",
               "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW) VALUES (9, 'F-BXYZ', 'DR400', "
               "1000)"});
    }
};

TEST_F(PickersOverStandardTypes, TheTypePickerShowsEveryLabelWholeAndSeveralTypes)
{
    TFormChoixTypePesee picker(*dm);
    ListGrid* list = picker.AdvStringGrid1;
    // The copy is one more stored type next to the standard set, so the list has two rows more
    // than the table.
    ASSERT_EQ(list->rowCount(), 1 + standardTypeTable().size() + 1); // the header, the set and the copy
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    {
        SCOPED_TRACE("default size");
        expectTypesReadWhole(*list, 6, true);
    }
    // These are view rows, which leave out the header and start at 0. The limit keeps the
    // thumbnails from making rows so tall that few types fit.
    for (int viewRow = 0; viewRow < list->model()->rowCount(); ++viewRow)
        EXPECT_LE(list->rowHeight(viewRow), 90) << "row " << viewRow;
    EXPECT_FALSE(list->picture(3, 1).isNull()) << "the schemas stay";
    picker.resize(picker.minimumSize());
    {
        SCOPED_TRACE("minimum size");
        expectTypesReadWhole(*list, 5, false);
    }
    saveScreenshots(picker, *list, "type-picker-minimum");
}

// The operator searches, reads that nothing matches, searches again, and
// chooses the row found with Enter in the list.
TEST_F(PickersOverStandardTypes, TheRowASearchFindsIsChosenWithEnter)
{
    const struct Case {
        const char* picker;
        // A function and not a ready picker, so that each one is built in its own turn and empties
        // idsearch then, not while the table of cases is set up.
        std::function<std::unique_ptr<ListPicker>()> open;
        QString found;
        QString number;
        QString nothing;
    } cases[] = {
        {"types", [this] { return std::make_unique<TFormChoixTypePesee>(*dm); }, "sensenich", copyId,
         "Aucun type ne correspond à « zz9 »"},
        {"aircraft", [this] { return std::make_unique<TAircraftSearchNameForm>(*dm); }, "f-bxy", "9",
         "Aucun appareil ne correspond à « zz9 »"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picker);
        const std::unique_ptr<ListPicker> picker = c.open();
        QString said, saidAfterTyping;
        int selected = -1;
        const int rc = execWith(*picker, [&](ListPicker& p) {
            QTest::mouseClick(p.searchBar->textEdit(), Qt::LeftButton);
            // The keys below go to whichever widget has the focus, as they would for an operator,
            // so the focus is checked first.
            ASSERT_EQ(QApplication::focusWidget(), p.searchBar->textEdit());
            QTest::keyClicks(QApplication::focusWidget(), "zz9");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            said = p.searchBar->message();
            // Selects the old text so that typing replaces it. Otherwise the search would be for
            // "zz9" followed by the new word.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), c.found);
            // Read before Enter is pressed: typing alone must already remove the "nothing matches"
            // message.
            saidAfterTyping = p.searchBar->message();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The first Enter, in the search bar, only selects the row. The one sent to the list
            // below makes the choice.
            selected = p.AdvStringGrid1->currentGridRow();
            // Back to the list, whose selected row Enter chooses.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            ASSERT_EQ(QApplication::focusWidget(), p.AdvStringGrid1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(said, c.nothing);
        EXPECT_EQ(saidAfterTyping, "");
        // The picker object still exists after exec, so its rows can be looked up to find where
        // the expected number stands.
        EXPECT_EQ(selected, rowOf(picker->AdvStringGrid1, c.number));
        EXPECT_EQ(rc, QDialog::Accepted);
        EXPECT_EQ(dm->idsearch, c.number);
    }
}

} // namespace
