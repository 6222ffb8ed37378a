/*
 * Drives the scale parameters form through its boxes and buttons, then compares what it displays
 * with what the data module reads back and, for null columns, with a separate query on TBPARAM. A
 * test that starts from a stored row calls store() before open(), because the form has to come up
 * already filled. A logo choice goes through the answers list, which the replaced file dialog
 * consumes one entry at a time, so the answer is queued before the button is pressed. Messages are
 * recorded and not put on screen, and a test that expects a quiet run checks that the record is
 * empty.
 */
#include "ScaleParamsFixture.h"
#include "ui/SavedNote.h"

#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zentrova;

namespace {

using ScaleParams = test::ScaleParams;
using Kind = test::MessageRecorder::Kind;

// What displayText() gives for a date box with nothing typed: the slashes of the mask with blanks
// for two, two and four digits. text() would not do here, as it drops the mask's blanks.
const QString kNoDate = QStringLiteral("  /  /    ");

// Types into a box as the operator does, over what it held.
void typeInto(QLineEdit* box, const QString& keys)
{
    box->setFocus();
    box->selectAll();
    // Deleting the selection with a key, and not with clear(), makes the box send textEdited as it
    // does for an operator. With empty keys this is the whole effect of the helper: the box is
    // left empty.
    QTest::keyClick(box, Qt::Key_Delete);
    // In the masked date box the cursor must stand on the first blank, or the digits would land in
    // the wrong places.
    box->home(false);
    QTest::keyClicks(box, keys);
}

// Same order as the date box and the stored text. With the slashes removed it gives the eight
// digits to type.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

TEST_F(ScaleParams, OpensEmptyWithNoRowStored)
{
    // Starts the shared name empty, so that the check further down shows whether opening without a
    // row put something in it.
    dm->LogoFilename.clear();
    open();
    EXPECT_EQ(form->windowTitle(), "Paramètres de la balance et logo pour impression");
    EXPECT_EQ(form->GroupBoxBalance->title(), "Balance employée");
    EXPECT_EQ(form->GroupBoxLogo->title(), "Logo");
    EXPECT_EQ(form->Buttonchangelogo->text(), "...");
    EXPECT_EQ(form->Buttonchangelogo->toolTip(), "Changer de logo");
    EXPECT_EQ(form->ButtonValide->text(), "Valider");
    EXPECT_EQ(form->ButtonAnnule->text(), "Annuler");
    EXPECT_EQ(form->ImageLogo->size(), QSize(120, 80));
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    // The label is found by its full text, both blanks after the colon included, and must be there
    // exactly once and visible.
    EXPECT_EQ(std::count_if(labels.begin(), labels.end(),
                            [](QLabel* l) {
                                return l->text() == "Taille maximale :  115 pixels par 100 pixels" && l->isVisible();
                            }),
              1);

    EXPECT_TRUE(form->EditTypeBalance->text().isEmpty());
    EXPECT_TRUE(form->EditNumSerie->text().isEmpty());
    EXPECT_EQ(form->MaskEditDateEtal->displayText(), kNoDate);
    EXPECT_TRUE(form->LabelLogoFilename->text().isEmpty());
    EXPECT_TRUE(form->logoFileName().isEmpty());
    EXPECT_EQ(preview(), QSize());
    EXPECT_TRUE(dm->LogoFilename.isEmpty());
    // no date, no reminder
    EXPECT_TRUE(form->LabelProchainEtalonnage->text().isEmpty());
    EXPECT_FALSE(form->LabelEtalonnageEchu->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ScaleParams, OpensOnTheStoredRowAndItsLogo)
{
    // Higher than the 80 pixels of the frame, so the preview has to shrink it: 80 / 100 = 0.8, and
    // 115 x 0.8 = 92, which gives the 92 x 80 expected below.
    const QString logo = test::jpeg(scratch.path("club.jpg"), 115, 100);
    store("Balance plateaux AeroPes 3", "SN-48213", "15/03/2011", logo);
    open();
    EXPECT_EQ(form->EditTypeBalance->text(), "Balance plateaux AeroPes 3");
    EXPECT_EQ(form->EditNumSerie->text(), "SN-48213");
    EXPECT_EQ(form->MaskEditDateEtal->displayText(), "15/03/2011");
    // the stored logo as the store wrote it out, for the report as well
    const QString written = dm->appimagedir + "logo.jpg";
    EXPECT_EQ(form->logoFileName(), written);
    EXPECT_EQ(labelText(), written);
    EXPECT_EQ(dm->LogoFilename, written);
    // Compares bytes, not pixels: a picture encoded as JPEG a second time would differ, so
    // equality shows that the file went through the store unchanged.
    EXPECT_EQ(test::readFile(written), test::readFile(logo));
    // drawn into the 120 x 80 frame: a picture taller than the frame is
    // shown whole, reduced
    EXPECT_EQ(preview(), QSize(92, 80));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ScaleParams, ValiderStoresWhatWasTypedAndTheChosenLogo)
{
    open();
    typeInto(form->EditTypeBalance, "Balance Intercomp");
    typeInto(form->EditNumSerie, "SN 1234");
    // Digits alone are typed and the mask supplies the slashes: 02042025 reads 02/04/2025.
    typeInto(form->MaskEditDateEtal, "02042025");
    EXPECT_EQ(form->MaskEditDateEtal->displayText(), "02/04/2025");
    const QString logo = test::jpeg(scratch.path("Documents/logo club.jpg"), 100, 60);
    // Queued before the button is pressed, because with no answer left the replaced dialog returns
    // an empty name, as if it had been called off.
    answers << logo;
    form->ButtonchangelogoClick();
    QTest::mouseClick(form->ButtonValide, Qt::LeftButton);

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(form->isVisible()); // the form stays open
    // After a save the shared name is the path the operator chose, whereas opening on a stored row
    // sets it to the copy in appimagedir.
    EXPECT_EQ(dm->LogoFilename, logo);
    const TParam back = stored();
    EXPECT_EQ(back.BAL_TYPE, "Balance Intercomp");
    EXPECT_EQ(back.BAL_SN, "SN 1234");
    EXPECT_EQ(back.BAL_DER_ETAL, "02/04/2025");
    // The contents are compared because the store may hand the logo back under another path than
    // the chosen one.
    EXPECT_EQ(test::readFile(back.LOGO_FILENAME), test::readFile(logo));

    // an emptied date is stored as none
    typeInto(form->MaskEditDateEtal, "");
    EXPECT_EQ(form->MaskEditDateEtal->displayText(), kNoDate);
    form->ButtonValideClick();
    EXPECT_TRUE(stored().BAL_DER_ETAL.isEmpty());
    // An empty string read back could stand for an empty text or for no value. The separate query
    // tells them apart: one row has a real NULL.
    EXPECT_EQ(countFromElsewhere("TBPARAM", "BAL_DER_ETAL IS NULL"), 1);
}

TEST_F(ScaleParams, TypeAndSerialNumberHoldThirtyTwoCharacters)
{
    open();
    // Eight characters more than the boxes hold, so the last eight keys must have no effect.
    const QString longer = QString(40, QLatin1Char('X'));
    typeInto(form->EditTypeBalance, longer);
    typeInto(form->EditNumSerie, longer);
    EXPECT_EQ(form->EditTypeBalance->text(), longer.left(32));
    EXPECT_EQ(form->EditNumSerie->text(), longer.left(32));
    form->ButtonValideClick();
    // Read back from the store to show that the 32 characters also fit the column.
    EXPECT_EQ(stored().BAL_SN, longer.left(32));
}

// The file was there when chosen, gone when saved: the row is saved
// without a logo rather than refused.
TEST_F(ScaleParams, SavingAfterTheLogoFileWasDeletedStoresNoLogo)
{
    store("Balance", "SN", "15/03/2011", test::jpeg(scratch.path("club.jpg"), 50, 50));
    open();
    ASSERT_FALSE(form->logoFileName().isEmpty());
    // Removes the file the form points at, which for a stored logo is the copy written out on
    // opening and not club.jpg.
    ASSERT_TRUE(QFile::remove(form->logoFileName()));
    form->ButtonValideClick();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    const TParam back = stored();
    EXPECT_TRUE(back.LOGO_FILENAME.isEmpty());
    EXPECT_EQ(back.BAL_TYPE, "Balance");
    EXPECT_EQ(countFromElsewhere("TBPARAM", "LOGO IS NULL"), 1);
}

TEST_F(ScaleParams, AnnulerBringsBackTheStoredValues)
{
    store("Balance", "SN-1", "15/03/2011", test::jpeg(scratch.path("club.jpg"), 50, 50));
    open();
    const QString storedLogo = form->logoFileName();
    typeInto(form->EditTypeBalance, "Autre balance");
    typeInto(form->EditNumSerie, "SN-2");
    typeInto(form->MaskEditDateEtal, "01012020");
    answers << test::jpeg(scratch.path("Documents/other.jpg"), 20, 20);
    form->ButtonchangelogoClick();
    // Makes sure the chosen logo really replaced the stored one, or the return to 50 x 50 below
    // would prove nothing. Both pictures fit the frame and keep their own size.
    ASSERT_EQ(preview(), QSize(20, 20));

    QTest::mouseClick(form->ButtonAnnule, Qt::LeftButton);
    EXPECT_EQ(form->EditTypeBalance->text(), "Balance");
    EXPECT_EQ(form->EditNumSerie->text(), "SN-1");
    EXPECT_EQ(form->MaskEditDateEtal->displayText(), "15/03/2011");
    EXPECT_EQ(form->logoFileName(), storedLogo);
    EXPECT_EQ(preview(), QSize(50, 50));
    EXPECT_EQ(stored().BAL_TYPE, "Balance"); // nothing was written
    EXPECT_TRUE(messages.shown.isEmpty());
}

// With no logo stored, a logo chosen and then called off must not stay in
// the preview: it would look stored while the label says there is none.
TEST_F(ScaleParams, AnnulerWithNoLogoStoredEmptiesThePreview)
{
    open();
    answers << test::jpeg(scratch.path("Documents/logo.jpg"), 40, 30);
    form->ButtonchangelogoClick();
    ASSERT_EQ(preview(), QSize(40, 30));
    form->ButtonAnnuleClick();
    EXPECT_TRUE(form->logoFileName().isEmpty());
    EXPECT_EQ(preview(), QSize());
}

// A date box left half typed is refused at "Valider", with the cursor put
// back in it, before anything is written; so is a date that does not exist.
TEST_F(ScaleParams, AHalfTypedOrImpossibleDateIsRefused)
{
    store("Balance", "SN-1", "15/03/2011");
    open();
    // In order: no year, a year of two digits, 31 February, day 0 and month 13. The first two
    // leave the mask unfilled, the other three fill it with a date that is not in the calendar.
    for (const char* keys : {"1503", "150320", "31022026", "00012026", "15132026"}) {
        messages.clear();
        typeInto(form->MaskEditDateEtal, keys);
        // Typed after the date so that the keyboard leaves the date box: the focus check below
        // then holds only if the refusal put it back. The new type also differs from the stored
        // one, so a write would show.
        typeInto(form->EditTypeBalance, QStringLiteral("Autre ") + keys);
        form->ButtonValideClick();
        EXPECT_EQ(messages.texts(), QStringList{"Date du dernière étalonnage incorrecte"}) << keys;
        EXPECT_EQ(messages.shown.value(0).kind, Kind::Warning) << keys;
        EXPECT_TRUE(form->MaskEditDateEtal->hasFocus()) << keys;
        EXPECT_EQ(stored().BAL_TYPE, "Balance") << keys;
    }
}

TEST_F(ScaleParams, TheNextCalibrationIsShownUnderTheDate)
{
    // Taken once, so that all the dates below are reckoned from the same day.
    const QDate today = QDate::currentDate();
    store("Balance", "SN-1", dateText(today.addMonths(-7)));
    InstallSettings sixMonths;
    sixMonths.calibrationValidityMonths = 6;
    open(sixMonths);
    // Last done seven months ago and valid for six, so it fell due about a month ago. The two
    // steps are not merged into one, because addMonths() shortens to the end of a month: from 30
    // September 2025, minus 7 gives 28 February and plus 6 gives 28 August, while minus 1 gives 30
    // August.
    EXPECT_EQ(form->LabelProchainEtalonnage->text(),
              "Prochain étalonnage le " + dateText(today.addMonths(-7).addMonths(6)));
    EXPECT_TRUE(form->LabelEtalonnageEchu->isVisible());
    EXPECT_EQ(form->LabelEtalonnageEchu->text(), "Étalonnage échu");

    // the reminder follows the date as it is typed
    typeInto(form->MaskEditDateEtal, dateText(today).remove('/'));
    EXPECT_EQ(form->LabelProchainEtalonnage->text(), "Prochain étalonnage le " + dateText(today.addMonths(6)));
    EXPECT_FALSE(form->LabelEtalonnageEchu->isVisible());
    typeInto(form->MaskEditDateEtal, "1503");
    // Without a whole date there is nothing to reckon from, so both the reminder and the overdue
    // label go away.
    EXPECT_TRUE(form->LabelProchainEtalonnage->text().isEmpty());
    EXPECT_FALSE(form->LabelEtalonnageEchu->isVisible());
    typeInto(form->MaskEditDateEtal, "");
    EXPECT_TRUE(form->LabelProchainEtalonnage->text().isEmpty());

    // the installation's usual year
    form.reset();
    // Default settings this time, with a validity of twelve months. What was typed above was never
    // saved, so the row is still seven months old and falls due in about five.
    open();
    EXPECT_EQ(form->LabelProchainEtalonnage->text(),
              "Prochain étalonnage le " + dateText(today.addMonths(-7).addMonths(12)));
    EXPECT_FALSE(form->LabelEtalonnageEchu->isVisible());
}

TEST_F(ScaleParams, EscapeInABoxKeepsTheScreenAndWhatWasTyped)
{
    open();
    form->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, and the keys
    // below are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const struct Case {
        QLineEdit* box;
        const char* keys;
        const char* shown;
    } cases[] = {
        {form->EditTypeBalance, "Balance Intercomp", "Balance Intercomp"},
        {form->EditNumSerie, "SN 1234", "SN 1234"},
        {form->MaskEditDateEtal, "0204", "02/04/    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        c.box->setFocus();
        c.box->home(false);
        QTest::keyClicks(QApplication::focusWidget(), c.keys);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Lets any close or focus change still queued take effect before the form is looked at.
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(c.box->displayText(), c.shown);
    }
    EXPECT_TRUE(stored().BAL_TYPE.isEmpty()) << "nothing saved by the way";
}

TEST_F(ScaleParams, ValiderSaysWhenTheRowWasStoredUntilTheNextChange)
{
    open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The save takes the current time, so the pattern checks the form of the sentence. The anchors
    // refuse any text before or after it.
    const QRegularExpression savedAt(QStringLiteral("^Paramètres enregistrés à [0-2][0-9]:[0-5][0-9]$"));
    const auto valider = [this] {
        QTest::mouseClick(form->ButtonValide, Qt::LeftButton);
        return form->LabelEnregistre->text();
    };
    EXPECT_TRUE(form->LabelEnregistre->text().isEmpty());
    typeInto(form->EditTypeBalance, "Balance Intercomp");
    EXPECT_TRUE(savedAt.match(valider()).hasMatch()) << form->LabelEnregistre->text().toStdString();
    EXPECT_TRUE(form->LabelEnregistre->isVisible());
    EXPECT_EQ(stored().BAL_TYPE, "Balance Intercomp");

    const struct Case {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a key in a box",
         [this] {
             form->EditNumSerie->setFocus();
             // One key is enough to make the note go.
             QTest::keyClicks(QApplication::focusWidget(), "S");
         }},
        {"a logo chosen",
         [this] {
             answers << test::jpeg(scratch.path("Documents/logo.jpg"), 40, 30);
             form->Buttonchangelogo->click();
         }},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.what);
        // Saves again in each round, since the note must be up for the change to take it away.
        ASSERT_TRUE(savedAt.match(valider()).hasMatch()) << messages.texts().join('|').toStdString();
        c.change();
        EXPECT_TRUE(form->LabelEnregistre->text().isEmpty());
    }

    // A refused row says nothing and takes back what an earlier save said.
    form->LabelEnregistre->setClock([] { return QTime(7, 0); });
    // With the clock held at seven the sentence can be compared in full, leading zero included.
    EXPECT_EQ(valider(), "Paramètres enregistrés à 07:00");
    // 31 February, so the save is refused. setText() does not send textEdited, so the note is
    // still up when the button is clicked and its going is the work of the refused save.
    form->MaskEditDateEtal->setText("31022016"); // not typed: the note stays until the save
    EXPECT_TRUE(valider().isEmpty());
    EXPECT_EQ(messages.texts(Kind::Warning), QStringList{"Date du dernière étalonnage incorrecte"});
}
