/*
 * Drives the weighing-type list screen over a database and checks the stored records, the enabled
 * buttons and the messages shown. One fixture stores a single type by hand, the other opens the
 * list over the standard types and one copy; both activate the list's window in SetUp, because the
 * simulated keys need it. A test picks a row, which puts the type's id in Labelid, then presses a
 * button that works on that id. WhenShown is created before the press, since its callback has to
 * act on the editor while the press is still running.
 */
#include "TypeFixture.h"
#include "aircraft/RegisterFixture.h"
#include "aircraft/StandardTypeLists.h"

#include "shell/TFormMain.h"
#include "types/TFormCreateTypePesee.h"
#include "types/TFormSelectTypePesee.h"
#include "ui/EditableGrid.h"
#include "ui/ListGrid.h"
#include "ui/SearchBar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zentrova;
using namespace zentrova::test;

namespace {

// The list on a database holding one type with an envelope and a schema,
// used by no weighing, and aircraft 1 (F-GKEP).
class TypeList : public StoredWeighings {
protected:
    // Stores the type before the list is built, so that its row is there as soon as the list is
    // shown.
    void SetUp() override
    {
        StoredWeighings::SetUp();
        // A failed ASSERT in the base leaves only the base's SetUp; without this test the code
        // below would go on with a dm that may not be ready.
        if (HasFatalFailure())
            return;
        // Starts from the envelope grid of an empty editor, so the heading row is already in
        // place. Row 1 is filled where it stands and one point is appended: three rows in all,
        // which the copying test counts.
        GridModel envelope = TypeEditor().AdvStringGridEnveloppe;
        envelope.setText(1, 1, "120.00");
        envelope.setText(2, 1, "550.00");
        appendEnvelopePoint(envelope, "295.00", "750.00");
        // The path is kept in the fixture because a later test compares the stored schema with the
        // bytes of this file.
        picture = jpegOfSize(scratch, 200, 100);
        TTypePesee t = dm->InitTypepesee();
        t.TYPEPESEE_LIB = "Diamond DV20";
        t.TYPEPESEE_LIB_NIVEAU = "Cale de 52x1000";
        t.TYPEPESEE_LIB_REFERENCE = "BDA nervure d'implanture de l'aile";
        // The editor shows this id as "Classique" in its list of gear types.
        t.TYPEPESEE_IDTYPETRAIN = "1";
        t.TYPEPESEE_FORMUL1 = "X1=";
        t.TYPEPESEE_FORMUL2 = "X2li=";
        t.TYPEPESEE_LIBFORMUL1 = "A la roue avant";
        t.TYPEPESEE_VAL_VAR1 = "-1.14";
        t.TYPEPESEE_VAL_VAR2 = "0.57";
        // Typed with spaces around "=": a type is read back without them.
        t.TYPEPESEE_FORMUL4 = "MO Vide = X1.G1+X2li.G2li+X2re.G2re";
        t.TYPEPESEE_FORMUL5 = "Dcg=MO vide / Masse à vide";
        t.TYPEPESEE_LIBFORMUL4 = "Moment à vide";
        t.TYPEPESEE_LIBFORMUL5 = "Bras de levier";
        // This label also heads the first value column of the envelope in the editor.
        t.TYPEPESEE_LEGABS = "Moment";
        t.TYPEPESEE_LEGORD = "Masse";
        // The axis bounds are those of the two envelope points, 120 to 295 across and 550 to 750
        // up.
        t.TYPEPESEE_ABS_MINI = "120";
        t.TYPEPESEE_ABS_MAXI = "295";
        t.TYPEPESEE_ORD_MINI = "550";
        t.TYPEPESEE_ORD_MAXI = "750";
        t.TYPEPESEE_NB_X_MINEUR = "10";
        t.TYPEPESEE_NB_Y_MINEUR = "5";
        t.TYPEPESEE_IMAGE_FILENAME = picture;
        t.TYPEPESEE_GRID_EVELOP = gridFile(envelope, "dv20.bin");
        ASSERT_TRUE(dm->UpdateTypePeseeById(t, "insert")) << t.MSG.toStdString();
        // Copied only after the insert, so that it carries the id of the stored record, which
        // select() and storeWeighingOf() use.
        type = t;
        list = std::make_unique<TFormSelectTypePesee>(*dm);
        list->show();
        list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    }
    // The list was built on *dm, so it goes before the base fixture and its members are destroyed.
    void TearDown() override { list.reset(); }

    // Selects as the operator does, by a click on the row, and checks that the click reached
    // Labelid. A failed ASSERT ends this helper only; the calling test carries on.
    void select(const QString& id)
    {
        // Row 0 is the header, so a type's row must be greater than 0.
        const int row = rowOf(list->AdvStringGrid1, id);
        ASSERT_GT(row, 0) << id.toStdString();
        clickRow(list->AdvStringGrid1, row);
        ASSERT_EQ(list->Labelid->text(), id);
    }

    // Gives the object names in the fixed order of the array below, so expected lists must follow
    // that order. The names come from objectName(), not from the members.
    QStringList enabledButtons() const
    {
        QStringList on;
        for (QPushButton* b : {list->ButtonNew0, list->ButtonNew1, list->ButtonMod, list->ButtonDel, list->ButtonClose})
            if (b->isEnabled())
                on << b->objectName();
        return on;
    }

    QString storeWeighingOf(const QString& aircraft)
    {
        // Any number of weighings can be stored for one aircraft, which is how the tests get
        // repeated aircraft.
        TPesee p = weighingOfType(type, type.TYPEPESEE_ID);
        p.PESEE_AVION_ID = aircraft;
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT. The id
        // returned is the one ArchiverPeseeById takes.
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        return p.PESEE_ID;
    }

    QString picture;
    TTypePesee type;
    // Held by pointer so that a test can drop it early, as the one going through the main menu
    // does.
    std::unique_ptr<TFormSelectTypePesee> list;
};

// Labelid is hidden from the operator but holds the selection: empty means none, and then only
// creating a blank type and closing are possible.
TEST_F(TypeList, ListsTheTypesAndNeedsASelectionForThreeButtons)
{
    EXPECT_EQ(list->windowTitle(), "Création - mise à jour");
    EXPECT_EQ(list->ButtonNew0->text(), "Création d'un modèle vierge");
    EXPECT_EQ(list->ButtonNew1->text(), "Création à partir du modèle sélectionné");
    EXPECT_EQ(list->ButtonMod->text(), "Modification du modèle sélectionné");
    EXPECT_EQ(list->ButtonDel->text(), "Suppression du modèle sélectionné");
    EXPECT_EQ(list->ButtonClose->text(), "Quitter");
    EXPECT_EQ(list->searchBar->nextButton()->text(), "Suivant");
    EXPECT_EQ(list->searchBar->previousButton()->text(), "Précédent");
    EXPECT_TRUE(list->Labelid->isHidden());
    // The header and the one stored type.
    ASSERT_EQ(list->AdvStringGrid1->rowCount(), 2);
    // cellText and picture take the column first, then the row.
    EXPECT_EQ(list->AdvStringGrid1->cellText(1, 0), "Libellé");
    EXPECT_EQ(list->AdvStringGrid1->cellText(1, 1), "Diamond DV20");
    EXPECT_FALSE(list->AdvStringGrid1->picture(3, 1).isNull()) << "the schema's thumbnail";
    EXPECT_EQ(enabledButtons(), (QStringList{"ButtonNew0", "ButtonClose"}));

    // The click handler takes the row first, so this is column 1 of the header, not the type in
    // row 1.
    list->AdvStringGrid1ClickCell(0, 1);
    EXPECT_EQ(list->Labelid->text(), "") << "the header row is no selection";
    select(type.TYPEPESEE_ID);
    EXPECT_EQ(enabledButtons().size(), 5);
    // FormCreate also serves to fill the list again, and that drops the selection.
    list->FormCreate();
    EXPECT_EQ(list->Labelid->text(), "");
    EXPECT_EQ(enabledButtons(), (QStringList{"ButtonNew0", "ButtonClose"}));
}

// The handlers are called directly because their buttons are disabled without a selection, and
// click() on a disabled button does nothing. Each handler must therefore check the selection
// itself.
TEST_F(TypeList, WithoutASelectionTheOperatorIsToldToMakeOne)
{
    WhenShown<TFormCreateTypePesee> editor([](TFormCreateTypePesee&) {});
    list->ButtonNew1Click();
    list->ButtonModClick();
    list->ButtonDelClick();
    // Gives an editor opened by mistake the time to appear before its absence is asserted.
    QTest::qWait(50);
    EXPECT_FALSE(editor.shown);
    EXPECT_EQ(messages.texts(MessageRecorder::Kind::Warning),
              QStringList(3, "Veuillez d'abord sélectionner une fiche"));
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 1);
}

TEST_F(TypeList, DeletingAnUnusedTypeAsksNothing)
{
    select(type.TYPEPESEE_ID);
    list->ButtonDel->click();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 0);
    // Only the header row is left.
    EXPECT_EQ(list->AdvStringGrid1->rowCount(), 1);
}

// The question names each aircraft once but counts every weighing: with one weighing on aircraft 1
// and two on aircraft 2 it lists F-GKEP and F-HABC and gives 3. The same case is run with No, then
// with Yes.
TEST_F(TypeList, DeletingAUsedTypeNamesTheAircraftAndTakesTheirWeighingsOnYes)
{
    // Aircraft 1 comes with the fixture; the second one has to be added before weighings are
    // stored for it.
    admin({"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW) VALUES (2, 'F-HABC', 'DV20', 770)"});
    storeWeighingOf("1");
    storeWeighingOf("2");
    storeWeighingOf("2");
    // Compared whole, so the line breaks, the order of the aircraft and the count all matter.
    const QString question = "Attention : \rCe modèle est utilisé dans des pesées concernant les appareil(s) "
                             "suivant(s) :\rF-GKEP\rF-HABC\r\rSupprimer ce modèle supprimera automatique les fiches "
                             "de pesées concernée.\rPesées supprimées avec ce modèle : 3\rContinuer ?";

    select(type.TYPEPESEE_ID);
    // The answer has to be ready before the click, because the question is put and answered while
    // the click is being handled.
    messages.answers = {false};
    list->ButtonDel->click();
    EXPECT_EQ(messages.texts(), QStringList{question});
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 1) << "No deletes nothing";
    EXPECT_EQ(list->Labelid->text(), "") << "but the selection is gone";
    EXPECT_FALSE(list->ButtonDel->isEnabled());

    // Drops the first question, otherwise the comparison below would find two. The row must also
    // be selected again, since answering No cleared the selection.
    messages.clear();
    select(type.TYPEPESEE_ID);
    messages.answers = {true};
    list->ButtonDel->click();
    EXPECT_EQ(messages.texts(), QStringList{question});
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 0);
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 0) << "the type's weighings go with it";
}

// Aircraft 1 has one archived and one open weighing, aircraft 2 one archived, aircraft 3 one open.
// The refusal must count 2 and name F-GKEP and F-HABC only: F-BXYZ has nothing archived. One
// archived weighing is enough to keep the type and the open weighings with it.
TEST_F(TypeList, ATypeThatArchivedWeighingsFollowIsKeptAndTheOperatorToldWhere)
{
    admin({"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW) VALUES (2, 'F-HABC', 'DV20', 770)",
           "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW) VALUES (3, 'F-BXYZ', 'DV20', 770)"});
    ASSERT_TRUE(dm->ArchiverPeseeById(storeWeighingOf("1")));
    storeWeighingOf("1");
    ASSERT_TRUE(dm->ArchiverPeseeById(storeWeighingOf("2")));
    storeWeighingOf("3");

    select(type.TYPEPESEE_ID);
    // A Yes is left ready on purpose: should a question be asked after all, it would be accepted
    // and the counts below would show the loss.
    messages.answers = {true};
    QTest::mouseClick(list->ButtonDel, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join('|').toStdString();
    EXPECT_EQ(messages.shown[0].kind, MessageRecorder::Kind::Warning) << "a refusal, no question";
    EXPECT_EQ(messages.shown[0].text,
              "Attention : \rCe modèle est utilisé par 2 pesée(s) archivée(s) concernant les appareil(s) suivant(s) "
              ":\rF-GKEP\rF-HABC\r\rUne pesée archivée ne peut pas être supprimée : ce modèle est conservé.");
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 1);
    // The two open weighings stay as well as the two archived ones.
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 4);
    EXPECT_EQ(list->Labelid->text(), "");
    EXPECT_FALSE(list->ButtonDel->isEnabled());
}

// The values are collected in the callback, while the editor exists, and compared after the click
// has returned. The callback also saves, so the same run shows that a copy adds a record and
// leaves the list filled again.
TEST_F(TypeList, CreatingFromTheSelectedTypeOpensAllItsValuesAsANewType)
{
    select(type.TYPEPESEE_ID);
    struct Seen {
        bool listHidden = false;
        QString id, lib, niveau, ref, var1, name2, formula4, formula5, train, legabs, legord, xmin, nby, header, x1;
        int envelopeRows = 0;
        QByteArray schema;
    } seen;
    WhenShown<TFormCreateTypePesee> editor([&](TFormCreateTypePesee& e) {
        // Read here because the list is out of sight only while the editor is up; it is visible
        // again once the click returns.
        seen.listHidden = !list->isVisible();
        seen.id = e.EditId->text();
        seen.lib = e.Editlib->text();
        seen.niveau = e.Editlibniveau->text();
        seen.ref = e.Editlibref->text();
        seen.var1 = e.Editvalvar1->text();
        seen.name2 = e.Editformule2->text();
        seen.formula4 = e.ComboBoxformule4->currentText();
        seen.formula5 = e.ComboBoxformule5->currentText();
        seen.train = e.ComboBoxTypeTrain->currentText();
        seen.legabs = e.ComboBoxLibelleabscisse->currentText();
        seen.legord = e.ComboBoxLibelleordonnees->currentText();
        seen.xmin = e.EditXmin->text();
        seen.nby = e.editnbymin->text();
        seen.header = e.AdvStringGridEnveloppe->cellText(1, 0);
        seen.x1 = e.AdvStringGridEnveloppe->cellText(1, 1);
        seen.envelopeRows = e.AdvStringGridEnveloppe->rowCount();
        seen.schema = e.editor().Image1;
        // No answer is prepared, as saving an unchanged copy should ask nothing; the empty message
        // list is checked further down.
        messages.answers = {};
        e.ButtonValid->click();
    });
    list->ButtonNew1->click();
    ASSERT_TRUE(editor.shown);
    EXPECT_TRUE(seen.listHidden);
    EXPECT_TRUE(list->isVisible());
    // This text stands where the id would be, so the copy is not yet tied to a record. Opened
    // through ButtonMod, the editor shows the real id instead.
    EXPECT_EQ(seen.id, "Création automatique");
    EXPECT_EQ(seen.lib, "Diamond DV20");
    EXPECT_EQ(seen.niveau, "Cale de 52x1000");
    EXPECT_EQ(seen.ref, "BDA nervure d'implanture de l'aile");
    EXPECT_EQ(seen.var1, "-1.14");
    EXPECT_EQ(seen.name2, "X2li=");
    EXPECT_EQ(seen.formula4, "MO Vide = X1.G1+X2li.G2li+X2re.G2re") << "the stored formula, read back without spaces";
    EXPECT_EQ(seen.formula5, "Dcg=MO vide / Masse à vide");
    EXPECT_EQ(seen.train, "Classique");
    EXPECT_EQ(seen.legabs, "Moment");
    EXPECT_EQ(seen.legord, "Masse");
    EXPECT_EQ(seen.xmin, "120");
    EXPECT_EQ(seen.nby, "5");
    EXPECT_EQ(seen.header, "Moment");
    EXPECT_EQ(seen.x1, "120.00");
    // The heading row and the two points stored by SetUp.
    EXPECT_EQ(seen.envelopeRows, 3);
    // Byte for byte the file's content, so the picture was not encoded again on its way through
    // the database.
    EXPECT_EQ(seen.schema, readFile(picture));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 2) << "saving made a second type";
    EXPECT_EQ(list->AdvStringGrid1->rowCount(), 3) << "the list is read again";
    EXPECT_EQ(list->Labelid->text(), "");
}

// Unlike the copy, the editor opens with the id of the selected type, so saving changes that
// record: the count stays at 1 and the new label appears in the same row.
TEST_F(TypeList, ChangingTheSelectedTypeUpdatesIt)
{
    select(type.TYPEPESEE_ID);
    QString id;
    WhenShown<TFormCreateTypePesee> editor([&](TFormCreateTypePesee& e) {
        id = e.EditId->text();
        e.Editlib->setText("Diamond DV20 Katana");
        e.ButtonValid->click();
    });
    list->ButtonMod->click();
    ASSERT_TRUE(editor.shown);
    EXPECT_EQ(id, type.TYPEPESEE_ID);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 1);
    EXPECT_EQ(list->AdvStringGrid1->cellText(1, 1), "Diamond DV20 Katana");
}

// The main menu shows the list modally: while the editor is up the list is
// out of sight, and once the editor closes the list is still open, until
// "Quitter" brings the menu back.
TEST_F(TypeList, TheListOpenedFromTheMenuStaysOpenBehindTheEditor)
{
    // Leaves the list opened from the menu as the only one of its class.
    list.reset();
    TFormMain menu(*dm);
    // The list is built with the parent that the menu passes.
    menu.setScreen(menu.BitBtnTypepesee, [](TDataModule1& m, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TFormSelectTypePesee>(m, parent);
    });
    menu.show();
    // Set inside nested callbacks and checked only after the menu's click has returned, so they
    // must outlive those callbacks.
    bool menuHidden = false, hiddenMeanwhile = false, editorShown = false, openAfterEditor = false;
    WhenShown<TFormSelectTypePesee> shown(
        [&](TFormSelectTypePesee& l) {
            menuHidden = !menu.isVisible();
            // Nested inside the list's callback, because the editor is opened from the list and
            // has to be awaited before ButtonNew0 is pressed.
            WhenShown<TFormCreateTypePesee> editor([&](TFormCreateTypePesee&) { hiddenMeanwhile = !l.isVisible(); });
            l.ButtonNew0->click();
            // Copied out since the inner watcher ends with this callback.
            editorShown = editor.shown;
            // Back in the list's own loop, which must still be running.
            QTimer::singleShot(0, &l, [&] {
                openAfterEditor = l.isVisible();
                // Ends the list, which in turn lets the click on the menu's button return.
                l.ButtonClose->click();
            });
        },
        false);
    menu.BitBtnTypepesee->click();
    EXPECT_TRUE(shown.shown);
    EXPECT_TRUE(menuHidden);
    EXPECT_TRUE(editorShown);
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(openAfterEditor) << "the list ended with the editor";
    EXPECT_TRUE(menu.isVisible());
}

} // namespace

namespace {

// The list over the standard types and a copy of the Warrior.
class StandardTypeList : public StandardTypeLists {
protected:
    // The types are stored by the base, so the list is built after it and only if it succeeded.
    void SetUp() override
    {
        StandardTypeLists::SetUp();
        if (HasFatalFailure())
            return;
        list = std::make_unique<TFormSelectTypePesee>(*dm);
        list->show();
        list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    }
    void TearDown() override { list.reset(); }

    // Types into the search text as the operator does: a click into it,
    // then the keys to whatever has the focus.
    void search(const QString& text)
    {
        QLineEdit* box = list->searchBar->textEdit();
        QTest::mouseClick(box, Qt::LeftButton);
        // The keys below go to whatever has the focus, so this makes sure that it is the search
        // box.
        ASSERT_EQ(QApplication::focusWidget(), box);
        // Selects the old text so that the new one replaces it. After "xyz" and a Backspace the
        // box holds "xy"; without this the next search would be for "xysensenich".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // True only if all three are enabled; one disabled button is enough for false.
    bool selectionButtonsEnabled() const
    {
        return list->ButtonNew1->isEnabled() && list->ButtonMod->isEnabled() && list->ButtonDel->isEnabled();
    }

    std::unique_ptr<TFormSelectTypePesee> list;
};

// The layout is checked at three moments, since the sizes depend both on the window and on the
// filling: as first shown, at the smallest size, and after the list is read again.
TEST_F(StandardTypeList, ShowsEveryLabelWholeAndSeveralTypes)
{
    ListGrid* grid = list->AdvStringGrid1;
    ASSERT_EQ(grid->rowCount(), 1 + standardTypeTable().size() + 1); // the header, the set and the copy
    {
        SCOPED_TRACE("default size");
        expectTypesReadWhole(*grid, 6, true);
    }
    list->resize(list->minimumSize());
    {
        SCOPED_TRACE("minimum size");
        expectTypesReadWhole(*grid, 5, false);
    }
    saveScreenshots(*list, *grid, "type-list-minimum");
    // Filled again after an edit, the list is laid out as well.
    list->resize(900, 620);
    // The window is enlarged first, so the refilled list is held to the same expectations as at
    // the default size.
    list->FormCreate();
    {
        SCOPED_TRACE("filled again");
        expectTypesReadWhole(*grid, 6, true);
    }
}

// Finding, clicking and moving with the keys must all lead to the same state: Labelid holds the id
// of the current row and the three buttons are enabled. The steps build on each other, each
// starting from the selection the one before has left.
TEST_F(StandardTypeList, TheTypeASearchFindsIsTheSelection)
{
    search("xyz");
    EXPECT_EQ(list->searchBar->message(), "Aucun type ne correspond à « xyz »");
    EXPECT_TRUE(list->searchBar->messageLabel()->isVisible());
    EXPECT_FALSE(selectionButtonsEnabled());
    EXPECT_TRUE(list->grab().save("/tmp/type-list-nothing-found.png"));
    // One changed character is enough to clear the message, without a new search being started.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(list->searchBar->message(), "") << "a new text, nothing said yet";
    EXPECT_FALSE(list->searchBar->messageLabel()->isVisible());

    search("sensenich");
    EXPECT_EQ(list->searchBar->message(), "");
    // The word searched for leads to the copy, whose id the base fixture keeps in copyId.
    EXPECT_EQ(list->AdvStringGrid1->currentGridRow(), rowOf(list->AdvStringGrid1, copyId));
    EXPECT_EQ(list->Labelid->text(), copyId);
    EXPECT_TRUE(selectionButtonsEnabled());

    // What the buttons work on is the type found.
    QString opened;
    WhenShown<TFormCreateTypePesee> editor([&](TFormCreateTypePesee& e) { opened = e.Editlib->text(); });
    QTest::mouseClick(list->ButtonMod, Qt::LeftButton);
    EXPECT_TRUE(editor.shown);
    EXPECT_EQ(opened, kLongCopyLabel);
    // The callback only reads the label and saves nothing, yet the selection is dropped when the
    // editor closes.
    EXPECT_FALSE(selectionButtonsEnabled()) << "the list was read again";

    // The keys choose as well as a click.
    list->activateWindow();
    // The editor took the activation; the grid cannot get the keyboard focus until the list is
    // active again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    list->AdvStringGrid1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), list->AdvStringGrid1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Compares with the id in column 0 of whichever row the two keys reached, so the test does not
    // depend on the order of the types.
    EXPECT_EQ(list->Labelid->text(), list->AdvStringGrid1->cellText(0, list->AdvStringGrid1->currentGridRow()));
    EXPECT_FALSE(list->Labelid->text().isEmpty());
    EXPECT_TRUE(selectionButtonsEnabled());
    // Unselected, it is chosen no more.
    const int row = list->AdvStringGrid1->currentGridRow();
    // Grid rows and view rows are numbered separately, so the current grid row is converted before
    // an index is made from it.
    const QModelIndex index = list->AdvStringGrid1->model()->index(list->AdvStringGrid1->viewRowOf(row), 1);
    // A click with Ctrl on a selected row takes it out of the selection; a plain click would
    // select it again.
    QTest::mouseClick(list->AdvStringGrid1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->AdvStringGrid1->visualRect(index).center());
    EXPECT_EQ(list->Labelid->text(), "");
    EXPECT_FALSE(selectionButtonsEnabled());
}

} // namespace
