/*
 * Works the aircraft register through its buttons, boxes and keys, on a database that holds one
 * aircraft at the start, number 1, F-GKEP. A typical test brings an aircraft up with consult(),
 * edits or browses, then compares the screen with the tables, which it reads through separate
 * queries so that a wrong display cannot hide a wrong write. Answers to questions are put in
 * messages.answers before the button that asks is pressed, and the recorded messages show what was
 * said and in what order. Later tests open the register from the main menu, follow the keyboard
 * focus and measure the layout.
 */
#include "RegisterFixture.h"

#include "aircraft/TAircraftSearchNameForm.h"
#include "shell/TFormMain.h"
#include "store/StandardTypes.h"
#include "support/WholeTexts.h"
#include "weighing/form/TFormPesee.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zentrova;
using namespace zentrova::test;

namespace {

// Adds to the register fixture a way to fill the data area with key events and a short snapshot to
// compare. Tests call type() after ButtonNew or ButtonModify, because a disabled box ignores keys
// and PanelData is disabled outside an edit.
class AircraftForm : public Register {
protected:
    // Fills the entries of the data area by typing into them.
    struct Entries {
        // The tests fill these by position, so the order matters. It is also the order in which
        // type() goes through the boxes.
        const char *type, *immat, *mtow, *date, *place, *mass, *massCorr;
    };
    void type(const Entries& e)
    {
        const std::pair<QLineEdit*, const char*> boxes[] = {
            {form->EditType, e.type},
            {form->EditImmat, e.immat},
            {form->EditMTOW, e.mtow},
            {form->MaskEditPremPeseeDate, e.date},
            {form->EditPremPeseeLieu, e.place},
            {form->EditPremPeseeMasse, e.mass},
            {form->EditPremPeseeMasseCorr, e.massCorr},
        };
        // Each box is emptied first, so an entry given as "" clears what the box held and does not
        // leave it alone.
        for (const auto& [box, text] : boxes) {
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            // Puts the cursor on the mask's first blank, so that 01022015 fills day, month and
            // year from the left.
            if (box == form->MaskEditPremPeseeDate)
                box->home(false);
            // Sent as keys so that the box treats them as typed: its validator, mask and length
            // limit apply.
            QTest::keyClicks(box, QString::fromUtf8(text));
        }
    }

    // What the register shows of the aircraft: number, registration, MTOW.
    QStringList shown() const
    {
        // MTOW is compared as the form writes it, with two decimals once the aircraft is loaded:
        // 1200 reads 1200.00.
        return {form->EditIdAirCraft->text(), form->EditImmat->text(), form->EditMTOW->text()};
    }
};

TEST_F(AircraftForm, ANewAircraftIsRefusedOnTheFirstWrongEntryAndCreatedWhenRight)
{
    // Beginning shared by two refusals, one for the measured mass and one for the corrected mass.
    const QString lastCheck = "Masse à vide mesurée, si vous précisez une date de 1ère pesée, la masse ";
    // The rows follow the order of the checks: type, registration, MTOW, then the first weighing.
    // Rows for a later check have the earlier entries right, so the text shows which check stopped
    // the save. Blanks alone count as missing, while 1200,5 with a comma, 0 and -5 count as
    // incorrect. For the upper limit, 5700.5 is refused and 5700 passes.
    const struct Case {
        Entries entries;
        QString refusal; // empty: created
    } cases[] = {
        {{"", "", "", "", "", "", ""}, "Type d'appareil obligatoire."},
        {{"DR400", "  ", "", "", "", "", ""}, "Immatriculation obligatoire."},
        {{"DR400", "f-bxyz", "   ", "", "", "", ""}, "MTOW obligatoire."},
        {{"DR400", "f-bxyz", "1200,5", "", "", "", ""}, "MTOW incorrecte."},
        {{"DR400", "f-bxyz", "0", "", "", "", ""}, "MTOW incorrecte."},
        {{"DR400", "f-bxyz", "-5", "", "", "", ""}, "MTOW incorrecte."},
        {{"DR400", "f-bxyz", "5700.5", "", "", "", ""},
         "Cette version est limitée aux appareils dont la MTOW est inférieire à 5,7 T."},
        {{"DR400", "f-bxyz", "1000", "01022015", "", "", ""}, lastCheck + "devient obligatoire."},
        {{"DR400", "f-bxyz", "1000", "01022015", "", "650", ""}, lastCheck + "corrigée devient obligatoire."},
        {{"DR400", "f-bxyz", "1000", "", "LFPN", "", ""},
         "Date de la pesée manquante, si vous précisez le lieu, veuillez préciser la date."},
        {{"DR400", "f-bxyz", "1000", "", "", "650", ""},
         "Masse mesurée manquante, si vous précisez le lieu, veuillez préciser la masse."},
        {{"DR400", "f-bxyz", "1000", "", "", "", "640"},
         "Masse corrigée manquante, si vous précisez le lieu, veuillez préciser la masse."},
        // A place is not needed with a date; exactly 5.7 t passes.
        {{"DR400", "f-bxyz", " 5700 ", "01022015", "", "650", "640.5"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        messages.clear();
        form->ButtonNewClick();
        EXPECT_EQ(form->EditIdAirCraft->text(), "Création automatique");
        type(c.entries);
        // Yes is ready even for the rows to be refused: if the question were asked all the same,
        // the aircraft would be created and the count below would be 2.
        messages.answers = {true};
        form->ButtonValidClick();
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(messages.texts(MessageRecorder::Kind::Warning), QStringList{c.refusal});
            EXPECT_EQ(messages.shown.size(), 1) << "no question after a refusal";
            EXPECT_TRUE(form->Modifying && form->Inserting) << "the entries stay to be mended";
            EXPECT_EQ(countFromElsewhere("TBAVION"), 1);
            // Leaves the insertion, so that the next round starts from ButtonNew with the form at
            // rest.
            form->ButtonAnnulClick();
            continue;
        }
        EXPECT_EQ(messages.texts(), QStringList{"Créer ce nouvel appareil ?"});
        ASSERT_EQ(countFromElsewhere("TBAVION"), 2);
        // The number is given on creation and not typed, so the test looks up the highest one and
        // expects the form to show it.
        const QString id = scalarFromElsewhere("SELECT MAX(AVION_ID) FROM TBAVION").toString();
        // The entries come back tidied: f-bxyz in capitals, and " 5700 " without its blanks and
        // with two decimals.
        EXPECT_EQ(shown(), (QStringList{id, "F-BXYZ", "5700.00"}));
        EXPECT_EQ(form->MaskEditPremPeseeDate->displayText(), "01/02/2015");
        EXPECT_EQ(form->EditPremPeseeMasseCorr->text(), "640.50");
        EXPECT_FALSE(form->StDcre->text().isEmpty());
        EXPECT_FALSE(form->Modifying || form->Inserting);
        EXPECT_TRUE(form->ButtonModify->isEnabled());
        EXPECT_TRUE(form->GroupBoxPesees->isEnabled());
        EXPECT_FALSE(form->PanelData->isEnabled());
    }
}

TEST_F(AircraftForm, ChangingAskingFirstThenDeleting)
{
    // Gives BitBtnLast somewhere to go: if browsing were not held during the change, the form
    // would move to number 9 and the checks on number 1 would fail.
    addAircraft("9", "F-BZZZ");
    consult("1");
    ASSERT_EQ(shown(), (QStringList{"1", "F-GKEP", "1200.00"}));
    form->ButtonModifyClick();
    EXPECT_TRUE(form->Modifying);
    EXPECT_FALSE(form->Inserting);
    EXPECT_FALSE(form->GroupBoxIdentification->isEnabled());
    form->BitBtnLastClick(); // browsing waits while changing
    // The four empty entries clear the first weighing, which is allowed as long as date, place and
    // masses are all missing together.
    type({"PA28-181", "f-gkep", "1250", "", "", "", ""});

    messages.answers = {false};
    form->ButtonValidClick();
    EXPECT_EQ(messages.texts(), QStringList{"Valider les modifications ?"});
    EXPECT_TRUE(form->Modifying) << "answered No: still changing";
    // Read from the table, because the box already shows PA28-181 while the change waits for a
    // Yes.
    EXPECT_EQ(scalarFromElsewhere("SELECT AVION_TYPE FROM TBAVION WHERE AVION_ID = 1").toString(), "PA28");

    messages.clear();
    messages.answers = {true};
    form->ButtonValidClick();
    EXPECT_EQ(messages.texts(), (QStringList{"Valider les modifications ?", "Modification effectuée"}));
    EXPECT_EQ(scalarFromElsewhere("SELECT AVION_TYPE FROM TBAVION WHERE AVION_ID = 1").toString(), "PA28-181");
    EXPECT_EQ(shown(), (QStringList{"1", "F-GKEP", "1250.00"}));
    EXPECT_FALSE(form->StDmaj->text().isEmpty());
    EXPECT_FALSE(form->Modifying);

    messages.clear();
    messages.answers = {true};
    form->ButtonDelAirCraftClick();
    EXPECT_EQ(messages.texts(), (QStringList{"Supprimer l'appareil n° 1 ?", "Suppression effectuée"}));
    EXPECT_EQ(countFromElsewhere("TBAVION", "AVION_ID = 1"), 0);
    // The number goes as well as the data, so no button can act on an aircraft that is no longer
    // there.
    EXPECT_EQ(shown(), (QStringList{"", "", ""}));
    EXPECT_FALSE(form->ButtonModify->isEnabled());
}

TEST_F(AircraftForm, AnAircraftWithWeighingsIsKeptWithASentenceBeforeAnyQuestion)
{
    // The first of the standard types will do, since a weighing needs a stored type to refer to
    // and the test does not depend on which.
    const TTypePesee t = standardWeighingTypes(dm->ModeleDir).at(0);
    const QString typeId = storeType(t);
    for (const char* date : {"03/04/2021", "05/05/2023"}) {
        TPesee p = weighingOfType(t, typeId);
        p.PESEE_DATE = date;
        ASSERT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
    }
    consult("1");
    ASSERT_TRUE(form->ButtonDelAirCraft->isEnabled());
    // Yes is ready although no question is expected. If one were asked, the deletion would go
    // ahead and show in the counts below.
    messages.answers = {true};
    QTest::mouseClick(form->ButtonDelAirCraft, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join('|').toStdString();
    EXPECT_EQ(messages.shown[0].kind, MessageRecorder::Kind::Warning);
    EXPECT_EQ(messages.shown[0].text, "Cet appareil a 2 pesées : supprimez-les avant l'appareil.");
    EXPECT_EQ(countFromElsewhere("TBAVION", "AVION_ID = 1"), 1);
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 2);
    EXPECT_EQ(shown(), (QStringList{"1", "F-GKEP", "1200.00"})) << "the aircraft stays on show";
    // The heading row and the two weighings.
    EXPECT_EQ(form->AdvStringGridPesee->rowCount(), 3);
}

TEST_F(AircraftForm, BrowsingStopsAtBothEndsAndSkipsMissingNumbers)
{
    // Numbers 1, 5 and 9 leave gaps, so a button that merely added or took away 1 would land on a
    // number nobody has.
    addAircraft("5", "F-BAAA");
    addAircraft("9", "F-BZZZ");
    // Holds a pointer to member, so the table names buttons of the class and the form is supplied
    // at the click.
    struct Step {
        QPushButton* TAircraftForm::*button;
        const char* id;
    };
    // Each step starts where the one before ended: last 9, next stays at 9, previous 5, first 1,
    // previous stays at 1, next 5, first 1.
    const Step steps[] = {
        {&TAircraftForm::BitBtnLast, "9"},  {&TAircraftForm::BitBtnNext, "9"}, {&TAircraftForm::BitBtnPrev, "5"},
        {&TAircraftForm::BitBtnFirst, "1"}, {&TAircraftForm::BitBtnPrev, "1"}, {&TAircraftForm::BitBtnNext, "5"},
        {&TAircraftForm::BitBtnFirst, "1"},
    };
    for (const Step& s : steps) {
        QTest::mouseClick(form.get()->*s.button, Qt::LeftButton);
        EXPECT_EQ(form->EditIdAirCraft->text(), s.id);
        // The registration must be there too, or a number written in the box without its aircraft
        // being loaded would pass.
        EXPECT_EQ(form->EditImmat->text().isEmpty(), false) << s.id;
    }
    EXPECT_TRUE(messages.shown.isEmpty());

    // A number nobody has, and a box that holds no number.
    consult("7");
    EXPECT_EQ(messages.texts(), QStringList{"7 ne correspond pas à un appareil connu"});
    // The unknown number stays in the box to be corrected, with the rest emptied.
    EXPECT_EQ(shown(), (QStringList{"7", "", ""}));
    EXPECT_FALSE(form->ButtonModify->isEnabled());
    messages.clear();
    consult("x");
    // With no number in the box there is nothing to move from, so the button must change nothing
    // and say nothing.
    form->BitBtnNextClick();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(shown(), (QStringList{"x", "", ""}));
}

TEST_F(AircraftForm, TypingANumberEmptiesTheShownAircraftAndItsWeighings)
{
    const TTypePesee t = standardWeighingTypes(dm->ModeleDir).at(0);
    TPesee p = weighingOfType(t, storeType(t));
    ASSERT_TRUE(dm->UpdatePeseeById(p, "insert"));
    consult("1");
    ASSERT_EQ(form->AdvStringGridPesee->rowCount(), 2);
    // Row 0 is the heading, so this picks the weighing and fills its label. The label has to hold
    // something for its emptying below to mean anything.
    clickRow(form->AdvStringGridPesee, 1);
    ASSERT_EQ(form->Labelidpesee->text(), p.PESEE_ID);

    form->EditIdAirCraft->setFocus();
    // Moves to the end without selecting, so that the key is added to the 1 and the box reads 12.
    form->EditIdAirCraft->end(false);
    QTest::keyClicks(form->EditIdAirCraft, "2");
    EXPECT_EQ(form->EditIdAirCraft->text(), "12") << "the box keeps what is typed";
    EXPECT_EQ(shown(), (QStringList{"12", "", ""}));
    // The heading row alone: the weighings of number 1 must not stay under another number.
    EXPECT_EQ(form->AdvStringGridPesee->rowCount(), 1);
    EXPECT_EQ(form->Labelidpesee->text(), "");
    EXPECT_FALSE(form->ButtonModify->isEnabled());
    EXPECT_FALSE(form->GroupBoxPesees->isEnabled());
}

TEST_F(AircraftForm, NewThenCancelLeavesNothingShown)
{
    // With an aircraft on show first, the test also settles where a cancelled creation leads: to
    // an empty form and not back to number 1.
    consult("1");
    form->ButtonNewClick();
    EXPECT_FALSE(form->ButtonModify->isEnabled());
    EXPECT_TRUE(form->PanelData->isEnabled());
    type({"DR400", "f-bxyz", "1000", "01022015", "", "", ""});
    form->ButtonAnnulClick();
    EXPECT_EQ(form->EditIdAirCraft->text(), "");
    // What was typed for an aircraft never created does not stay on show.
    EXPECT_EQ(shown(), (QStringList{"", "", ""}));
    EXPECT_EQ(form->MaskEditPremPeseeDate->displayText(), "  /  /    ");
    EXPECT_FALSE(form->ButtonModify->isEnabled());
    EXPECT_FALSE(form->ButtonDelAirCraft->isEnabled());
    EXPECT_FALSE(form->ButtonValid->isEnabled());
    EXPECT_FALSE(form->PanelData->isEnabled());
    EXPECT_TRUE(form->GroupBoxIdentification->isEnabled());
    EXPECT_FALSE(form->Modifying || form->Inserting);
    EXPECT_EQ(countFromElsewhere("TBAVION"), 1);
}

TEST_F(AircraftForm, TheSearchButtonShowsTheAircraftChosen)
{
    addAircraft("9", "F-BZZZ");
    {
        // Set up before the button is pressed, because the list is expected to have been shown and
        // dealt with by the time the click returns.
        WhenShown<TAircraftSearchNameForm> pick([](TAircraftSearchNameForm& p) {
            EXPECT_EQ(p.windowTitle(), "Liste des appareils");
            // The row is looked up by its number, so the test does not depend on how the list is
            // sorted.
            p.AdvStringGrid1DblClickCell(rowOf(p.AdvStringGrid1, "9"), 0);
        });
        form->ButtonsearchimmatClick();
        EXPECT_TRUE(pick.shown);
    }
    EXPECT_EQ(shown(), (QStringList{"9", "F-BZZZ", "1000.00"}));
    // The data module carries the chosen number from the list to the register, and it must be
    // empty again afterwards. The second search then closes the list without choosing, and number
    // 9 has to stay on show.
    EXPECT_TRUE(dm->idsearch.isEmpty());
    {
        WhenShown<TAircraftSearchNameForm> closeOnly([](TAircraftSearchNameForm&) {});
        form->ButtonsearchimmatClick();
        EXPECT_TRUE(closeOnly.shown);
    }
    EXPECT_EQ(shown(), (QStringList{"9", "F-BZZZ", "1000.00"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(AircraftForm, TheLastArchivedWeighingsMassesShowOnlyWithItsDate)
{
    consult("1");
    // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also be
    // false because of a parent.
    EXPECT_TRUE(form->StMasseDerPesee->isHidden());
    EXPECT_TRUE(form->LabelMasseDerPesee->isHidden());
    const TTypePesee t = standardWeighingTypes(dm->ModeleDir).at(0);
    TPesee p = weighingOfType(t, storeType(t));
    p.PESEE_MASSE = "700";
    p.PESEE_MASSE_CORR = "690";
    ASSERT_TRUE(dm->UpdatePeseeById(p, "insert"));
    // The weighing is stored first and archived by the number it received. The fields checked
    // below are filled from archived weighings.
    ASSERT_TRUE(dm->ArchiverPeseeById(p.PESEE_ID));
    // The weighing was written straight through the data module, so the aircraft is called up
    // again to make the form read it.
    consult("1");
    EXPECT_EQ(form->StDateDerPesee->text(), "03/04/2022");
    EXPECT_EQ(form->StIdDerPesee->text(), p.PESEE_ID);
    EXPECT_EQ(form->StMasseCorrDerPesee->text(), "690.00");
    EXPECT_FALSE(form->StMasseDerPesee->isHidden());
    EXPECT_FALSE(form->LabelMasseDerPesee->isHidden());
}

TEST_F(AircraftForm, TheIdentificationAndTheEntriesTakeHalfTheWidthEach)
{
    // The smallest width and an odd one: 1301 / 2 is 650 in whole numbers, so both parts must come
    // out at 650 and the odd pixel go elsewhere.
    for (int width : {form->minimumWidth(), 1301}) {
        form->resize(width, 640);
        // A resize can leave layout work queued, so the widths are read after the events have run.
        QCoreApplication::processEvents();
        EXPECT_EQ(form->GroupBoxIdentification->width(), width / 2);
        EXPECT_EQ(form->PanelDataLeft->width(), width / 2);
    }
    EXPECT_EQ(form->windowTitle(), "Appareils");
    EXPECT_EQ(form->MaskEditPremPeseeDate->displayText(), "  /  /    ");
}

// The main menu opens the register modally; the register's own sheet must
// not end it.
TEST_F(AircraftForm, TheRegisterOutlivesItsSheetWhenTheMenuOpensIt)
{
    const TTypePesee t = standardWeighingTypes(dm->ModeleDir).at(0);
    TPesee p = weighingOfType(t, storeType(t));
    ASSERT_TRUE(dm->UpdatePeseeById(p, "insert"));
    form.reset();

    TFormMain menu(*dm);
    // Gives the menu button the function that builds the register, so the test goes the same way
    // as an operator who starts from the menu.
    menu.setScreen(menu.BitBtnAvion, [](TDataModule1& m, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TAircraftForm>(m, parent);
    });
    menu.show();
    // Both are set inside the windows' own event loops and checked once the menu's click has
    // returned. They start false, so a step that never ran counts as a failure.
    bool registerHiddenDuringSheet = false;
    bool registerOpenAfterSheet = false;
    WhenShown<TAircraftForm> inRegister(
        [&](TAircraftForm& r) {
            r.EditIdAirCraft->setText("1");
            r.ButtonValideIdClick();
            clickRow(r.AdvStringGridPesee, 1);
            // Must be waiting before ButtonModPeseeClick(), which opens the sheet. The register is
            // expected to be hidden behind it at that moment.
            WhenShown<TFormPesee> sheet([&](TFormPesee&) { registerHiddenDuringSheet = !r.isVisible(); });
            r.ButtonModPeseeClick();
            EXPECT_TRUE(sheet.shown);
            // Back in the register's own loop, which must still be running.
            QTimer::singleShot(0, &r, [&] {
                // The zero timer fires when control is back in an event loop. If closing the sheet
                // had ended the register's loop too, the register would no longer be visible here,
                // or the timer would not run before it was destroyed, and the flag would stay
                // false.
                registerOpenAfterSheet = r.isVisible() && !menu.isVisible();
                // Closes the register so that the menu's click can return.
                r.reject();
            });
        },
        false);
    menu.BitBtnAvionClick();
    EXPECT_TRUE(inRegister.shown);
    EXPECT_TRUE(registerHiddenDuringSheet);
    EXPECT_TRUE(registerOpenAfterSheet) << "the register closed with its sheet";
    EXPECT_TRUE(menu.isVisible());
}

// Keys as the operator types them: to whatever has the keyboard.
void typeHere(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
// Runs the queued events after the key, so that a move of the keyboard, by Tab for example, is
// done before the next key is sent.
void pressHere(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
}
// Gives a name even when nothing has the keyboard, so that a failed comparison prints a readable
// text.
QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

TEST_F(AircraftForm, AfterAnEditTheKeyboardIsOnANewWeighingNeverOnADeleteButton)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // An asked of nullptr means that the edit must end without a question, as when it is called
    // off.
    const struct Case {
        const char* what;
        std::function<void()> edit; // from the aircraft shown
        const char* asked;
    } cases[] = {
        {"created",
         [this] {
             QTest::mouseClick(form->ButtonNew, Qt::LeftButton);
             typeHere("f-bxyz"); // the registration has the keyboard
             // Tab leads from the registration to the type and then to the MTOW, so the order of
             // the keys below follows the tab order of the form.
             pressHere(Qt::Key_Tab);
             typeHere("DR400");
             pressHere(Qt::Key_Tab);
             typeHere("1000");
             QTest::mouseClick(form->ButtonValid, Qt::LeftButton);
         },
         "Créer ce nouvel appareil ?"},
        {"changed",
         [this] {
             QTest::mouseClick(form->ButtonModify, Qt::LeftButton);
             pressHere(Qt::Key_Tab); // to the type
             // Tab selects the whole text of the box it enters. End drops the selection, so -181
             // is added to PA28 and does not replace it.
             pressHere(Qt::Key_End);
             typeHere("-181");
             QTest::mouseClick(form->ButtonValid, Qt::LeftButton);
         },
         "Valider les modifications ?"},
        {"change called off",
         [this] {
             QTest::mouseClick(form->ButtonModify, Qt::LeftButton);
             // Gives the cancellation something to throw away. The type read after the loop shows
             // that the aircraft kept its values.
             typeHere("X");
             QTest::mouseClick(form->ButtonAnnul, Qt::LeftButton);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to number 1 in each round, since the first one ends on the aircraft it created.
        consult("1");
        messages.clear();
        messages.answers = {true};
        c.edit();
        EXPECT_EQ(messages.texts(MessageRecorder::Kind::Question), c.asked ? QStringList{c.asked} : QStringList());
        EXPECT_FALSE(form->Modifying);
        ASSERT_TRUE(form->ButtonAddPesee->isEnabled());
        // After an edit the buttons are enabled and disabled again, and Qt moves the keyboard on
        // when the widget that has it is disabled. The form has to choose the place itself, or the
        // keyboard could come to rest on a delete button.
        EXPECT_EQ(focusName(), "ButtonAddPesee");
        EXPECT_NE(focusName(), "ButtonDelAirCraft");
        EXPECT_NE(focusName(), "ButtonDelPesee");

        messages.clear();
        // A Return pressed once too often goes to the focused button. On the aircraft's delete
        // button it would bring up a question, and Yes would be the answer if one were still
        // queued.
        pressHere(Qt::Key_Return);
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    }
    // One aircraft at the start and one from the first round. The other two rounds must not add
    // any.
    EXPECT_EQ(countFromElsewhere("TBAVION"), 2);
    EXPECT_EQ(scalarFromElsewhere("SELECT AVION_TYPE FROM TBAVION WHERE AVION_ID = 1").toString(), "PA28-181");

    // Once the aircraft is deleted there is nothing to add a weighing to:
    // the number box takes the next one.
    consult("1");
    messages.answers = {true};
    QTest::mouseClick(form->ButtonDelAirCraft, Qt::LeftButton);
    ASSERT_EQ(countFromElsewhere("TBAVION", "AVION_ID = 1"), 0);
    // ButtonAddPesee has no aircraft to work on now, so the keyboard may not stay there.
    EXPECT_EQ(focusName(), "EditIdAirCraft");
}

TEST_F(AircraftForm, EscapeInABoxKeepsTheRegisterAndWhatWasTyped)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->ButtonNew, Qt::LeftButton);
    typeHere("f-bxyz");
    // The register is a QDialog, which closes on an Escape that no child takes. One stray key
    // would then lose a half-entered aircraft.
    pressHere(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->EditImmat->text(), "F-BXYZ");
    // Still in the insertion, so the entry can go on where it stopped.
    EXPECT_TRUE(form->Inserting);
}

} // namespace

TEST_F(AircraftForm, AtItsSmallestTheRegisterShowsEveryBoxWhole)
{
    consult("1");
    // The tightest case for the layout, where a box that is too narrow for its text would show
    // first.
    form->resize(form->minimumSize());
    QCoreApplication::processEvents();
    EXPECT_EQ(test::cutBoxes(form.get()), QStringList());

    // A new aircraft's number box says so in full.
    form->ButtonNewClick();
    // Long but plausible values, so that the boxes are measured with full contents. An empty box
    // would fit at almost any width.
    type({"Robin DR400-180 Regent", "F-GKAB", "1100", "01022015", "Toussus-le-Noble", "612.5", "598.25"});
    QCoreApplication::processEvents();
    // Leaves a picture in the temporary folder to look at. The result of save() is not checked, so
    // a folder that cannot be written does not fail the test.
    form->grab().save(QDir::temp().filePath("zentrova-register-minimum.png"));
    EXPECT_EQ(form->EditIdAirCraft->text(), "Création automatique");
    EXPECT_EQ(test::cutBoxes(form.get()), QStringList());
}
