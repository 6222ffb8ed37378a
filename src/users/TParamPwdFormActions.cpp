// What the three buttons of the users screen do: the checks in order, then
// one call to the data module and its answer.

#include "platform/MessageService.h"
#include "store/TDataModule1.h"
#include "users/TParamPwdForm.h"

#include <QComboBox>
#include <QLineEdit>

namespace zentrova {

namespace {

// A password or an account name never holds a space: whatever was typed
// loses them, and the box shows what will be used.
QString withoutSpaces(QLineEdit* box)
{
    QString text = box->text();
    text.removeIf([](QChar c) { return c.isSpace(); });
    if (text != box->text())
        box->setText(text);
    return text;
}

void refuse(const QString& text, QWidget* field)
{
    messages().warning(text);
    field->setFocus();
}

} // namespace

void TParamPwdForm::ButtonChgtPwdClick()
{
    if (embedded_)
        return;
    const QString current = withoutSpaces(EditActuelMdp);
    const QString replacement = withoutSpaces(EditChgMdp1);
    const QString confirmation = withoutSpaces(EditChgMdp2);
    if (current.isEmpty())
        return refuse(QStringLiteral("Ancien mot de passe manquant"), EditActuelMdp);
    if (replacement.isEmpty())
        return refuse(QStringLiteral("Nouveau mot de passe manquant"), EditChgMdp1);
    if (replacement != confirmation)
        return refuse(QStringLiteral("La confirmation du nouveau mot de passe ne correspond pas"), EditChgMdp2);
    if (current != dm_.IBDatabase.password())
        return refuse(QStringLiteral("Mot de passe actuel incorrect"), EditActuelMdp);

    const int code = dm_.ModifPassword(dm_.IBDatabase.user(), current, replacement);
    if (code == 0) {
        messages().plain(QStringLiteral("Modification du mot de passe effectué"));
    } else if (code == 3) {
        // The connection is gone and cannot come back: nothing can be done
        // any more but leave.
        messages().error(QStringLiteral("Echec lors de la tentative de connexion avec le nouveau mot de passe"));
        if (endApplication_)
            endApplication_();
    } else {
        messages().error(QStringLiteral("L'erreur n°") + QString::number(code) + QStringLiteral(" s'est produite"));
    }
}

void TParamPwdForm::ButtonCreateUserClick()
{
    if (embedded_)
        return;
    const QString admin = withoutSpaces(EditSYSDBAMdp);
    const QString user = withoutSpaces(EditNewUser);
    const QString password = withoutSpaces(EditNewMdp1);
    const QString confirmation = withoutSpaces(EditNewMdp2);
    if (admin.isEmpty())
        return refuse(QStringLiteral("Mot de passe de l'administrateur de la base de données manquant"), EditSYSDBAMdp);
    if (user.isEmpty())
        return refuse(QStringLiteral("Username du nouvel utilisateur manquant"), EditNewUser);
    if (password.isEmpty())
        return refuse(QStringLiteral("Mot de passe du nouvel utilisateur manquant"), EditNewMdp1);
    if (password != confirmation)
        return refuse(QStringLiteral("La confirmation du mot de passe du nouvel utilisateur ne correspond pas"),
                      EditNewMdp2);

    const TDataModule1::AccountChange change = dm_.changeServerAccount(QStringLiteral("add"), user, password, admin);
    const int code = change.code;
    EditSYSDBAMdp->clear();
    fillUserList();
    // Accounts belong to the server, not to this database: one already
    // there keeps its own password, and the one typed here is of no use.
    if (code == 0 && change.accountExisted)
        messages().information(QStringLiteral("L'utilisateur ") + user +
                               QStringLiteral(" existait déjà sur le serveur : le rôle lui est accordé, son mot de "
                                              "passe n'a pas changé."));
    else if (code == 0)
        messages().plain(QStringLiteral("Ajout de l'utilisateur ") + user + QStringLiteral(" effectué"));
    else if (code == 1)
        refuse(QStringLiteral("Le mot de passe de l'administrateur est incorrect"), EditSYSDBAMdp);
    else
        messages().error(QStringLiteral("Erreur lors de la création de l'utilisateur ") + user +
                         QStringLiteral(" code ") + QString::number(code));
}

void TParamPwdForm::ButtonDelUserClick()
{
    if (embedded_ || ComboBoxUser->currentIndex() < 0)
        return;
    const QString admin = withoutSpaces(EditSYSDBAMdp);
    const QString chosen = ComboBoxUser->currentText();
    if (admin.isEmpty())
        return refuse(QStringLiteral("Mot de passe de l'administrateur de la base de données manquant"), EditSYSDBAMdp);
    // The server folds account names to upper case: "mecano" logged in is
    // the "MECANO" of the list.
    if (chosen.compare(dm_.IBDatabase.user(), Qt::CaseInsensitive) == 0)
        return refuse(QStringLiteral("Vous ne pouvez pas supprimer l'utilisateur que vous utilisez actuellement"),
                      ComboBoxUser);

    // The account goes from the server itself, for every database it
    // serves, not only from this one.
    if (!messages().question(QStringLiteral("Supprimer l'utilisateur ") + chosen +
                                 QStringLiteral(" ?\rSon compte sera supprimé du serveur, pour toutes les bases de "
                                                "données de ce serveur."),
                             QuestionKind::Warning))
        return;
    // A deletion needs no password for the account itself: none is passed.
    const int code = dm_.GestionAdmin_User(QStringLiteral("delete"), chosen, QString(), admin);
    EditSYSDBAMdp->clear();
    fillUserList();
    if (code == 0)
        messages().plain(QStringLiteral("Suppression de l'utilisateur ") + chosen + QStringLiteral(" effectué"));
    else
        messages().error(QStringLiteral("Erreur lors de la suppression de l'utilisateur ") + chosen +
                         QStringLiteral(" code ") + QString::number(code));
}

} // namespace zentrova
