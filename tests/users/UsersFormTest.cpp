// The users screen's own shape, and what it does on the embedded engine,
// which keeps no accounts and checks no password.

#include "BoxesShown.h"
#include "support/ConnectedModule.h"
#include "support/Widgets.h"
#include "users/TParamPwdForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// Checks the users form as built on the embedded engine: one test reads its titles, captions,
// password masking and name entry, the other that its account actions stay off. Both open the form
// through openForm() on the connection held by the base fixture, and the form's closing callback
// feeds a counter in the fixture. The form keeps a callback into the fixture, so it must not
// outlive the test body.
class UsersOnEmbedded : public test::ConnectedModule {
protected:
    // Built on the shared dm and shown at once, because isVisible() on a child is true only when
    // its window is shown too. The caller owns the form.
    std::unique_ptr<TParamPwdForm> openForm()
    {
        auto form = std::make_unique<TParamPwdForm>(*dm, [this] { ++ended; });
        form->show();
        return form;
    }

    // The captions beside the boxes and above the groups, as shown.
    static QStringList captions(const QWidget& form)
    {
        // findChildren searches the whole widget tree, so captions nested inside the group boxes
        // are found too. The list runs labels, group titles, then buttons, not screen order, so it
        // suits contains() and not a comparison by position.
        QStringList texts;
        for (const QLabel* l : form.findChildren<QLabel*>())
            texts << l->text();
        for (const QGroupBox* g : form.findChildren<QGroupBox*>())
            texts << g->title();
        for (const QPushButton* b : form.findChildren<QPushButton*>())
            texts << b->text();
        return texts;
    }

    // Counts the calls of the callback handed to the form; it stays 0 as long as the form has not
    // reported its end.
    int ended = 0;
};

} // namespace

TEST_F(UsersOnEmbedded, EveryControlUnderItsNameAndCaptionWithMaskedPasswords)
{
    auto form = openForm();
    EXPECT_EQ(form->windowTitle(), "Utilisateurs et mots de passe");
    EXPECT_EQ(form->GroupBoxConnexion->title(), "Connexion et mot de passe");
    EXPECT_EQ(form->GroupBoxAdministration->title(), "Connexion et mot de passe");
    const QStringList shown = captions(*form);
    for (const char* caption :
         {"Utilisateur connecté", "Mode passe actuel", "Nouveau mot de passe", "Confirmation", "Valider",
          "Seul l'administrateur de la base peut créer - supprimer un compte utilisateur",
          "Mode passe de l'administrateur", "Utilisateur à supprimer", "Supprimer", "Nouvel utilisateur",
          "Mot de passe", "Enregister ce nouvel utilisateur"})
        EXPECT_TRUE(shown.contains(caption)) << caption;
    EXPECT_EQ(form->ButtonChgtPwd->text(), "Valider");
    EXPECT_EQ(form->ButtonDelUser->text(), "Supprimer");
    EXPECT_EQ(form->ButtonCreateUser->text(), "Enregister ce nouvel utilisateur");

    for (const char* name :
         {"EditActuelMdp", "EditChgMdp1", "EditChgMdp2", "EditSYSDBAMdp", "EditNewMdp1", "EditNewMdp2"}) {
        SCOPED_TRACE(name);
        auto* box = form->findChild<QLineEdit*>(name);
        // Stops the test on a missing or renamed box, since the next lines dereference it; the
        // trace above tells which name failed.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        // The echo mode only hides the text; the character drawn in its place comes from the box's
        // style, hence the separate check.
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '*');
    }
    for (const char* name : {"EditNewUser", "ComboBoxUser", "ButtonChgtPwd", "ButtonDelUser", "ButtonCreateUser"})
        EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(form->EditNewUser->echoMode(), QLineEdit::Normal);

    // The new account's name is typed in any case and shown in upper case.
    form->EditNewUser->setEnabled(true);
    // Real key events are sent, which a disabled box would ignore, hence the enabling just before.
    // Letters change and the rest stays: "mecano_2b" gives "MECANO_2B".
    QTest::keyClicks(form->EditNewUser, "mecano_2b");
    EXPECT_EQ(form->EditNewUser->text(), "MECANO_2B");
}

TEST_F(UsersOnEmbedded, SaysAccountsAreKeptOnAServerAndOffersNoAccountAction)
{
    // Role members the embedded engine still lists, though it cannot log
    // them in with a password.
    admin({"GRANT ZENTROVA TO MECANO", "GRANT ZENTROVA TO PILOTE"});
    // Opened after the grants, as nothing here asks the form to read its user list again.
    auto form = openForm();

    EXPECT_TRUE(form->LabelBaseLocale->isVisible());
    EXPECT_EQ(form->LabelBaseLocale->text(),
              "Base locale : les comptes et mots de passe se gèrent sur un serveur Firebird.");
    EXPECT_EQ(form->LabelUtilisateurConnecte->text(), "SYSDBA");
    // Compares the whole list in order, so an extra entry such as the connected SYSDBA would fail
    // it.
    EXPECT_EQ(test::comboItems(form->ComboBoxUser), (QStringList{"MECANO", "PILOTE"}));
    // The casts give the braced list a single element type, which the loop needs. ComboBoxUser is
    // left out: it is not expected to be disabled.
    for (QWidget* w : {static_cast<QWidget*>(form->EditActuelMdp), static_cast<QWidget*>(form->EditChgMdp1),
                       static_cast<QWidget*>(form->EditChgMdp2), static_cast<QWidget*>(form->ButtonChgtPwd),
                       static_cast<QWidget*>(form->EditSYSDBAMdp), static_cast<QWidget*>(form->ButtonDelUser),
                       static_cast<QWidget*>(form->EditNewUser), static_cast<QWidget*>(form->EditNewMdp1),
                       static_cast<QWidget*>(form->EditNewMdp2), static_cast<QWidget*>(form->ButtonCreateUser)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Choosing a user does not bring the deletion back.
    form->ComboBoxUser->setCurrentIndex(0);
    EXPECT_FALSE(form->ButtonDelUser->isEnabled());

    // Driven past the disabled buttons, the handlers still do nothing: no
    // box, no account, no change of the connection.
    form->EditActuelMdp->setText("x");
    // Each new password agrees with its confirmation, and the current one, "x", is the
    // connection's own, so doing nothing cannot be put down to a mismatch.
    form->EditChgMdp1->setText("neuf");
    form->EditChgMdp2->setText("neuf");
    form->EditSYSDBAMdp->setText("masterkey");
    form->EditNewUser->setText("NOUVEAU");
    form->EditNewMdp1->setText("pw");
    form->EditNewMdp2->setText("pw");
    // Called directly, because click() on a disabled button does nothing and would never reach the
    // handler.
    form->ButtonChgtPwdClick();
    form->ButtonCreateUserClick();
    form->ButtonDelUserClick();
    EXPECT_TRUE(messages.shown.isEmpty()) << test::boxesShown(messages).join('\n').toStdString();
    EXPECT_EQ(test::comboItems(form->ComboBoxUser), (QStringList{"MECANO", "PILOTE"}));
    // A password change carried through to the connection would leave "neuf" here.
    EXPECT_EQ(dm->IBDatabase.password(), "x");
    EXPECT_TRUE(dm->IBDatabase.connected());
    EXPECT_EQ(ended, 0);
}
