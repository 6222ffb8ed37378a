/*
 * Drives the register through one whole working story on a Firebird server: an aircraft is
 * created, weighed from a weighing type, and that weighing is archived. The fixture builds a fresh
 * database, signs the data module on with a mechanic's account, and the test then calls the form's
 * own handlers in the order an operator would reach them. After each step the result is read back
 * on a separate connection, so a check passes on committed rows and not on what the form displays.
 * Each step needs the number the one before it produced.
 */
#include "RegisterFixture.h"

#include "aircraft/TFormChoixTypePesee.h"
#include "store/DatabaseDefinition.h"
#include "store/StandardTypes.h"
#include "support/FirebirdServer.h"
#include "weighing/form/TFormPesee.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace zentrova;
using namespace zentrova::test;

namespace {

// A workstation of a shop sharing its database through the server: the
// mechanic is an ordinary account holding the application's role, and the
// whole road goes over TCP/IP with the rights the role gives.
class RegisterOnServer : public ::testing::Test {
protected:
    // The database has to exist before the account and the module are given its path. A failed
    // assertion leaves the later members null.
    void SetUp() override
    {
        ZENTROVA_REQUIRE_SERVER();
        scratch.openToAll();
        path = scratch.path("shop.fdb");
        const QString error = createDatabase(serverDatabaseName(path), "SYSDBA", FirebirdServer::sysdbaPassword());
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        mechanic = std::make_unique<ServerAccount>("ZTMECA", path, "ZENTROVA");
        ASSERT_TRUE(mechanic->error().isEmpty()) << mechanic->error().toStdString();

        dm = std::make_unique<TDataModule1>(scratch.folders());
        dm->IBDatabase.setDatabaseName(serverDatabaseName(path));
        dm->IBDatabase.setParams(mechanic->name(), mechanic->password(), dm->SQLROLECHOISI);
        ASSERT_TRUE(dm->IBDatabase.open()) << dm->IBDatabase.lastError().toStdString();
        // Firebird accepts a sign-on with a role the account was not granted and leaves it without
        // that role, so opening proves little. This asks on a second connection which role is
        // really in force.
        ASSERT_EQ(fromServer("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE", mechanic->password(), mechanic->name()),
                  "ZENTROVA");
    }

    // Runs even when SetUp stopped early, hence the test on dm. The form goes first because it
    // works on dm, and the account last, once the connection using it is closed.
    void TearDown() override
    {
        form.reset();
        if (dm)
            dm->closeConnection();
        dm.reset();
        mechanic.reset();
    }

    // One value read on a connection of its own: committed work only.
    QString fromServer(const QString& sql, const QString& password = FirebirdServer::sysdbaPassword(),
                       const QString& user = "SYSDBA")
    {
        if (user == "SYSDBA")
            return adminScalar(serverDatabaseName(path), sql, password).toString().trimmed();
        FbDatabase connection;
        connection.setDatabaseName(serverDatabaseName(path));
        connection.setParams(user, password, "ZENTROVA");
        // Failures come back as text, so the comparison that fails prints the cause.
        if (!connection.open())
            return connection.lastError();
        QSqlQuery q(connection.handle());
        return q.exec(sql) && q.next() ? q.value(0).toString().trimmed() : QString("no row");
    }

    // Declared first, so destroyed last, after everything that uses the database inside it.
    Scratch scratch;
    QString path;
    std::unique_ptr<ServerAccount> mechanic;
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<TAircraftForm> form;
    MessageRecorder messages;
};

TEST_F(RegisterOnServer, AMechanicEntersAnAircraftWeighsItAndArchivesTheWeighing)
{
    TTypePesee type = standardWeighingTypes(dm->ModeleDir).at(3);
    type.TYPEPESEE_IMAGE_FILENAME.clear();
    type.TYPEPESEE_GRID_EVELOP.clear();
    ASSERT_TRUE(dm->UpdateTypePeseeById(type, "insert")) << type.MSG.toStdString();

    form = std::make_unique<TAircraftForm>(*dm);
    form->show();
    // Exposed is enough here: the boxes are filled by setText and the handlers called directly, so
    // no keyboard focus is needed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    // A new aircraft.
    form->ButtonNewClick();
    form->EditImmat->setText("F-HBCD");
    form->EditType->setText("DA40");
    form->EditMTOW->setText("1150");
    // Must be set before the click, which asks whether to create the aircraft.
    messages.answers = {true};
    form->ButtonValidClick();
    const QString aircraft = form->EditIdAirCraft->text();
    ASSERT_FALSE(aircraft.isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(fromServer("SELECT AVION_IMMAT FROM TBAVION WHERE AVION_ID = " + aircraft), "F-HBCD");
    EXPECT_EQ(fromServer("SELECT AVION_COPECRE FROM TBAVION WHERE AVION_ID = " + aircraft), mechanic->name());

    // Its first weighing, from the type, typed and saved on the sheet.
    bool saved = false;
    // Both watchers are armed before the click, since the modal windows open inside it. Each picks
    // its window by type, so their order here is free, but the sheet's wait of about five seconds
    // already runs while the picker is up.
    WhenShown<TFormPesee> sheet([&](TFormPesee& f) {
        for (int row = 1; row <= 3; ++row)
            typeIntoCell(f.AdvStringGrid1, 1, row, row == 3 ? "120" : "310");
        f.EditLieu->setText("LFPN");
        saved = f.ButtonsaveClick();
    });
    WhenShown<TFormChoixTypePesee> picker(
        [&](TFormChoixTypePesee& p) { p.AdvStringGrid1DblClickCell(rowOf(p.AdvStringGrid1, type.TYPEPESEE_ID), 0); });
    form->ButtonAddPeseeClick();
    ASSERT_TRUE(picker.shown && sheet.shown);
    ASSERT_TRUE(saved) << messages.texts().join('\n').toStdString();
    // The heading plus one weighing, which is therefore row 1.
    ASSERT_EQ(form->AdvStringGridPesee->rowCount(), 2);
    const QString weighing = form->AdvStringGridPesee->cellText(0, 1);
    // 310 + 310 + 120 typed on the sheet.
    EXPECT_EQ(fromServer("SELECT PESEE_MASSE FROM TBPESEE WHERE PESEE_ID = " + weighing), "740");
    EXPECT_NE(fromServer("SELECT OCTET_LENGTH(PESEE_GRID_PESEE) FROM TBPESEE WHERE PESEE_ID = " + weighing), "")
        << "the scale readings' grid went over the wire";

    // Archived: the aircraft's reference, and the pilots' rows from it.
    clickRow(form->AdvStringGridPesee, 1);
    form->ButtonValidPeseeClick();
    EXPECT_EQ(form->StIdDerPesee->text(), weighing) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(fromServer("SELECT PESEE_BARCH FROM TBPESEE WHERE PESEE_ID = " + weighing), "Y");
    EXPECT_NE(fromServer("SELECT COUNT(*) FROM TBDEVISPIL WHERE DEVIS_PESEE_ID = " + weighing), "0");
    EXPECT_TRUE(QDir(dm->appworkdir).entryList(QDir::Files).isEmpty()) << "the sheet left no working file";
}

} // namespace
