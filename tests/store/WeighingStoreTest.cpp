/*
 * Stores, reads, browses, lists, archives and deletes weighings through the data module on a
 * connected database. weighing() inserts a record and read() fetches it; a test then changes the
 * fields and hands the record back to UpdatePeseeById. The record does not hold its grids but file
 * paths: an update loads those files into the database, and a read writes them out again under
 * appworkdir and returns the new paths. Results are checked through the module, or by direct
 * queries on the tables where a failed write must have left no trace.
 */
#include "BrowsingCases.h"
#include "platform/WorkingFile.h"
#include "store/grid/GridFile.h"
#include "support/ConnectedModule.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <thread>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// Two aircraft and a type; weighings are added per test.
class WeighingStore : public test::ConnectedModule {
protected:
    void SetUp() override
    {
        // The base class goes first: the statements below need its database.
        ConnectedModule::SetUp();
        // The aircraft are given their identifiers here instead of drawing them, so the sequence
        // is set by hand. The second aircraft has neither type nor maximum mass.
        admin(
            {"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID, TYPEPESEE_LIB, TYPEPESEE_FORMUL4, TYPEPESEE_FORMUL1) "
             "VALUES (1, 'DR400', 'D2=p1.D/M', 'D =')",
             "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW) VALUES (1, 'F-AAAA', 'DR400', 1000)",
             "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT) VALUES (2, 'F-BBBB')",
             "ALTER SEQUENCE GEN_IDAVION RESTART WITH 2"});
    }

    // Inserts a weighing of type 1 and returns the identifier that the insert left in the record.
    // The other values follow from the arguments: aircraft 1 at 600 gets the place LF1 and a
    // corrected mass of 610.
    QString weighing(const QString& aircraft, const QString& date, double mass)
    {
        TPesee p = dm->InitPesee();
        p.PESEE_AVION_ID = aircraft;
        p.PESEE_TYPEPESEE_ID = "1";
        p.PESEE_DATE = date;
        p.PESEE_LIEU = "LF" + aircraft;
        p.PESEE_BARCH = "N";
        p.PESEE_MASSE = QString::number(mass);
        p.PESEE_MASSE_CORR = QString::number(mass + 10);
        // A decimal comma, which is read back as a point.
        p.PESEE_ABS_MINI = "2,05";
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        return p.PESEE_ID;
    }

    // Action 0 reads the weighing with this very identifier, without stepping to a neighbour.
    TPesee read(const QString& id)
    {
        bool trtok = false;
        TPesee p = dm->GetPeseeById(id, 0, true, trtok);
        EXPECT_TRUE(trtok);
        return p;
    }
};

} // namespace

TEST_F(WeighingStore, PreviousWeighingByDateThenIdentifierOfTheSameAircraft)
{
    const QString first = weighing("1", "01/01/2020", 600);
    const QString other = weighing("2", "01/06/2020", 900); // another aircraft, in between
    const QString sameDayA = weighing("1", "01/01/2021", 610);
    const QString sameDayB = weighing("1", "01/01/2021", 620);
    // It has the highest identifier and the earliest date, so an order by identifier alone would
    // fail the first two cases.
    const QString older = weighing("1", "15/12/2019", 590); // entered last, dated first

    const struct {
        QString id;
        QString previousMass;
        QString previousDate;
    } cases[] = {
        {older, "0.00", ""}, // the first of its aircraft
        {first, "590.00", "15/12/2019"},
        {sameDayA, "600.00", "01/01/2020"}, // the other aircraft never counts
        {sameDayB, "610.00", "01/01/2021"}, // same date: the lower identifier comes before
        {other, "0.00", ""},
    };
    for (const auto& c : cases) {
        const TPesee p = read(c.id);
        EXPECT_EQ(p.PREC_PESEE_MASSE, c.previousMass) << c.id.toStdString();
        EXPECT_EQ(p.PREC_PESEE_DATE, c.previousDate) << c.id.toStdString();
        // The place of the previous weighing must be empty exactly when there is no previous
        // weighing.
        EXPECT_EQ(p.PREC_PESEE_LIEU.isEmpty(), c.previousDate.isEmpty());
    }
}

TEST_F(WeighingStore, ReadsTheWeighingWithItsTypeAircraftAndGrids)
{
    const QString id = weighing("1", "03/04/2022", 612.345);
    TPesee p = read(id);
    EXPECT_EQ(p.PESEE_ID, id);
    EXPECT_EQ(p.PESEE_DATE, "03/04/2022");
    // Masses come back with two decimals and the limits with four: 612.345 reads as 612.35, and
    // 2,05 as 2.0500.
    EXPECT_EQ(p.PESEE_MASSE, "612.35");
    EXPECT_EQ(p.PESEE_ABS_MINI, "2.0500");
    EXPECT_EQ(p.PESEE_ABS_MAXI, "0.0000"); // null
    EXPECT_EQ(p.AVION_IMMAT, "F-AAAA");
    EXPECT_EQ(p.AVION_MTOW, "1000.00");
    EXPECT_EQ(p.TYPEPESEE.TYPEPESEE_LIB, "DR400");
    EXPECT_EQ(p.TYPEPESEE.TYPEPESEE_FORMUL1, "D ="); // as stored: no "=" normalisation here
    // weighing() does not set this field; the expected value is the account of the session.
    EXPECT_EQ(p.PESEE_COPECRE, "SYSDBA");
    // null grids: empty paths and no working files
    EXPECT_TRUE(p.PESEE_GRID_PESEE.isEmpty());
    EXPECT_FALSE(QFile::exists(dm->appworkdir + "pese_" + id + ".bin"));

    // the five grids travel through their working files
    GridModel grid(3, 2);
    grid.setText(1, 1, "12.5");
    const QString file = dm->appbindir + "mine.bin";
    ASSERT_TRUE(SaveToBinFile(grid, file));
    // One file feeds two grids. Each is stored separately and comes back under a working name of
    // its own.
    p.PESEE_GRID_PESEE = file;
    p.PESEE_GRID_EVELOP = file;
    ASSERT_TRUE(dm->UpdatePeseeById(p, "update"));
    p = read(id);
    EXPECT_EQ(p.PESEE_GRID_PESEE, dm->appworkdir + "pese_" + id + ".bin");
    EXPECT_EQ(p.PESEE_GRID_EVELOP, dm->appworkdir + "enveloppe_" + id + ".bin");
    EXPECT_TRUE(p.PESEE_GRID_CORRECT.isEmpty());
    GridModel back;
    ASSERT_TRUE(LoadFromBinFile(back, p.PESEE_GRID_PESEE));
    EXPECT_EQ(back.text(1, 1), "12.5");

    // an update without the files sets the grids to null again
    p.PESEE_GRID_PESEE = dm->appbindir + "absent.bin";
    p.PESEE_GRID_EVELOP.clear();
    ASSERT_TRUE(dm->UpdatePeseeById(p, "update"));
    EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_GRID_PESEE IS NULL AND PESEE_GRID_EVELOP IS NULL"), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WeighingStore, BrowsesByActionAtBothEnds)
{
    const QString a = weighing("1", "01/01/2020", 600), b = weighing("2", "01/01/2021", 610),
                  c = weighing("1", "01/01/2022", 620);
    // The shared cases call this function with an identifier and an action, and compare whether
    // the read succeeded, which weighing came back and its CR. The weighings are not all of one
    // aircraft: b belongs to the second.
    test::expectBrowsesAtBothEnds(a, b, c, [&](const QString& id, int action) {
        bool trtok = false;
        const TPesee got = dm->GetPeseeById(id, action, true, trtok);
        return test::BrowseResult{trtok, got.PESEE_ID, got.CR};
    });
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WeighingStore, DeletesByIdentifierAndIgnoresUnknownWords)
{
    const QString kept = weighing("1", "01/01/2020", 600);
    const QString gone = weighing("1", "01/01/2021", 610);
    // The cases run in order on the same two rows, and left is the number of rows after each: the
    // unknown words leave 2, the delete leaves 1, and the delete without an identifier still
    // leaves 1 although it reports success.
    const struct {
        QString word;
        QString id;
        bool result;
        int left;
    } cases[] = {
        {"upsert", gone, false, 2},
        {"", gone, false, 2},
        {"DELETE", gone, true, 1},
        {"delete", "", true, 1}, // without an identifier nothing goes
    };
    for (const auto& k : cases) {
        // Starts from the kept weighing and then changes its identifier, so the record is complete
        // and only the word and the identifier decide what happens.
        TPesee p = read(kept);
        p.PESEE_ID = k.id;
        p.PESEE_LIEU = "changed";
        EXPECT_EQ(dm->UpdatePeseeById(p, k.word), k.result) << k.word.toStdString();
        EXPECT_EQ(countFromElsewhere("TBPESEE"), k.left) << k.word.toStdString();
    }
    // LF1 is the place weighing() stored, so the changed place never reached this row.
    EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_ID = " + kept + " AND PESEE_LIEU = 'LF1'"), 1);
}

TEST_F(WeighingStore, AGridFileThatCannotBeReadFailsTheWriteAndKeepsTheStoredGrid)
{
    const QString id = weighing("1", "03/04/2022", 612);
    TPesee p = read(id);
    GridModel grid(3, 2);
    grid.setText(1, 1, "12.5");
    p.PESEE_GRID_PESEE = dm->appbindir + "mine.bin";
    ASSERT_TRUE(SaveToBinFile(grid, p.PESEE_GRID_PESEE));
    ASSERT_TRUE(dm->UpdatePeseeById(p, "update"));

    // there, but not a file that can be read
    const QString unreadable = dm->appbindir + "folder.bin";
    // A folder under the file's name exists but cannot be opened as a file. An absent file would
    // have set the grid to null; this one has to stop the update.
    ASSERT_TRUE(QDir().mkpath(unreadable));
    p = read(id);
    p.PESEE_GRID_PESEE = unreadable;
    // Changed in the same update, so that the last check shows whether any part of the row was
    // written.
    p.PESEE_LIEU = "changed";
    EXPECT_FALSE(dm->UpdatePeseeById(p, "update"));
    EXPECT_EQ(p.CR, "-1");
    EXPECT_TRUE(p.MSG.contains(unreadable)) << p.MSG.toStdString();
    ASSERT_EQ(messages.shown.size(), 1);
    // The message shown joins the record's own MSG with the start of the statement that was being
    // run.
    EXPECT_TRUE(messages.shown[0].text.startsWith("Erreur " + p.MSG + "\rdans UPDATE TBPESEE SET\r\n"));
    EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_GRID_PESEE IS NOT NULL AND PESEE_LIEU = 'LF1'"), 1);
}

// A grid that does not reach its working file whole (a full disk) would
// open as an empty grid, and be saved so: the read fails instead, says
// why, and leaves none of the weighing's working files.
TEST_F(WeighingStore, AGridThatCannotBeWrittenToItsWorkingFileFailsTheRead)
{
    failWritesPastTheFileSizeLimit();
    const QString id = weighing("1", "03/04/2022", 612.345);
    TPesee p = read(id);
    GridModel small(3, 2);
    small.setText(1, 1, "12.5");
    // 16000 cells of seven characters each, enough to outgrow the limit set below.
    GridModel large(40, 400);
    for (int r = 0; r < large.rowCount(); ++r)
        for (int c = 0; c < large.colCount(); ++c)
            large.setText(c, r, "1234.56");
    p.PESEE_GRID_PESEE = dm->appbindir + "small.bin";
    p.PESEE_GRID_CORRECT = dm->appbindir + "large.bin";
    ASSERT_TRUE(SaveToBinFile(small, p.PESEE_GRID_PESEE));
    ASSERT_TRUE(SaveToBinFile(large, p.PESEE_GRID_CORRECT));
    // At twice the limit of 128 KiB, the large grid cannot fit, whereas the small one can.
    ASSERT_GT(QFileInfo(p.PESEE_GRID_CORRECT).size(), 256 * 1024);
    ASSERT_TRUE(dm->UpdatePeseeById(p, "update"));

    // The read joins a transaction started before the limit, so that the
    // engine itself writes nothing while it holds.
    ASSERT_TRUE(dm->IBTransaction.startTransaction());
    // Starts as true, so that the false expected below must come from the call.
    bool trtok = true;
    {
        // The block confines the limit to this one read; the second read further down needs to
        // write the large grid in full.
        const test::FileSizeLimit limit(128 * 1024);
        ASSERT_TRUE(limit.ok());
        p = dm->GetPeseeById(id, 0, false, trtok);
    }
    // The transaction was started by the test, so the test ends it.
    dm->IBTransaction.rollback();
    EXPECT_FALSE(trtok);
    EXPECT_TRUE(p.PESEE_ID.isEmpty());
    EXPECT_EQ(p.CR, "-1");
    // The text after the colon is the reason for the failure, so only the part before it is
    // compared.
    const QString unwritten = "Impossible d'écrire le fichier " + dm->appworkdir + "correct_" + id + ".bin : ";
    EXPECT_TRUE(p.MSG.startsWith(unwritten)) << p.MSG.toStdString();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Erreur : " + unwritten)) << messages.shown[0].text.toStdString();
    // The small grid's file must be gone too, not just the one that failed.
    EXPECT_EQ(QDir(dm->appworkdir).entryList(QDir::Files), QStringList{});

    // With room again, the same weighing reads whole.
    p = read(id);
    GridModel back;
    ASSERT_TRUE(LoadFromBinFile(back, p.PESEE_GRID_CORRECT));
    EXPECT_TRUE(back == large);
}

TEST_F(WeighingStore, ArchivingMakesTheReferenceAllOrNothing)
{
    const QString recent = weighing("1", "01/01/2023", 600);
    // Archived second and with the higher identifier, yet dated 2010 against 2023: the reference
    // follows the date, not the order of archiving.
    const QString older = weighing("1", "01/01/2010", 500);
    ASSERT_TRUE(dm->ArchiverPeseeById(recent));
    ASSERT_TRUE(dm->ArchiverPeseeById(older)); // older: the later one stays the reference
    EXPECT_EQ(scalarFromElsewhere("SELECT AVION_DER_PESEE_ARCH_ID FROM TBAVION WHERE AVION_ID = 1").toString(), recent);

    // a failing second statement undoes the first
    const QString third = weighing("1", "01/01/2024", 700);
    // The trigger refuses only this weighing as a reference. Being dated 2024 it is later than the
    // current one, so archiving it does try to update the aircraft and raises the exception.
    admin({"CREATE EXCEPTION NO_REFERENCE 'reference refused'",
           "CREATE TRIGGER TBAVION_REFUSE FOR TBAVION BEFORE UPDATE AS BEGIN "
           "IF (NEW.AVION_DER_PESEE_ARCH_ID = " +
               third + ") THEN EXCEPTION NO_REFERENCE; END"});
    EXPECT_FALSE(dm->ArchiverPeseeById(third));
    // The weighing was marked as archived before the aircraft was touched; N here shows that the
    // mark was rolled back.
    EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_ID = " + third + " AND PESEE_BARCH = 'N'"), 1);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains("reference refused"));
    EXPECT_TRUE(messages.shown[0].text.contains("dans MERGE INTO TBAVION U\r\n"));
}

TEST_F(WeighingStore, ListsTheWeighingsOfOneAircraft)
{
    GridModel grid;
    bool trtok = false;
    // Without an aircraft the list is empty, but the header row and its 12 columns are still laid
    // out.
    EXPECT_EQ(dm->ChargeListePesee("", grid, true, trtok), 0);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.colCount(), 12);
    EXPECT_EQ(grid.text(6, 0), "M. Corrigéee");

    const QString a = weighing("1", "01/01/2020", 600);
    weighing("2", "01/01/2020", 900);
    const QString b = weighing("1", "02/01/2020", 601.5);
    ASSERT_TRUE(dm->ArchiverPeseeById(a));
    // The result counts the weighings and not the header: 2 weighings make 3 rows, and the one of
    // aircraft 2 is left out.
    EXPECT_EQ(dm->ChargeListePesee("1", grid, true, trtok), 2);
    ASSERT_EQ(grid.rowCount(), 3);
    // The first column carries the identifier and is kept hidden by its zero width.
    EXPECT_EQ(grid.colWidth(0), 0);
    EXPECT_EQ(grid.text(0, 1), a);
    EXPECT_EQ(grid.text(7, 1), "Oui");
    EXPECT_EQ(grid.properties(2, 1)->fontColor, gridcolor::Silver); // archived rows are greyed
    EXPECT_EQ(grid.text(0, 2), b);
    EXPECT_EQ(grid.text(5, 2), "601.50");
    EXPECT_EQ(grid.properties(5, 2)->alignment, CellAlignment::Right);
    // A null pointer means that the cell has no properties of its own; the mass cell of the same
    // row has some, for its alignment.
    EXPECT_EQ(grid.properties(2, 2), nullptr); // open weighings keep the default look
}

TEST_F(WeighingStore, TwoWorkstationsInsertingAtOnceGetTheirOwnIdentifiers)
{
    // Two threads stand for two workstations: each has its own data module
    // and connection, and they insert at the same time.
    struct Inserted {
        QString avionId, immat, peseeId;
    };
    std::mutex setUp;
    // One workstation's work, run in a thread. A failure is recorded and ends only this thread,
    // leaving its list short, which the size checks after the joins then report as well.
    const auto workstation = [&](char name, QList<Inserted>& out) {
        std::unique_ptr<TDataModule1> m;
        {
            // Only the construction of the modules is taken in turn; logging in and inserting run
            // side by side.
            std::lock_guard lock(setUp);
            m = std::make_unique<TDataModule1>(scratch.folders());
        }
        if (const QString error = test::logInAsAdmin(*m, db); !error.isEmpty()) {
            ADD_FAILURE() << error.toStdString();
            return;
        }
        for (int round = 0; round < 60; ++round) {
            TAvion a = m->InitAvion();
            // The letter keeps the two threads' registrations apart, F-A0 against F-B0, so a clash
            // can only come from the identifiers.
            a.AVION_IMMAT = QStringLiteral("F-%1%2").arg(name).arg(round);
            TPesee p = m->InitPesee();
            if (!m->UpdateAvionById(a, "insert")) {
                ADD_FAILURE() << a.MSG.toStdString();
                return;
            }
            // Taken after the aircraft's insert, which settles the identifier.
            p.PESEE_AVION_ID = a.AVION_ID;
            p.PESEE_TYPEPESEE_ID = "1";
            // The place repeats the registration, so that a weighing read back can be matched to
            // the thread and round that stored it.
            p.PESEE_LIEU = a.AVION_IMMAT;
            if (!m->UpdatePeseeById(p, "insert")) {
                ADD_FAILURE() << p.MSG.toStdString();
                return;
            }
            out.append({a.AVION_ID, a.AVION_IMMAT, p.PESEE_ID});
        }
        m->IBDatabase.close();
    };
    QList<Inserted> first, second;
    // std::thread copies its arguments, so the lists are passed by std::ref to be filled in place.
    std::thread one(workstation, 'A', std::ref(first));
    std::thread two(workstation, 'B', std::ref(second));
    // The lists have no lock: each belongs to one thread until it is joined, and is read only
    // afterwards.
    one.join();
    two.join();
    ASSERT_EQ(first.size(), 60);
    ASSERT_EQ(second.size(), 60);
    for (const Inserted& i : first + second) {
        bool trtok = false;
        // If two inserts had shared an identifier, one of them would read back the other's
        // registration, for instance F-B7 where F-A7 was stored.
        EXPECT_EQ(dm->GetAvionById(i.avionId, 0, true, trtok).AVION_IMMAT, i.immat);
        const TPesee p = dm->GetPeseeById(i.peseeId, 0, true, trtok);
        EXPECT_EQ(p.PESEE_LIEU, i.immat);
        EXPECT_EQ(p.PESEE_AVION_ID, i.avionId);
    }
}
