// The main roads of the real zentrova2 as a mechanic takes them: real
// clicks and keys on a private X server with a window manager, from the
// login to what the database holds once the program has ended. Nothing is
// called inside the program: what it did is read back from the database
// file, or from what it reports on screen.

#include "support/ConnectedModule.h"
#include "support/FirebirdServer.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"
#include "support/XSession.h"
#include "support/XSessionProgram.h"

#include "store/TDataModule1.h"
#include "store/grid/GridFile.h"
#include "weighing/SheetFill.h"

#include <QCoreApplication>
#include <QDate>

#include <gtest/gtest.h>

#include <csignal>

using namespace zentrova;
using test::FirebirdServer;
using test::ShownWindow;
using test::XSession;
using test::XSessionProgram;

namespace {

const QString kTypeEditorTitle = QStringLiteral("Renseignez les informations concernant le modèle");
const QString kSheetTitle = QStringLiteral("Pesée");

// The columns of an inventory item row the operator types into.
constexpr int kCount = 2, kUnitMass = 3, kUnitMoment = 4;

// A cell of a grid as the weighing holds it.
struct Cell {
    int col;
    int row;
    const char* text;
};

// A weighing as the database holds it once the program has ended: its row,
// its grids, and the sheet the application would show for it.
struct StoredWeighing {
    TPesee pesee;
    GridModel scale;
    GridModel envelope;
    GridModel inventory;
    WeighingSheet sheet;
};

class MainRoads : public ::testing::Test {
protected:
    static void SetUpTestSuite() { session = std::make_unique<XSession>(); }
    static void TearDownTestSuite() { session.reset(); }

    // A database holding the standard weighing types and one aircraft, as
    // a workstation has it before its first weighing; the program is to
    // open it through the embedded engine.
    void SetUp() override
    {
        ZENTROVA_REQUIRE_XSESSION(session);
        db = test::createEmbeddedDatabase(scratch);
        {
            const std::unique_ptr<TDataModule1> dm = openModule();
            ASSERT_TRUE(dm);
            ASSERT_TRUE(dm->EnregTypePeseeDefaut(true)) << messages.texts().join('\n').toStdString();
            // The program's engine keeps its locks elsewhere: the file is
            // left alone while it runs.
            dm->closeConnection();
        }
        // Created as the register creates one: only then are its weighings
        // offered.
        const QString error = test::runAsAdmin(
            db, {"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW, AVION_DCRE, AVION_COPECRE) "
                 "VALUES (1, 'F-GKEP', 'PA28', 1200, CURRENT_TIMESTAMP, 'SYSDBA')"});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(program.useDatabase("LOCAL", "127.0.0.1", db, "SYSDBA"));
    }

    // A data module logged in on the database, the standard types' files
    // taken from beside the programs; nothing when it cannot log in.
    std::unique_ptr<TDataModule1> openModule()
    {
        PlatformFolders folders = scratch.folders();
        folders.programDir = QCoreApplication::applicationDirPath();
        auto dm = std::make_unique<TDataModule1>(folders);
        const QString error = test::logInAsAdmin(*dm, db);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return error.isEmpty() ? std::move(dm) : nullptr;
    }

    // Texts typed and keys pressed in turn, as a sequence of words: "Tab",
    // "shift+Tab" and "Return" are keys, any other word is typed.
    static bool typeInTurn(const QString& sequence)
    {
        for (const QString& word : sequence.split(' ', Qt::SkipEmptyParts)) {
            const bool isKey = word == "Tab" || word == "shift+Tab" || word == "Return";
            if (!(isKey ? session->key(word) : session->type(word)))
                return false;
        }
        return true;
    }

    // Starts the program and logs in with real keys: the main menu's
    // report, or nothing with the test failed.
    std::optional<ShownWindow> startAndLogIn(const QString& password = QStringLiteral("x"))
    {
        if (!program.start(session.get())) {
            ADD_FAILURE() << "did not start";
            return std::nullopt;
        }
        const std::optional<ShownWindow> login = program.waitShown("FormConnexion");
        if (!login) {
            ADD_FAILURE() << "no login window: " << program.errors().toStdString();
            return std::nullopt;
        }
        std::optional<ShownWindow> menu = program.logIn(*session, *login, password);
        if (!menu)
            ADD_FAILURE() << "no main menu after the login: " << program.errors().toStdString();
        return menu;
    }

    // A click on a control of a window the program reported; fails the
    // test when the window has no such control in view.
    static bool clickOn(const ShownWindow& window, const QString& control)
    {
        if (!window.has(control) || window.rect(control).isEmpty()) {
            ADD_FAILURE() << window.name.toStdString() << " shows no " << control.toStdString();
            return false;
        }
        return session->click(window.center(control));
    }

    // A click on a cell of a grid the window reported, which must be in
    // view.
    static bool clickCell(const ShownWindow& window, const QString& grid, int col, int row)
    {
        const test::GridGeometry g = window.grids.value(grid);
        if (!window.grids.contains(grid) || !g.cellVisible(col, row)) {
            ADD_FAILURE() << "cell (" << col << ", " << row << ") of " << grid.toStdString() << " not in view";
            return false;
        }
        return session->click(g.cellCenter(col, row));
    }

    // From the main menu to a new weighing's sheet: the register, aircraft
    // 1 by its number, "+", and the Warrior found by a search in the type
    // picker and chosen with Enter.
    std::optional<ShownWindow> openNewSheet()
    {
        const std::optional<ShownWindow> menu = startAndLogIn();
        if (!menu || !clickOn(*menu, "BitBtnAvion"))
            return std::nullopt;
        register_ = program.waitShown("AircraftForm");
        if (!register_) {
            ADD_FAILURE() << "the register did not open: " << program.errors().toStdString();
            return std::nullopt;
        }
        if (!clickOn(*register_, "EditIdAirCraft") || !session->key("ctrl+a") || !typeInTurn("1 Return") ||
            !clickOn(*register_, "ButtonAddPesee"))
            return std::nullopt;
        const std::optional<ShownWindow> picker = program.waitShown("FormChoixTypePesee");
        if (!picker) {
            ADD_FAILURE() << "\"+\" opened no type picker: " << program.errors().toStdString();
            return std::nullopt;
        }
        if (!clickOn(*picker, "SearchText") || !typeInTurn("Warrior Return shift+Tab Return"))
            return std::nullopt;
        std::optional<ShownWindow> sheet = program.waitShown("FormPesee");
        if (!sheet)
            ADD_FAILURE() << "choosing a type opened no sheet: " << program.errors().toStdString();
        return sheet;
    }

    // Saves the sheet with "Enregistrer", closes it with its close box
    // (nothing is left to ask), and ends the program from the register it
    // goes back to.
    void saveCloseAndEnd(const ShownWindow& sheet)
    {
        ASSERT_TRUE(clickOn(sheet, "Buttonsave"));
        ASSERT_TRUE(session->clickCloseBox());
        ASSERT_TRUE(program.waitShown("AircraftForm"))
            << "the sheet did not close after its save: " << program.errors().toStdString();
        end();
    }

    void end()
    {
        ASSERT_TRUE(program.sendSignal(SIGTERM));
        EXPECT_EQ(program.waitExit(), 0) << program.describeEnd().toStdString() << program.errors().toStdString();
    }

    // The only weighing the database holds, read back as the application
    // reads it.
    std::optional<StoredWeighing> storedWeighing()
    {
        const QList<QStringList> ids = test::adminRows(db, "SELECT PESEE_ID FROM TBPESEE");
        if (ids.size() != 1) {
            ADD_FAILURE() << ids.size() << " weighings stored";
            return std::nullopt;
        }
        const std::unique_ptr<TDataModule1> dm = openModule();
        if (!dm)
            return std::nullopt;
        StoredWeighing w;
        bool trtok = false;
        w.pesee = dm->GetPeseeById(ids[0][0], 0, true, trtok);
        EXPECT_TRUE(trtok && w.pesee.PESEE_ID == ids[0][0]);
        const std::pair<GridModel*, QString> grids[] = {{&w.scale, w.pesee.PESEE_GRID_PESEE},
                                                        {&w.envelope, w.pesee.PESEE_GRID_EVELOP},
                                                        {&w.inventory, w.pesee.PESEE_GRID_INVENTAIRE}};
        for (const auto& [grid, file] : grids) {
            if (!file.isEmpty()) {
                EXPECT_TRUE(LoadFromBinFile(*grid, file)) << file.toStdString();
            }
        }
        fillSheet(w.sheet, w.pesee, QDate::currentDate());
        dm->closeConnection();
        return w;
    }

    static void expectCells(const GridModel& grid, std::initializer_list<Cell> cells)
    {
        for (const Cell& c : cells)
            EXPECT_EQ(grid.text(c.col, c.row), QString::fromUtf8(c.text)) << "cell (" << c.col << ", " << c.row << ")";
    }

    static std::unique_ptr<XSession> session;
    test::Scratch scratch;
    test::MessageRecorder messages;
    QString db;
    XSessionProgram program{scratch.path()};
    std::optional<ShownWindow> register_;
};

std::unique_ptr<XSession> MainRoads::session;

// Six readings typed as in a spreadsheet: reading Tab tare Tab reading ...,
// the computed net column passed over, Return at the end.
TEST_F(MainRoads, AWeighingTypedWithTabIsSavedWhole)
{
    const std::optional<ShownWindow> sheet = openNewSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(clickCell(*sheet, "AdvStringGrid1", 1, 1));
    ASSERT_TRUE(typeInTurn("312.4 Tab 2.4 Tab 309.8 Tab 2.4 Tab 221.6 Tab 1.8 Return"));
    saveCloseAndEnd(*sheet);

    const std::optional<StoredWeighing> w = storedWeighing();
    ASSERT_TRUE(w);
    expectCells(w->scale, {{1, 1, "312.40"},
                           {2, 1, "2.40"},
                           {3, 1, "310.00"},
                           {1, 2, "309.80"},
                           {2, 2, "2.40"},
                           {3, 2, "307.40"},
                           {1, 3, "221.60"},
                           {2, 3, "1.80"},
                           {3, 3, "219.80"}});
    EXPECT_EQ(w->pesee.PESEE_MASSE.toDouble(), 837.2);
    EXPECT_EQ(w->sheet.STMasseMesuree, "837.20");
    EXPECT_EQ(w->pesee.PESEE_AVION_ID, "1");
}

// The inventory dialog opened from the sheet: an item's count, unit mass
// and unit moment typed across its row, the dialog closed, the sheet saved.
TEST_F(MainRoads, AnInventoryRowTypedWithTabIsSavedWithTheWeighing)
{
    const std::optional<ShownWindow> sheet = openNewSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(clickOn(*sheet, "ButtonInventaire"));
    const std::optional<ShownWindow> inventory = program.waitShown("FormInventaire");
    ASSERT_TRUE(inventory) << program.errors().toStdString();
    ASSERT_TRUE(clickCell(*inventory, "AdvStringGridInventaire", kCount, 1));
    ASSERT_TRUE(typeInTurn("2 Tab 3.5 Tab -1.2 Return"));
    ASSERT_TRUE(session->clickCloseBox());
    // The sheet takes the next click only once the dialog has gone.
    ASSERT_TRUE(session->waitActiveWindow(kSheetTitle)) << "the inventory did not close";
    saveCloseAndEnd(*sheet);

    const std::optional<StoredWeighing> w = storedWeighing();
    ASSERT_TRUE(w);
    ASSERT_GE(w->inventory.rowCount(), 3);
    const int footer = w->inventory.rowCount() - 1;
    EXPECT_EQ(w->inventory.text(0, 1), "Hélice");
    expectCells(w->inventory, {{kCount, 1, "2"}, {kUnitMass, 1, "3.50"}, {kUnitMoment, 1, "-1.20"}, {kCount, 2, "0"}});
    // The totals of the footer count the row typed.
    EXPECT_EQ(w->inventory.text(kUnitMass, footer), "7.00");
    EXPECT_EQ(w->inventory.text(kUnitMoment, footer), "-2.40");
}

// The envelope of the sheet: two points typed over with Tab from one to the
// next, and a point added with "+", whose cursor waits in the new row.
TEST_F(MainRoads, EnvelopePointsTypedWithTabAndAddedWithPlusAreSaved)
{
    const std::optional<ShownWindow> sheet = openNewSheet();
    ASSERT_TRUE(sheet);
    const int points = int(sheet->grids.value("AdvStringGridEnveloppe").rows.size()) - 1;
    ASSERT_GE(points, 2) << "the Warrior's envelope";
    ASSERT_TRUE(clickCell(*sheet, "AdvStringGridEnveloppe", 1, 1));
    ASSERT_TRUE(typeInTurn("2.1 Tab 800 Tab 2.15 Tab 950 Return"));
    ASSERT_TRUE(clickOn(*sheet, "ButtonAddPoint"));
    ASSERT_TRUE(typeInTurn("2.3 Tab 1100 Return"));
    saveCloseAndEnd(*sheet);

    const std::optional<StoredWeighing> w = storedWeighing();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->envelope.rowCount(), points + 2);
    expectCells(w->envelope, {{1, 1, "2.1000"},
                              {2, 1, "800.00"},
                              {1, 2, "2.1500"},
                              {2, 2, "950.00"},
                              {1, points + 1, "2.3000"},
                              {2, points + 1, "1100.00"}});
    EXPECT_EQ(w->envelope.text(0, points + 1), QString::number(points + 1));
}

// Escape in a box of the type editor leaves the editor and the typing as
// they were. Closing asks the sheet's question: Annuler keeps the editor
// with what was typed, Non closes it without saving.
TEST_F(MainRoads, EscapeKeepsTheTypeEditorWhichAsksBeforeClosing)
{
    const std::optional<ShownWindow> menu = startAndLogIn();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(clickOn(*menu, "BitBtnTypepesee"));
    const std::optional<ShownWindow> list = program.waitShown("FormSelectTypePesee");
    ASSERT_TRUE(list) << program.errors().toStdString();
    ASSERT_TRUE(clickOn(*list, "ButtonNew0"));
    const std::optional<ShownWindow> editor = program.waitShown("FormCreateTypePesee");
    ASSERT_TRUE(editor) << program.errors().toStdString();

    ASSERT_TRUE(clickOn(*editor, "Editlib"));
    ASSERT_TRUE(session->type("Robin DR400 essai"));
    ASSERT_TRUE(session->key("Escape"));
    std::optional<ShownWindow> again = program.reportAgain(*session);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name, "FormCreateTypePesee");
    EXPECT_EQ(again->texts.value("Editlib"), "Robin DR400 essai");
    EXPECT_EQ(session->activeWindowTitle(), kTypeEditorTitle);

    // Annuler, then Non, each a click on the button of the question.
    const auto answerClosing = [this](const QString& answer) {
        ASSERT_TRUE(session->clickCloseBox());
        const std::optional<ShownWindow> question = program.nextShown();
        ASSERT_TRUE(question) << program.errors().toStdString();
        EXPECT_EQ(question->name, "QMessageBox");
        EXPECT_EQ(question->message, "Enregistrer les modifications de ce type de pesée ?");
        ASSERT_TRUE(question->buttons.contains(answer)) << question->buttons.keys().join(", ").toStdString();
        ASSERT_TRUE(session->click(question->buttons.value(answer).center()));
    };
    answerClosing("Annuler");
    ASSERT_TRUE(session->waitActiveWindow(kTypeEditorTitle)) << "Annuler closed the editor";
    again = program.reportAgain(*session);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name, "FormCreateTypePesee");
    EXPECT_EQ(again->texts.value("Editlib"), "Robin DR400 essai");
    answerClosing("Non");
    // Non: the list the editor came from is back, and nothing was stored.
    const std::optional<ShownWindow> back = program.nextShown();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "FormSelectTypePesee");
    end();
    EXPECT_EQ(test::adminScalar(db, "SELECT COUNT(*) FROM TBTYPEPESEE").toInt(), 10);
}

// Escape in a box of the scale parameters: the screen stays with the
// typing, which "Valider" then stores.
TEST_F(MainRoads, EscapeKeepsTheScaleParametersAndTheirTyping)
{
    const std::optional<ShownWindow> menu = startAndLogIn();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(clickOn(*menu, "BitBtnParam"));
    const std::optional<ShownWindow> params = program.waitShown("ParamImpForm");
    ASSERT_TRUE(params) << program.errors().toStdString();
    ASSERT_TRUE(clickOn(*params, "EditTypeBalance"));
    ASSERT_TRUE(session->type("Balance 3 plateaux"));
    ASSERT_TRUE(session->key("Escape"));
    const std::optional<ShownWindow> again = program.reportAgain(*session);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name, "ParamImpForm");
    EXPECT_EQ(again->texts.value("EditTypeBalance"), "Balance 3 plateaux");
    EXPECT_EQ(session->activeWindowTitle(), "Paramètres de la balance et logo pour impression");
    ASSERT_TRUE(clickOn(*params, "ButtonValide"));
    end();
    EXPECT_EQ(test::adminScalar(db, "SELECT BAL_TYPE FROM TBPARAM").toString().trimmed(), "Balance 3 plateaux");
}

// On the embedded engine the users screen offers none of its actions: its
// boxes take no typing, and Escape must not close it either.
TEST_F(MainRoads, EscapeKeepsTheUsersScreenOnTheEmbeddedEngine)
{
    const std::optional<ShownWindow> menu = startAndLogIn();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(clickOn(*menu, "BitBtnUserPassw"));
    const std::optional<ShownWindow> users = program.waitShown("ParamPwdForm");
    ASSERT_TRUE(users) << program.errors().toStdString();
    EXPECT_TRUE(users->has("LabelBaseLocale"));
    ASSERT_TRUE(clickOn(*users, "EditNewUser"));
    ASSERT_TRUE(session->type("mecano"));
    ASSERT_TRUE(session->key("Escape"));
    const std::optional<ShownWindow> again = program.reportAgain(*session);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name, "ParamPwdForm");
    EXPECT_EQ(again->texts.value("EditNewUser"), "");
    EXPECT_EQ(session->activeWindowTitle(), "Utilisateurs et mots de passe");
    end();
}

// Through a server the users screen takes typing, which Escape keeps.
class MainRoadsThroughServer : public MainRoads {
protected:
    void SetUp() override
    {
        ZENTROVA_REQUIRE_XSESSION(session);
        ZENTROVA_REQUIRE_SERVER();
        served = test::serveDatabase(scratch);
        ASSERT_TRUE(served.error.isEmpty()) << served.error.toStdString();
        ASSERT_TRUE(program.useDatabase("TCP/IP", "127.0.0.1", served.path, served.member->name()));
        ASSERT_TRUE(program.useLookupAccount(served.lookup->name(), served.lookup->password()));
    }

    void TearDown() override
    {
        // The accounts go once no run of the program holds them.
        program.kill();
        served.member.reset();
        served.lookup.reset();
    }

    test::ServedDatabase served;
};

TEST_F(MainRoadsThroughServer, EscapeKeepsTheUsersScreenAndItsTyping)
{
    const std::optional<ShownWindow> menu = startAndLogIn(served.member->password());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(clickOn(*menu, "BitBtnUserPassw"));
    const std::optional<ShownWindow> users = program.waitShown("ParamPwdForm");
    ASSERT_TRUE(users) << program.errors().toStdString();
    ASSERT_TRUE(clickOn(*users, "EditNewUser"));
    ASSERT_TRUE(session->type("mecano"));
    ASSERT_TRUE(clickOn(*users, "EditNewMdp1"));
    ASSERT_TRUE(session->type("secret"));
    ASSERT_TRUE(session->key("Escape"));
    const std::optional<ShownWindow> again = program.reportAgain(*session);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name, "ParamPwdForm");
    // Names are shown in upper case, passwords as bullets.
    EXPECT_EQ(again->texts.value("EditNewUser"), "MECANO");
    EXPECT_EQ(again->texts.value("EditNewMdp1").size(), 6);
    EXPECT_EQ(session->activeWindowTitle(), "Utilisateurs et mots de passe");
    end();
}

} // namespace
