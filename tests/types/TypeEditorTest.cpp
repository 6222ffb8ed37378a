/*
 * Drives TypeEditor by writing its fields and calling its click, change and exit handlers
 * directly, then compares texts, grid cells and returned messages. An editor is filled by
 * startBlank or fillFrom, altered, judged by checkEntries and turned into a stored type by record,
 * while hasUnsavedChanges compares it with what was first read. Handlers answer with an optional:
 * an empty one means there is nothing to report or that nothing moved, otherwise it holds a
 * message or the grid cell concerned. Grid positions are given as column then row, with row 0 as
 * the header and column 0 as the point number. Tests that need pictures or grid files create them
 * in a Scratch of their own.
 */
#include "TypeFixture.h"

#include "store/grid/GridFile.h"
#include "support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace zentrova;
using namespace zentrova::test;

namespace {

// A text that reads as a number comes back with four decimals, and one that does not comes back
// exactly as typed, so the user can still correct it. Nothing is reported at this stage;
// checkEntries does the refusing later.
TEST(TypeEditorBoxes, LeavingAValueOrLimitBoxWritesStrictNumbersWithFourDecimals)
{
    // Separators at the end are dropped before reading, so "7,." becomes "7" and then "7.0000",
    // but a comma between digits is not a decimal point and "12,5" stays. A lone "." has no digits
    // left to read and is kept. Spaces around a number are ignored, those inside it are not.
    const struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"12.5", "12.5000"}, {"12,5", "12,5"},    {"7.", "7.0000"}, {"7,", "7.0000"}, {"7,.", "7.0000"},
        {" -3 ", "-3.0000"}, {"1e2", "100.0000"}, {"abc", "abc"},   {"", ""},         {".", "."},
        {"1 000", "1 000"},  {"2.675", "2.6750"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeEditor::EditFloatValExit(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
}

// Grid cells are more lenient than the boxes: a comma counts as the decimal point, so "2,35" gives
// "2.3500", and a text that does not read becomes zero instead of staying.
TEST(TypeEditorEnvelope, AnEditedCellIsWrittenAgainForItsColumnAndLegend)
{
    const struct Case {
        int legend; // 0 "Bras de levier", 1 "Moment"
        // Column 1 is the abscissa, whose decimals depend on the legend: four for an arm, two for
        // a moment. Column 2 is the mass, with two decimals under either legend.
        int col;
        const char* typed;
        const char* cell;
        // A refused mass is still rewritten in its cell: "-5" shows as "-5.00" and the message
        // comes on top of that.
        bool refused;
    } cases[] = {
        {0, 1, "abc", "0.0000", false},     {1, 1, "abc", "0.00", false}, {0, 1, "2,35", "2.3500", false},
        {1, 1, "312.456", "312.46", false}, {0, 2, "0", "0.00", true},    {0, 2, "-5", "-5.00", true},
        {0, 2, "650", "650.00", false},     {1, 2, "1,5", "1.50", false},
    };
    for (const Case& c : cases) {
        TypeEditor e;
        // The index is set without calling ComboBoxLibelleabscisseChange, so the two decimals
        // expected under index 1 must not depend on that handler having run.
        e.ComboBoxLibelleabscisse = c.legend;
        e.AdvStringGridEnveloppe.setText(c.col, 1, QString::fromUtf8(c.typed));
        // The cell text has to be in the grid before this call, which receives only the position
        // and reads the text from there.
        const std::optional<CellMessage> m = e.AdvStringGridEnveloppeEditCellDone(c.col, 1);
        EXPECT_EQ(e.AdvStringGridEnveloppe.text(c.col, 1), QString::fromUtf8(c.cell)) << c.typed;
        // The message carries the column and row of the refused cell, here mass column 2 of point
        // 1, so that the caller can go back to it.
        EXPECT_EQ(m, c.refused ? std::optional(CellMessage{"Une masse <=0 est impossible", 2, 1})
                               : std::optional<CellMessage>())
            << c.typed;
        // Both value columns of the row must be right-aligned after the edit, whichever of the two
        // was edited.
        for (int col : {1, 2})
            EXPECT_EQ(e.AdvStringGridEnveloppe.properties(col, 1)->alignment, CellAlignment::Right);
    }
}

TEST(TypeEditorEnvelope, HeaderAndPointNumbersAreNotChecked)
{
    TypeEditor e;
    e.ComboBoxLibelleabscisse = 0;
    // These are the abscissa header, the first point number and the mass header. The first pair
    // names the type, which the remaining braces then take.
    for (auto [col, row] : {std::pair{1, 0}, {0, 1}, {2, 0}}) {
        // If such a cell were checked like a value, its text would be replaced by a number, as
        // "abc" becomes "0.0000" in the test above, so the text is compared before and after.
        const QString before = e.AdvStringGridEnveloppe.text(col, row);
        EXPECT_EQ(e.AdvStringGridEnveloppeEditCellDone(col, row), std::nullopt);
        EXPECT_EQ(e.AdvStringGridEnveloppe.text(col, row), before);
    }
}

// The validate button receives no position. AdvStringGridEnveloppeEditChange is what tells the
// editor which cell was typed in, and without it there is nothing to check.
TEST(TypeEditorEnvelope, ValidateChecksTheCellLastTypedIn)
{
    TypeEditor e;
    EXPECT_EQ(e.ButtonValidEnveloppeClick(), std::nullopt) << "no cell typed in yet";
    e.AdvStringGridEnveloppe.setText(2, 1, "0");
    e.AdvStringGridEnveloppeEditChange(2, 1);
    // The outcome is the same as leaving the cell: the mass is rewritten as "0.00" and refused
    // with its position.
    EXPECT_EQ(e.ButtonValidEnveloppeClick(), (CellMessage{"Une masse <=0 est impossible", 2, 1}));
    EXPECT_EQ(e.AdvStringGridEnveloppe.text(2, 1), "0.00");
}

TEST(TypeEditorEnvelope, TheHeaderFollowsTheAbscissaLegend)
{
    TypeEditor e;
    EXPECT_EQ(e.AdvStringGridEnveloppe.text(1, 0), "D au C.G");
    // Setting the index is not enough to refresh the header in the grid; the change handler is
    // called after it, as a choice in the box would do.
    e.ComboBoxLibelleabscisse = 1;
    e.ComboBoxLibelleabscisseChange();
    EXPECT_EQ(e.AdvStringGridEnveloppe.text(1, 0), "Moment");
    e.ComboBoxLibelleabscisse = 0;
    e.ComboBoxLibelleabscisseChange();
    EXPECT_EQ(e.AdvStringGridEnveloppe.text(1, 0), "D au C.G");
}

// Whatever the type's X legend, the envelope's X header and the decimals
// of a number typed under it agree: a legend naming a moment, even beside
// an arm, means moments; one naming neither leaves it to the header.
TEST(TypeEditorEnvelope, TheHeaderAndTheDecimalsFollowOneReadingOfTheLegend)
{
    // A single typed value, 2.35, tells the two readings apart: "2.3500" means it was taken as an
    // arm, "2.35" as a moment.
    const struct Case {
        const char* legend;
        const char* header;
        const char* typed2_35;
    } cases[] = {
        {"Bras de levier", "D au C.G", "2.3500"}, {"Moment", "Moment", "2.35"}, {"Moment / bras", "Moment", "2.35"},
        {"bras et moment", "Moment", "2.35"},     {"", "D au C.G", "2.3500"},   {"Abscisse", "D au C.G", "2.3500"},
    };
    for (const Case& c : cases) {
        // The value-initialised type names no envelope file and no picture, and fillFrom must
        // accept that without a message.
        TTypePesee t{};
        t.TYPEPESEE_LEGABS = QString::fromUtf8(c.legend);
        TypeEditor e;
        EXPECT_EQ(e.fillFrom(t, false), std::nullopt);
        EXPECT_EQ(e.AdvStringGridEnveloppe.text(1, 0), c.header) << c.legend;
        e.AdvStringGridEnveloppe.setText(1, 1, "2.35");
        EXPECT_EQ(e.AdvStringGridEnveloppeEditCellDone(1, 1), std::nullopt);
        EXPECT_EQ(e.AdvStringGridEnveloppe.text(1, 1), c.typed2_35) << c.legend;
    }
}

// The rows as "number:x:mass", under the header.
QStringList points(const GridModel& g)
{
    QStringList rows;
    // Starts at 1 to leave out the header row.
    for (int r = 1; r < g.rowCount(); ++r)
        rows << g.text(0, r) + ":" + g.text(1, r) + ":" + g.text(2, r);
    return rows;
}

TEST(TypeEditorEnvelope, PointsAreAddedOnceWholeRemovedAndMovedWithTheirNumbersKept)
{
    TypeEditor e;
    EXPECT_EQ(points(e.AdvStringGridEnveloppe), QStringList{"1::"}) << "the editor opens on one empty point";
    // An empty result means that no row was added: a point needs both its abscissa and its mass
    // before another may follow.
    EXPECT_EQ(e.ButtonAddPointClick(), std::nullopt) << "the last point is not whole";
    e.AdvStringGridEnveloppe.setText(1, 1, "2.3000");
    e.AdvStringGridEnveloppe.setText(2, 1, "680.00");
    // The answer is the abscissa cell of the new row, where typing goes on.
    EXPECT_EQ(e.ButtonAddPointClick(), (CellPosition{1, 2}));
    e.AdvStringGridEnveloppe.setText(1, 2, "2.6000");
    e.AdvStringGridEnveloppe.setText(2, 2, "1200.00");
    EXPECT_EQ(e.ButtonAddPointClick(), (CellPosition{1, 3}));
    // Points 1 and 2 are both whole, yet they may not be swapped while point 3 is still empty.
    EXPECT_EQ(e.SpinPosUpClick(2), std::nullopt) << "the new point is not whole yet";
    e.AdvStringGridEnveloppe.setText(1, 3, "2.4000");
    e.AdvStringGridEnveloppe.setText(2, 3, "900.00");

    // The values of rows 3 and 2 change places while the numbers in column 0 stay, so 2.4000
    // becomes point 2. The returned cell follows the moved point.
    EXPECT_EQ(e.SpinPosUpClick(3), (CellPosition{1, 2}));
    EXPECT_EQ(points(e.AdvStringGridEnveloppe),
              (QStringList{"1:2.3000:680.00", "2:2.4000:900.00", "3:2.6000:1200.00"}));
    EXPECT_EQ(e.SpinPosUpClick(1), std::nullopt) << "nothing above the first point";
    EXPECT_EQ(e.SpinPosDownClick(3), std::nullopt) << "nothing below the last point";
    EXPECT_EQ(e.SpinPosDownClick(1), (CellPosition{1, 2}));
    EXPECT_EQ(points(e.AdvStringGridEnveloppe),
              (QStringList{"1:2.4000:900.00", "2:2.3000:680.00", "3:2.6000:1200.00"}));

    // The result tells whether a row was removed. After point 1 goes, the points that were 2 and 3
    // are renumbered 1 and 2.
    EXPECT_FALSE(e.ButtonSupppointClick(0)) << "the header stays";
    EXPECT_TRUE(e.ButtonSupppointClick(1));
    EXPECT_EQ(points(e.AdvStringGridEnveloppe), (QStringList{"1:2.3000:680.00", "2:2.6000:1200.00"}));
}

TEST(TypeEditorSchema, OnlyAJpegOfAtMost400By210IsTaken)
{
    Scratch scratch;
    // The lines of the message are separated by a bare \r, and the comparison below is exact, so a
    // change of wording or line break has to be made here too.
    const QString tooLarge = "Cette image est trop grande : \rDans un soucis de gestion d'espace sur les imprimés et "
                             "écrans,\rnous vous demandons de ne pas utiliser de photos de plus de\r400 Pixels de "
                             "Large ou de 210 Pixels de haut";
    // Loaded first in each case, so that a refusal can be seen to keep the earlier schema rather
    // than empty it.
    const QString kept = jpegOfSize(scratch, 50, 50);
    // Both limits are inclusive and tested apart: 401x100 fails by its width alone and 100x211 by
    // its height alone.
    const struct Case {
        int width, height;
        bool taken;
    } cases[] = {{400, 210, true}, {401, 100, false}, {100, 211, false}, {1, 1, true}};
    for (const Case& c : cases) {
        TypeEditor e;
        ASSERT_EQ(e.ChargeImage(kept), std::nullopt);
        const QString file = jpegOfSize(scratch, c.width, c.height);
        const std::optional<EditorMessage> m = e.ChargeImage(file);
        // Image1 holds the very bytes of the file, not a picture encoded again.
        EXPECT_EQ(e.Image1, readFile(c.taken ? file : kept)) << c.width << "x" << c.height;
        EXPECT_EQ(m, c.taken ? std::optional<EditorMessage>()
                             : std::optional(EditorMessage{EditorMessage::Box::Plain, tooLarge, {}}));
    }
}

TEST(TypeEditorSchema, AMissingOrUnreadableFileLeavesTheSchemaAsItWas)
{
    Scratch scratch;
    TypeEditor e;
    const QString missing = scratch.path("absent.jpg");
    EXPECT_EQ(e.ChargeImage(missing),
              (EditorMessage{EditorMessage::Box::Warning, "Le fichier " + missing + " est introuvable", {}}));
    // The name ends in .jpg but the content is no picture, so the extension alone must not be
    // enough for the file to be taken.
    const QString notJpeg = scratch.path("schema.jpg");
    writeFile(notJpeg, "not a picture");
    // The text of this message is not compared, just its Error box, which sets it apart from the
    // Warning given for a missing file.
    const std::optional<EditorMessage> m = e.ChargeImage(notJpeg);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->box, EditorMessage::Box::Error);
    EXPECT_TRUE(e.Image1.isEmpty());
    e.ChargeImage(jpegOfSize(scratch, 10, 10));
    EXPECT_FALSE(e.Image1.isEmpty());
    e.Button1Click();
    EXPECT_TRUE(e.Image1.isEmpty()) << "Vider";
}

// Several cases break two entries at once. The message expected is that of the entry checked
// first, which fixes the order as well as the wording.
TEST(TypeEditorChecks, SavingStopsAtTheFirstWrongEntryInOrder)
{
    Scratch scratch;
    const QString var1 = "Valeur de la variable 1 incorrecte (le séparateur décimale est le \".\")";
    const QString var2 = "Valeur de la variable 2 incorrecte (le séparateur décimale est le \".\")";
    const struct Case {
        // Applied to a fresh complete editor, so nothing is wrong in it but what this function
        // spoils.
        std::function<void(TypeEditor&)> change;
        QString message;
        QString control;
    } cases[] = {
        {[](TypeEditor& e) { e.Editlib = "  "; }, "Libellé obligatoire", "Editlib"},
        {[](TypeEditor& e) {
             // With both the level and the reference empty, the level is the one reported.
             e.Editlibniveau.clear();
             e.Editlibref.clear();
         },
         "Mise à niveau obligatoire", "Editlibniveau"},
        {[](TypeEditor& e) { e.Editlibref = " "; }, "Référence obligatoire", "Editlibref"},
        {[](TypeEditor& e) {
             // Emptying the schema and formula 1 together shows that the schema is checked before
             // the formulas.
             e.Button1Click();
             e.Editformule1.clear();
         },
         "Schéma obligatoire", "ButtonChargeimage"},
        {[](TypeEditor& e) { e.Editformule2 = " "; }, "A minima, le détail des formules 1 et 2 est obligatoire",
         "Editformule2"},
        {[](TypeEditor& e) { e.Editvalvar1 = "12,5"; }, var1, "Editvalvar1"},
        {[](TypeEditor& e) { e.Editvalvar2 = "deux"; }, var2, "Editvalvar2"},
        {[](TypeEditor& e) {
             e.Editvalvar3 = "12,5";
             e.Editlibformule4.clear();
         },
         "Valeur de la variable 3 incorrecte (le séparateur décimale est le \".\")", "Editvalvar3"},
        {[](TypeEditor& e) {
             // An empty variable value is allowed, so the check goes on to the missing label of
             // formula 4.
             e.Editvalvar1.clear();
             e.Editlibformule4.clear();
         },
         "Détail du calcul 1 partiellement manquant", "Editlibformule4"},
        {[](TypeEditor& e) {
             // The limit "1,5" would be refused as well, but the details of calculation 2 come
             // before the chart limits.
             e.ComboBoxformule5.clear();
             e.EditXmin = "1,5";
         },
         "Détail du calcul 2 partiellement manquant", "ComboBoxformule5"},
        {[](TypeEditor& e) {
             // The chart limits in turn come before the gear.
             e.Editymax = "1250,0";
             e.ComboBoxTypeTrain = -1;
         },
         "Valeur maxi des ordonnées incorrecte (le séparateur décimale est le \".\")", "Editymax"},
        {[](TypeEditor& e) { e.ComboBoxTypeTrain = -1; }, "Type de train manquant", "ComboBoxTypeTrain"},
        {[](TypeEditor& e) { e.ComboBoxLibelleabscisse = -1; }, "Légende en abscisse obligatoire",
         "ComboBoxLibelleabscisse"},
        {[](TypeEditor& e) { e.ComboBoxLibelleordonnees = -1; }, "Légende en ordonnées obligatoire",
         "ComboBoxLibelleordonnees"},
    };
    // The untouched editor must pass, otherwise a message in the loop could come from the starting
    // entries and not from the change.
    EXPECT_EQ(completeEditor(scratch).checkEntries(), std::nullopt);
    for (const Case& c : cases) {
        TypeEditor e = completeEditor(scratch);
        c.change(e);
        EXPECT_EQ(e.checkEntries(), (EditorMessage{EditorMessage::Box::Plain, c.message, c.control}))
            << c.message.toStdString();
    }
}

// Saving keeps a limit or a count only when it reads, so one that does not
// is refused, its box named, rather than stored as no value at all.
TEST(TypeEditorChecks, ChartLimitsAndGraduationCountsMustReadWhenTyped)
{
    Scratch scratch;
    const QString decimals = " incorrecte (le séparateur décimale est le \".\")";
    const QString whole = " incorrect (nombre entier attendu)";
    // Spaces around a number are accepted and those inside it are not, while a box holding just a
    // space is refused although an empty one passes. Counts are read more strictly than value
    // boxes: "7," is refused here, where EditFloatValExit would drop the comma.
    const struct Case {
        // A pointer to member lets one loop write into whichever box the case names.
        QString TypeEditor::*box;
        const char* typed;
        QString message; // empty: accepted
        const char* control;
    } cases[] = {
        {&TypeEditor::EditXmin, "12,5", "Valeur mini de l'abscisse" + decimals, "EditXmin"},
        {&TypeEditor::Editxmax, "dix", "Valeur maxi de l'abscisse" + decimals, "Editxmax"},
        {&TypeEditor::EditYmin, " ", "Valeur mini des ordonnées" + decimals, "EditYmin"},
        {&TypeEditor::Editymax, "1 250", "Valeur maxi des ordonnées" + decimals, "Editymax"},
        {&TypeEditor::editnbxmin, "2.5", "Nombre de mineurs de l'abscisse" + whole, "editnbxmin"},
        {&TypeEditor::editnbymin, "7,", "Nombre de mineurs des ordonnées" + whole, "editnbymin"},
        {&TypeEditor::editnbxmin, "dix", "Nombre de mineurs de l'abscisse" + whole, "editnbxmin"},
        {&TypeEditor::EditXmin, "-12.5", {}, ""},
        {&TypeEditor::Editxmax, "1e2", {}, ""},
        {&TypeEditor::EditYmin, " 550.5 ", {}, ""},
        {&TypeEditor::Editymax, "", {}, ""}, // left empty, as a type may be
        {&TypeEditor::editnbxmin, " 5 ", {}, ""},
        {&TypeEditor::editnbymin, "", {}, ""},
        {&TypeEditor::Editvalvar3, "", {}, ""},
        {&TypeEditor::Editvalvar3, "2.5", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeEditor e = completeEditor(scratch);
        // The dot binds tighter than .*, so c.box is read first and then applied to e.
        e.*c.box = QString::fromUtf8(c.typed);
        EXPECT_EQ(e.checkEntries(),
                  c.message.isEmpty() ? std::optional<EditorMessage>()
                                      : std::optional(EditorMessage{EditorMessage::Box::Plain, c.message, c.control}));
    }

    // Refused before a new formula is asked about: a Yes would be asked for
    // again once the limit is mended.
    TypeEditor e = completeEditor(scratch);
    e.ComboBoxformule4 = "MO=WN.DN+WL.DL+WR.DR";
    e.editnbymin = "2.5";
    EXPECT_EQ(e.checkEntries(),
              (EditorMessage{EditorMessage::Box::Plain, "Nombre de mineurs des ordonnées" + whole, "editnbymin"}));
}

// checkEntries remembers no answer itself: the caller passes back the texts of the questions
// already answered with Yes, and those are not asked again.
TEST(TypeEditorChecks, ANewFormulaIsAskedAboutOnceEachBeforeTheGearIsChecked)
{
    Scratch scratch;
    // A question names no control, since no entry is at fault, and its text includes the formula,
    // which makes it distinct for each one.
    const auto question = [](const QString& f) {
        return EditorMessage{EditorMessage::Box::Question,
                             "Attention : la forumule " + f +
                                 " est nouvelle\rEtes-vous sur  que le programme la connait ?",
                             {}};
    };
    TypeEditor e = completeEditor(scratch);
    e.ComboBoxformule4 = "MO=WN.DN+WL.DL+WR.DR";
    e.ComboBoxformule5 = "X = D-D2"; // the stored one, told apart by case and spaces only
    e.ComboBoxTypeTrain = -1;
    const std::optional<EditorMessage> first = e.checkEntries();
    EXPECT_EQ(first, question("MO=WN.DN+WL.DL+WR.DR"));
    // With the question on formula 4 answered, the check moves on to the missing gear. This also
    // proves that formula 5 was recognised as known.
    EXPECT_EQ(e.checkEntries({first->text}),
              (EditorMessage{EditorMessage::Box::Plain, "Type de train manquant", "ComboBoxTypeTrain"}));
    e.ComboBoxformule5 = "CGPos=MO/(WN+WR+WL)";
    // The Yes given for formula 4 does not cover formula 5, whose question has another text. The
    // gear is still missing here, so questions do come first.
    EXPECT_EQ(e.checkEntries({first->text}), question("CGPos=MO/(WN+WR+WL)"));
}

// record does not refuse anything: a number that does not read is stored as an empty text.
// checkEntries has to run before it if the user is to be told.
TEST(TypeEditorRecord, TheRecordKeepsOnlyWhatReads)
{
    Scratch scratch;
    TypeEditor e = completeEditor(scratch);
    e.ComboBoxTypeTrain = 1;
    e.ComboBoxLibelleabscisse = 1;
    e.Editvalvar3 = "n'importe";
    e.EditXmin = "120";
    // The comma makes this limit unreadable, so it is stored empty, whereas the spaces around
    // 550.5 below are just trimmed. A limit that reads keeps its typed form: "120" gains no
    // decimals.
    e.Editxmax = "2,95";
    e.EditYmin = " 550.5 ";
    e.Editymax = "";
    e.editnbxmin = "5";
    e.editnbymin = "2.5";
    const TTypePesee t = e.record();
    EXPECT_EQ(t.TYPEPESEE_ID, "") << "a new type";
    EXPECT_FALSE(e.isUpdate());
    // The gear is stored by its number, but the legends are stored by their text.
    EXPECT_EQ(t.TYPEPESEE_IDTYPETRAIN, "1");
    EXPECT_EQ(t.TYPEPESEE_LEGABS, "Moment");
    EXPECT_EQ(t.TYPEPESEE_LEGORD, "Masse");
    EXPECT_EQ(t.TYPEPESEE_VAL_VAR1, "1.5000");
    EXPECT_EQ(t.TYPEPESEE_VAL_VAR3, "");
    EXPECT_EQ(t.TYPEPESEE_ABS_MINI, "120");
    EXPECT_EQ(t.TYPEPESEE_ABS_MAXI, "");
    EXPECT_EQ(t.TYPEPESEE_ORD_MINI, "550.5");
    EXPECT_EQ(t.TYPEPESEE_ORD_MAXI, "");
    EXPECT_EQ(t.TYPEPESEE_NB_X_MINEUR, "5");
    EXPECT_EQ(t.TYPEPESEE_NB_Y_MINEUR, "");
    EXPECT_EQ(t.TYPEPESEE_FORMUL4, "D2=p1.D/M");
    EXPECT_EQ(t.TYPEPESEE_LIBFORMUL1, "A la roue avant");
    // The identifier decides between a new type and an update: a number in EditId makes isUpdate
    // true and goes into the record.
    e.EditId = "12";
    EXPECT_TRUE(e.isUpdate());
    EXPECT_EQ(e.record().TYPEPESEE_ID, "12");
}

TEST(TypeEditorFill, AStoredTypeFillsEveryEntry)
{
    Scratch scratch;
    // Taken from a fresh editor, so the saved grid carries the "D au C.G" header. The "Moment"
    // expected after the load can therefore not come from the file.
    GridModel envelope = TypeEditor().AdvStringGridEnveloppe;
    envelope.setText(1, 1, "120.00");
    envelope.setText(2, 1, "550.00");
    const QString envelopeFile = scratch.path("typepesee_4_enveloppe.bin");
    // The rest of the test reads this file back, so a failed save stops it here.
    ASSERT_TRUE(SaveToBinFile(envelope, envelopeFile));
    const QString picture = jpegOfSize(scratch, 60, 40);

    TTypePesee t{};
    t.TYPEPESEE_ID = "4";
    t.TYPEPESEE_LIB = "Diamond DV20";
    t.TYPEPESEE_LIB_NIVEAU = "Cale";
    t.TYPEPESEE_LIB_REFERENCE = "BDA";
    t.TYPEPESEE_IDTYPETRAIN = "1";
    t.TYPEPESEE_FORMUL1 = "X1=";
    t.TYPEPESEE_LIBFORMUL1 = "A la roue avant";
    t.TYPEPESEE_VAL_VAR1 = "-1.1400";
    t.TYPEPESEE_FORMUL4 = "mo vide=x1.g1"; // stored as "MO Vide = X1.G1", read without the spaces
    t.TYPEPESEE_FORMUL5 = "inconnue=1";
    t.TYPEPESEE_LIBFORMUL4 = "Moment à vide";
    // Both legends differ in case from the items of their boxes and must still select them, as
    // indexes 1 and 0.
    t.TYPEPESEE_LEGABS = "MOMENT";
    t.TYPEPESEE_LEGORD = "masse";
    t.TYPEPESEE_ABS_MINI = "120";
    t.TYPEPESEE_NB_Y_MINEUR = "10";
    t.TYPEPESEE_GRID_EVELOP = envelopeFile;
    t.TYPEPESEE_IMAGE_FILENAME = picture;

    // Opening the type as a new one fills the same entries; just the identifier differs, so that
    // saving creates another type instead of replacing number 4.
    for (bool asNew : {false, true}) {
        TypeEditor e;
        // Given before fillFrom, which matches the stored formulas against these lists: the first
        // serves formula 4, the second formula 5.
        e.setKnownFormulas({"", "MO Vide = X1.G1", "Autre=1"}, {"Dcg=MO vide / Masse à vide"});
        EXPECT_EQ(e.knownFormulas4, (QStringList{"MO Vide = X1.G1", "Autre=1"})) << "no blank formula is offered";
        EXPECT_EQ(e.fillFrom(t, asNew), std::nullopt);
        EXPECT_EQ(e.EditId, asNew ? "Création automatique" : "4");
        EXPECT_EQ(e.Editlib, "Diamond DV20");
        EXPECT_EQ(e.Editlibniveau, "Cale");
        EXPECT_EQ(e.Editlibref, "BDA");
        EXPECT_EQ(e.ComboBoxTypeTrain, 1);
        EXPECT_EQ(e.ComboBoxLibelleabscisse, 1);
        EXPECT_EQ(e.ComboBoxLibelleordonnees, 0);
        EXPECT_EQ(e.Editformule1, "X1=");
        EXPECT_EQ(e.Editlibformule1, "A la roue avant");
        EXPECT_EQ(e.Editvalvar1, "-1.1400");
        EXPECT_EQ(e.Editlibformule4, "Moment à vide");
        // The box takes the spelling of the known formula, not the one stored in the type.
        EXPECT_EQ(e.ComboBoxformule4, "MO Vide = X1.G1");
        EXPECT_EQ(e.ComboBoxformule5, "") << "no known formula matches";
        EXPECT_EQ(e.EditXmin, "120");
        EXPECT_EQ(e.editnbymin, "10");
        EXPECT_EQ(e.AdvStringGridEnveloppe.text(1, 0), "Moment") << "the header follows the legend after the load";
        EXPECT_EQ(e.AdvStringGridEnveloppe.text(1, 1), "120.00");
        EXPECT_EQ(e.Image1, readFile(picture));
    }
}

TEST(TypeEditorFill, TheGearIsChosenByItsNumber)
{
    // An empty number counts as gear 0. One beyond the two gears, or not a number, selects nothing
    // (-1), which checkEntries then reports as a missing gear.
    const struct Case {
        const char* stored;
        int chosen;
    } cases[] = {{"", 0}, {"0", 0}, {"1", 1}, {"2", -1}, {"x", -1}};
    for (const Case& c : cases) {
        TTypePesee t{};
        t.TYPEPESEE_IDTYPETRAIN = c.stored;
        TypeEditor e;
        e.fillFrom(t, false);
        EXPECT_EQ(e.ComboBoxTypeTrain, c.chosen) << c.stored;
        EXPECT_EQ(e.ComboBoxLibelleabscisse, -1) << "no legend matches an empty one";
    }
}

TEST(TypeEditorFill, ABlankTypeStartsWithTheUsualBoundsAndTheFirstItems)
{
    TypeEditor e;
    // The first formula of a list is preselected, and an empty list leaves its box empty, as
    // formula 5 shows.
    e.setKnownFormulas({"D2=p1.D/M", "D1=p2.D/M"}, {});
    e.startBlank();
    EXPECT_EQ(e.EditId, "Création automatique");
    // In order: abscissa from 0 to 10, ordinate from 0 to 1250, and 10 minor graduations on both
    // axes.
    EXPECT_EQ((QStringList{e.EditXmin, e.Editxmax, e.EditYmin, e.Editymax, e.editnbxmin, e.editnbymin}),
              (QStringList{"0", "10", "0", "1250", "10", "10"}));
    EXPECT_EQ(e.ComboBoxTypeTrain, 0);
    EXPECT_EQ(e.ComboBoxLibelleabscisse, 0);
    EXPECT_EQ(e.ComboBoxLibelleordonnees, 0);
    EXPECT_EQ(e.ComboBoxformule4, "D2=p1.D/M");
    EXPECT_EQ(e.ComboBoxformule5, "");
    EXPECT_TRUE(e.Image1.isEmpty());
    EXPECT_EQ(e.Editlib, "");
}

} // namespace

TEST(TypeEditorChanges, AnyEntryDifferentFromWhatWasReadIsUnsaved)
{
    Scratch scratch;
    const QString picture = jpegOfSize(scratch, 60, 40);
    // Built from a complete editor, then given an identifier and a picture file so that fillFrom
    // reads it as an existing type with a schema.
    TTypePesee storedType = completeEditor(scratch).record();
    storedType.TYPEPESEE_ID = "7";
    storedType.TYPEPESEE_IMAGE_FILENAME = picture;
    const struct Case {
        const char* what;
        std::function<void(TypeEditor&)> change;
        // The same change can count for one start and not for the other: emptying the schema
        // alters nothing on a blank type but loses the picture of a stored one.
        bool unsavedNew, unsavedStored;
    } cases[] = {
        {"nothing", [](TypeEditor&) {}, false, false},
        {"a label typed", [](TypeEditor& e) { e.Editlib = "DR400-140B"; }, true, true},
        {"a label typed, then typed back",
         [](TypeEditor& e) {
             // Typing the old text back must clear the unsaved state, so the editor has to compare
             // values and not just note that a box was touched.
             const QString was = e.Editlib;
             e.Editlib = "DR400-140B";
             e.Editlib = was;
         },
         false, false},
        // Saving would drop it, but it is typing all the same.
        {"a value that does not read", [](TypeEditor& e) { e.Editvalvar1 = "12,5"; }, true, true},
        {"another gear", [](TypeEditor& e) { e.ComboBoxTypeTrain = 1; }, true, true},
        {"an envelope cell", [](TypeEditor& e) { e.AdvStringGridEnveloppe.setText(2, 1, "700.00"); }, true, true},
        {"the legend chosen again", [](TypeEditor& e) { e.ComboBoxLibelleabscisseChange(); }, false, false},
        // The stored type has this very picture already.
        {"a schema loaded", [&](TypeEditor& e) { e.ChargeImage(picture); }, true, false},
        {"the schema emptied", [](TypeEditor& e) { e.Button1Click(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeEditor blank;
        blank.startBlank();
        c.change(blank);
        EXPECT_EQ(blank.hasUnsavedChanges(), c.unsavedNew) << "a new type";

        TypeEditor stored;
        stored.fillFrom(storedType, false);
        // Checked before the change is applied: filling the form, with its header refresh and
        // picture load, must not itself count as an edit.
        EXPECT_FALSE(stored.hasUnsavedChanges()) << "as read";
        c.change(stored);
        EXPECT_EQ(stored.hasUnsavedChanges(), c.unsavedStored) << "a stored type";
    }
}
