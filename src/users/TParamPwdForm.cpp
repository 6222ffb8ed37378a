/*
 * Builds the users screen and decides which of its controls can be used; the three button handlers
 * it connects are in TParamPwdFormActions.cpp. The state everything depends on is embedded_, read
 * from the data module in FormCreate: without a server, the account fields and buttons are
 * disabled and a label says why. The list of users is filled here on opening, and again by the
 * handlers after a creation or a deletion, each time with no user chosen.
 */
#include "users/TParamPwdForm.h"

#include "store/TDataModule1.h"
#include "ui/KeepOpenOnEscape.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentrova {

namespace {

// A password box: "*" for every character, and nothing to copy out of it.
QLineEdit* maskedBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(QLineEdit::Password);
    // 42 is the character code of "*", the form in which this style property takes it; without it
    // the style would choose its own mask character.
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return box;
}

QPushButton* button(const QString& caption, QWidget* parent, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Enter in a box must never press a button by itself: one of them
    // deletes an account without asking.
    b->setAutoDefault(false);
    // A push button inside a QDialog is auto-default unless told otherwise, so both properties are
    // cleared explicitly.
    b->setDefault(false);
    return b;
}

// The stretch takes the free width on the left. The row has no parent: the caller must add it to a
// layout, which then owns it.
QHBoxLayout* alignedRight(QWidget* w)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(w);
    return row;
}

} // namespace

// FormCreate writes into the widgets, so it must come after buildUi. The data module is held by
// reference and must outlive the dialog; endApplication may be empty, as it is tested before being
// called.
TParamPwdForm::TParamPwdForm(TDataModule1& dm, EndApplication endApplication, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), dm_(dm),
      endApplication_(std::move(endApplication))
{
    setObjectName(QStringLiteral("ParamPwdForm"));
    buildUi();
    keepOpenOnEscape(this);
    FormCreate();
}

// Must run once, before anything else touches the public widget pointers, which have no value
// until then. Each widget gets a parent here or through its layout, so Qt deletes them with the
// dialog.
void TParamPwdForm::buildUi()
{
    setWindowTitle(QStringLiteral("Utilisateurs et mots de passe"));

    GroupBoxConnexion = new QGroupBox(QStringLiteral("Connexion et mot de passe"), this);
    GroupBoxConnexion->setObjectName(QStringLiteral("GroupBoxConnexion"));
    LabelUtilisateurConnecte = new QLabel(GroupBoxConnexion);
    LabelUtilisateurConnecte->setObjectName(QStringLiteral("LabelUtilisateurConnecte"));
    QFont bold = LabelUtilisateurConnecte->font();
    bold.setBold(true);
    LabelUtilisateurConnecte->setFont(bold);
    EditActuelMdp = maskedBox(GroupBoxConnexion, "EditActuelMdp");
    EditChgMdp1 = maskedBox(GroupBoxConnexion, "EditChgMdp1");
    EditChgMdp2 = maskedBox(GroupBoxConnexion, "EditChgMdp2");
    ButtonChgtPwd = button(QStringLiteral("Valider"), GroupBoxConnexion, "ButtonChgtPwd");

    auto* own = new QFormLayout;
    own->addRow(QStringLiteral("Utilisateur connecté"), LabelUtilisateurConnecte);
    own->addRow(QStringLiteral("Mode passe actuel"), EditActuelMdp);
    own->addRow(QStringLiteral("Nouveau mot de passe"), EditChgMdp1);
    own->addRow(QStringLiteral("Confirmation"), EditChgMdp2);
    auto* ownLayout = new QVBoxLayout(GroupBoxConnexion);
    ownLayout->addLayout(own);
    ownLayout->addLayout(alignedRight(ButtonChgtPwd));
    ownLayout->addStretch();

    GroupBoxAdministration = new QGroupBox(QStringLiteral("Connexion et mot de passe"), this);
    GroupBoxAdministration->setObjectName(QStringLiteral("GroupBoxAdministration"));
    auto* header =
        new QLabel(QStringLiteral("Seul l'administrateur de la base peut créer - supprimer un compte utilisateur"),
                   GroupBoxAdministration);
    header->setObjectName(QStringLiteral("LabelSeulAdministrateur"));
    header->setWordWrap(true);
    EditSYSDBAMdp = maskedBox(GroupBoxAdministration, "EditSYSDBAMdp");
    ComboBoxUser = new QComboBox(GroupBoxAdministration);
    ComboBoxUser->setObjectName(QStringLiteral("ComboBoxUser"));
    ComboBoxUser->setMinimumContentsLength(16);
    ButtonDelUser = button(QStringLiteral("Supprimer"), GroupBoxAdministration, "ButtonDelUser");
    EditNewUser = new QLineEdit(GroupBoxAdministration);
    EditNewUser->setObjectName(QStringLiteral("EditNewUser"));
    // Account names are shown and created in upper case, as the server
    // keeps them.
    connect(EditNewUser, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        // setText emits textChanged again; that second pass finds the text already in upper case
        // and stops there. setText also moves the cursor to the end, so its position is put back:
        // an "a" typed inside "ME" gives "MaE" with the cursor at 2, then "MAE" with the cursor
        // still at 2.
        if (upper != text) {
            const int cursor = EditNewUser->cursorPosition();
            EditNewUser->setText(upper);
            EditNewUser->setCursorPosition(cursor);
        }
    });
    EditNewMdp1 = maskedBox(GroupBoxAdministration, "EditNewMdp1");
    EditNewMdp2 = maskedBox(GroupBoxAdministration, "EditNewMdp2");
    ButtonCreateUser =
        button(QStringLiteral("Enregister ce nouvel utilisateur"), GroupBoxAdministration, "ButtonCreateUser");

    auto* adminPassword = new QFormLayout;
    adminPassword->addRow(QStringLiteral("Mode passe de l'administrateur"), EditSYSDBAMdp);
    auto* deletion = new QFormLayout;
    deletion->addRow(QStringLiteral("Utilisateur à supprimer"), ComboBoxUser);
    auto* creation = new QFormLayout;
    creation->addRow(QStringLiteral("Nouvel utilisateur"), EditNewUser);
    creation->addRow(QStringLiteral("Mot de passe"), EditNewMdp1);
    creation->addRow(QStringLiteral("Confirmation"), EditNewMdp2);
    auto* adminLayout = new QVBoxLayout(GroupBoxAdministration);
    adminLayout->addWidget(header);
    adminLayout->addLayout(adminPassword);
    adminLayout->addSpacing(6);
    adminLayout->addLayout(deletion);
    adminLayout->addLayout(alignedRight(ButtonDelUser));
    adminLayout->addSpacing(6);
    adminLayout->addLayout(creation);
    adminLayout->addLayout(alignedRight(ButtonCreateUser));

    LabelBaseLocale = new QLabel(
        QStringLiteral("Base locale : les comptes et mots de passe se gèrent sur un serveur Firebird."), this);
    LabelBaseLocale->setObjectName(QStringLiteral("LabelBaseLocale"));
    LabelBaseLocale->setVisible(false);

    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBoxConnexion);
    groups->addWidget(GroupBoxAdministration);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(LabelBaseLocale);
    // The dialog keeps to its layout's preferred size: it cannot be resized by hand, and it makes
    // room by itself when LabelBaseLocale is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonChgtPwd, &QPushButton::clicked, this, &TParamPwdForm::ButtonChgtPwdClick);
    connect(ButtonCreateUser, &QPushButton::clicked, this, &TParamPwdForm::ButtonCreateUserClick);
    connect(ButtonDelUser, &QPushButton::clicked, this, &TParamPwdForm::ButtonDelUserClick);
    // The user list stays usable on an embedded database, so embedded_ is tested here too;
    // otherwise choosing a name would enable the deletion again. Index -1 means that no one is
    // chosen.
    connect(ComboBoxUser, &QComboBox::currentIndexChanged, this,
            [this](int index) { ButtonDelUser->setEnabled(!embedded_ && index >= 0); });
}

void TParamPwdForm::FormCreate()
{
    // Read first, because filling the list below changes the combo box's index, and the handler of
    // that signal already uses embedded_.
    embedded_ = dm_.attachedWithoutServer();
    LabelUtilisateurConnecte->setText(dm_.IBDatabase.user());
    fillUserList();
    LabelBaseLocale->setVisible(embedded_);
    // Comes after the list is filled, since the state of the delete button depends on the current
    // index.
    enableAccountActions(!embedded_);
}

void TParamPwdForm::fillUserList()
{
    bool trtok = false;
    const QStringList users = dm_.GetListeUsers(true, trtok);
    // Emptied first, so that a refresh after a creation or a deletion does not list the same names
    // twice.
    ComboBoxUser->clear();
    ComboBoxUser->addItems(users);
    // Qt selects the first entry when items are added to an empty combo box, so the choice has to
    // be cleared after addItems. The index signal then disables the delete button as well.
    ComboBoxUser->setCurrentIndex(-1);
}

void TParamPwdForm::enableAccountActions(bool enabled)
{
    // The casts give the list a single element type, which the loop needs to deduce it from
    // widgets of different classes.
    for (QWidget* w :
         {static_cast<QWidget*>(EditActuelMdp), static_cast<QWidget*>(EditChgMdp1), static_cast<QWidget*>(EditChgMdp2),
          static_cast<QWidget*>(ButtonChgtPwd), static_cast<QWidget*>(EditSYSDBAMdp),
          static_cast<QWidget*>(EditNewUser), static_cast<QWidget*>(EditNewMdp1), static_cast<QWidget*>(EditNewMdp2),
          static_cast<QWidget*>(ButtonCreateUser)})
        w->setEnabled(enabled);
    // Left out of the loop because it also needs a chosen user: with enabled true and index -1, as
    // when the screen opens on a server, it stays disabled until a name is picked.
    ButtonDelUser->setEnabled(enabled && ComboBoxUser->currentIndex() >= 0);
}

} // namespace zentrova
