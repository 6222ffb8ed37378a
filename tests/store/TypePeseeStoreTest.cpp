/*
 * Checks how TTypePesee records are stored, read back, listed, browsed and replaced as a whole by
 * the standard set. Records go in through UpdateTypePeseeById, which takes an operation word and
 * fills in the new identifier, and come back through GetTypePeseeById or ChargeListeTypePesee,
 * which also write pictures into the image folder. The StandardTypes tests add a set of model
 * files and check that EnregTypePeseeDefaut either replaces both table and generator or leaves
 * both as they were.
 */
#include "BrowsingCases.h"
#include "store/Pictures.h"
#include "store/StandardTypes.h"
#include "store/grid/GridFile.h"
#include "store/standard/StandardTypeTable.h"
#include "support/ConnectedModule.h"
#include "support/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <map>

using namespace zentrova;

namespace {

class TypeStore : public test::ConnectedModule {
protected:
    // A record ready to insert, with the identifier left for the insert to fill in. Some fields
    // are untidy on purpose, such as the spaces around "=" and the decimal comma in 1,85, so that
    // reading back shows what gets normalised.
    TTypePesee sample()
    {
        TTypePesee t = dm->InitTypepesee();
        t.TYPEPESEE_LIB = "Robin DR400";
        t.TYPEPESEE_IDTYPETRAIN = "0";
        t.TYPEPESEE_FORMUL1 = "D  =  ";
        t.TYPEPESEE_FORMUL2 = "d=";
        t.TYPEPESEE_FORMUL4 = "D2=p1.D/M";
        t.TYPEPESEE_FORMUL5 = "x = d-D2";
        t.TYPEPESEE_LIBFORMUL1 = "Empattement";
        t.TYPEPESEE_ABS_MINI = "2.4";
        t.TYPEPESEE_ORD_MAXI = "1250";
        t.TYPEPESEE_NB_X_MINEUR = "10";
        t.TYPEPESEE_VAL_VAR1 = "1,85";
        return t;
    }

    // Saves a plain coloured picture in the image folder and returns its full path, ready for
    // TYPEPESEE_IMAGE_FILENAME. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    QString jpeg(const QString& name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB888);
        image.fill(QColor(40, 90, 160));
        const QString path = dm->appimagedir + name;
        EXPECT_TRUE(image.save(path, "JPEG", 90));
        return path;
    }
};

} // namespace

TEST_F(TypeStore, WritesReadsAndNormalisesLabels)
{
    TTypePesee t = sample();
    t.TYPEPESEE_IMAGE_FILENAME = jpeg("schema.jpg", 200, 100);
    GridModel envelope(3, 4);
    envelope.setText(1, 1, "2.05");
    t.TYPEPESEE_GRID_EVELOP = dm->appbindir + "env.bin";
    ASSERT_TRUE(SaveToBinFile(envelope, t.TYPEPESEE_GRID_EVELOP));
    // The operation word is accepted in any of the spellings used here, "INSERT", "update" and
    // "Delete", so case does not matter.
    ASSERT_TRUE(dm->UpdateTypePeseeById(t, "INSERT")) << t.MSG.toStdString();
    // The identifier is written into the caller's record, and the generator of a fresh database
    // starts by giving 1.
    EXPECT_EQ(t.TYPEPESEE_ID, "1");

    bool trtok = false;
    // Action 0 reads exactly the identifier given; other action values browse from it.
    const TTypePesee back = dm->GetTypePeseeById("1", 0, true, trtok);
    EXPECT_TRUE(trtok);
    EXPECT_EQ(back.CR, "0");
    EXPECT_EQ(back.TYPEPESEE_LIB, "Robin DR400");
    EXPECT_EQ(back.TYPEPESEE_FORMUL1, "D="); // spaces around "=" go
    EXPECT_EQ(back.TYPEPESEE_FORMUL5, "x=d-D2");
    EXPECT_EQ(back.TYPEPESEE_ABS_MINI, "2.4");
    EXPECT_EQ(back.TYPEPESEE_ORD_MAXI, "1250");
    EXPECT_EQ(back.TYPEPESEE_VAL_VAR1, "1.85");
    // The picture comes back under a name built from the identifier, not under the name of the
    // file it was stored from.
    EXPECT_EQ(back.TYPEPESEE_IMAGE_FILENAME, dm->appimagedir + "typepesee_1.jpg");
    EXPECT_EQ(test::readFile(back.TYPEPESEE_IMAGE_FILENAME), test::readFile(t.TYPEPESEE_IMAGE_FILENAME));
    EXPECT_EQ(back.TYPEPESEE_GRID_EVELOP, dm->appworkdir + "typepesee_1_enveloppe.bin");

    // an update without its files clears picture and envelope
    TTypePesee changed = back;
    // This file was never created. Naming a missing file has the same effect as naming none, so
    // the stored picture is cleared and the working copy from the earlier read has to disappear as
    // well.
    changed.TYPEPESEE_IMAGE_FILENAME = dm->appimagedir + "gone.jpg";
    changed.TYPEPESEE_GRID_EVELOP.clear();
    ASSERT_TRUE(dm->UpdateTypePeseeById(changed, "update"));
    const TTypePesee cleared = dm->GetTypePeseeById("1", 0, true, trtok);
    EXPECT_TRUE(cleared.TYPEPESEE_IMAGE_FILENAME.isEmpty());
    EXPECT_TRUE(cleared.TYPEPESEE_GRID_EVELOP.isEmpty());
    EXPECT_FALSE(QFile::exists(dm->appimagedir + "typepesee_1.jpg"));

    // an identifier that does not exist: empty record, no working file
    const TTypePesee none = dm->GetTypePeseeById("42", 0, true, trtok);
    EXPECT_TRUE(trtok);
    // Finding no row counts as a successful read, with trtok true and CR "0". The empty
    // TYPEPESEE_ID is what tells a caller that nothing was found.
    EXPECT_EQ(none.CR, "0");
    EXPECT_TRUE(none.TYPEPESEE_ID.isEmpty());
    EXPECT_FALSE(QFile::exists(dm->appimagedir + "typepesee_42.jpg"));

    // delete with an empty identifier deletes nothing
    TTypePesee blank = dm->InitTypepesee();
    dm->UpdateTypePeseeById(blank, "delete");
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 1);
    TTypePesee one = dm->InitTypepesee();
    one.TYPEPESEE_ID = "1";
    ASSERT_TRUE(dm->UpdateTypePeseeById(one, "Delete"));
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 0);
}

TEST_F(TypeStore, ListsTypesWithDetailAndThumbnail)
{
    GridModel grid;
    bool trtok = false;
    EXPECT_EQ(dm->ChargeListeTypePesee(grid, true, trtok), 0);
    ASSERT_EQ(grid.rowCount(), 1);
    // Cells are addressed by column and then row. Row 0 holds the headings, so an empty table
    // still gives one row.
    EXPECT_EQ(grid.text(3, 0), "Schéma");
    EXPECT_EQ(grid.colWidth(3), 400);

    TTypePesee t = sample();
    t.TYPEPESEE_IMAGE_FILENAME = jpeg("big.jpg", 800, 420);
    ASSERT_TRUE(dm->UpdateTypePeseeById(t, "insert"));
    TTypePesee bare = sample();
    ASSERT_TRUE(dm->UpdateTypePeseeById(bare, "insert"));

    dm->ChargeListeTypePesee(grid, true, trtok);
    ASSERT_TRUE(trtok);
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.rowHeight(1), 180);
    // The list keeps the spaces inside a label, giving "D  =" followed directly by its value 1.85,
    // whereas GetTypePeseeById returns the same label as "D=". Formulas that are empty still take
    // up their separators.
    EXPECT_EQ(grid.text(2, 1), "Empattement\rD  =1.85\r\rd=\r\r\r\rD2=p1.D/M\r\rx = d-D2");
    const QString thumb = dm->appimagedir + "typ_pesee_1_thumb.jpg";
    EXPECT_EQ(grid.picture(3, 1), thumb);
    // The thumbnail is 390 wide and keeps the proportions: 420 * 390 / 800 is 204.75, rounded to
    // 205.
    EXPECT_EQ(QImageReader(thumb).size(), QSize(390, 205));
    EXPECT_TRUE(grid.picture(3, 2).isEmpty());
}

// The type list and the type editor read the pictures into the image
// folder that every run shares: reading again leaves them as they are, a
// changed picture replaces its files whole, a removed one removes them.
TEST_F(TypeStore, SharedPicturesAreReplacedOnlyWhenTheyChange)
{
    TTypePesee t = sample();
    t.TYPEPESEE_IMAGE_FILENAME = jpeg("big.jpg", 800, 420);
    ASSERT_TRUE(dm->UpdateTypePeseeById(t, "insert"));
    // The list and the editor keep separate copies: the list writes typ_pesee_ files with a
    // thumbnail, and GetTypePeseeById writes the typepesee_ file.
    const QString picture = dm->appimagedir + "typ_pesee_" + t.TYPEPESEE_ID + ".jpg";
    const QString thumb = dm->appimagedir + "typ_pesee_" + t.TYPEPESEE_ID + "_thumb.jpg";
    const QString edited = dm->appimagedir + "typepesee_" + t.TYPEPESEE_ID + ".jpg";
    const std::unique_ptr<TDataModule1> second = anotherWorkstation();
    GridModel grid;
    bool trtok = false;
    // Refreshes all three files through one module. An ASSERT that fails in here ends only the
    // lambda, and the test itself goes on.
    const auto readAll = [&](TDataModule1& run) {
        run.ChargeListeTypePesee(grid, true, trtok);
        ASSERT_TRUE(trtok);
        ASSERT_EQ(run.GetTypePeseeById(t.TYPEPESEE_ID, 0, true, trtok).TYPEPESEE_IMAGE_FILENAME, edited);
    };

    readAll(*dm);
    ASSERT_EQ(grid.picture(3, 1), thumb);
    // Identities are recorded after the first read and compared once both modules have read the
    // unchanged picture again. Equal content would not be enough, since a rewrite with the same
    // bytes must also be noticed.
    std::map<QString, test::FileIdentity> first;
    for (const QString& file : {picture, thumb, edited}) {
        ASSERT_TRUE(test::ageFile(file)) << file.toStdString();
        first[file] = test::fileIdentity(file);
    }
    readAll(*second);
    readAll(*dm);
    for (const QString& file : {picture, thumb, edited})
        EXPECT_EQ(test::fileIdentity(file), first[file]) << file.toStdString();

    // The old thumbnail stays open while it is being replaced, as it would in a run that is
    // displaying it. Going back to the start lets the later readAll return the whole file again.
    QFile shown(thumb);
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    const QByteArray oldThumb = shown.readAll();
    ASSERT_TRUE(shown.seek(0));
    t.TYPEPESEE_IMAGE_FILENAME = jpeg("other.jpg", 400, 400);
    ASSERT_TRUE(dm->UpdateTypePeseeById(t, "update"));
    readAll(*second);
    // A square picture shrinks from 400 to 390 on both sides.
    EXPECT_EQ(QImageReader(thumb).size(), QSize(390, 390));
    EXPECT_EQ(test::readFile(picture), test::readFile(dm->appimagedir + "other.jpg"));
    EXPECT_EQ(test::readFile(edited), test::readFile(picture));
    // A new inode shows that a new file took the place of the old one. Writing into the existing
    // file would keep the inode and change what the open handle reads.
    for (const QString& file : {picture, thumb, edited})
        EXPECT_NE(test::fileIdentity(file).inode, first[file].inode) << file.toStdString();
    EXPECT_EQ(shown.readAll(), oldThumb);

    t.TYPEPESEE_IMAGE_FILENAME.clear();
    ASSERT_TRUE(dm->UpdateTypePeseeById(t, "update"));
    dm->ChargeListeTypePesee(grid, true, trtok);
    EXPECT_TRUE(grid.picture(3, 1).isEmpty());
    EXPECT_TRUE(dm->GetTypePeseeById(t.TYPEPESEE_ID, 0, true, trtok).TYPEPESEE_IMAGE_FILENAME.isEmpty());
    for (const QString& file : {picture, thumb, edited})
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    // Hidden files are listed too, so a temporary file left behind by a replacement would make
    // this fail. Only the two source pictures may remain.
    EXPECT_EQ(QDir(dm->appimagedir).entryList(QDir::Files | QDir::Hidden), QStringList({"big.jpg", "other.jpg"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TypeStore, BrowsesByActionAtBothEnds)
{
    QStringList ids;
    // Three inserts in a row give a first, a middle and a last identifier, which the shared
    // browsing cases need to test movement past either end. The lambda reduces each read to the
    // three values those cases compare.
    for (int i = 0; i < 3; ++i) {
        TTypePesee t = sample();
        ASSERT_TRUE(dm->UpdateTypePeseeById(t, "insert"));
        ids << t.TYPEPESEE_ID;
    }
    test::expectBrowsesAtBothEnds(ids[0], ids[1], ids[2], [&](const QString& id, int action) {
        bool trtok = false;
        const TTypePesee got = dm->GetTypePeseeById(id, action, true, trtok);
        return test::BrowseResult{trtok, got.TYPEPESEE_ID, got.CR};
    });
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TypeStore, AnUnknownOperationWordWritesNothing)
{
    TTypePesee t = sample();
    ASSERT_TRUE(dm->UpdateTypePeseeById(t, "insert"));
    for (const QString word : {"upsert", "", "remove"}) {
        TTypePesee changed = t;
        changed.TYPEPESEE_LIB = "Changed";
        EXPECT_FALSE(dm->UpdateTypePeseeById(changed, word)) << word.toStdString();
    }
    // The two counts together rule out each kind of write: an update would lose the old label, an
    // insert would make two rows, and a delete would leave none.
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE", "TYPEPESEE_LIB = 'Robin DR400'"), 1);
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 1);
}

namespace {

// The standard set over a modele folder that holds every file it names.
class StandardTypes : public TypeStore {
protected:
    void SetUp() override
    {
        TypeStore::SetUp();
        for (const TTypePesee& t : standardWeighingTypes(dm->ModeleDir))
            for (const QString& f : {t.TYPEPESEE_IMAGE_FILENAME, t.TYPEPESEE_GRID_EVELOP})
                if (!f.isEmpty()) {
                    // One letter of content is enough, because these tests depend on the files
                    // being present and not on what they show. lastFile ends up as the last one
                    // named by the set.
                    test::writeFile(f, "x");
                    lastFile = f;
                }
    }

    // One type of the operator's own, with the generator well past it.
    void ownType()
    {
        TTypePesee t = sample();
        ASSERT_TRUE(dm->UpdateTypePeseeById(t, "insert"));
        // The own type has identifier 1, while the generator is left at 15 and will give 16 next.
        // A reset to the size of the standard set therefore cannot go unnoticed.
        admin({"ALTER SEQUENCE GEN_IDTYPEPESEE RESTART WITH 15"});
    }

    // The table and generator as another workstation sees them.
    void expectOwnTypeOnly()
    {
        EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 1);
        EXPECT_EQ(countFromElsewhere("TBTYPEPESEE", "TYPEPESEE_LIB = 'Robin DR400'"), 1);
        // GEN_ID with a step of 0 reads the value without advancing it. It is checked apart from
        // the rows because steps made with GEN_ID are not undone by a rollback, so correct rows
        // alone would prove nothing about the generator.
        EXPECT_EQ(scalarFromElsewhere("SELECT GEN_ID(GEN_IDTYPEPESEE, 0) FROM RDB$DATABASE").toInt(), 15);
    }

    QString lastFile;
};

} // namespace

TEST_F(StandardTypes, RefusedWhileTheDatabaseHoldsWeighings)
{
    ownType();
    // The weighing refers to type 1, the operator's own, which a replacement of the table would
    // take away from under it.
    admin({"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT) VALUES (1, 'F-GKEP')",
           "INSERT INTO TBPESEE (PESEE_ID, PESEE_AVION_ID, PESEE_TYPEPESEE_ID) VALUES (1, 1, 1)"});
    EXPECT_FALSE(dm->EnregTypePeseeDefaut(true));
    EXPECT_EQ(messages.texts(), QStringList{"La base contient des pesées : les types de pesée standard ne peuvent pas "
                                            "remplacer les types existants."});
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
    expectOwnTypeOnly();
}

TEST_F(StandardTypes, AFailedInsertLeavesTableAndGeneratorAsTheyWere)
{
    ownType();
    // The trigger refuses a single label of the set, so the operation fails during the inserts and
    // not in the checks made beforehand.
    admin({"CREATE EXCEPTION NO_EXTRA 'extra refused'",
           "CREATE TRIGGER TBTYPEPESEE_REFUSE FOR TBTYPEPESEE BEFORE INSERT AS BEGIN "
           "IF (NEW.TYPEPESEE_LIB = 'Extra 200') THEN EXCEPTION NO_EXTRA; END"});
    EXPECT_FALSE(dm->EnregTypePeseeDefaut(true));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Erreur ")) << messages.shown[0].text.toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains("extra refused"));
    // The quoted statement is the insert itself, in form Two, which places the trigger's message
    // before it.
    EXPECT_TRUE(messages.shown[0].text.contains("\rdans INSERT INTO TBTYPEPESEE\r\n"));
    EXPECT_FALSE(dm->IBTransaction.active());
    expectOwnTypeOnly();
}

TEST_F(StandardTypes, ACommitRefusedAfterTheGeneratorLeavesEverythingAsItWas)
{
    ownType();
    // This trigger lets the inserts run and raises its exception only when the transaction
    // commits. The condition on the label keeps other commits working, including that of the own
    // type inserted further down.
    admin({"CREATE EXCEPTION NO_COMMIT 'commit refused'",
           "CREATE TRIGGER REFUSE_STANDARD_COMMIT ON TRANSACTION COMMIT AS BEGIN "
           "IF (EXISTS (SELECT 1 FROM TBTYPEPESEE WHERE TYPEPESEE_LIB = 'Extra 200')) THEN EXCEPTION NO_COMMIT; END"});
    // database triggers are taken at attachment
    dm->IBDatabase.close();
    ASSERT_TRUE(dm->IBDatabase.open());
    EXPECT_FALSE(dm->EnregTypePeseeDefaut(true));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains("commit refused")) << messages.shown[0].text.toStdString();
    expectOwnTypeOnly();
    // and the module itself goes on from the state before
    bool trtok = false;
    // With an empty identifier, action 2 still finds the one row of the table, so the module has a
    // usable transaction after the refused commit.
    EXPECT_EQ(dm->GetTypePeseeById("", 2, true, trtok).TYPEPESEE_LIB, "Robin DR400");
    EXPECT_TRUE(trtok);
    TTypePesee next = sample();
    ASSERT_TRUE(dm->UpdateTypePeseeById(next, "insert")) << next.MSG.toStdString();
    // 16 follows the 15 that was there before, so the failed run left no trace in the numbering.
    EXPECT_EQ(next.TYPEPESEE_ID, "16");
}

TEST_F(StandardTypes, ARoleMemberIsToldTheGeneratorNeedsTheOwner)
{
    ownType();
    admin({"GRANT ZENTROVA TO MARC"});
    // A second module over the same folders and database, logged in through the role instead of as
    // the owner. The role is enough to connect and to get as far as the generator.
    TDataModule1 member(scratch.folders());
    member.IBDatabase.setDatabaseName(db);
    member.IBDatabase.setParams("MARC", "x", member.SQLROLECHOISI);
    ASSERT_TRUE(member.IBDatabase.open()) << member.IBDatabase.lastError().toStdString();

    EXPECT_FALSE(member.EnregTypePeseeDefaut(true));
    ASSERT_EQ(messages.shown.size(), 1);
    const QString text = messages.shown[0].text;
    EXPECT_TRUE(text.startsWith("Seul le propriétaire de la base peut réinitialiser le générateur gen_idtypepesee : "
                                "les types de pesée standard n'ont pas été enregistrés.\rErreur "))
        << text.toStdString();
    // The generator is to be set to the number of standard types, which is also the highest
    // identifier the set uses.
    EXPECT_TRUE(
        text.contains(QStringLiteral("\rdans SET GENERATOR gen_idtypepesee TO %1\r\n").arg(standardTypeTable().size())))
        << text.toStdString();
    member.IBDatabase.close();
    expectOwnTypeOnly();
}

TEST_F(StandardTypes, NeedEveryFileThenReplaceTheTable)
{
    // Removing the last file named makes the check go through the whole set before it can find the
    // gap.
    QFile::remove(lastFile);
    // The function needs a record it can modify, which a temporary cannot provide. Dereferencing
    // the unique_ptr gives one that lives until the statement ends.
    ASSERT_TRUE(dm->UpdateTypePeseeById(*std::make_unique<TTypePesee>(sample()), "insert"));
    EXPECT_FALSE(dm->EnregTypePeseeDefaut(true));
    EXPECT_EQ(messages.texts(), QStringList{lastFile + " est absent"});
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), 1); // untouched

    test::writeFile(lastFile, "x");
    ASSERT_TRUE(dm->EnregTypePeseeDefaut(true));
    const int standard = int(standardTypeTable().size());
    EXPECT_EQ(countFromElsewhere("TBTYPEPESEE"), standard);
    // A lowest identifier of 1, with the lookups up to the table size further down, shows that the
    // set is numbered without gaps and the earlier row is gone.
    EXPECT_EQ(scalarFromElsewhere("SELECT MIN(TYPEPESEE_ID) FROM TBTYPEPESEE").toInt(), 1);
    bool trtok = false;
    const TTypePesee da40 = dm->GetTypePeseeById("4", 0, true, trtok);
    EXPECT_EQ(da40.TYPEPESEE_LIB, "Diamond DA40");
    EXPECT_EQ(da40.TYPEPESEE_FORMUL2, "X1lh=");
    EXPECT_EQ(da40.TYPEPESEE_VAL_VAR2, "2.735");
    EXPECT_EQ(da40.TYPEPESEE_ABS_MINI, "2.4");
    EXPECT_EQ(da40.TYPEPESEE_LEGORD, "Masse");
    const TTypePesee hk36 = dm->GetTypePeseeById("10", 0, true, trtok);
    EXPECT_EQ(hk36.TYPEPESEE_LIB, "Diamond HK36 Tricycle");
    // A standard type may name no picture, and then it reads back with an empty file name.
    EXPECT_TRUE(hk36.TYPEPESEE_IMAGE_FILENAME.isEmpty());
    // the gear as the table gives it, each tail-wheel type "1"
    for (int id = 1; id <= standard; ++id)
        EXPECT_EQ(dm->GetTypePeseeById(QString::number(id), 0, true, trtok).TYPEPESEE_IDTYPETRAIN,
                  standardTypeTable().at(id - 1).tailWheel ? "1" : "0")
            << id;
    EXPECT_EQ(dm->GetTypePeseeById("2", 0, true, trtok).TYPEPESEE_IDTYPETRAIN, "1"); // the classic standard
    // the Archer III chart is tall enough for its envelope; the other PA28s keep theirs
    EXPECT_EQ(dm->GetTypePeseeById("8", 0, true, trtok).TYPEPESEE_ORD_MAXI, "1200");
    EXPECT_EQ(dm->GetTypePeseeById("7", 0, true, trtok).TYPEPESEE_ORD_MAXI, "1150");

    // the generator follows the set: the next type of the operator's own comes after it
    EXPECT_EQ(scalarFromElsewhere("SELECT GEN_ID(GEN_IDTYPEPESEE, 0) FROM RDB$DATABASE").toInt(), standard);
    // Numbering continues directly after the set, so a new type cannot collide with a standard
    // one.
    TTypePesee own = sample();
    ASSERT_TRUE(dm->UpdateTypePeseeById(own, "insert"));
    EXPECT_EQ(own.TYPEPESEE_ID, QString::number(standard + 1));
}
