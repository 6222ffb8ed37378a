/*
 * Checks the script that defines the database and the function that creates one from it. The first
 * tests split the script, then build an embedded database and query Firebird's system tables, its
 * foreign keys and the rights of the ZENTROVA role. The later ones make createDatabase fail, on a
 * taken name, a missing folder or a refusing fill step, and look at what remains on disk.
 * createDatabase reports by its returned text, which is empty on success.
 */
#include "store/DatabaseDefinition.h"
#include "store/FbDatabase.h"
#include "support/FirebirdServer.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace zentrova;

using test::adminScalar;

TEST(DatabaseDefinition, SplitsScriptsIntoStatements)
{
    // Comment lines and the closing semicolons are dropped and blank lines around a statement
    // trimmed, while a line break inside one is kept.
    EXPECT_EQ(splitSqlScript("-- head\nCREATE TABLE A (X INT);\n\nGRANT SELECT\n  ON A TO ROLE R;\n-- tail\n"),
              QStringList({"CREATE TABLE A (X INT)", "GRANT SELECT\n  ON A TO ROLE R"}));
    // A lower bound, so that statements can be added to the definition without touching this test.
    EXPECT_GE(databaseDefinitionStatements().size(), 20);
}

TEST(DatabaseDefinition, CreatesTheSchemaWithRoleAndRules)
{
    test::Scratch scratch;
    const QString db = test::createEmbeddedDatabase(scratch);
    EXPECT_EQ(adminScalar(db, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").toString(), "UTF8");
    // The names are listed and counted, so a missing or misspelt table shows as a number below
    // five.
    EXPECT_EQ(adminScalar(db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN "
                              "('TBPARAM','TBTYPEPESEE','TBAVION','TBPESEE','TBDEVISPIL')")
                  .toInt(),
              5);
    EXPECT_EQ(adminScalar(db, "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME IN "
                              "('GEN_IDTYPEPESEE','GEN_IDAVION','GEN_IDPESEE')")
                  .toInt(),
              3);
    // four rights on each of the five tables, usage of the three generators
    EXPECT_EQ(adminScalar(db, "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER='ZENTROVA' AND RDB$USER_TYPE=13 "
                              "AND RDB$PRIVILEGE IN ('S','I','U','D') AND RDB$OBJECT_TYPE=0")
                  .toInt(),
              20);
    EXPECT_EQ(adminScalar(db, "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER='ZENTROVA' "
                              "AND RDB$PRIVILEGE='G'")
                  .toInt(),
              3);
    // The system table gives the length in bytes, and a UTF8 column reserves four for each
    // character: 128 bytes make the 32 characters expected.
    EXPECT_EQ(adminScalar(db, "SELECT RDB$FIELD_LENGTH/4 FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                              "F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME='TBDEVISPIL' AND "
                              "RF.RDB$FIELD_NAME='DEVIS_LIB_DATA'")
                  .toInt(),
              32);

    // Referential rules between weighing types, aircraft, weighings and
    // loading-sheet rows.
    ASSERT_EQ(test::runAsAdmin(
                  db,
                  {
                      "INSERT INTO TBTYPEPESEE (TYPEPESEE_ID, TYPEPESEE_LIB) VALUES (1, 'DR400')",
                      "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT) VALUES (10, 'F-GABC')",
                      "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT) VALUES (11, 'F-GXYZ')",
                      "INSERT INTO TBPESEE (PESEE_ID, PESEE_AVION_ID, PESEE_TYPEPESEE_ID) VALUES (100, 10, 1)",
                      "INSERT INTO TBPESEE (PESEE_ID, PESEE_AVION_ID, PESEE_TYPEPESEE_ID) VALUES (101, 10, 1)",
                      "UPDATE TBAVION SET AVION_DER_PESEE_ARCH_ID = 100 WHERE AVION_ID = 10",
                      "INSERT INTO TBDEVISPIL (DEVIS_AVION_ID, DEVIS_TYPE_DATA, DEVIS_ID) VALUES (11, 'LIMITES', 1)",
                  }),
              "");
    // an aircraft that still has weighings cannot go
    EXPECT_NE(test::runAsAdmin(db, {"DELETE FROM TBAVION WHERE AVION_ID = 10"}), "");
    // its reference weighing reads empty once deleted
    ASSERT_EQ(test::runAsAdmin(db, {"DELETE FROM TBPESEE WHERE PESEE_ID = 100"}), "");
    // The aircraft row outlives the weighing it pointed to; just the reference is set to null.
    EXPECT_TRUE(adminScalar(db, "SELECT AVION_DER_PESEE_ARCH_ID FROM TBAVION WHERE AVION_ID = 10").isNull());
    // a type takes its weighings with it
    ASSERT_EQ(test::runAsAdmin(db, {"DELETE FROM TBTYPEPESEE WHERE TYPEPESEE_ID = 1"}), "");
    // Weighing 100 was already deleted, so 101 is the row that has to disappear with its type.
    EXPECT_EQ(adminScalar(db, "SELECT COUNT(*) FROM TBPESEE").toInt(), 0);
    // the loading-sheet rows go with their aircraft
    ASSERT_EQ(test::runAsAdmin(db, {"DELETE FROM TBAVION WHERE AVION_ID = 11"}), "");
    // Aircraft 11 has a loading-sheet row and no weighing, so the rule that protects aircraft 10
    // does not stop its deletion.
    EXPECT_EQ(adminScalar(db, "SELECT COUNT(*) FROM TBDEVISPIL").toInt(), 0);
}

TEST(DatabaseDefinition, RoleMembersMayWriteAndDrawIdentifiers)
{
    test::Scratch scratch;
    const QString db = test::createEmbeddedDatabase(scratch);
    ASSERT_EQ(test::runAsAdmin(db, {"GRANT ZENTROVA TO MARC"}), "");
    FbDatabase c;
    c.setDatabaseName(db);
    // The password is empty because the embedded engine does not check one; rights still apply to
    // the user and role named here.
    c.setParams("MARC", "", "ZENTROVA");
    ASSERT_TRUE(c.open()) << c.lastError().toStdString();
    QSqlDatabase h = c.handle();
    h.transaction();
    QSqlQuery q(h);
    ASSERT_TRUE(q.exec("SELECT CURRENT_ROLE FROM RDB$DATABASE") && q.next());
    // Firebird pads names from its system columns, hence the trim.
    EXPECT_EQ(q.value(0).toString().trimmed(), "ZENTROVA");
    // A single statement needs both rights, insertion into the table and use of the generator. The
    // value from RETURNING is available only after next().
    EXPECT_TRUE(q.exec("INSERT INTO TBAVION (AVION_ID, AVION_IMMAT) VALUES (gen_id(gen_idavion,1), 'F-TEST') "
                       "RETURNING AVION_ID") &&
                q.next());
    // The first draw from a new generator.
    EXPECT_EQ(q.value(0).toInt(), 1);
    // Releases the still active statement before the commit.
    q.finish();
    EXPECT_TRUE(h.commit());

    // without the role the same user reads nothing
    FbDatabase plain;
    plain.setDatabaseName(db);
    plain.setParams("MARC", "", "");
    // Connecting is allowed without the role; it is the query that must fail, which shows that the
    // rights belong to the role and not to MARC.
    ASSERT_TRUE(plain.open());
    QSqlQuery r(plain.handle());
    EXPECT_FALSE(r.exec("SELECT COUNT(*) FROM TBAVION"));
}

TEST(DatabaseDefinition, RefusesToOverwriteAnExistingFile)
{
    test::Scratch scratch;
    test::writeFile(scratch.path("taken.fdb"), "not a database");
    EXPECT_FALSE(createDatabase(scratch.path("taken.fdb"), "SYSDBA", "").isEmpty());
    // The refusal must come before anything is written to the existing file.
    EXPECT_EQ(test::readFile(scratch.path("taken.fdb")), "not a database");
    // a folder that does not exist
    EXPECT_FALSE(createDatabase(scratch.path("no/such/dir/x.fdb"), "SYSDBA", "").isEmpty());
}

// A creation that fails after the file exists leaves nothing under the name,
// through the engine in process and through a server; a server database
// that cannot be dropped (another attachment holds it) is named for removal.
TEST(DatabaseDefinition, AFailedCreationLeavesNothingOrSaysWhatToRemove)
{
    test::Scratch scratch;
    scratch.openToAll();
    // Without a server the local case still runs in full, and the test is marked as skipped only
    // at its end.
    const bool served = test::FirebirdServer::unavailableReason().isEmpty();
    struct Case {
        QString name;
        QString password;
    };
    std::vector<Case> cases{{scratch.path("local.fdb"), QString()}};
    if (served)
        cases.push_back({test::serverDatabaseName(scratch.path("served.fdb")), test::FirebirdServer::sysdbaPassword()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Cuts whatever stands before the first slash, leaving the path on disk. A local name
        // begins with the slash and so stays unchanged, which the comparison further down uses to
        // tell the two cases apart.
        const QString file = c.name.mid(c.name.indexOf('/'));
        DatabaseCreation refusing;
        // A non-empty text from fill means failure, and it must open the error that createDatabase
        // returns.
        refusing.fill = [](const QString&) { return QStringLiteral("refusé par le remplissage"); };
        const QString error = createDatabase(c.name, "SYSDBA", c.password, refusing);
        EXPECT_TRUE(error.startsWith("refusé par le remplissage")) << error.toStdString();
        EXPECT_FALSE(error.contains("supprimez")) << error.toStdString();
        EXPECT_FALSE(QFile::exists(file));
        // The trailing star also catches leftovers whose names merely begin with the file's, such
        // as a working copy.
        EXPECT_EQ(QDir(scratch.path()).entryList({QFileInfo(file).fileName() + "*"}), QStringList());

        // held open by the fill, the database cannot be dropped
        FbDatabase holder;
        DatabaseCreation holding;
        // Opens the database under the name fill receives, which need not be the final one. The
        // text differs if opening fails, so the check on "refusé" below also proves that the
        // attachment was really held.
        holding.fill = [&](const QString& made) {
            holder.setDatabaseName(made);
            holder.setParams("SYSDBA", c.password, QString());
            return holder.open() ? QStringLiteral("refusé") : QStringLiteral("not opened: ") + holder.lastError();
        };
        const QString held = createDatabase(c.name, "SYSDBA", c.password, holding);
        EXPECT_TRUE(held.startsWith("refusé")) << held.toStdString();
        // Closed only after createDatabase has returned, so that its clean-up ran against a
        // database still in use.
        holder.close();
        if (c.name == file) {
            // The file never had its name: nothing to remove by hand.
            EXPECT_FALSE(held.contains("supprimez")) << held.toStdString();
            EXPECT_FALSE(QFile::exists(file));
            EXPECT_EQ(QDir(scratch.path()).entryList({QFileInfo(file).fileName() + "*"}), QStringList());
        } else {
            // A server database in use stays behind, so the message has to say that it must be
            // removed and give its full name.
            EXPECT_TRUE(held.contains("supprimez ce fichier sur le serveur")) << held.toStdString();
            EXPECT_TRUE(held.contains(c.name)) << held.toStdString();
            // left as the message says, and removed as it says
            EXPECT_TRUE(QFile::remove(file));
        }
    }
    // Placed after the loop so that the local checks have already counted; a failure recorded
    // there is still reported.
    if (!served)
        GTEST_SKIP() << "through a server: " << test::FirebirdServer::unavailableReason().toStdString();
}
