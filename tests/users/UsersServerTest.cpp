// The users screen over the server, where accounts and passwords are real:
// a mechanic of the application logged in over TCP/IP, accounts made for
// each test and dropped after it.

#include "BoxesShown.h"
#include "shell/OrderlyExit.h"
#include "shell/TFormMain.h"
#include "store/DatabaseDefinition.h"
#include "store/TDataModule1.h"
#include "support/FirebirdServer.h"
#include "support/TestEnvironment.h"
#include "support/Widgets.h"
#include "users/TParamPwdForm.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zentrova;
using namespace zentrova::test;

namespace {

// Gives each test its own database file, an account holding the role ZENTROVA, and a data module
// connected as that account. The form is not opened here, since some tests must first add
// accounts, grants or triggers that it has to meet when it opens.
class UsersOnServer : public ::testing::Test {
protected:
    // The order matters: the database must exist before an account can be given its role in it,
    // and the account must exist before the data module can log in with it. A failed assertion
    // returns at once and leaves the later members null. Google Test then skips the test body but
    // still runs TearDown.
    void SetUp() override
    {
        ZENTROVA_REQUIRE_SERVER();
        scratch.openToAll();
        path = scratch.path("users.fdb");
        const QString error = createDatabase(serverDatabaseName(path), "SYSDBA", FirebirdServer::sysdbaPassword());
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        mechanic = std::make_unique<ServerAccount>("ZTMECA", path, "ZENTROVA");
        ASSERT_TRUE(mechanic->error().isEmpty()) << mechanic->error().toStdString();
        dm = std::make_unique<TDataModule1>(scratch.folders());
        logIn(mechanic->name(), mechanic->password());
    }

    // Undoes SetUp in reverse. The form works on a reference to the data module, so it goes first.
    // The connection is closed before the accounts are dropped, and the database file must still
    // be there, because the DROP USER statements run through a connection to it.
    void TearDown() override
    {
        form.reset();
        // Null when SetUp stopped before creating it.
        if (dm)
            dm->closeConnection();
        dm.reset();
        // The result is ignored on purpose: a name is listed here as soon as it is handed out, and
        // in the tests where the creation is refused there is no such account to drop.
        for (const QString& name : made)
            runAsAdmin(serverDatabaseName(path), {"DROP USER " + name}, FirebirdServer::sysdbaPassword());
        others.clear();
        mechanic.reset();
    }

    // Can be called again within a test to reconnect as someone else or with another spelling of
    // the name. The assertion returns only from this helper, not from the test that calls it.
    void logIn(const QString& user, const QString& password)
    {
        dm->closeConnection();
        dm->monprotocol = "TCP/IP";
        dm->serveurname = "127.0.0.1";
        dm->basepath = path;
        dm->IBDatabase.setDatabaseName(serverDatabaseName(path));
        // The role goes in with the name and password, because the rights on the application's
        // data come from the role and not from the account itself.
        dm->IBDatabase.setParams(user, password, dm->SQLROLECHOISI);
        ASSERT_TRUE(dm->IBDatabase.open()) << dm->IBDatabase.lastError().toStdString();
    }

    // The database by its path alone, as protocol LOCAL gives it.
    bool openLocally(const QString& password)
    {
        dm->closeConnection();
        dm->monprotocol = "LOCAL";
        dm->IBDatabase.setDatabaseName(path);
        dm->IBDatabase.setParams(mechanic->name(), password, dm->SQLROLECHOISI);
        // Returned rather than asserted, so that a test can also expect the refusal of a wrong
        // password.
        return dm->IBDatabase.open();
    }

    // The callback is what the form calls to end the application; here it only counts, so a test
    // can check that `ended` stayed at 0. Tests that need further accounts or grants in the list
    // make them before this call.
    void openForm()
    {
        form = std::make_unique<TParamPwdForm>(*dm, [this] { ++ended; });
        form->show();
    }

    // Another account holding the role, dropped after the test.
    const ServerAccount& anotherUser(const char* prefix)
    {
        // Held through a pointer, so the reference returned stays valid when a later call makes
        // the vector grow.
        others.push_back(std::make_unique<ServerAccount>(prefix, path, "ZENTROVA"));
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(others.back()->error().isEmpty()) << others.back()->error().toStdString();
        return *others.back();
    }

    // A name for an account the screen will make; dropped after the test.
    QString newName()
    {
        // Accounts belong to the whole server, not to this test's database, so the process number
        // and a random number keep runs from colliding. The name is recorded before any account
        // exists, so TearDown drops it even when the test fails halfway. It is in capitals, the
        // form in which the server keeps an unquoted name.
        made << QStringLiteral("ZTNEW_%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QRandomGenerator::global()->bounded(100000));
        return made.last();
    }

    // Whether an account opens the database over TCP/IP with that password,
    // as a workstation logs in.
    bool canLogIn(const QString& user, const QString& password, QString* role = nullptr)
    {
        // A connection of its own, so that trying a password leaves the application's connection
        // as it is.
        FbDatabase c;
        c.setDatabaseName(serverDatabaseName(path));
        // The role is always requested, so false does not have to mean a wrong password: a
        // connection trigger that refuses the role gives false as well.
        c.setParams(user, password, "ZENTROVA");
        if (!c.open())
            return false;
        // Declared after the connection, so the query is destroyed before it.
        QSqlQuery q(c.handle());
        // RDB$DATABASE holds exactly one row, which makes it the usual table for reading a context
        // variable. If the query fails, the caller's string keeps its former value.
        if (role && q.exec("SELECT CURRENT_ROLE FROM RDB$DATABASE") && q.next())
            *role = q.value(0).toString().trimmed();
        return true;
    }

    bool accountExists(const QString& name)
    {
        // The name is put in capitals because that is how SEC$USERS holds unquoted names, while
        // the comparison in SQL is case-sensitive. The count is 1 for an existing account and 0
        // otherwise.
        return adminScalar(serverDatabaseName(path),
                           "SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = '" + name.toUpper() + "'",
                           FirebirdServer::sysdbaPassword())
                   .toInt() == 1;
    }

    void chooseUser(const QString& name)
    {
        // findText gives -1 for a name that is not listed, which clears the choice; the assertion
        // below then reports the missing name instead of letting the test go on unnoticed.
        form->ComboBoxUser->setCurrentIndex(form->ComboBoxUser->findText(name));
        ASSERT_EQ(form->ComboBoxUser->currentText(), name);
    }

    // The boxes shown since the last clear, in order, each text preceded by its kind, as in
    // "warning: …" or "plain: …".
    QStringList boxes() const { return boxesShown(messages); }

    // The full text of the question asked before a deletion. Tests compare it whole, so a change
    // of wording on the screen has to be made here too.
    static QString deletionQuestion(const QString& name)
    {
        return "warning question: Supprimer l'utilisateur " + name +
               " ?\rSon compte sera supprimé du serveur, pour toutes les bases de données de ce serveur.";
    }

    // Declared first and therefore destroyed last, after everything that works on the database
    // inside it.
    Scratch scratch;
    QString path;
    std::unique_ptr<ServerAccount> mechanic;
    std::vector<std::unique_ptr<ServerAccount>> others;
    // Names from newName. The screen creates these accounts itself, so no ServerAccount stands for
    // them and TearDown drops them by name.
    QStringList made;
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<TParamPwdForm> form;
    // Records the boxes instead of leaving them waiting for an operator, and replies to questions
    // from `answers`, where true stands for Oui and false for Non.
    MessageRecorder messages;
    // How many times the form asked for the application to end.
    int ended = 0;
};

} // namespace

TEST_F(UsersOnServer, ShowsTheConnectedUserAndTheApplicationsUsersWithNoneChosen)
{
    const ServerAccount& pilot = anotherUser("ZTPILOTE");
    openForm();
    EXPECT_EQ(form->LabelUtilisateurConnecte->text(), mechanic->name());
    // Sorted before comparing, since the names contain generated parts and the list is expected in
    // alphabetical order.
    QStringList expected{mechanic->name(), pilot.name()};
    expected.sort();
    EXPECT_EQ(comboItems(form->ComboBoxUser), expected); // SYSDBA does not hold the role
    // -1 is Qt's index for a combo box with nothing chosen.
    EXPECT_EQ(form->ComboBoxUser->currentIndex(), -1);
    EXPECT_FALSE(form->LabelBaseLocale->isVisible());
    // The casts give the braced list a single element type; line edits and buttons together would
    // not let the compiler deduce one.
    for (QWidget* w : {static_cast<QWidget*>(form->EditActuelMdp), static_cast<QWidget*>(form->ButtonChgtPwd),
                       static_cast<QWidget*>(form->EditSYSDBAMdp), static_cast<QWidget*>(form->EditNewUser),
                       static_cast<QWidget*>(form->ButtonCreateUser)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Nothing chosen, nothing to delete.
    EXPECT_FALSE(form->ButtonDelUser->isEnabled());
    chooseUser(pilot.name());
    EXPECT_TRUE(form->ButtonDelUser->isEnabled());
    EXPECT_TRUE(messages.shown.isEmpty()) << boxes().join('\n').toStdString();
}

// A LOCAL database that the server already holds is opened through the
// server (loopback): the password was checked and the accounts are the
// server's, so the screen offers everything.
TEST_F(UsersOnServer, ALocalPathTheServerHoldsIsManagedAsOnTheServer)
{
    // Keeps the server attached to the file for the whole test. Without this connection the server
    // would not be holding the database when it is opened by its path.
    FbDatabase held;
    ASSERT_TRUE(openAsAdmin(held, serverDatabaseName(path), FirebirdServer::sysdbaPassword()));
    // Embedded access does not check passwords, so a refusal here shows that the path was opened
    // through the server. It comes before the correct login so that both outcomes are seen on the
    // same file.
    ASSERT_FALSE(openLocally(mechanic->password() + "x")) << "the server checked the password";
    ASSERT_TRUE(openLocally(mechanic->password())) << dm->IBDatabase.lastError().toStdString();
    openForm();
    EXPECT_FALSE(form->LabelBaseLocale->isVisible());
    EXPECT_TRUE(form->ButtonChgtPwd->isEnabled());
    EXPECT_TRUE(form->ButtonCreateUser->isEnabled());
}

TEST_F(UsersOnServer, EachOwnPasswordCheckStopsWithItsWarningAndChangesNothing)
{
    const QString pw = mechanic->password();
    openForm();
    // Each row fills the three boxes and names the expected warning and, through a pointer to
    // member, the box that must receive the focus. The last row passes the checks for missing and
    // differing text and fails only on the current password.
    const struct {
        QString current, replacement, confirmation;
        const char* warning;
        QLineEdit* TParamPwdForm::*field;
    } cases[] = {
        {"", "neuf1", "neuf1", "Ancien mot de passe manquant", &TParamPwdForm::EditActuelMdp},
        {"  ", "neuf1", "neuf1", "Ancien mot de passe manquant", &TParamPwdForm::EditActuelMdp},
        {pw, "", "neuf1", "Nouveau mot de passe manquant", &TParamPwdForm::EditChgMdp1},
        {pw, "neuf1", "neuf2", "La confirmation du nouveau mot de passe ne correspond pas",
         &TParamPwdForm::EditChgMdp2},
        {pw + "x", "neuf1", "neuf1", "Mot de passe actuel incorrect", &TParamPwdForm::EditActuelMdp},
    };
    // One form serves all the rows. Every row sets all three boxes and clears the recorded
    // messages, so nothing carries over from the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        messages.clear();
        form->EditActuelMdp->setText(c.current);
        form->EditChgMdp1->setText(c.replacement);
        form->EditChgMdp2->setText(c.confirmation);
        form->ButtonChgtPwdClick();
        EXPECT_EQ(boxes(), QStringList{QString("warning: ") + c.warning});
        // The form's own focusWidget is asked, not the application's, so the check does not depend
        // on the window being active.
        EXPECT_EQ(form->focusWidget(), form.get()->*c.field);
        EXPECT_EQ(form->EditActuelMdp->text(), QString(c.current).remove(' ')); // kept, without spaces
    }
    // The session still holds the old password, and the logins below show that the server does
    // too.
    EXPECT_EQ(dm->IBDatabase.password(), pw);
    EXPECT_TRUE(dm->IBDatabase.connected());
    EXPECT_TRUE(canLogIn(mechanic->name(), pw));
    EXPECT_FALSE(canLogIn(mechanic->name(), "neuf1"));
    EXPECT_EQ(ended, 0);
}

TEST_F(UsersOnServer, ANewPasswordTypedWithSpacesIsStoredWithoutThemAndLogsIn)
{
    const QString pw = mechanic->password();
    openForm();
    // Spaces are removed everywhere and not only at the ends: this text has one in front, one
    // after the second character and one behind, and must still match the current password. In the
    // same way "neuf 12 3" and " neuf123" both become "neuf123" and so confirm each other.
    form->EditActuelMdp->setText(" " + pw.left(2) + " " + pw.mid(2) + " ");
    form->EditChgMdp1->setText("neuf 12 3");
    form->EditChgMdp2->setText(" neuf123");
    form->ButtonChgtPwdClick();

    EXPECT_EQ(boxes(), QStringList{"plain: Modification du mot de passe effectué"});
    EXPECT_EQ(form->EditActuelMdp->text(), pw);
    EXPECT_EQ(form->EditChgMdp1->text(), "neuf123");
    EXPECT_EQ(form->EditChgMdp2->text(), "neuf123");
    EXPECT_TRUE(canLogIn(mechanic->name(), "neuf123"));
    EXPECT_FALSE(canLogIn(mechanic->name(), pw));
    // The application carries on, reconnected with the new password.
    EXPECT_TRUE(dm->IBDatabase.connected());
    EXPECT_EQ(dm->IBDatabase.password(), "neuf123");
    // Asked on the application's own connection: after reconnecting it must have the role again,
    // not just the same user.
    QSqlQuery q(dm->IBDatabase.handle());
    ASSERT_TRUE(q.exec("SELECT CURRENT_USER, CURRENT_ROLE FROM RDB$DATABASE") && q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), mechanic->name());
    EXPECT_EQ(q.value(1).toString().trimmed(), "ZENTROVA");
    EXPECT_EQ(ended, 0);
}

TEST_F(UsersOnServer, APasswordChangedElsewhereMeanwhileGivesErrorOne)
{
    const QString pw = mechanic->password();
    // Changed behind the application's back while its connection stays open, so the data module
    // still remembers the former password.
    ASSERT_EQ(runAsAdmin(serverDatabaseName(path), {"ALTER USER " + mechanic->name() + " PASSWORD 'ailleurs'"},
                         FirebirdServer::sysdbaPassword()),
              "");
    openForm();
    // The former password still agrees with the one the session was opened with, so no "incorrect"
    // warning is expected; it is the server that refuses the change, which gives error 1.
    form->EditActuelMdp->setText(pw);
    form->EditChgMdp1->setText("neuf1");
    form->EditChgMdp2->setText("neuf1");
    form->ButtonChgtPwdClick();
    EXPECT_EQ(boxes(), QStringList{"error: L'erreur n°1 s'est produite"});
    // The password set by the administrator remains in force, and the failed change leaves the
    // application connected.
    EXPECT_TRUE(canLogIn(mechanic->name(), "ailleurs"));
    EXPECT_TRUE(dm->IBDatabase.connected());
    EXPECT_EQ(ended, 0);
}

// The password changes, but the database then turns the user away (here a
// connection trigger refusing his return under the role): the screen says
// so and the whole run ends in order, the database detached.
TEST_F(UsersOnServer, AFailedReconnectionEndsTheApplicationAfterItsError)
{
    // The table comes first, since the grant and the trigger refer to it. SELECT is granted to
    // PUBLIC because the trigger reads the table with the rights of whoever is connecting. The
    // mechanic's open connection is not affected, as the trigger fires only on new ones, and the
    // administrator gets in because he does not connect under the role.
    ASSERT_EQ(runAsAdmin(serverDatabaseName(path),
                         {"CREATE TABLE TBREFUS (NOM VARCHAR(63))", "GRANT SELECT ON TBREFUS TO PUBLIC",
                          "CREATE EXCEPTION E_REFUS 'connexion refusée'",
                          "CREATE TRIGGER TRG_REFUS ON CONNECT AS BEGIN "
                          "IF (CURRENT_ROLE = 'ZENTROVA' AND EXISTS (SELECT 1 FROM TBREFUS WHERE NOM = CURRENT_USER)) "
                          "THEN EXCEPTION E_REFUS; END",
                          "INSERT INTO TBREFUS VALUES ('" + mechanic->name() + "')"},
                         FirebirdServer::sysdbaPassword()),
              "");

    TFormMain menu(*dm);
    menu.show();
    OrderlyExit orderly(*dm);
    // The screen is opened through the real menu, with its end callback tied to the orderly exit,
    // so the whole path from the button to the end of the event loop is exercised.
    menu.setScreen(menu.BitBtnUserPassw, [&](TDataModule1& m, QWidget* parent) {
        auto screen = std::make_unique<TParamPwdForm>(
            m, [&orderly] { orderly.stop(); }, parent);
        // A delay of 0 runs this once the event loop is reached, after the factory has returned
        // the screen. The raw pointer is taken before ownership is handed over, and with the
        // screen as context object the call is dropped if the screen is destroyed first.
        QTimer::singleShot(0, screen.get(), [this, s = screen.get()] {
            s->EditActuelMdp->setText(mechanic->password());
            s->EditChgMdp1->setText("neuf1");
            s->EditChgMdp2->setText("neuf1");
            s->ButtonChgtPwd->click();
        });
        return screen;
    });
    bool screenReturned = false;
    // Queued so that the click happens inside exec() below. The flag is set only after click()
    // returns, which shows that the call that opened the screen came back before the run ended.
    QTimer::singleShot(0, &menu, [&] {
        menu.BitBtnUserPassw->click();
        screenReturned = true;
    });
    // A run that did not end must fail the test, not hang it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // Two minutes, in milliseconds. On expiry the loop ends with code 1, and the check for 0 below
    // fails.
    guard.start(120000);
    const int rc = QApplication::exec();

    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(screenReturned);
    EXPECT_EQ(boxes(), QStringList{"error: Echec lors de la tentative de connexion avec le nouveau mot de passe"});
    EXPECT_TRUE(orderly.requested());
    EXPECT_FALSE(dm->IBDatabase.connected());
    EXPECT_TRUE(canLogIn(mechanic->name(), "neuf1") == false); // still refused under the role by the trigger
    // With the table empty the trigger lets him in again. The refusal just before and the success
    // just after use the same password, so the refusal came from the trigger and the new password
    // had indeed been set.
    ASSERT_EQ(runAsAdmin(serverDatabaseName(path), {"DELETE FROM TBREFUS"}, FirebirdServer::sysdbaPassword()), "");
    EXPECT_TRUE(canLogIn(mechanic->name(), "neuf1")); // the change itself was made
}

TEST_F(UsersOnServer, EachCreationCheckStopsWithItsWarningAndCreatesNothing)
{
    const QString name = newName();
    openForm();
    // The rows follow the boxes in the order in which they are checked. "adm in" is not the
    // administrator's password, yet no row expects a warning about that: the missing or differing
    // entries are reported before the password is tried.
    const struct {
        QString admin, user, password, confirmation;
        const char* warning;
        QLineEdit* TParamPwdForm::*field;
    } cases[] = {
        {"", name, "secret1", "secret1", "Mot de passe de l'administrateur de la base de données manquant",
         &TParamPwdForm::EditSYSDBAMdp},
        {"   ", name, "secret1", "secret1", "Mot de passe de l'administrateur de la base de données manquant",
         &TParamPwdForm::EditSYSDBAMdp},
        {"adm in", " ", "secret1", "secret1", "Username du nouvel utilisateur manquant", &TParamPwdForm::EditNewUser},
        {"adm in", name, "", "secret1", "Mot de passe du nouvel utilisateur manquant", &TParamPwdForm::EditNewMdp1},
        {"adm in", name, "secret1", "secret2",
         "La confirmation du mot de passe du nouvel utilisateur ne correspond pas", &TParamPwdForm::EditNewMdp2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        messages.clear();
        form->EditSYSDBAMdp->setText(c.admin);
        form->EditNewUser->setText(c.user);
        form->EditNewMdp1->setText(c.password);
        form->EditNewMdp2->setText(c.confirmation);
        form->ButtonCreateUserClick();
        EXPECT_EQ(boxes(), QStringList{QString("warning: ") + c.warning});
        EXPECT_EQ(form->focusWidget(), form.get()->*c.field);
        // The boxes keep what was typed, without its spaces.
        EXPECT_EQ(form->EditSYSDBAMdp->text(), QString(c.admin).remove(' '));
        EXPECT_EQ(form->EditNewUser->text(), QString(c.user).remove(' '));
    }
    // Looked up on the server itself, since an unchanged list alone would not show that no account
    // was made.
    EXPECT_FALSE(accountExists(name));
    EXPECT_EQ(comboItems(form->ComboBoxUser), QStringList{mechanic->name()});
}

TEST_F(UsersOnServer, ACreatedUserIsListedAndLogsInWithItsPassword)
{
    const QString name = newName();
    openForm();
    form->EditSYSDBAMdp->setText(FirebirdServer::sysdbaPassword());
    // Typed in small letters with a space after the second one, as in "zt new_…"; the screen must
    // turn it into the capital name without a space. The password and its confirmation also differ
    // only by spaces.
    form->EditNewUser->setText(name.left(2).toLower() + " " + name.mid(2).toLower());
    form->EditNewMdp1->setText("mot de passe");
    form->EditNewMdp2->setText("motdepasse");
    form->ButtonCreateUserClick();

    EXPECT_EQ(boxes(), QStringList{"plain: Ajout de l'utilisateur " + name + " effectué"});
    EXPECT_EQ(form->EditNewUser->text(), name);
    EXPECT_EQ(form->EditNewMdp1->text(), "motdepasse");
    EXPECT_TRUE(form->EditSYSDBAMdp->text().isEmpty()) << "the administrator's password is not kept";
    QStringList expected{mechanic->name(), name};
    expected.sort();
    EXPECT_EQ(comboItems(form->ComboBoxUser), expected);
    // The new user is added to the list but not chosen, so the delete button does not end up aimed
    // at it.
    EXPECT_EQ(form->ComboBoxUser->currentIndex(), -1);
    // The role is read back because Firebird can accept a login that names a role the user was not
    // granted, giving the session the role NONE. A successful login alone would not prove the
    // grant.
    QString role;
    EXPECT_TRUE(canLogIn(name, "motdepasse", &role));
    EXPECT_EQ(role, "ZENTROVA");
}

TEST_F(UsersOnServer, CreationRefusedByTheServerSaysWhy)
{
    const QString name = newName();
    openForm();
    // The first row has a valid name and a wrong administrator's password. The second has the
    // right password and a name starting with a digit, which an unquoted name may not do; that
    // gives code 2.
    const struct {
        QString admin, user;
        QString box;
    } cases[] = {
        {FirebirdServer::sysdbaPassword() + "x", name, "warning: Le mot de passe de l'administrateur est incorrect"},
        // not a name the server takes as an account
        {FirebirdServer::sysdbaPassword(), "1ABC", "error: Erreur lors de la création de l'utilisateur 1ABC code 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        messages.clear();
        form->EditSYSDBAMdp->setText(c.admin);
        form->EditNewUser->setText(c.user);
        form->EditNewMdp1->setText("secret1");
        form->EditNewMdp2->setText("secret1");
        form->ButtonCreateUserClick();
        EXPECT_EQ(boxes(), QStringList{c.box});
        // Once the server has been asked, the administrator's password is wiped even on a refusal,
        // unlike the earlier checks, which leave the box as typed.
        EXPECT_TRUE(form->EditSYSDBAMdp->text().isEmpty());
        EXPECT_FALSE(accountExists(c.user));
    }
    EXPECT_EQ(comboItems(form->ComboBoxUser), QStringList{mechanic->name()});
}

TEST_F(UsersOnServer, DeletingAUserTakesItOffTheListAndTheServer)
{
    const ServerAccount& pilot = anotherUser("ZTPILOTE");
    openForm();
    chooseUser(pilot.name());
    // The leading space must be removed here as well, or the server would refuse the password.
    form->EditSYSDBAMdp->setText(" " + FirebirdServer::sysdbaPassword());
    messages.answers = {true};
    // A real click rather than a call of the slot, so the test also depends on the button being
    // enabled and connected.
    QTest::mouseClick(form->ButtonDelUser, Qt::LeftButton);

    // The order counts: the question first, then the result.
    EXPECT_EQ(boxes(), (QStringList{deletionQuestion(pilot.name()),
                                    "plain: Suppression de l'utilisateur " + pilot.name() + " effectué"}));
    EXPECT_EQ(comboItems(form->ComboBoxUser), QStringList{mechanic->name()});
    EXPECT_EQ(form->ComboBoxUser->currentIndex(), -1);
    EXPECT_FALSE(form->ButtonDelUser->isEnabled());
    EXPECT_TRUE(form->EditSYSDBAMdp->text().isEmpty()) << "the administrator's password is not kept";
    EXPECT_FALSE(accountExists(pilot.name()));
    EXPECT_FALSE(canLogIn(pilot.name(), pilot.password()));
}

// An account is the server's, shared by every database it serves: deleting
// one is asked first, and Non leaves everything as it was, the
// administrator's password included.
TEST_F(UsersOnServer, DeletingAUserIsAskedFirstNamingItAndNonChangesNothing)
{
    const ServerAccount& pilot = anotherUser("ZTPILOTE");
    openForm();
    chooseUser(pilot.name());
    form->EditSYSDBAMdp->setText(FirebirdServer::sysdbaPassword());
    messages.answers = {false};
    QTest::mouseClick(form->ButtonDelUser, Qt::LeftButton);

    // The question is the only box: after Non neither a result nor an error follows.
    EXPECT_EQ(boxes(), QStringList{deletionQuestion(pilot.name())});
    EXPECT_TRUE(accountExists(pilot.name()));
    EXPECT_TRUE(canLogIn(pilot.name(), pilot.password()));
    QStringList expected{mechanic->name(), pilot.name()};
    expected.sort();
    EXPECT_EQ(comboItems(form->ComboBoxUser), expected);
    EXPECT_EQ(form->ComboBoxUser->currentText(), pilot.name());
    EXPECT_EQ(form->EditSYSDBAMdp->text(), FirebirdServer::sysdbaPassword());
}

// An account already on the server (made for another database, say) only
// gains the role: the screen says so, and that the password typed was not
// given to it.
TEST_F(UsersOnServer, AddingAnAccountTheServerAlreadyHasSaysItsPasswordDidNotChange)
{
    // Built without the role argument, so the account exists on the server but has no right in
    // this database until the screen grants it.
    const ServerAccount elsewhere("ZTAILLEURS", path); // no role here
    ASSERT_TRUE(elsewhere.error().isEmpty()) << elsewhere.error().toStdString();
    openForm();
    form->EditSYSDBAMdp->setText(FirebirdServer::sysdbaPassword());
    form->EditNewUser->setText(elsewhere.name());
    form->EditNewMdp1->setText("tapeici");
    form->EditNewMdp2->setText("tapeici");
    QTest::mouseClick(form->ButtonCreateUser, Qt::LeftButton);

    EXPECT_EQ(boxes(), QStringList{"information: L'utilisateur " + elsewhere.name() +
                                   " existait déjà sur le serveur : le rôle lui est accordé, son mot de passe n'a "
                                   "pas changé."});
    EXPECT_TRUE(comboItems(form->ComboBoxUser).contains(elsewhere.name()));
    QString role;
    // The account's own password still works, and the role now comes with it, which shows that the
    // grant was made without touching the password.
    EXPECT_TRUE(canLogIn(elsewhere.name(), elsewhere.password(), &role));
    EXPECT_EQ(role, "ZENTROVA");
    EXPECT_FALSE(canLogIn(elsewhere.name(), "tapeici"));
}

TEST_F(UsersOnServer, DeletionsRefusedBeforeAnythingIsCalled)
{
    const ServerAccount& pilot = anotherUser("ZTPILOTE");
    openForm();

    // No user chosen: the button does nothing.
    form->EditSYSDBAMdp->setText(FirebirdServer::sysdbaPassword());
    // The slot is called directly because the button is disabled while nothing is chosen, and a
    // click would not reach it.
    form->ButtonDelUserClick();
    EXPECT_TRUE(messages.shown.isEmpty());

    chooseUser(pilot.name());
    // A single space counts as a missing password, since spaces are removed before the check.
    form->EditSYSDBAMdp->setText(" ");
    form->ButtonDelUserClick();
    EXPECT_EQ(boxes(), QStringList{"warning: Mot de passe de l'administrateur de la base de données manquant"});
    EXPECT_EQ(form->focusWidget(), form->EditSYSDBAMdp);

    messages.clear();
    chooseUser(mechanic->name());
    form->EditSYSDBAMdp->setText(FirebirdServer::sysdbaPassword());
    form->ButtonDelUserClick();
    // The warning stands alone, without the question before it: the connected user's own account
    // is turned down before any confirmation is asked.
    EXPECT_EQ(boxes(),
              QStringList{"warning: Vous ne pouvez pas supprimer l'utilisateur que vous utilisez actuellement"});

    EXPECT_TRUE(accountExists(pilot.name()));
    EXPECT_TRUE(canLogIn(mechanic->name(), mechanic->password()));
    QStringList expected{mechanic->name(), pilot.name()};
    expected.sort();
    EXPECT_EQ(comboItems(form->ComboBoxUser), expected);
}

// Account names are not case-sensitive: logged in as "ztmeca_…", the
// mechanic is still the user listed as "ZTMECA_…".
TEST_F(UsersOnServer, TheConnectedUserIsRecognisedWhateverTheCaseHeLoggedInWith)
{
    // Reconnects with the name in small letters, so that the session's user and the listed name
    // differ in case only.
    logIn(mechanic->name().toLower(), mechanic->password());
    openForm();
    chooseUser(mechanic->name());
    form->EditSYSDBAMdp->setText(FirebirdServer::sysdbaPassword());
    form->ButtonDelUserClick();
    EXPECT_EQ(boxes(),
              QStringList{"warning: Vous ne pouvez pas supprimer l'utilisateur que vous utilisez actuellement"});
    EXPECT_TRUE(accountExists(mechanic->name()));
}

TEST_F(UsersOnServer, AWrongAdministratorPasswordOnDeletionGivesTheErrorWithCodeOne)
{
    const ServerAccount& pilot = anotherUser("ZTPILOTE");
    openForm();
    chooseUser(pilot.name());
    form->EditSYSDBAMdp->setText(FirebirdServer::sysdbaPassword() + "x");
    messages.answers = {true};
    form->ButtonDelUserClick();
    // The question comes before the error because the administrator's password is only tried after
    // the confirmation. Creation reports the same mistake with a warning of its own; deletion
    // gives code 1.
    EXPECT_EQ(boxes(), (QStringList{deletionQuestion(pilot.name()), "error: Erreur lors de la suppression de "
                                                                    "l'utilisateur " +
                                                                        pilot.name() + " code 1"}));
    EXPECT_TRUE(form->EditSYSDBAMdp->text().isEmpty());
    EXPECT_TRUE(accountExists(pilot.name()));
    EXPECT_TRUE(canLogIn(pilot.name(), pilot.password()));
}

// SYSDBA is the account every other account is managed with; even holding
// the role and chosen in the list, it is not deleted. (The password given is
// wrong, so that nothing could be lost if it ever were.)
TEST_F(UsersOnServer, TheAdministratorsAccountIsNeverDeleted)
{
    // Puts SYSDBA in the list, where it does not appear without the role.
    ASSERT_EQ(runAsAdmin(serverDatabaseName(path), {"GRANT ZENTROVA TO SYSDBA"}, FirebirdServer::sysdbaPassword()), "");
    openForm();
    chooseUser("SYSDBA");
    form->EditSYSDBAMdp->setText(FirebirdServer::sysdbaPassword() + "x");
    messages.answers = {true};
    form->ButtonDelUserClick();
    // Code 2, where the same wrong password gives code 1 for an ordinary user: the account is
    // refused for what it is, before the password is judged.
    EXPECT_EQ(boxes(), (QStringList{deletionQuestion("SYSDBA"),
                                    "error: Erreur lors de la suppression de l'utilisateur SYSDBA code 2"}));
    EXPECT_TRUE(comboItems(form->ComboBoxUser).contains("SYSDBA"));
    EXPECT_TRUE(canLogIn("SYSDBA", FirebirdServer::sysdbaPassword()));
}

TEST_F(UsersOnServer, EscapeInABoxKeepsTheScreenAndWhatWasTyped)
{
    openForm();
    form->activateWindow();
    // The application has a focus widget only while one of its windows is active, and the keys
    // below are sent to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (QLineEdit* box : {form->EditActuelMdp, form->EditChgMdp1, form->EditChgMdp2, form->EditSYSDBAMdp,
                           form->EditNewUser, form->EditNewMdp1, form->EditNewMdp2}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "MOTDEPASSE");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Lets a close that Escape might have queued take effect before the form is checked.
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(box->text(), "MOTDEPASSE");
    }
    // The list is tried too, as a combo box handles keys differently from a line edit.
    form->ComboBoxUser->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty()) << boxes().join('|').toStdString();
}
