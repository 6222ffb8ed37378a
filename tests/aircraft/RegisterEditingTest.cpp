// The register while an aircraft is typed in: what takes a click then, how
// the first-weighing date is checked, and what kind of box each of its
// questions is.

#include "RegisterFixture.h"

#include "store/StandardTypes.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zentrova;
using namespace zentrova::test;

namespace {

// Closes every modal window that comes up while it lives, and counts them:
// a click that opens one fails the test rather than waiting on it.
class ClosesEveryWindow {
public:
    ClosesEveryWindow()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible())
                return;
            ++shown;
            w->reject();
            if (w->isVisible())
                w->QDialog::setVisible(false);
        });
        timer_.start();
    }
    int shown = 0;

private:
    QTimer timer_;
};

class RegisterEditing : public Register {
protected:
    // A weighing of aircraft 1, not archived unless told.
    QString storeWeighing(bool archived = false)
    {
        const TTypePesee type = standardWeighingTypes(dm->ModeleDir).at(3);
        TPesee p = weighingOfType(type, storeType(type));
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        if (archived) {
            EXPECT_TRUE(dm->ArchiverPeseeById(p.PESEE_ID));
        }
        return p.PESEE_ID;
    }

    // Chooses a weighing by clicking its row.
    void select(const QString& id)
    {
        const int row = rowOf(form->AdvStringGridPesee, id);
        ASSERT_GT(row, 0) << id.toStdString();
        clickRow(form->AdvStringGridPesee, row);
        ASSERT_EQ(form->Labelidpesee->text(), id);
    }

    // Every button that leaves the aircraft shown or acts on it or on its
    // weighings: none of them may work while it is being typed in.
    QList<QPushButton*> leavingOrActing() const
    {
        return {form->ButtonDelAirCraft, form->ButtonModify,   form->ButtonNew,      form->ButtonValideId,
                form->Buttonsearchimmat, form->BitBtnFirst,    form->BitBtnPrev,     form->BitBtnNext,
                form->BitBtnLast,        form->ButtonAddPesee, form->ButtonDelPesee, form->ButtonValidPesee,
                form->ButtonModPesee,    form->ButtonCopie};
    }

    QStringList disabledOf(const QList<QPushButton*>& buttons) const
    {
        QStringList names;
        for (QPushButton* b : buttons)
            if (!b->isEnabled())
                names << b->objectName();
        return names;
    }

    // Types a first-weighing date into its box from its start, as the
    // operator does after clicking there.
    void typeFirstDate(const QString& digits)
    {
        form->MaskEditPremPeseeDate->setFocus();
        form->MaskEditPremPeseeDate->selectAll();
        pressKey(Qt::Key_Delete);
        form->MaskEditPremPeseeDate->home(false);
        typeKeys(digits);
    }
};

// Clicking around while an aircraft is changed used to drop the entries
// without a word ("x", "A", browsing), delete the aircraft under them, or
// seed a new weighing with the unsaved registration, type and MTOW ("+").
TEST_F(RegisterEditing, WhileAnAircraftIsChangedOnlyValiderAndAnnulerTakeAClick)
{
    const QString id = storeWeighing();
    consult("1");
    select(id);
    const QList<QPushButton*> buttons = leavingOrActing();
    ASSERT_TRUE(disabledOf(buttons).isEmpty()) << disabledOf(buttons).join(' ').toStdString();

    QTest::mouseClick(form->ButtonModify, Qt::LeftButton);
    typeKeys("X"); // the registration has the keyboard
    ASSERT_EQ(form->EditImmat->text(), "F-GKEPX");
    QStringList all;
    for (QPushButton* b : buttons)
        all << b->objectName();
    EXPECT_EQ(disabledOf(buttons), all);
    EXPECT_FALSE(form->GroupBoxPesees->isEnabled());

    {
        ClosesEveryWindow windows;
        for (QPushButton* b : buttons)
            QTest::mouseClick(b, Qt::LeftButton);
        clickRow(form->AdvStringGridPesee, rowOf(form->AdvStringGridPesee, id), true);
        // Called directly too, "+" waits: the aircraft's boxes are not saved.
        form->ButtonAddPeseeClick();
        QTest::qWait(50);
        EXPECT_EQ(windows.shown, 0) << "no picker, no sheet";
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(form->Modifying);
    EXPECT_EQ(form->EditImmat->text(), "F-GKEPX") << "the entries stay";
    EXPECT_EQ(form->Labelidpesee->text(), "") << "no weighing stays chosen";
    EXPECT_EQ(countFromElsewhere("TBAVION", "AVION_ID = 1"), 1);
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
    EXPECT_EQ(scalarFromElsewhere("SELECT PESEE_BARCH FROM TBPESEE").toString().trimmed(), "N") << "not archived";

    // Called off: everything works again.
    QTest::mouseClick(form->ButtonAnnul, Qt::LeftButton);
    EXPECT_FALSE(form->Modifying);
    EXPECT_EQ(form->EditImmat->text(), "F-GKEP");
    EXPECT_TRUE(disabledOf(buttons).isEmpty()) << disabledOf(buttons).join(' ').toStdString();

    // Saved: the same.
    QTest::mouseClick(form->ButtonModify, Qt::LeftButton);
    typeKeys("X");
    EXPECT_EQ(disabledOf(buttons), all);
    messages.answers = {true};
    QTest::mouseClick(form->ButtonValid, Qt::LeftButton);
    EXPECT_FALSE(form->Modifying);
    EXPECT_EQ(scalarFromElsewhere("SELECT AVION_IMMAT FROM TBAVION WHERE AVION_ID = 1").toString(), "F-GKEPX");
    EXPECT_TRUE(disabledOf(buttons).isEmpty()) << disabledOf(buttons).join(' ').toStdString();
    EXPECT_TRUE(form->GroupBoxPesees->isEnabled());

    // While a new aircraft is typed in, the same buttons wait.
    QTest::mouseClick(form->ButtonNew, Qt::LeftButton);
    EXPECT_EQ(disabledOf(buttons), all);
    EXPECT_TRUE(form->ButtonValid->isEnabled());
    EXPECT_TRUE(form->ButtonAnnul->isEnabled());
}

// The date is checked as the scale's calibration date is: empty, or a day
// the calendar has. Anything else used to reach the server and come back
// as its refusal, with the cursor elsewhere.
TEST_F(RegisterEditing, TheFirstWeighingDateIsEmptyOrADayTheCalendarHas)
{
    const QString refused = "Date de 1ère pesée incorrecte.";
    const struct Case {
        const char* typed; // digits, into the box from its start
        const char* shown; // what the box reads
        bool accepted;
    } cases[] = {
        {"31022012", "31/02/2012", false}, {"12", "12/  /    ", false},       {"290220", "29/02/20  ", false},
        {"29022023", "29/02/2023", false}, {"00012015", "00/01/2015", false}, {"01132015", "01/13/2015", false},
        {"29022024", "29/02/2024", true},  {"", "  /  /    ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        QTest::mouseClick(form->ButtonNew, Qt::LeftButton);
        typeKeys("f-bxyz\tDR400\t1000");
        typeFirstDate(QString::fromLatin1(c.typed));
        ASSERT_EQ(form->MaskEditPremPeseeDate->displayText(), c.shown);
        if (*c.typed) {
            form->EditPremPeseeMasse->setFocus();
            typeKeys("650\t640");
        }
        const int before = countFromElsewhere("TBAVION");
        messages.answers = {true};
        QTest::mouseClick(form->ButtonValid, Qt::LeftButton);
        if (c.accepted) {
            EXPECT_EQ(messages.texts(), QStringList{"Créer ce nouvel appareil ?"});
            EXPECT_EQ(countFromElsewhere("TBAVION"), before + 1);
            EXPECT_EQ(form->MaskEditPremPeseeDate->displayText(), c.shown) << "as stored";
            continue;
        }
        EXPECT_EQ(messages.texts(), QStringList{refused}) << "no question, no error from the server";
        EXPECT_EQ(messages.texts(MessageRecorder::Kind::Warning), QStringList{refused});
        EXPECT_EQ(QApplication::focusWidget(), form->MaskEditPremPeseeDate);
        EXPECT_TRUE(form->Inserting) << "the entries stay to be mended";
        EXPECT_EQ(countFromElsewhere("TBAVION"), before);
        QTest::mouseClick(form->ButtonAnnul, Qt::LeftButton);
    }
}

// Saving and deleting an aircraft ask in information boxes; deleting an
// archived weighing asks for a plain confirmation.
TEST_F(RegisterEditing, EachQuestionIsAskedInTheKindOfBoxItIs)
{
    const QString archived = storeWeighing(true);
    addAircraft("9", "F-BZZZ");
    consult("1");
    QTest::mouseClick(form->ButtonModify, Qt::LeftButton);
    QTest::mouseClick(form->ButtonValid, Qt::LeftButton); // answered No
    QTest::mouseClick(form->ButtonAnnul, Qt::LeftButton);
    select(archived);
    QTest::mouseClick(form->ButtonDelPesee, Qt::LeftButton); // No
    consult("9");
    QTest::mouseClick(form->ButtonDelAirCraft, Qt::LeftButton); // No
    QTest::mouseClick(form->ButtonNew, Qt::LeftButton);
    typeKeys("f-bxyz\tDR400\t1000");
    QTest::mouseClick(form->ButtonValid, Qt::LeftButton); // No

    EXPECT_EQ(
        messages.questions(QuestionKind::Information),
        (QStringList{"Valider les modifications ?", "Supprimer l'appareil n° 9 ?", "Créer ce nouvel appareil ?"}));
    EXPECT_EQ(messages.questions(QuestionKind::Confirmation),
              QStringList{"Attention : cette pesée est archivée.\rÊtes-vous sûr de vouloir la supprimer ?"});
    EXPECT_EQ(messages.texts(), messages.texts(MessageRecorder::Kind::Question)) << "nothing else was shown";
    EXPECT_EQ(countFromElsewhere("TBAVION"), 2);
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
}

// "Valider" over what another workstation saved since the aircraft was
// shown asks first: No keeps both the stored row and the entries.
TEST_F(RegisterEditing, ValiderOverAnotherWorkstationsChangeAsksFirst)
{
    const QString changedElsewhere =
        "Cet appareil a été modifié sur un autre poste depuis son ouverture. Enregistrer quand même ?";
    consult("1");
    const QString typeShown = form->EditType->text();
    QTest::mouseClick(form->ButtonModify, Qt::LeftButton);
    typeKeys("X"); // the registration has the keyboard

    const std::unique_ptr<TDataModule1> elsewhere = anotherWorkstation();
    bool trtok = false;
    TAvion theirs = elsewhere->GetAvionById("1", 0, true, trtok);
    ASSERT_TRUE(trtok);
    theirs.AVION_TYPE = "DA42";
    ASSERT_TRUE(elsewhere->UpdateAvionById(theirs, "update"));
    const auto stored = [&](const char* column) {
        return scalarFromElsewhere(QString("SELECT ") + column + " FROM TBAVION WHERE AVION_ID = 1").toString();
    };

    messages.clear();
    messages.answers = {true, false};
    QTest::mouseClick(form->ButtonValid, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList({"Valider les modifications ?", changedElsewhere}));
    EXPECT_EQ(messages.questions(QuestionKind::Warning), QStringList{changedElsewhere});
    EXPECT_TRUE(form->Modifying);
    EXPECT_EQ(form->EditImmat->text(), "F-GKEPX");
    EXPECT_EQ(stored("AVION_IMMAT"), "F-GKEP");
    EXPECT_EQ(stored("AVION_TYPE"), "DA42");

    messages.clear();
    messages.answers = {true, true};
    QTest::mouseClick(form->ButtonValid, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList({"Valider les modifications ?", changedElsewhere, "Modification effectuée"}));
    EXPECT_FALSE(form->Modifying);
    EXPECT_EQ(stored("AVION_IMMAT"), "F-GKEPX");
    EXPECT_EQ(stored("AVION_TYPE"), typeShown);

    // Shown again as written: the next change is not asked about.
    QTest::mouseClick(form->ButtonModify, Qt::LeftButton);
    typeKeys("Y");
    messages.clear();
    messages.answers = {true};
    QTest::mouseClick(form->ButtonValid, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList({"Valider les modifications ?", "Modification effectuée"}));
    EXPECT_EQ(stored("AVION_IMMAT"), "F-GKEPXY");
}

} // namespace
