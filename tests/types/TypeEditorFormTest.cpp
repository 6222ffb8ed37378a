/*
 * Drives the weighing-type editor on screen through focus, keys and clicks, then compares three
 * things: what the form shows, which messages came up, and what TBTYPEPESEE holds. The fixture
 * opens a blank editor before each test, and helpers fill it with a type that can be saved, so
 * that a test spoils only the entry it is about. Answers to questions are queued in the shared
 * message recorder before the click or close that raises them. The recorder is cleared between
 * steps so that an expected list covers one action only. Most checks need the editor's window to
 * be active, since they follow the keyboard focus.
 */
#include "TypeFixture.h"
#include "aircraft/RegisterFixture.h"

#include "support/ConnectedModule.h"
#include "support/Widgets.h"
#include "types/TFormCreateTypePesee.h"
#include "ui/EditableGrid.h"
#include "ui/SavedNote.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

using namespace zentrova;
using namespace zentrova::test;

namespace {

// The operator clicks an envelope cell, types and leaves it with Tab.
void typeIntoEnvelope(EditableGrid* grid, int col, int row, const QString& keys) { typeIntoCell(grid, col, row, keys); }

// Each test starts with a blank editor on screen and counts on an empty type table: storedTypes()
// is compared with plain 0 or 1, and both formulas of a complete type count as new.
class EditorForm : public ConnectedModule {
protected:
    void SetUp() override
    {
        ConnectedModule::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this test
        // reopen() would go on to use *dm with no working connection behind it.
        if (HasFatalFailure())
            return;
        reopen();
    }

    // A new editor on a new type, or on a stored one, on screen.
    void reopen(const std::optional<TTypePesee>& stored = std::nullopt)
    {
        // The old editor goes before the new one is built. With the assignment alone, make_unique
        // would run first and two editors would exist side by side for a moment.
        form.reset();
        form = std::make_unique<TFormCreateTypePesee>(*dm);
        if (stored)
            form->fillFrom(*stored, false);
        else
            form->startBlank();
        form->show();
        form->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks and typeHere() depend on this wait. The assertion leaves reopen() only; the
        // calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The editor was built on *dm, so it is destroyed here, before the fixture's own members are.
    void TearDown() override { form.reset(); }

    // Types into a box and leaves it with Tab, as the operator does (the
    // test keyboard knows no accented letters: the text goes in as typed).
    void typeInto(QLineEdit* box, const QString& text)
    {
        // The box must have the focus first, or Tab would not make it lose the focus and the
        // checks done on leaving would not run. The insertion replaces the selected text, so an
        // empty string empties the box.
        box->setFocus();
        box->selectAll();
        box->insert(text);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // Every entry a save needs, typed in; the schema from a file.
    void typeACompleteType(const QString& formula4 = "D2=p1.D/M")
    {
        // The third value, the chart's limits and the graduation counts are not typed, so they
        // keep what startBlank() gave them; a test that needs others types them afterwards.
        typeInto(form->Editlib, "Robin DR400");
        typeInto(form->Editlibniveau, "Vis fuselage à Gauche");
        typeInto(form->Editlibref, "BDA nervure emplanture aile");
        typeInto(form->Editformule1, "D=");
        typeInto(form->Editformule2, "d=");
        typeInto(form->Editvalvar1, "1.5");
        typeInto(form->Editvalvar2, "2");
        typeInto(form->Editlibformule4, "Aux roues principales");
        // The two formula lists are editable, so the text goes into the line edit inside them. The
        // fourth formula is a parameter so that a test can recognise its own formula in the
        // question asked on saving.
        typeInto(form->ComboBoxformule4->lineEdit(), formula4);
        typeInto(form->Editlibformule5, "A la référence");
        typeInto(form->ComboBoxformule5->lineEdit(), "x=d-D2");
        // 300 x 200 lies within the 400 x 210 that the form accepts, so this raises no message.
        form->ChargeImage(jpegOfSize(scratch, 300, 200));
    }

    int storedTypes() { return countFromElsewhere("TBTYPEPESEE"); }

    // reopen() replaces this object. Code that runs after it must go through form again and not
    // keep a pointer to one of the earlier editor's boxes.
    std::unique_ptr<TFormCreateTypePesee> form;
};

TEST_F(EditorForm, EveryEntryStandsUnderItsNameAndCaption)
{
    EXPECT_EQ(form->windowTitle(), "Renseignez les informations concernant le modèle");
    const struct {
        const char* name;
        const char* title;
    } groups[] = {{"GroupBoxIdentification", "Identification"},
                  {"GroupBoxLibelles", "Libellés"},
                  {"GroupBoxCalcul1", "Calcul 1"},
                  {"GroupBoxCalcul2", "Calcul 2"},
                  {"GroupBoxTrain", "Train d'atterrissage"},
                  {"GroupBoxLegendeAbscisse", "Légende en abscisse"},
                  {"GroupBoxLegendeOrdonnee", "Légende en ordonnée"},
                  {"GroupBoxLimites", "Limites du graphique"},
                  {"GroupBoxDonneesGraphiques", "Données graphiques"},
                  {"GroupBoxSchema", "Schéma"},
                  {"GroupBoxEnveloppe", "Enveloppe de centrage"}};
    for (const auto& g : groups) {
        // The search goes by Qt object name, not by class member, so renaming a widget's object
        // breaks this test even if the member keeps its name. The title is read next, hence the
        // assertion against null.
        const auto* box = form->findChild<QGroupBox*>(g.name);
        ASSERT_NE(box, nullptr) << g.name;
        EXPECT_EQ(box->title(), QString::fromUtf8(g.title));
    }
    for (const char* name : {"EditId",          "Editlib",         "Editlibref",   "Editlibniveau",   "Editlibformule1",
                             "Editlibformule2", "Editlibformule3", "Editformule1", "Editformule2",    "Editformule3",
                             "Editvalvar1",     "Editvalvar2",     "Editvalvar3",  "Editlibformule4", "Editlibformule5",
                             "EditXmin",        "Editxmax",        "editnbxmin",   "EditYmin",        "Editymax",
                             "editnbymin"})
        EXPECT_NE(form->findChild<QLineEdit*>(name), nullptr) << name;
    // The box shows either the text for a type not stored yet or the stored type's id, which other
    // tests read back from it to fetch the row.
    EXPECT_TRUE(form->EditId->isReadOnly());
    EXPECT_EQ(form->Editlibformule1->maxLength(), 128);
    EXPECT_EQ(form->Editlibformule4->maxLength(), 128);
    EXPECT_EQ(form->ComboBoxformule4->lineEdit()->maxLength(), 128);
    EXPECT_TRUE(form->ComboBoxformule5->isEditable());
    EXPECT_FALSE(form->ComboBoxTypeTrain->isEditable());
    EXPECT_EQ(comboItems(form->ComboBoxTypeTrain), (QStringList{"Tricycle", "Classique"}));
    EXPECT_EQ(comboItems(form->ComboBoxLibelleabscisse), (QStringList{"Bras de levier", "Moment"}));
    EXPECT_EQ(comboItems(form->ComboBoxLibelleordonnees), QStringList{"Masse"});
    const struct {
        QAbstractButton* button;
        const char* text;
        const char* hint;
    } buttons[] = {{form->ButtonValid, "Valider les modifications", "Enregistre les modifications effectuées"},
                   {form->ButtonValidEnveloppe, "V", "Valider"},
                   {form->ButtonAddPoint, "+", "Ajouter un point (ou clic droit sur le graphique)"},
                   {form->ButtonSupppoint, "-", "Supprimer un point"},
                   {form->ButtonChargeimage, "Charger - Changer", ""},
                   {form->Button1, "Vider", ""}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.text));
        // An empty hint in the table means no tooltip: Qt compares a null string and an empty one
        // as equal.
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
    }
    EXPECT_EQ(form->SpinPosUp->arrowType(), Qt::UpArrow);
    EXPECT_EQ(form->SpinPosDown->arrowType(), Qt::DownArrow);
}

TEST_F(EditorForm, ABlankTypeShowsItsStartingValues)
{
    EXPECT_EQ(form->EditId->text(), "Création automatique");
    // The order is abscissa minimum and maximum, ordinate minimum and maximum, then the two
    // graduation counts.
    EXPECT_EQ((QStringList{form->EditXmin->text(), form->Editxmax->text(), form->EditYmin->text(),
                           form->Editymax->text(), form->editnbxmin->text(), form->editnbymin->text()}),
              (QStringList{"0", "10", "0", "1250", "10", "10"}));
    EXPECT_EQ(form->ComboBoxTypeTrain->currentText(), "Tricycle");
    EXPECT_EQ(form->ComboBoxLibelleabscisse->currentText(), "Bras de levier");
    EXPECT_EQ(form->ComboBoxLibelleordonnees->currentText(), "Masse");
    EXPECT_EQ(form->ComboBoxformule4->currentText(), "") << "no type stored yet";
    EXPECT_TRUE(form->Image1->pixmap().isNull());
    const GridModel& g = form->AdvStringGridEnveloppe->grid();
    // Row 0 holds the headings, so two rows mean one point, still empty and numbered 1. Cells are
    // addressed by column first, then row: text(1, 0) is the heading of the lever arm.
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ((QStringList{g.text(0, 0), g.text(1, 0), g.text(2, 0), g.text(0, 1), g.text(1, 1)}),
              (QStringList{"", "D au C.G", "Masse", "1", ""}));
}

TEST_F(EditorForm, ValueBoxesAreWrittenAgainOnLeavingAndACommaIsRefusedOnSaving)
{
    // Starting from a complete type leaves the commas typed below as the only reason for a
    // refusal.
    typeACompleteType();
    typeInto(form->Editvalvar1, "12,5");
    EXPECT_EQ(form->Editvalvar1->text(), "12,5");
    typeInto(form->Editvalvar2, "12.5");
    EXPECT_EQ(form->Editvalvar2->text(), "12.5000");
    typeInto(form->EditXmin, "7.");
    EXPECT_EQ(form->EditXmin->text(), "7.0000");
    // A comma with nothing after it is dropped and the box reads 7, whereas "12,5" above stays as
    // typed, because its comma stands between digits.
    typeInto(form->Editymax, "7,");
    EXPECT_EQ(form->Editymax->text(), "7.0000");
    typeInto(form->editnbxmin, "7,");
    EXPECT_EQ(form->editnbxmin->text(), "7,") << "graduation counts are not numbers with decimals";

    form->ButtonValid->click();
    // The graduation count still holds "7," at this point, yet only one message is expected:
    // saving stops at the first wrong entry, and variable 1 is checked before the counts.
    EXPECT_EQ(messages.texts(),
              QStringList{"Valeur de la variable 1 incorrecte (le séparateur décimale est le \".\")"});
    EXPECT_EQ(QApplication::focusWidget(), form->Editvalvar1) << "the cursor goes back to the wrong entry";
    EXPECT_EQ(storedTypes(), 0);
    EXPECT_EQ(form->EditId->text(), "Création automatique");
}

// The third value, the chart's limits and its graduation counts used to be
// stored as no value when they did not read ("12,5"): each is refused on
// saving with the cursor back in its box, and nothing is stored until all
// read.
TEST_F(EditorForm, TheThirdValueTheLimitsAndTheCountsAreCheckedOnSaving)
{
    typeACompleteType();
    const QString decimals = " incorrecte (le séparateur décimale est le \".\")";
    const QString whole = " incorrect (nombre entier attendu)";
    const struct Case {
        // A pointer to member names the box without tying the table to one form object; the loop
        // applies it to the current form.
        QLineEdit* TFormCreateTypePesee::*box;
        const char* typed;
        QString refusal;
        const char* mended;
    } cases[] = {
        {&TFormCreateTypePesee::Editvalvar3, "12,5", "Valeur de la variable 3" + decimals, "12.5"},
        {&TFormCreateTypePesee::EditXmin, "0,5", "Valeur mini de l'abscisse" + decimals, "0.5"},
        {&TFormCreateTypePesee::Editxmax, "3,25", "Valeur maxi de l'abscisse" + decimals, "3.25"},
        {&TFormCreateTypePesee::editnbxmin, "5,5", "Nombre de mineurs de l'abscisse" + whole, "5"},
        {&TFormCreateTypePesee::EditYmin, "500,5", "Valeur mini des ordonnées" + decimals, "500"},
        {&TFormCreateTypePesee::Editymax, "1300,5", "Valeur maxi des ordonnées" + decimals, "1300.5"},
        {&TFormCreateTypePesee::editnbymin, "4.0", "Nombre de mineurs des ordonnées" + whole, "4"},
    };
    // Clicked into, its text replaced by what is typed, left with Tab.
    const auto typeKeysInto = [](QLineEdit* box, const char* keys) {
        box->setFocus();
        box->selectAll();
        typeKeys(QString::fromLatin1(keys));
        pressKey(Qt::Key_Tab);
    };
    // Each box is mended before the next is spoilt, so one entry is wrong at each click and the
    // message can only be about that one. No answers are queued yet, as the refusal must come
    // before the formula questions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* box = form.get()->*c.box;
        typeKeysInto(box, c.typed);
        messages.clear();
        QTest::mouseClick(form->ButtonValid, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{c.refusal}) << "refused before any question";
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), c.typed) << "kept as typed";
        EXPECT_EQ(storedTypes(), 0);
        typeKeysInto(box, c.mended);
    }

    messages.clear();
    messages.answers = {true, true}; // both formulas are new to an empty table
    QTest::mouseClick(form->ButtonValid, Qt::LeftButton);
    ASSERT_EQ(storedTypes(), 1) << messages.texts().join('\n').toStdString();
    bool trtok = false;
    const TTypePesee t = dm->GetTypePeseeById(form->EditId->text(), 0, true, trtok);
    // The fields are text and may be written with more or fewer decimals than were typed, so they
    // are compared as numbers. The values, such as 3.25 and 1300.5, are exact in binary, which
    // lets the test compare without a tolerance.
    const std::pair<QString, double> stored[] = {
        {t.TYPEPESEE_VAL_VAR3, 12.5}, {t.TYPEPESEE_ABS_MINI, 0.5}, {t.TYPEPESEE_ABS_MAXI, 3.25},
        {t.TYPEPESEE_NB_X_MINEUR, 5}, {t.TYPEPESEE_ORD_MINI, 500}, {t.TYPEPESEE_ORD_MAXI, 1300.5},
        {t.TYPEPESEE_NB_Y_MINEUR, 4},
    };
    for (const auto& [text, value] : stored) {
        bool ok = false;
        EXPECT_EQ(text.toDouble(&ok), value) << text.toStdString();
        EXPECT_TRUE(ok) << text.toStdString();
    }
}

TEST_F(EditorForm, EnvelopeCellsAreCheckedAsTheOperatorLeavesThem)
{
    EditableGrid* grid = form->AdvStringGridEnveloppe;
    // Text that is no number becomes zero in the lever arm column, written with its four decimals
    // and without a message. A zero mass, next, is refused with one.
    typeIntoEnvelope(grid, 1, 1, "abc");
    EXPECT_EQ(grid->cellText(1, 1), "0.0000") << "a lever arm";
    typeIntoEnvelope(grid, 2, 1, "0");
    EXPECT_EQ(messages.texts(), QStringList{"Une masse <=0 est impossible"});
    // The Tab that ended the entry would have moved on; the refusal brings the cursor back to the
    // mass cell.
    EXPECT_EQ(grid->currentCol(), 2);
    EXPECT_EQ(grid->currentRow(), 1);

    // Index 1 is "Moment". The choice changes the heading of column 1 and also how its cells are
    // rounded: 312.456 becomes 312.46 instead of keeping four decimals.
    form->ComboBoxLibelleabscisse->setCurrentIndex(1);
    EXPECT_EQ(grid->cellText(1, 0), "Moment");
    typeIntoEnvelope(grid, 1, 1, "312.456");
    EXPECT_EQ(grid->cellText(1, 1), "312.46") << "a moment keeps two decimals";
    typeIntoEnvelope(grid, 2, 1, "650");
    EXPECT_EQ(grid->cellText(2, 1), "650.00");

    form->ButtonAddPoint->click();
    // The heading and two points make three rows. The new point goes last, takes number 2 and
    // becomes the current row, which the buttons below act on.
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cellText(0, 2), "2");
    EXPECT_EQ(grid->currentRow(), 2);
    typeIntoEnvelope(grid, 1, 2, "200");
    typeIntoEnvelope(grid, 2, 2, "700");
    // The point 200/700 changes places with the one above it and the cursor follows it to row 1,
    // so the deletion after this removes that same point.
    form->SpinPosUp->click();
    EXPECT_EQ((QStringList{grid->cellText(1, 1), grid->cellText(2, 1)}), (QStringList{"200.00", "700.00"}));
    EXPECT_EQ(grid->currentRow(), 1);
    form->ButtonSupppoint->click();
    EXPECT_EQ(grid->rowCount(), 2);
    // The point left over moves up and is numbered again from 1, keeping its moment of 312.46.
    EXPECT_EQ((QStringList{grid->cellText(0, 1), grid->cellText(1, 1)}), (QStringList{"1", "312.46"}));
    // The one message is still the refused mass from the beginning; adding, moving and deleting
    // points raised none.
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(EditorForm, TheSchemaComesFromAJpegChosenInTheDocumentsFolder)
{
    const QString fits = jpegOfSize(scratch, 400, 210);
    // One pixel too wide but well under the height limit, so the width alone must be enough to
    // refuse it.
    const QString tooWide = jpegOfSize(scratch, 401, 100);
    const auto choose = [this](const QString& file) {
        QString folder, filter;
        // This has to exist before the click, since it is what fills in and accepts the file
        // dialog once that appears. The folder and filter are noted first, before the typed path
        // can change anything.
        WhenShown<QFileDialog> dialog([&](QFileDialog& d) {
            folder = d.directory().absolutePath();
            filter = d.nameFilters().join('|');
            // The file's whole path typed as its name, as an operator may.
            auto* name = d.findChild<QLineEdit*>("fileNameEdit");
            // "fileNameEdit" is the object name inside Qt's own file dialog; a dialog of the
            // desktop has no such child. The assertion returns from this lambda only, not from the
            // test.
            ASSERT_NE(name, nullptr);
            name->setText(file);
            // QFileDialog makes accept() protected while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog&>(d).accept();
        });
        form->ButtonChargeimage->click();
        EXPECT_TRUE(dialog.shown);
        EXPECT_EQ(folder, QDir(dm->MesDocDir).absolutePath());
        EXPECT_EQ(filter, "images jpg (*.jpg)");
    };
    choose(fits);
    // The editor keeps the bytes of the file itself, not a picture encoded again, so the
    // comparison is byte for byte.
    EXPECT_EQ(form->editor().Image1, readFile(fits)) << "exactly 400 x 210 is taken";
    EXPECT_EQ(form->Image1->pixmap().size(), QSize(400, 210));
    choose(tooWide);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("Cette image est trop grande : \r"));
    EXPECT_EQ(form->editor().Image1, readFile(fits)) << "the old schema stays";
    // Emptying must clear both the bytes that would be stored and the picture on screen.
    form->Button1->click();
    EXPECT_TRUE(form->editor().Image1.isEmpty());
    EXPECT_TRUE(form->Image1->pixmap().isNull());
}

TEST_F(EditorForm, ANewFormulaAnsweredNoSavesNothing)
{
    typeACompleteType("Formule=inconnue");
    // Formula 5 is just as new in an empty table, but one answer is enough: the first No ends the
    // save before the second question.
    messages.answers = {false};
    form->ButtonValid->click();
    EXPECT_EQ(messages.texts(), QStringList{"Attention : la forumule Formule=inconnue est nouvelle\rEtes-vous sur  "
                                            "que le programme la connait ?"});
    EXPECT_EQ(messages.questions(QuestionKind::Warning), messages.texts()) << "a warning box with Yes and No";
    EXPECT_EQ(storedTypes(), 0);
}

TEST_F(EditorForm, SavingANewTypeTwiceCreatesItOnceThenUpdatesIt)
{
    typeACompleteType();
    typeIntoEnvelope(form->AdvStringGridEnveloppe, 1, 1, "2.35");
    typeIntoEnvelope(form->AdvStringGridEnveloppe, 2, 1, "700");
    messages.answers = {true, true}; // both formulas are new to an empty table
    form->ButtonValid->click();
    ASSERT_EQ(storedTypes(), 1) << messages.texts().join('\n').toStdString();
    const QString id = scalarFromElsewhere("SELECT TYPEPESEE_ID FROM TBTYPEPESEE").toString();
    EXPECT_EQ(form->EditId->text(), id);
    // On the first save the type has no id yet, so nothing follows the underscore in the file
    // names. The second save, an update, writes the file with the id in it.
    EXPECT_TRUE(QFile::exists(QDir(dm->ApplicationDataDir).filePath("enveloppe_.bin")));
    // The name is appended directly, so appimagedir has to end with a separator, unlike
    // ApplicationDataDir, which goes through QDir.
    EXPECT_TRUE(QFile::exists(dm->appimagedir + "enveloppe_.jpg"));

    messages.clear();
    typeInto(form->Editlib, "Robin DR400-140B");
    form->ButtonValid->click();
    EXPECT_TRUE(messages.shown.isEmpty()) << "the formulas are stored now";
    EXPECT_EQ(storedTypes(), 1);
    EXPECT_TRUE(QFile::exists(QDir(dm->ApplicationDataDir).filePath("enveloppe_" + id + ".bin")));

    bool trtok = false;
    const TTypePesee stored = dm->GetTypePeseeById(id, 0, true, trtok);
    EXPECT_EQ(stored.TYPEPESEE_LIB, "Robin DR400-140B");
    EXPECT_EQ(stored.TYPEPESEE_LIB_NIVEAU, "Vis fuselage à Gauche");
    // The gear is stored as its position in the list, not as its text: "0" is "Tricycle".
    EXPECT_EQ(stored.TYPEPESEE_IDTYPETRAIN, "0");
    EXPECT_EQ(stored.TYPEPESEE_FORMUL4, "D2=p1.D/M");
    EXPECT_EQ(stored.TYPEPESEE_LEGABS, "Bras de levier");
    EXPECT_EQ(stored.TYPEPESEE_ORD_MAXI, "1250");
    // Reading the type back also writes its picture to a file; its bytes must equal those the form
    // holds.
    EXPECT_EQ(readFile(stored.TYPEPESEE_IMAGE_FILENAME), form->editor().Image1);
    GridModel envelope;
    ASSERT_TRUE(LoadFromBinFile(envelope, stored.TYPEPESEE_GRID_EVELOP));
    EXPECT_EQ((QStringList{envelope.text(1, 1), envelope.text(2, 1)}), (QStringList{"2.3500", "700.00"}));
}

TEST_F(EditorForm, AStoreFailureLeavesTheEntriesAndTheNewTypeNew)
{
    typeACompleteType();
    // Longer than the label column holds: the server refuses the insert.
    typeInto(form->Editlib, QString(129, 'L'));
    // Both formulas are accepted here, so the save gets past its questions and fails at the insert
    // itself.
    messages.answers = {true, true};
    form->ButtonValid->click();
    EXPECT_EQ(storedTypes(), 0);
    EXPECT_EQ(messages.texts(MessageRecorder::Kind::Information).size(), 1) << "the store's own report";
    EXPECT_EQ(form->EditId->text(), "Création automatique");
    EXPECT_EQ(form->Editlib->text(), QString(129, 'L'));

    messages.clear();
    // The failed insert stored no formula, so both questions come again and need answers of their
    // own.
    messages.answers = {true, true};
    typeInto(form->Editlib, "Robin DR400");
    form->ButtonValid->click();
    EXPECT_EQ(messages.texts(MessageRecorder::Kind::Question).size(), 2) << "a formula is known once stored only";
    EXPECT_EQ(storedTypes(), 1);
}

// Keys as the operator types them: to whatever has the keyboard.
void typeHere(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
// The focus is looked up at each call, so a row of presses follows the keyboard from box to box.
// Events still waiting are handled before returning, so the caller sees the key's full effect.
void pressHere(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
}

TEST_F(EditorForm, EscapeInABoxKeepsTheEditorAndWhatWasTyped)
{
    const struct Case {
        const char* what;
        QWidget* box;
        // The text is read through a function because a combo box and a line edit give it through
        // different methods.
        std::function<QString()> text;
    } cases[] = {
        {"label", form->Editlib, [this] { return form->Editlib->text(); }},
        {"variable value", form->Editvalvar1, [this] { return form->Editvalvar1->text(); }},
        {"chart limit", form->EditXmin, [this] { return form->EditXmin->text(); }},
        {"formula list", form->ComboBoxformule4, [this] { return form->ComboBoxformule4->currentText(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.box->setFocus();
        // This holds for the editable list too: its inner line edit hands the focus to the combo
        // box, which passes the keys on.
        ASSERT_EQ(QApplication::focusWidget(), c.box);
        // End puts the cursor behind what the box already holds, so the typed keys are added to it
        // and the check can look at the end of the text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        typeHere("12,5x");
        pressHere(Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(c.text().endsWith("12,5x")) << c.text().toStdString();
    }
    // In a cell, Esc abandons the cell's edit only; a second one is
    // ignored.
    form->AdvStringGridEnveloppe->setFocus();
    form->AdvStringGridEnveloppe->setCurrentCell(2, 1);
    typeHere("700");
    pressHere(Qt::Key_Escape);
    pressHere(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(EditorForm, ClosingWithChangesAsksWhetherToSaveThem)
{
    const struct Case {
        const char* what;
        Answer answer;
        const char* label; // typed last, over the complete type's
        bool closes;
        int stored;
        QStringList plain; // the save's refusal
    } cases[] = {
        {"Non", Answer::No, "Robin DR400", true, 0, {}},
        {"Annuler", Answer::Cancel, "Robin DR400", false, 0, {}},
        {"Oui", Answer::Yes, "Robin DR400", true, 1, {}},
        {"Oui, the save refused", Answer::Yes, "", false, 0, {"Libellé obligatoire"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have stored a type. Without this its formulas would be known
        // already and the count would include its row.
        admin({"DELETE FROM TBTYPEPESEE"});
        reopen();
        typeACompleteType();
        typeInto(form->Editlib, QString::fromUtf8(c.label));
        messages.clear();
        // The closing question takes its answer from choices, the formula questions from answers.
        // The latter are reached only when the answer is Yes and the entries pass the checks.
        messages.choices = {c.answer};
        messages.answers = {true, true}; // both formulas are new to an empty table

        form->close();
        EXPECT_EQ(messages.texts(MessageRecorder::Kind::QuestionYesNoCancel),
                  QStringList{"Enregistrer les modifications de ce type de pesée ?"});
        EXPECT_EQ(messages.texts(MessageRecorder::Kind::Plain), c.plain);
        // Yes alone does not close the form: with an empty label the save is refused, so it stays
        // open with its entries.
        EXPECT_EQ(form->isVisible(), !c.closes);
        EXPECT_EQ(storedTypes(), c.stored);
        if (!c.closes) {
            EXPECT_EQ(form->Editlibref->text(), "BDA nervure emplanture aile") << "the entries stay";
        }
    }
}

TEST_F(EditorForm, NoQuestionWhileNothingIsLeftToSave)
{
    Scratch files;
    TypeEditor complete = completeEditor(files);
    // The cells are written as the grid itself writes them, four decimals for the arm and two for
    // the mass, so that merely going through them changes no text.
    complete.AdvStringGridEnveloppe.setText(1, 1, "2.3500");
    complete.AdvStringGridEnveloppe.setText(2, 1, "700.00");
    ASSERT_TRUE(complete.save(*dm).saved);
    bool trtok = false;
    const TTypePesee stored = dm->GetTypePeseeById(complete.EditId, 0, true, trtok);
    ASSERT_TRUE(trtok);

    const struct Case {
        const char* what;
        bool storedType;
        std::function<void()> act;
    } cases[] = {
        {"a new type untouched", false, [] {}},
        {"a stored type untouched", true, [] {}},
        {"a stored type's boxes gone through with Tab", true,
         [this] {
             form->Editvalvar1->setFocus();
             for (int i = 0; i < 12; ++i)
                 pressHere(Qt::Key_Tab);
         }},
        {"a label typed and typed back", true,
         [this] {
             typeInto(form->Editlib, "Robin DR400-140B");
             // Typing the stored label again leaves nothing to save: what counts is the difference
             // from the stored type, not that a key was pressed.
             typeInto(form->Editlib, "Robin DR400");
         }},
        {"a label typed and saved", true,
         [this] {
             // This case changes the row in the database while the copy in stored keeps the old
             // label, so it stands last; a case after it would open an outdated type.
             typeInto(form->Editlib, "Robin DR400-140B");
             form->ButtonValid->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reopen(c.storedType ? std::optional(stored) : std::nullopt);
        c.act();
        // Cleared after the action, so that only a question raised by closing is counted.
        messages.clear();
        form->close();
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(EditorForm, ASavedTypeSaysSoUntilTheNextChange)
{
    // A fixed time makes the note's text predictable. The clock belongs to this form's label, so a
    // reopen() in this test would lose it.
    form->LabelEnregistre->setClock([] { return QTime(14, 32); });
    typeACompleteType();
    messages.answers = {true, true};
    QTest::mouseClick(form->ButtonValid, Qt::LeftButton);
    ASSERT_EQ(storedTypes(), 1);
    EXPECT_EQ(form->LabelEnregistre->text(), "Type de pesée enregistré à 14:32");
    EXPECT_TRUE(form->LabelEnregistre->isVisible());

    // Going from box to box changes nothing.
    form->Editlibref->setFocus();
    pressHere(Qt::Key_Tab);
    pressHere(Qt::Key_Tab);
    EXPECT_FALSE(form->LabelEnregistre->text().isEmpty());

    const struct Case {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a key in a box",
         [this] {
             form->Editlib->setFocus();
             typeHere("B");
         }},
        {"a gear chosen",
         [this] {
             form->ComboBoxTypeTrain->setFocus();
             pressHere(Qt::Key_Down);
         }},
        {"a key in an envelope cell",
         [this] {
             // The edit is abandoned with Esc, yet the note must be gone: the first key in the
             // cell already takes it back.
             form->AdvStringGridEnveloppe->setFocus();
             form->AdvStringGridEnveloppe->setCurrentCell(2, 1);
             typeHere("7");
             pressHere(Qt::Key_Escape);
         }},
        {"the schema emptied", [this] { form->Button1->click(); }},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.what);
        // Each round needs a save that succeeds first, to bring the note back. The label and
        // schema are put back because an earlier change may have altered them; the formulas are
        // stored by now, so no answers are queued.
        typeInto(form->Editlib, "Robin DR400");
        form->ChargeImage(jpegOfSize(scratch, 300, 200));
        form->ButtonValid->click();
        ASSERT_EQ(form->LabelEnregistre->text(), "Type de pesée enregistré à 14:32")
            << messages.texts().join('|').toStdString();
        c.change();
        EXPECT_TRUE(form->LabelEnregistre->text().isEmpty());
    }

    // A refused save says nothing and takes back what an earlier one said.
    form->ChargeImage(jpegOfSize(scratch, 300, 200));
    // The last change emptied the schema, hence the new picture before this save. The note has to
    // be showing here, or its absence after the refusal would prove nothing.
    form->ButtonValid->click();
    ASSERT_FALSE(form->LabelEnregistre->text().isEmpty());
    messages.clear();
    form->Editlib->setText(QString()); // not typed: the note stays until the save
    form->ButtonValid->click();
    EXPECT_EQ(messages.texts(), QStringList{"Libellé obligatoire"});
    EXPECT_TRUE(form->LabelEnregistre->text().isEmpty());
}

} // namespace
