/*
 * Exercises the weighing buttons of the register form against a database: the tests store
 * weighings through the data module, show an aircraft with consult, pick a row with select, then
 * press a button. The pickers and the sheet that a button opens are handled by WhenShown watchers,
 * which have to exist before the handler runs. openSheet takes a SheetSeen snapshot while the
 * sheet is up and checks afterwards that the shared record dm->PeseeEncours is blank again.
 * Results are checked twice, in the widgets and by SQL queries on the tables, and the message
 * recorder holds what the operator was told and the answers given.
 */
#include "RegisterFixture.h"

#include "aircraft/TAircraftSearchNameForm.h"
#include "aircraft/TFormChoixTypePesee.h"
#include "store/StandardTypes.h"
#include "weighing/form/TFormPesee.h"

#include <QCheckBox>
#include <QColor>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zentrova;
using namespace zentrova::test;

namespace {

// What a sheet showed when it opened.
struct SheetSeen {
    // Kept as the displayed text rather than as numbers, so that a comparison also covers the
    // formatting: a stored 1.9 has to read 1.9000.
    QString type, immat, mtow, date, place, levelling, reference, var1, xmin, ymax;
    bool archived = false, dateEnabled = false;
    QString scale1, envelopeX1, envelopeRows, loadingMass;
    bool derShown = false, precShown = false;
    QString derDate, derMass, precDate, precMass;
    // Starts as "unset" because a new weighing has an empty id. If the sheet did not open, a check
    // for an empty id would still fail instead of passing on a default value.
    QString weighingId = "unset", weighingArchive;
};

// Takes the column first and then the row, like the grid itself. A cell outside the grid gives
// "none", which keeps it distinct from a cell that exists and is empty.
QString cell(const EditableGrid* grid, int col, int row)
{
    return grid->grid().contains(col, row) ? grid->grid().text(col, row) : QStringLiteral("none");
}

// Reads the widgets and the current weighing of the data module together. It has to run while the
// sheet is open, since the module's record is blank once the sheet is closed.
SheetSeen look(const TFormPesee& f, const TDataModule1& dm)
{
    SheetSeen s;
    s.type = f.StTypeAvion->text();
    s.immat = f.STImmatAvion->text();
    s.mtow = f.StMTow->text();
    s.date = f.MaskEditDate->text();
    s.place = f.EditLieu->text();
    s.levelling = f.EditMiseaniveau->text();
    s.reference = f.EditLRef->text();
    s.var1 = f.EditVar1->text();
    s.xmin = f.EditXmin->text();
    s.ymax = f.EditYmax->text();
    s.archived = f.CheckBoxArchive->isChecked();
    s.dateEnabled = f.MaskEditDate->isEnabled();
    s.scale1 = cell(f.AdvStringGrid1, 1, 1);
    s.envelopeX1 = cell(f.AdvStringGridEnveloppe, 1, 1);
    // The count includes the header row, so an envelope of four points gives 5 and an envelope
    // without points gives 1.
    s.envelopeRows = QString::number(f.AdvStringGridEnveloppe->grid().rowCount());
    s.loadingMass = cell(f.AdvStringGridDevis, 2, 2);
    // isHidden tells whether the box itself was hidden, whatever the state of its parents, so the
    // answer does not depend on the window being mapped yet.
    s.derShown = !f.GroupBoxderpesee->isHidden();
    s.precShown = !f.GroupBoxPrecPesee->isHidden();
    s.derDate = f.STDerDate->text();
    s.derMass = f.StDerMassecorrigee->text();
    s.precDate = f.StPrecDate->text();
    s.precMass = f.StPrecMassecorrigee->text();
    // These two come from the data module and not from the sheet: they tell which record the sheet
    // is working on, with an empty id for a weighing not yet inserted.
    s.weighingId = dm.PeseeEncours.PESEE_ID;
    s.weighingArchive = dm.PeseeEncours.PESEE_BARCH;
    return s;
}

// Adds one stored weighing type to the register fixture, and helpers to store a weighing, choose
// it in the list and look at the sheet that a button opens.
class Weighings : public Register {
protected:
    void SetUp() override
    {
        Register::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the lines below would go on to use a data module that may not be ready.
        if (HasFatalFailure())
            return;
        type = standardWeighingTypes(dm->ModeleDir).at(3); // Diamond DA40: arms, tricycle
        // The tests need both: type gives the labels a new sheet is expected to show, typeId the
        // row to choose in the picker.
        typeId = storeType(type);
    }

    // A weighing of aircraft 1 with every grid: wheels 300, 300 and 100 kg,
    // an envelope of four points, 50 kg of fuel in the loading example.
    QString storeWeighing(const QString& date, const QString& place, const QString& massCorr = "690",
                          const QString& aircraft = "1")
    {
        // Starts from the type's own values and then replaces those the tests look at. The
        // replacements differ from the type's, for example 1.9 against 0.98 for the first
        // variable, so a test can tell whether a sheet was filled from the weighing or from the
        // type.
        TPesee p = weighingOfType(type, typeId);
        p.PESEE_AVION_ID = aircraft;
        p.PESEE_DATE = date;
        p.PESEE_LIEU = place;
        // The place is worked into both labels, so each weighing can be recognised on the sheet:
        // one stored at LFPN shows "Niveau LFPN" and "Cloison LFPN".
        p.PESEE_LIB_NIVEAU = "Niveau " + place;
        p.PESEE_LIB_REFERENCE = "Cloison " + place;
        p.PESEE_VAL_VAR1 = "1.9";
        p.PESEE_ABS_MINI = "2.2";
        p.PESEE_ORD_MAXI = "1300";
        p.PESEE_MASSE = "700";
        p.PESEE_MASSE_CORR = massCorr;
        GridModel scale = makeScaleGrid();
        // Row 0 holds the headings, so the wheels are rows 1 to 3. Their sum, 300 + 300 + 100,
        // agrees with the mass of 700 set above.
        for (int row = 1; row <= 3; ++row)
            scale.setText(1, row, row == 3 ? "100" : "300");
        p.PESEE_GRID_PESEE = gridFile(scale, "scale.bin");
        GridModel envelope = makeEnvelopeGrid();
        // The four points are the corners of a rectangle, from 2.3 to 2.6 across and from 680 to
        // 1200 up. Each is appended below the header row, so the stored grid has 5 rows.
        for (auto [x, y] : {std::pair{"2.3", "680"}, {"2.6", "680"}, {"2.6", "1200"}, {"2.3", "1200"}})
            appendEnvelopePoint(envelope, x, y);
        p.PESEE_GRID_EVELOP = gridFile(envelope, "envelope.bin");
        GridModel loading = makeLoadingGrid();
        loading.setText(1, 2, "2.4");
        // Column 2 of row 2 is the cell that look reads back as loadingMass.
        loading.setText(2, 2, "50");
        p.PESEE_GRID_EXEMPLE = gridFile(loading, "loading.bin");
        p.PESEE_GRID_CORRECT = gridFile(makeCorrectionsGrid(), "corrections.bin");
        // The insert writes the new number into p, which is why the id is returned from it. EXPECT
        // is used because an ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        return p.PESEE_ID;
    }

    // Selects a weighing in the list by clicking its row.
    void select(const QString& id)
    {
        // rowOf gives 0 when the id is not listed, and row 0 is the header, so a usable row is
        // greater than 0.
        const int row = rowOf(form->AdvStringGridPesee, id);
        ASSERT_GT(row, 0) << id.toStdString();
        clickRow(form->AdvStringGridPesee, row);
        // This label holds the id of the chosen weighing, so the click is confirmed before a
        // button is pressed. A failure here leaves select but not the calling test, which
        // continues.
        ASSERT_EQ(form->Labelidpesee->text(), id);
    }

    // Runs a handler that opens the sheet, looks at it and closes it.
    SheetSeen openSheet(const std::function<void()>& handler, const std::function<void(TFormPesee&)>& act = {})
    {
        SheetSeen seen;
        bool registerHidden = false;
        // The watcher is set up before the handler is called, because the sheet opens and closes
        // inside that call. The snapshot is taken before act runs, so seen shows the sheet as it
        // opened, without what act typed into it.
        WhenShown<TFormPesee> sheet([&](TFormPesee& f) {
            registerHidden = !form->isVisible();
            seen = look(f, *dm);
            if (act)
                act(f);
        });
        handler();
        // Without this, a handler that opened nothing would leave the snapshot at its defaults,
        // and the caller's checks would fail with no hint of the cause.
        EXPECT_TRUE(sheet.shown);
        EXPECT_TRUE(registerHidden);
        // The register gives way to the sheet and comes back: it must be hidden during the handler
        // and visible again after it.
        EXPECT_TRUE(form->isVisible());
        // The current weighing is shared by everything that uses the data module, so a leftover id
        // or type could carry over to the next button pressed.
        EXPECT_TRUE(dm->PeseeEncours.PESEE_ID.isEmpty() && dm->PeseeEncours.TYPEPESEE.TYPEPESEE_ID.isEmpty())
            << "the current weighing is forgotten once the sheet is closed";
        return seen;
    }

    // "+" choosing a weighing type in the picker.
    std::function<void()> addChoosing(const QString& chosenType)
    {
        // Returns a function instead of pressing "+" at once, so that openSheet can set up its
        // sheet watcher first. The chosen type is captured by value because the lambda outlives
        // this call.
        return [this, chosenType] {
            // Two windows follow each other in one press: the double click closes the picker with
            // a choice, and the sheet opens before ButtonAddPeseeClick returns.
            WhenShown<TFormChoixTypePesee> picker([chosenType](TFormChoixTypePesee& p) {
                p.AdvStringGrid1DblClickCell(rowOf(p.AdvStringGrid1, chosenType), 0);
            });
            form->ButtonAddPeseeClick();
            EXPECT_TRUE(picker.shown);
        };
    }

    QString archiveFlag(const QString& id)
    {
        // Asks the table and not the list, so it shows what was really written. The value is
        // trimmed so that it compares equal to a single letter.
        return scalarFromElsewhere("SELECT PESEE_BARCH FROM TBPESEE WHERE PESEE_ID = " + id).toString().trimmed();
    }

    TTypePesee type;
    QString typeId;
};

TEST_F(Weighings, ModifyingOpensTheStoredWeighingAsItWasSaved)
{
    // The two weighings differ in date, place and corrected mass, so opening the wrong one would
    // show in several fields.
    const QString first = storeWeighing("03/04/2022", "LFPN", "690");
    const QString second = storeWeighing("05/05/2023", "LFPT", "695");
    consult("1");
    // Two weighings and the header row make 3.
    ASSERT_EQ(form->AdvStringGridPesee->rowCount(), 3);
    EXPECT_EQ(form->AdvStringGridPesee->cellText(7, 2), "Non");

    select(second);
    const SheetSeen seen = openSheet([this] { form->ButtonModPeseeClick(); });
    EXPECT_EQ(seen.weighingId, second);
    // Type, registration and maximum mass come from the aircraft. The weighing type stored by the
    // fixture is a DA40, yet the sheet shows PA28.
    EXPECT_EQ(seen.type, "PA28");
    EXPECT_EQ(seen.immat, "F-GKEP");
    EXPECT_EQ(seen.mtow, "1200.00");
    EXPECT_EQ(seen.date, "05/05/2023");
    EXPECT_EQ(seen.place, "LFPT");
    EXPECT_EQ(seen.levelling, "Niveau LFPT");
    EXPECT_EQ(seen.reference, "Cloison LFPT");
    // Saved as "1.9" and shown with four decimals. Masses such as the 50 of the loading example
    // are shown with two.
    EXPECT_EQ(seen.var1, "1.9000");
    EXPECT_EQ(seen.xmin, "2.2000");
    EXPECT_EQ(seen.ymax, "1300.0000");
    EXPECT_FALSE(seen.archived);
    EXPECT_TRUE(seen.dateEnabled);
    EXPECT_EQ(seen.scale1, "300.00");
    EXPECT_EQ(seen.envelopeRows, "5");
    EXPECT_EQ(seen.loadingMass, "50.00");
    // No archived weighing and no first weighing: no reference; the
    // previous weighing is the first one stored.
    EXPECT_FALSE(seen.derShown);
    EXPECT_TRUE(seen.precShown);
    EXPECT_EQ(seen.precDate, "03/04/2022");
    EXPECT_EQ(seen.precMass, "690.00");
    // Closing the sheet drops the selection, so a weighing has to be chosen again before another
    // button acts on it.
    EXPECT_EQ(form->Labelidpesee->text(), "");
    EXPECT_EQ(form->AdvStringGridPesee->rowCount(), 3);

    // A double click opens the weighing as well.
    bool opened = false;
    // Compares ids inside the watcher, while the sheet is open, since the current weighing is
    // blank afterwards.
    WhenShown<TFormPesee> sheet([&](TFormPesee&) { opened = dm->PeseeEncours.PESEE_ID == first; });
    clickRow(form->AdvStringGridPesee, rowOf(form->AdvStringGridPesee, first), true);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(Weighings, ANewWeighingFromATypeOpensWithTheTypesEnvelopeAndTakesReadings)
{
    // The type carries its own envelope; the aircraft has a first weighing
    // and no archived one.
    GridModel envelope = makeEnvelopeGrid();
    // Three points, and an abscissa of 2.35 where storeWeighing uses 2.3, so the row count and the
    // first cell both tell whose envelope the sheet took.
    for (auto [x, y] : {std::pair{"2.35", "700"}, {"2.55", "700"}, {"2.55", "1150"}})
        appendEnvelopePoint(envelope, x, y);
    TTypePesee withEnvelope = type;
    withEnvelope.TYPEPESEE_LIB = "DA40 avec enveloppe";
    withEnvelope.TYPEPESEE_IMAGE_FILENAME.clear();
    withEnvelope.TYPEPESEE_GRID_EVELOP = gridFile(envelope, "type_envelope.bin");
    ASSERT_TRUE(dm->UpdateTypePeseeById(withEnvelope, "insert"));
    // The measured mass, 660, and the corrected one, 655, differ on purpose: the sheet has to show
    // the corrected mass in the reference box.
    admin({"UPDATE TBAVION SET AVION_PREM_PESEE_DATE = '2015-02-01', AVION_PREM_PESEE_MASSE = 660, "
           "AVION_PREM_PESEE_MASSE_CORR = 655"});
    consult("1");

    QString measured;
    // The readings are typed after the snapshot, which is why scale1 is still 0.00 while the
    // measured mass read in act is already 700.00.
    const SheetSeen seen = openSheet(addChoosing(withEnvelope.TYPEPESEE_ID), [&](TFormPesee& f) {
        for (int row = 1; row <= 3; ++row)
            typeIntoCell(f.AdvStringGrid1, 1, row, row == 3 ? "100" : "300");
        measured = f.STMasseMesuree->text();
    });
    EXPECT_EQ(seen.weighingId, "");
    // A new weighing starts as not archived, and that is already so in the current record, before
    // anything is saved.
    EXPECT_EQ(seen.weighingArchive, "N");
    EXPECT_EQ(seen.date, QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(seen.place, "");
    EXPECT_FALSE(seen.archived);
    EXPECT_TRUE(seen.dateEnabled);
    EXPECT_EQ(seen.immat, "F-GKEP");
    EXPECT_EQ(seen.levelling, type.TYPEPESEE_LIB_NIVEAU);
    EXPECT_EQ(seen.var1, "0.9800") << "the type's";
    EXPECT_EQ(seen.envelopeRows, "4") << "the type's envelope";
    EXPECT_EQ(seen.envelopeX1, "2.3500");
    EXPECT_EQ(seen.scale1, "0.00") << "a new scale grid";
    // The first weighing stands in for both the reference and the previous.
    EXPECT_TRUE(seen.derShown);
    EXPECT_EQ(seen.derDate, "01/02/2015");
    EXPECT_EQ(seen.derMass, "655.00");
    EXPECT_TRUE(seen.precShown);
    EXPECT_EQ(seen.precDate, "01/02/2015");
    // The sheet adds up the wheels as they are typed: 300 + 300 + 100.
    EXPECT_EQ(measured, "700.00");
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 0) << "closing without saving writes nothing";
    // The picker passes its choice through idsearch. It must be empty again, or a later reader
    // could take the old choice for a new one.
    EXPECT_TRUE(dm->idsearch.isEmpty());
}

TEST_F(Weighings, ANewWeighingOfTheArchivedWeighingsTypeStartsFromIt)
{
    // A second type, so that the same archived weighing can be tried with its own type and with a
    // different one.
    TTypePesee other = standardWeighingTypes(dm->ModeleDir).at(0);
    const QString otherId = storeType(other);
    const QString archived = storeWeighing("03/04/2022", "LFPN");
    // Archived through the data module, since only the result matters here; the button has its own
    // test.
    ASSERT_TRUE(dm->ArchiverPeseeById(archived));
    consult("1");

    // The reference box is expected in both cases. What depends on the chosen type is whether the
    // grids and labels are copied from the archived weighing.
    const struct Case {
        QString chosen;
        bool fromArchived;
    } cases[] = {{typeId, true}, {otherId, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromArchived ? "the archived weighing's type" : "another type");
        const SheetSeen seen = openSheet(addChoosing(c.chosen));
        EXPECT_EQ(seen.weighingId, "");
        // The starting weighing is archived, but what is begun from it must not be: no id, flag
        // "N", today's date and an empty place. Only the measurements and labels carry over.
        EXPECT_EQ(seen.weighingArchive, "N");
        EXPECT_FALSE(seen.archived);
        EXPECT_TRUE(seen.dateEnabled);
        EXPECT_EQ(seen.date, QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(seen.place, "");
        EXPECT_TRUE(seen.derShown);
        EXPECT_EQ(seen.derDate, "03/04/2022");
        if (c.fromArchived) {
            EXPECT_EQ(seen.scale1, "300.00");
            EXPECT_EQ(seen.envelopeRows, "5");
            EXPECT_EQ(seen.loadingMass, "50.00");
            EXPECT_EQ(seen.levelling, "Niveau LFPN");
            EXPECT_EQ(seen.reference, "Cloison LFPN");
            EXPECT_EQ(seen.var1, "1.9000");
            EXPECT_EQ(seen.xmin, "2.2000");
            EXPECT_EQ(seen.ymax, "1300.0000");
        } else {
            EXPECT_EQ(seen.scale1, "0.00");
            // This type brings no envelope points, so only the header row is left.
            EXPECT_EQ(seen.envelopeRows, "1");
            EXPECT_EQ(seen.levelling, other.TYPEPESEE_LIB_NIVEAU);
        }
    }
    // Two sheets were opened and closed without saving, and the table still holds just the
    // archived weighing.
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
}

TEST_F(Weighings, ArchivingMakesTheReferenceAndExportsForPilotsOnce)
{
    const QString older = storeWeighing("03/04/2022", "LFPN", "690");
    const QString newer = storeWeighing("05/05/2023", "LFPT", "695");
    GridModel scratchGrid;
    // Makes a first export while nothing is archived, so the pilots' table starts out filled from
    // the newer weighing. Archiving then has something to replace.
    ASSERT_TRUE(dm->SaveDevisPilote("1", scratchGrid, true));
    const QString pilotRows = "SELECT COUNT(*) FROM TBDEVISPIL WHERE DEVIS_AVION_ID = 1 AND DEVIS_PESEE_ID = ";
    ASSERT_EQ(scalarFromElsewhere(pilotRows + newer).toInt(), 3 + 4 + 7) << "the newer open weighing at first";
    consult("1");

    // The older weighing is archived on purpose: the pilots' rows then have to move away from the
    // newer one, which shows that archiving counts for more than the date.
    select(older);
    form->ButtonValidPeseeClick();
    EXPECT_TRUE(messages.shown.isEmpty()) << "archiving asks nothing";
    EXPECT_EQ(archiveFlag(older), "Y");
    EXPECT_EQ(form->StIdDerPesee->text(), older);
    EXPECT_EQ(form->StDateDerPesee->text(), "03/04/2022");
    EXPECT_EQ(form->StMasseCorrDerPesee->text(), "690.00");
    EXPECT_FALSE(form->StMasseCorrDerPesee->isHidden());
    EXPECT_EQ(form->AdvStringGridPesee->cellText(7, rowOf(form->AdvStringGridPesee, older)), "Oui");
    // Archived weighings are greyed in the list, the others keep the text colour.
    const auto colour = [this](const QString& id) {
        const ListGrid* list = form->AdvStringGridPesee;
        // The list can be sorted, so the grid row is turned into the row on screen before the
        // model is asked for the text colour.
        return list->model()->index(list->viewRowOf(rowOf(list, id)), 2).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(older), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_NE(colour(newer), QColor(0xC0, 0xC0, 0xC0));
    // A successful archiving clears the selection. The refused one further down keeps it.
    EXPECT_EQ(form->Labelidpesee->text(), "");
    EXPECT_EQ(scalarFromElsewhere(pilotRows + older + " AND DEVIS_PESEE_ARCH = 'Y'").toInt(), 14)
        << "the archived weighing is now the pilots' source";
    // The total equals the 14 rows of the archived weighing, so none of the newer weighing's rows
    // are left.
    EXPECT_EQ(countFromElsewhere("TBDEVISPIL"), 14);

    // Archiving it again changes nothing.
    admin({"DELETE FROM TBDEVISPIL WHERE DEVIS_TYPE_DATA = 'NBMIN'"});
    select(older);
    form->ButtonValidPeseeClick();
    EXPECT_EQ(messages.texts(), QStringList{"Pesée déjà archivée"});
    EXPECT_EQ(countFromElsewhere("TBDEVISPIL"), 13) << "no export";
    EXPECT_EQ(form->Labelidpesee->text(), older);

    // The reference now shows in the sheet of the newer weighing.
    messages.clear();
    select(newer);
    const SheetSeen seen = openSheet([this] { form->ButtonModPeseeClick(); });
    EXPECT_EQ(seen.derDate, "03/04/2022");
    EXPECT_EQ(seen.derMass, "690.00");
    EXPECT_EQ(seen.precDate, "03/04/2022");
    // An archived weighing keeps its date.
    select(older);
    const SheetSeen archivedSeen = openSheet([this] { form->ButtonModPeseeClick(); });
    EXPECT_TRUE(archivedSeen.archived);
    EXPECT_FALSE(archivedSeen.dateEnabled);
    // Nothing was weighed before 03/04/2022, so there is no previous weighing to show for this
    // one.
    EXPECT_FALSE(archivedSeen.precShown);
}

TEST_F(Weighings, CopyingToAnotherAircraftLeavesTheSourceAsItWas)
{
    addAircraft("9", "F-BZZZ");
    const QString source = storeWeighing("03/04/2022", "LFPN");
    // The source is archived so that the copy's "N" means something: the flag must be reset on the
    // copy and kept on the source.
    ASSERT_TRUE(dm->ArchiverPeseeById(source));
    consult("1");
    select(source);
    QString caption;
    {
        // The braces end the watcher's life with the picker. The double click takes the row first
        // and the column second, the reverse of cellText.
        WhenShown<TAircraftSearchNameForm> picker([&](TAircraftSearchNameForm& p) {
            caption = p.windowTitle();
            p.AdvStringGrid1DblClickCell(rowOf(p.AdvStringGrid1, "9"), 0);
        });
        form->ButtonCopieClick();
        EXPECT_TRUE(picker.shown);
    }
    EXPECT_EQ(caption, "Copier vers l'appareil ....");
    EXPECT_EQ(messages.texts(), QStringList{"Copie effectuée"});
    // The copy also receives its target aircraft through idsearch, which must be forgotten once
    // the copy is written.
    EXPECT_TRUE(dm->idsearch.isEmpty());
    const QList<QStringList> copies =
        adminRows(db, "SELECT PESEE_ID, PESEE_BARCH, PESEE_LIEU, PESEE_DATE FROM TBPESEE WHERE PESEE_AVION_ID = 9");
    ASSERT_EQ(copies.size(), 1);
    EXPECT_NE(copies[0][0], source);
    EXPECT_EQ(copies[0][1], "N");
    EXPECT_EQ(copies[0][2], "LFPN");
    // Joins the copy to its source and compares the two grids in the database itself. The count is
    // 1 when both are equal and 0 as soon as one differs.
    EXPECT_EQ(scalarFromElsewhere("SELECT COUNT(*) FROM TBPESEE P JOIN TBPESEE S ON S.PESEE_ID = " + source +
                                  " WHERE P.PESEE_ID = " + copies[0][0] +
                                  " AND P.PESEE_GRID_PESEE = S.PESEE_GRID_PESEE"
                                  " AND P.PESEE_GRID_EVELOP = S.PESEE_GRID_EVELOP")
                  .toInt(),
              1)
        << "the grids travel with the copy";
    EXPECT_EQ(archiveFlag(source), "Y");
    EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_AVION_ID = 1"), 1);
}

TEST_F(Weighings, APickerClosedWithoutAChoiceWritesAndOpensNothing)
{
    addAircraft("9", "F-BZZZ");
    const QString source = storeWeighing("03/04/2022", "LFPN");
    consult("1");
    select(source);
    {
        // An action that does nothing stands for an operator who closes the picker without
        // choosing.
        WhenShown<TAircraftSearchNameForm> picker([](TAircraftSearchNameForm&) {});
        form->ButtonCopieClick();
        EXPECT_TRUE(picker.shown);
    }
    {
        WhenShown<TFormChoixTypePesee> picker([](TFormChoixTypePesee&) {});
        WhenShown<TFormPesee> sheet([](TFormPesee&) {});
        form->ButtonAddPeseeClick();
        EXPECT_TRUE(picker.shown);
        // Lets pending events run for a moment, so that a sheet opened with a delay would be
        // caught before the check.
        QTest::qWait(50);
        EXPECT_FALSE(sheet.shown);
    }
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(dm->PeseeEncours.TYPEPESEE.TYPEPESEE_ID.isEmpty());
}

TEST_F(Weighings, DeletingAsksOnlyForAnArchivedWeighing)
{
    const QString question = "Attention : cette pesée est archivée.\rÊtes-vous sûr de vouloir la supprimer ?";
    const struct Case {
        bool archived;
        // The replies given to the message boxes, in order. The open weighing has none, as no
        // question is expected for it.
        QList<bool> answers;
        QStringList asked;
        bool deleted;
    } cases[] = {
        {false, {}, {}, true},
        {true, {false}, {question}, false},
        {true, {true}, {question}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archived ? (c.deleted ? "archived, Yes" : "archived, No") : "open");
        const QString id = storeWeighing("03/04/2022", "LFPN");
        if (c.archived) {
            ASSERT_TRUE(dm->ArchiverPeseeById(id));
        }
        consult("1");
        select(id);
        EXPECT_EQ(form->Labelarchive->text(), c.archived ? "Oui" : "Non");
        // Texts add up from one case to the next, so they are cleared for each case to be compared
        // with its own list.
        messages.clear();
        messages.answers = c.answers;
        form->ButtonDelPeseeClick();
        EXPECT_EQ(messages.texts(), c.asked);
        EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_ID = " + id), c.deleted ? 0 : 1);
        // The list must agree with the table: row 0 means not listed, which is expected exactly
        // when the weighing was deleted.
        EXPECT_EQ(rowOf(form->AdvStringGridPesee, id) == 0, c.deleted);
        // The weighing kept after "No" is removed, so the next case starts from an empty table and
        // without an old reference.
        if (!c.deleted)
            admin({"DELETE FROM TBPESEE WHERE PESEE_ID = " + id});
    }
}

TEST_F(Weighings, DeletingTheReferenceHandsItToTheNextArchivedWeighingWhichANewWeighingStartsFrom)
{
    const QString older = storeWeighing("03/04/2021", "LFPN", "690");
    const QString newer = storeWeighing("05/05/2023", "LFPT", "695");
    ASSERT_TRUE(dm->ArchiverPeseeById(older));
    ASSERT_TRUE(dm->ArchiverPeseeById(newer));
    consult("1");
    // With both archived, the newer weighing is the reference. This has to hold first, or deleting
    // it would hand nothing over.
    ASSERT_EQ(form->StIdDerPesee->text(), newer);

    select(newer);
    messages.answers = {true};
    // A real mouse click and not a call of the handler: a disabled button would ignore it, so this
    // also shows that selecting a row enables the button.
    QTest::mouseClick(form->ButtonDelPesee, Qt::LeftButton);
    ASSERT_EQ(countFromElsewhere("TBPESEE", "PESEE_ID = " + newer), 0);
    EXPECT_EQ(form->StIdDerPesee->text(), older);
    EXPECT_EQ(form->StDateDerPesee->text(), "03/04/2021");
    EXPECT_EQ(form->StMasseCorrDerPesee->text(), "690.00");
    EXPECT_EQ(countFromElsewhere("TBDEVISPIL", "DEVIS_PESEE_ID = " + older + " AND DEVIS_PESEE_ARCH = 'Y'"), 14)
        << "the pilots' sheet made again from it";
    // Equal to the count for the older weighing alone, so no rows of the deleted one remain.
    EXPECT_EQ(countFromElsewhere("TBDEVISPIL"), 14);

    const SheetSeen seen = openSheet(addChoosing(typeId));
    EXPECT_EQ(seen.levelling, "Niveau LFPN") << "started from the weighing that is now the reference";
    EXPECT_EQ(seen.derDate, "03/04/2021");
    EXPECT_EQ(seen.weighingId, "");
}

TEST_F(Weighings, ButtonsOtherThanNewWaitForAChosenWeighing)
{
    const QString id = storeWeighing("03/04/2022", "LFPN");
    consult("1");
    // Nothing is selected after consult, which is the state this test is about.
    ASSERT_EQ(form->Labelidpesee->text(), "");
    // Watches for QDialog, the common base, so a window of whatever kind opened by the four clicks
    // would be noticed.
    WhenShown<QDialog> anything([](QDialog&) {});
    for (QPushButton* b : {form->ButtonModPesee, form->ButtonDelPesee, form->ButtonValidPesee, form->ButtonCopie})
        QTest::mouseClick(b, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_FALSE(anything.shown);
    EXPECT_EQ(archiveFlag(id), "N");
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(form->AdvStringGridPesee->cellText(0, 0), "N°");
    EXPECT_FALSE(form->AdvStringGridPesee->isColumnHidden(1));
}

} // namespace

namespace {

// Another workstation deleted the weighing after it was chosen here.
TEST_F(Weighings, AWeighingDeletedElsewhereIsNeitherOpenedNorCopied)
{
    addAircraft("9", "F-BZZZ");
    const QString id = storeWeighing("03/04/2022", "LFPN");
    consult("1");
    select(id);
    // Deleted directly in the table after the row was chosen, so the list and the selection still
    // name a weighing that is gone.
    admin({"DELETE FROM TBPESEE WHERE PESEE_ID = " + id});
    WhenShown<QDialog> anything([](QDialog&) {});
    form->ButtonModPeseeClick();
    form->ButtonCopieClick();
    QTest::qWait(50);
    EXPECT_FALSE(anything.shown);
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 0);
    // The failed read must not leave half a record behind: even the aircraft's number is empty.
    EXPECT_TRUE(dm->PeseeEncours.PESEE_AVION_ID.isEmpty());
}

} // namespace

namespace {

TEST_F(Weighings, ANewWeighingSavedOnTheSheetReopensAsTyped)
{
    consult("1");
    bool saved = false;
    // Saves from inside act, while the sheet is open. The snapshot was taken before the typing, so
    // opened still describes an unsaved weighing.
    const SheetSeen opened = openSheet(addChoosing(typeId), [&](TFormPesee& f) {
        for (int row = 1; row <= 3; ++row)
            typeIntoCell(f.AdvStringGrid1, 1, row, row == 3 ? "100" : "300");
        f.EditLieu->setText("LFPN");
        f.EditVar1->setText("2.1");
        saved = f.ButtonsaveClick();
    });
    EXPECT_EQ(opened.weighingId, "");
    ASSERT_TRUE(saved) << messages.texts().join('\n').toStdString();
    // The header and the one saved weighing: the list was read again without a new call of
    // consult.
    ASSERT_EQ(form->AdvStringGridPesee->rowCount(), 2) << "the list shows the saved weighing";
    const QString id = form->AdvStringGridPesee->cellText(0, 1);
    EXPECT_EQ(form->AdvStringGridPesee->cellText(7, 1), "Non");

    select(id);
    QString scale2, scale3, measured;
    const SheetSeen reopened = openSheet([this] { form->ButtonModPeseeClick(); },
                                         [&](TFormPesee& f) {
                                             // look reads only the first wheel, so the other two
                                             // are read here to show that the whole scale grid was
                                             // stored.
                                             scale2 = f.AdvStringGrid1->grid().text(1, 2);
                                             scale3 = f.AdvStringGrid1->grid().text(1, 3);
                                             measured = f.STMasseMesuree->text();
                                         });
    EXPECT_EQ(reopened.weighingId, id);
    EXPECT_EQ(reopened.date, QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(reopened.place, "LFPN");
    EXPECT_EQ(reopened.var1, "2.1000");
    EXPECT_EQ(reopened.scale1, "300.00");
    EXPECT_EQ(scale2, "300.00");
    EXPECT_EQ(scale3, "100.00");
    EXPECT_EQ(measured, "700.00");
    // This label was not edited, so it is still the one that the type supplied.
    EXPECT_EQ(reopened.levelling, type.TYPEPESEE_LIB_NIVEAU);
    EXPECT_FALSE(reopened.archived);
}

// The classic standard is the tail-wheel one: its third reading is the
// tail wheel's, and the sheet says so.
TEST_F(Weighings, ANewWeighingOfTheClassicStandardIsWeighedOnItsTailWheel)
{
    TTypePesee classic;
    for (const TTypePesee& t : standardWeighingTypes(dm->ModeleDir))
        if (t.TYPEPESEE_LIB == "Standard pour train classique")
            classic = t;
    // Found by label and not by position. If no type matches, classic keeps its empty label and
    // the test stops here.
    ASSERT_FALSE(classic.TYPEPESEE_LIB.isEmpty());
    const QString classicId = storeType(classic);
    consult("1");
    QString gear, thirdWheel, tail;
    openSheet(addChoosing(classicId), [&](TFormPesee& f) {
        // Only the third wheel gets a reading, so the 45.00 expected in column 3 of that row can
        // come from nowhere else.
        typeIntoCell(f.AdvStringGrid1, 1, 3, "45");
        gear = f.StTypeTrain->text();
        thirdWheel = f.AdvStringGrid1->cellText(0, 3);
        tail = f.AdvStringGrid1->cellText(3, 3);
    });
    EXPECT_EQ(gear, "Classique");
    EXPECT_EQ(thirdWheel, "Roue AR");
    EXPECT_EQ(tail, "45.00");
}

} // namespace

namespace {

// Workstation B deletes, after A showed the aircraft, what a button of A
// works on: the weighing chosen ("M", "C"), the reference weighing "+"
// starts from, or the type chosen in "+"'s picker. A opens nothing, says
// why, and its list no longer shows the weighing gone.
TEST_F(Weighings, WhatAnotherWorkstationDeletedOpensNothingAndLeavesTheList)
{
    const std::unique_ptr<TDataModule1> b = anotherWorkstation();
    ASSERT_TRUE(b);
    const QString weighingGone = "Cette pesée n'existe plus : elle a été supprimée depuis un autre poste.";
    enum class Press { Modify, Copy, NewFromReference, NewOfType };
    const struct Case {
        const char* name;
        Press press;
        QString said;
    } cases[] = {
        {"M", Press::Modify, weighingGone},
        {"C", Press::Copy, weighingGone},
        {"+ from the reference weighing", Press::NewFromReference,
         "La dernière pesée archivée de cet appareil n'existe plus : elle a été supprimée depuis un autre poste."},
        {"+ of a type", Press::NewOfType, "Ce type de pesée n'existe plus : il a été supprimé depuis un autre poste."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is stored anew for each case, because each one deletes a different record and
        // the end of the loop empties the tables.
        addAircraft("9", "F-BZZZ");
        TTypePesee other = standardWeighingTypes(dm->ModeleDir).at(0);
        const QString otherId = storeType(other);
        TPesee ofOther = weighingOfType(other, otherId);
        // Three weighings of the shown aircraft are stored: this one of the other type, the
        // archived reference and a newer open one. Each case removes exactly one of them.
        ASSERT_TRUE(dm->UpdatePeseeById(ofOther, "insert"));
        const QString reference = storeWeighing("03/04/2022", "LFPN");
        ASSERT_TRUE(dm->ArchiverPeseeById(reference));
        const QString chosen = storeWeighing("05/05/2023", "LFPT");
        consult("1");
        ASSERT_EQ(form->StIdDerPesee->text(), reference);

        // Deletes through the second data module, so the first one is not told. Only the id is
        // filled in on an otherwise blank record.
        const auto deleteWeighingOnB = [&](const QString& id) {
            TPesee gone = b->InitPesee();
            gone.PESEE_ID = id;
            ASSERT_TRUE(b->UpdatePeseeById(gone, "delete"));
        };
        QString dead;
        messages.clear();
        {
            // Both watchers stay in place for whichever button is pressed, and end with this
            // block, before openSheet below sets up its own.
            WhenShown<TFormPesee> sheet([](TFormPesee&) {});
            WhenShown<TAircraftSearchNameForm> aircraftPicker([](TAircraftSearchNameForm&) {});
            switch (c.press) {
            case Press::Modify:
            case Press::Copy:
                dead = chosen;
                // Selected first and deleted second: the button then works on an id that was valid
                // when it was chosen.
                select(chosen);
                deleteWeighingOnB(chosen);
                QTest::mouseClick(c.press == Press::Modify ? form->ButtonModPesee : form->ButtonCopie, Qt::LeftButton);
                break;
            case Press::NewFromReference:
                dead = reference;
                // The form still shows this weighing as its reference, having read it in consult.
                // Pressing "+" for its type is what reveals that it is gone.
                deleteWeighingOnB(reference);
                addChoosing(typeId)();
                break;
            case Press::NewOfType: {
                // B deletes the type, and its weighings with it, while A's
                // picker still lists it.
                dead = ofOther.PESEE_ID;
                WhenShown<TFormChoixTypePesee> picker([&](TFormChoixTypePesee& p) {
                    TTypePesee gone = b->InitTypepesee();
                    gone.TYPEPESEE_ID = otherId;
                    ASSERT_TRUE(b->UpdateTypePeseeById(gone, "delete"));
                    p.AdvStringGrid1DblClickCell(rowOf(p.AdvStringGrid1, otherId), 0);
                });
                QTest::mouseClick(form->ButtonAddPesee, Qt::LeftButton);
                EXPECT_TRUE(picker.shown);
                break;
            }
            }
            QTest::qWait(50);
            EXPECT_FALSE(sheet.shown);
            EXPECT_FALSE(aircraftPicker.shown);
        }
        // Exactly one message per case, and it names what was deleted: the weighing, the reference
        // or the type.
        EXPECT_EQ(messages.texts(), QStringList{c.said});
        EXPECT_EQ(rowOf(form->AdvStringGridPesee, dead), 0) << "the row of the weighing gone";
        // The other two weighings must still be listed, so a list that was simply emptied would
        // fail here.
        for (const QString& kept : {reference, chosen, ofOther.PESEE_ID})
            if (kept != dead) {
                EXPECT_GT(rowOf(form->AdvStringGridPesee, kept), 0) << kept.toStdString();
            }
        EXPECT_EQ(form->Labelidpesee->text(), "");
        EXPECT_TRUE(dm->PeseeEncours.PESEE_ID.isEmpty() && dm->PeseeEncours.TYPEPESEE.TYPEPESEE_ID.isEmpty());
        EXPECT_TRUE(dm->idsearch.isEmpty());
        EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_AVION_ID = 9"), 0) << "nothing copied";
        // Three weighings were stored and one was deleted.
        EXPECT_EQ(countFromElsewhere("TBPESEE"), 2);
        // Read again, the aircraft has no reference weighing left: "+" of
        // that type now starts from the type.
        if (c.press == Press::NewFromReference) {
            EXPECT_EQ(form->StIdDerPesee->text(), "");
            const SheetSeen seen = openSheet(addChoosing(typeId));
            EXPECT_EQ(seen.levelling, type.TYPEPESEE_LIB_NIVEAU);
        }
        // Weighing types stay from one case to the next. That does no harm, since storeType
        // returns a new id that the next case uses.
        admin({"DELETE FROM TBPESEE", "DELETE FROM TBAVION WHERE AVION_ID = 9"});
    }
}

} // namespace
