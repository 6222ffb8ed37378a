/*
 * Checks how a WeighingSheet goes back to storage: whether saving is refused, which record it
 * gives, which files its grids go to, and whether anything has changed since opening.
 * recordFromSheet comes first, because it puts into the record the file names that
 * writeWorkingGrids then writes to and removeWorkingFiles later deletes. saveContent gives a
 * comparable picture of what a save would store, taken once on opening and again later. The last
 * two tests copy parts of the sheet into a weighing type, where the header is taken as typed but
 * the chart bounds only when they can be read.
 */
#include "weighing/SheetSave.h"
#include "weighing/SheetTemplate.h"

#include "SheetFixture.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace zentrova;

namespace {

// A fixed today, so that the cases for today and tomorrow stay on either side of the limit
// whenever the tests run.
const QDate kToday(2020, 6, 15);

} // namespace

TEST(SheetSave, RefusedWhenArchivedOrOnADateThatIsNoDayUpToToday)
{
    const struct {
        const char* date;
        bool archived;
        // Empty when the sheet may be saved, otherwise the exact text expected.
        std::optional<QString> refusal;
    } cases[] = {
        {"15/06/2020", false, std::nullopt},                                              // today
        {"29/02/2016", false, std::nullopt},                                              // a leap day
        {"01/01/1990", false, std::nullopt},     {"31/02/2016", false, dateRefusal()},    // no such day
        {"16/06/2020", false, dateRefusal()},                                             // tomorrow
        {"31/12/2099", false, dateRefusal()},    {"//", false, dateRefusal()},            // the mask left empty
        {"15/06/20", false, dateRefusal()},                                               // typing stopped short
        {"15/06/2020", true, archivedRefusal()}, {"31/02/2016", true, archivedRefusal()}, // the archive is told first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        WeighingSheet s;
        s.MaskEditDate = QString::fromUtf8(c.date);
        s.CheckBoxArchive = c.archived;
        // Comparing the whole optional checks both that there is a refusal and which one. For
        // 31/02/2016 on an archived sheet both reasons apply, and the archive text has to come
        // back.
        EXPECT_EQ(saveRefusal(s, kToday), c.refusal);
    }
    EXPECT_EQ(archivedRefusal(), "Cette pesée a été archivée : vous ne pouvez plus la modifier.");
    EXPECT_EQ(dateRefusal(), "Date incorrecte.");
}

TEST(SheetSave, TheRecordTakesTheSheetsFieldsAndNamesItsGridFiles)
{
    WeighingSheet s = test::computedSheet();
    s.MaskEditDate = "01/03/2021";
    s.EditLieu = " LFPN ";
    s.EditMiseaniveau = " Vis fuselage ";
    s.EditLRef = "Cone hélice";
    // Spaces surround the place, the levelling and this variable alike, to show that only the
    // variable loses them.
    s.EditVar1 = " 2.30 ";
    s.EditXmin = "2.1";
    s.EditXmax = "";
    s.EditYmin = "600";
    s.EditYmax = "1200";
    s.SpinEditXMineur = 5;
    s.SpinEditYMineur = 20;

    // The record as it was before the save. It supplies what the sheet has no field for, such as
    // the ids and the archive flag, and the grid file names already known.
    TPesee current;
    current.PESEE_ID = "7";
    current.PESEE_AVION_ID = "3";
    current.PESEE_BARCH = "N";
    current.PESEE_GRID_PESEE = "/stored/pese_7.bin";     // read from the database
    current.PESEE_GRID_INVENTAIRE = "/stored/inv_7.bin"; // its own dialog's business
    // The folder is passed with its final slash, and the names are put straight after it: "/run/"
    // gives "/run/correct_tmp.bin".
    const TPesee p = recordFromSheet(s, current, "/run/");

    EXPECT_EQ(p.PESEE_DATE, "01/03/2021");
    EXPECT_EQ(p.PESEE_LIEU, " LFPN ");
    EXPECT_EQ(p.PESEE_LIB_NIVEAU, " Vis fuselage ");
    EXPECT_EQ(p.PESEE_LIB_REFERENCE, "Cone hélice");
    EXPECT_EQ(p.PESEE_VAL_VAR1, "2.30"); // the variables alone are trimmed
    EXPECT_EQ(p.PESEE_VAL_VAR2, s.EditVar2);
    EXPECT_EQ(p.PESEE_ABS_MINI, "2.1");
    EXPECT_EQ(p.PESEE_ABS_MAXI, "");
    EXPECT_EQ(p.PESEE_ORD_MINI, "600");
    EXPECT_EQ(p.PESEE_ORD_MAXI, "1200");
    EXPECT_EQ(p.PESEE_NB_X_MINEUR, "5");
    EXPECT_EQ(p.PESEE_NB_Y_MINEUR, "20");
    EXPECT_EQ(p.PESEE_MASSE, s.STMasseMesuree);
    // The fixture's wheels give 300 + 300 + 50 = 650, so the record takes the computed total in
    // the sheet's own two-decimal text.
    EXPECT_EQ(p.PESEE_MASSE, "650.00");
    EXPECT_EQ(p.PESEE_MASSE_CORR, s.STMasseVide);
    // what the sheet does not show stays
    EXPECT_EQ(p.PESEE_ID, "7");
    EXPECT_EQ(p.PESEE_AVION_ID, "3");
    EXPECT_EQ(p.PESEE_BARCH, "N");
    // a named file is kept, the others take their names in the run's folder
    EXPECT_EQ(p.PESEE_GRID_PESEE, "/stored/pese_7.bin");
    EXPECT_EQ(p.PESEE_GRID_CORRECT, "/run/correct_tmp.bin");
    EXPECT_EQ(p.PESEE_GRID_EVELOP, "/run/enveloppe_tmp.bin");
    EXPECT_EQ(p.PESEE_GRID_EXEMPLE, "/run/devis_tmp.bin");
    EXPECT_EQ(p.PESEE_GRID_INVENTAIRE, "/stored/inv_7.bin");

    // An empty record has no names to keep, so this shows the default name of the scale grid, and
    // that of the inventory, which recordFromSheet was not asked for above.
    const SheetWorkingFiles none = workingFiles(TPesee{}, "/run/");
    EXPECT_EQ(none.pesee, "/run/pese_tmp.bin");
    EXPECT_EQ(none.inventaire, "/run/inventaire_tmp.bin");
}

TEST(SheetSave, TheFourGridsGoToTheirFilesAndClosingRemovesAllFive)
{
    test::Scratch scratch;
    const QString run = scratch.path("run") + "/";
    QDir().mkpath(run);
    WeighingSheet s = test::computedSheet();
    test::addEnvelope(s, {{"2.2", "650"}, {"2.4", "900"}});
    TPesee current;
    current.PESEE_GRID_EVELOP = run + "typepesee_4_enveloppe.bin"; // a new weighing's, from its type
    // The file exists beforehand with bytes that are no grid: the save must keep its name but
    // replace its content entirely.
    test::writeFile(current.PESEE_GRID_EVELOP, "the type's envelope, not a grid");
    const TPesee p = recordFromSheet(s, current, run);
    // The paths are taken from the record, so recordFromSheet has to have run before this call.
    ASSERT_TRUE(writeWorkingGrids(s, p));

    const std::pair<QString, const GridModel*> written[] = {{p.PESEE_GRID_PESEE, &s.AdvStringGrid1},
                                                            {p.PESEE_GRID_CORRECT, &s.AdvStringGridCorrection},
                                                            {p.PESEE_GRID_EVELOP, &s.AdvStringGridEnveloppe},
                                                            {p.PESEE_GRID_EXEMPLE, &s.AdvStringGridDevis}};
    for (const auto& [file, grid] : written) {
        SCOPED_TRACE(file.toStdString());
        // Compared byte for byte with the grid's own stream, which also proves that no two grids
        // were written to each other's files.
        EXPECT_EQ(test::readFile(file), SaveToBinStream(*grid));
    }

    // The inventory's file is named by its dialog once it has been opened.
    TPesee withInventory = p;
    withInventory.PESEE_GRID_INVENTAIRE = run + "inventaire_tmp.bin";
    test::writeFile(withInventory.PESEE_GRID_INVENTAIRE, "inventory");
    removeWorkingFiles(withInventory, run);
    // Hidden files are listed too, so a leftover of any kind in the run folder fails the check.
    EXPECT_EQ(QDir(run).entryList(QDir::Files | QDir::Hidden), QStringList());
    removeWorkingFiles(withInventory, run); // gone already: no harm

    // A file that cannot be written stops the save and says which.
    TPesee blocked = p;
    // The parent folders do not exist, so opening this file for writing must fail. The name in the
    // error tells the user which of the four grids was not saved.
    blocked.PESEE_GRID_CORRECT = run + "no/such/folder/correct.bin";
    const GridIoResult r = writeWorkingGrids(s, blocked);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error.contains("correct.bin")) << r.error.toStdString();
}

TEST(SheetSave, AnythingSavingWouldStoreDifferentlyIsAChange)
{
    test::Scratch scratch;
    const QString run = scratch.path("run") + "/";
    QDir().mkpath(run);
    WeighingSheet opened = test::computedSheet();
    opened.MaskEditDate = "01/03/2021";
    TPesee p;
    // The picture taken on opening. Taking it again from an untouched sheet must give an equal
    // one, or an unedited weighing would count as changed.
    const SaveContent before = saveContent(opened, p, run);
    EXPECT_EQ(saveContent(opened, p, run), before);

    const struct {
        const char* what;
        // Applied to a fresh copy of the opened sheet, through the same methods the screen calls
        // where one exists.
        std::function<void(WeighingSheet&)> edit;
        // Whether the edit alters what would be stored. Spaces around a variable do not, since
        // saving trims them; an impossible date does, since the text itself is compared. A column
        // width counts because it belongs to the saved grid, whereas redrawing or recomputing the
        // same readings changes nothing.
        bool changed;
    } cases[] = {
        {"the date", [](WeighingSheet& s) { s.MaskEditDate = "02/03/2021"; }, true},
        {"a date that does not read", [](WeighingSheet& s) { s.MaskEditDate = "31/02/2021"; }, true},
        {"the place", [](WeighingSheet& s) { s.EditLieu = "LFPN"; }, true},
        {"the levelling", [](WeighingSheet& s) { s.EditMiseaniveau = "Vis"; }, true},
        {"the reference", [](WeighingSheet& s) { s.EditLRef = "BDA"; }, true},
        {"a variable", [](WeighingSheet& s) { s.EditVar3 = "2.31"; }, true},
        {"spaces around a variable", [](WeighingSheet& s) { s.EditVar3 = " " + s.EditVar3 + " "; }, false},
        {"an axis bound", [](WeighingSheet& s) { s.EditYmax = "1100"; }, true},
        {"a minor count", [](WeighingSheet& s) { s.SpinEditYMineur = 4; }, true},
        {"a scale reading", [](WeighingSheet& s) { s.AdvStringGrid1.setText(1, 1, "301"); }, true},
        {"a correction row", [](WeighingSheet& s) { s.ButtonAddCorrectionClick(); }, true},
        {"an envelope point",
         [](WeighingSheet& s) {
             // One point is enough: it adds a row to the envelope grid, and the grid's content is
             // part of the comparison.
             test::addEnvelope(s, {{"2.2", "650"}});
         },
         true},
        {"a loading label", [](WeighingSheet& s) { s.AdvStringGridDevis.setText(0, 2, "Essence"); }, true},
        {"a column width", [](WeighingSheet& s) { s.AdvStringGridDevis.setColWidth(0, 200); }, true},
        {"a redraw", [](WeighingSheet& s) { s.ButtonGraphClick(); }, false},
        {"a recomputation", [](WeighingSheet& s) { s.AdvStringGrid1EditCellDone(1, 1); }, false},
        {"the place typed and typed back", [](WeighingSheet& s) { s.EditLieu = ""; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied for each case, so that one edit cannot make the next one look like a change.
        WeighingSheet s = opened;
        c.edit(s);
        EXPECT_EQ(saveContent(s, p, run) != before, c.changed);
    }

    // The inventory counts through its working file, wherever its dialog
    // keeps it.
    test::writeFile(run + "inventaire_tmp.bin", "inventory");
    // The record names no inventory file, so the default one in the run folder is looked up. Its
    // appearance alone makes a change, with the sheet untouched.
    const SaveContent withInventory = saveContent(opened, p, run);
    EXPECT_NE(withInventory, before);
    p.PESEE_GRID_INVENTAIRE = scratch.path("elsewhere.bin");
    // Once the record names another file, the one in the run folder no longer counts. Nothing
    // exists at the new place yet, so the content equals the first picture: a name without a file
    // is not a change.
    EXPECT_EQ(saveContent(opened, p, run), before);
    test::writeFile(p.PESEE_GRID_INVENTAIRE, "inventory");
    EXPECT_NE(saveContent(opened, p, run), before);
}

TEST(SheetTemplate, TheHeaderLineAsTyped)
{
    WeighingSheet s;
    s.EditMiseaniveau = " Cale 5° ";
    s.EditLRef = "BDA ";
    s.EditVar1 = " 0.98";
    s.EditVar2 = "2.735 ";
    s.EditVar3 = "";
    TTypePesee stored;
    stored.TYPEPESEE_ID = "4";
    stored.TYPEPESEE_LIB = "Diamond DA40";
    // Set in the type but empty on the sheet, to show that an emptied variable clears the stored
    // one. The lower bound below is no part of the header and has to stay.
    stored.TYPEPESEE_VAL_VAR3 = "2.735";
    stored.TYPEPESEE_ABS_MINI = "2.4";
    const TTypePesee t = headerIntoType(s, stored);
    EXPECT_EQ(t.TYPEPESEE_LIB_NIVEAU, " Cale 5° ");
    EXPECT_EQ(t.TYPEPESEE_LIB_REFERENCE, "BDA ");
    // The spaces stay here, unlike in recordFromSheet, which trims the same field.
    EXPECT_EQ(t.TYPEPESEE_VAL_VAR1, " 0.98");
    EXPECT_EQ(t.TYPEPESEE_VAL_VAR2, "2.735 ");
    EXPECT_EQ(t.TYPEPESEE_VAL_VAR3, "");
    EXPECT_EQ(t.TYPEPESEE_ID, "4");
    EXPECT_EQ(t.TYPEPESEE_LIB, "Diamond DA40");
    EXPECT_EQ(t.TYPEPESEE_ABS_MINI, "2.4");
}

TEST(SheetTemplate, TheChartSettingsKeepWhatTheSheetLeavesUnread)
{
    WeighingSheet s;
    s.EditXmin = "2.35";
    // One bound that is no number and one left empty: both must leave the type's own value in
    // place, while the two readable ones replace it.
    s.EditXmax = "abc";
    s.EditYmin = "700";
    s.EditYmax = "";
    s.SpinEditXMineur = 4;
    s.SpinEditYMineur = 25;
    TTypePesee stored;
    stored.TYPEPESEE_ID = "4";
    stored.TYPEPESEE_ABS_MINI = "2.4";
    stored.TYPEPESEE_ABS_MAXI = "2.6";
    stored.TYPEPESEE_ORD_MINI = "760";
    stored.TYPEPESEE_ORD_MAXI = "1200";
    stored.TYPEPESEE_NB_X_MINEUR = "10";

    // The type has no envelope file yet, so its name is built from the folder, a slash and the
    // type's id: id 4 gives enveloppe_4.bin.
    TTypePesee t = chartIntoType(s, stored, "/data/zentrova2");
    EXPECT_EQ(t.TYPEPESEE_ABS_MINI, "2.35");
    EXPECT_EQ(t.TYPEPESEE_ABS_MAXI, "2.6"); // unreadable: kept
    EXPECT_EQ(t.TYPEPESEE_ORD_MINI, "700");
    EXPECT_EQ(t.TYPEPESEE_ORD_MAXI, "1200"); // empty: kept
    EXPECT_EQ(t.TYPEPESEE_NB_X_MINEUR, "4");
    EXPECT_EQ(t.TYPEPESEE_NB_Y_MINEUR, "25");
    EXPECT_EQ(t.TYPEPESEE_GRID_EVELOP, "/data/zentrova2/enveloppe_4.bin");

    // A type that already names its envelope file keeps that name, and the folder passed in is
    // then not used for it.
    stored.TYPEPESEE_GRID_EVELOP = "/run/typepesee_4_enveloppe.bin";
    t = chartIntoType(s, stored, "/data/zentrova2");
    EXPECT_EQ(t.TYPEPESEE_GRID_EVELOP, "/run/typepesee_4_enveloppe.bin");
}
