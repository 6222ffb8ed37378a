/*
 * Asks where the database is and who logs in, then opens the data module's connection.
 * Construction builds the widgets and runs FormCreate, which closes any earlier connection,
 * restores the saved settings, probes the server and loads the user list; the identification group
 * is enabled by a list that could be read. Validating changed access settings repeats the probe
 * and the load, and saves them on success. Logging in reads the fields again, opens the
 * connection, and only then saves the settings, hands the location to the data module and accepts
 * the dialog.
 */
#include "shell/TFormConnexion.h"

#include "platform/MessageService.h"
#include "platform/TcpProbe.h"
#include "shell/Pictures.h"
#include "shell/TFormInfodir.h"
#include "store/FbDatabase.h"
#include "store/ParamIni.h"
#include "store/TDataModule1.h"
#include "store/UserLookup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentrova {

// Keeps a reference to dm, which must outlive the dialog, but its own copy of the settings.
// Without a probe it uses tcpPortReachable; passing another function lets the dialog run without a
// network. FormCreate runs from here, so the probe and its warnings come before the window is
// shown.
TFormConnexion::TFormConnexion(TDataModule1& dm, const InstallSettings& settings, QWidget* parent, PortProbe probe)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), dm_(dm), settings_(settings),
      probe_(probe ? probe : &tcpPortReachable)
{
    setObjectName(QStringLiteral("FormConnexion"));
    buildUi();
    FormCreate();
}

void TFormConnexion::buildUi()
{
    setWindowTitle(QStringLiteral("Zentrova 2.0"));

    auto* banner = new QLabel(this);
    banner->setPixmap(pictures::loginBanner(420, 84));
    banner->setFixedSize(420, 84);

    auto* access = new QGroupBox(QStringLiteral("Accès à la base de données"), this);
    EditNomServ = new QLineEdit(QStringLiteral("127.0.0.1"), access);
    EditNomServ->setObjectName(QStringLiteral("EditNomServ"));
    // The server name is always shown and used in upper case.
    connect(EditNomServ, &QLineEdit::textChanged, this, [this](const QString& text) {
        // setText emits textChanged again; the nested call finds the text already in upper case
        // and stops there. setText also moves the cursor to the end, so its position is read first
        // and put back, which lets the user type in the middle of a name. Names set by
        // LireParamIni pass through here too.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = EditNomServ->cursorPosition();
            EditNomServ->setText(upper);
            EditNomServ->setCursorPosition(cursor);
        }
    });
    EditPath = new QLineEdit(access);
    EditPath->setObjectName(QStringLiteral("EditPath"));
    ComboBoxProtocol = new QComboBox(access);
    ComboBoxProtocol->setObjectName(QStringLiteral("ComboBoxProtocol"));
    ComboBoxProtocol->addItems({QStringLiteral("TCP/IP"), QStringLiteral("LOCAL")});
    // LOCAL is the choice until LireParamIni finds a saved one.
    ComboBoxProtocol->setCurrentIndex(1);
    ButtonValidModifAccess = new QPushButton(QStringLiteral("Valider les modifications"), access);
    ButtonValidModifAccess->setObjectName(QStringLiteral("ButtonValidModifAccess"));
    ButtonAnnuleModifAccess = new QPushButton(QStringLiteral("Annuler les modifications"), access);
    ButtonAnnuleModifAccess->setObjectName(QStringLiteral("ButtonAnnuleModifAccess"));

    auto* accessForm = new QFormLayout;
    accessForm->addRow(QStringLiteral("Nom (ou IP) du serveur"), EditNomServ);
    accessForm->addRow(QStringLiteral("Chemin d'accès"), EditPath);
    accessForm->addRow(QStringLiteral("Protocol"), ComboBoxProtocol);
    auto* accessButtons = new QHBoxLayout;
    accessButtons->addStretch();
    accessButtons->addWidget(ButtonValidModifAccess);
    accessButtons->addWidget(ButtonAnnuleModifAccess);
    auto* accessLayout = new QVBoxLayout(access);
    accessLayout->addLayout(accessForm);
    accessLayout->addLayout(accessButtons);

    GroupBoxIdentification = new QGroupBox(QStringLiteral("Identification"), this);
    GroupBoxIdentification->setObjectName(QStringLiteral("GroupBoxIdentification"));
    ComboBoxUser = new QComboBox(GroupBoxIdentification);
    ComboBoxUser->setObjectName(QStringLiteral("ComboBoxUser"));
    // Stands in the list only until ChargerUtilisateurs clears it for the first time.
    ComboBoxUser->addItem(QStringLiteral("SYSDBA"));
    EditMdp = new QLineEdit(GroupBoxIdentification);
    EditMdp->setObjectName(QStringLiteral("EditMdp"));
    EditMdp->setEchoMode(QLineEdit::Password);
    EditMdp->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    ButtonConnexion = new QPushButton(QStringLiteral("Connexion"), GroupBoxIdentification);
    ButtonConnexion->setObjectName(QStringLiteral("ButtonConnexion"));
    LabelAccesLocal =
        new QLabel(QStringLiteral("Base locale : seuls les droits du fichier la protègent"), GroupBoxIdentification);
    LabelAccesLocal->setObjectName(QStringLiteral("LabelAccesLocal"));
    // Hidden until ChargerUtilisateurs learns from a successful lookup that the embedded engine
    // was used.
    LabelAccesLocal->setVisible(false);
    ButtonClose = new QPushButton(QStringLiteral("Fermer"), GroupBoxIdentification);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    Button1 = new QPushButton(QStringLiteral("Infos"), GroupBoxIdentification);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Information sur les dossiers de stockage des données temporaires"));
    Button1->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key

    auto* idForm = new QFormLayout;
    idForm->addRow(QStringLiteral("Nom de l'utilisateur"), ComboBoxUser);
    idForm->addRow(QStringLiteral("Mot de passe"), EditMdp);
    idForm->addRow(LabelAccesLocal);
    auto* idButtons = new QHBoxLayout;
    idButtons->addWidget(Button1);
    idButtons->addStretch();
    idButtons->addWidget(ButtonConnexion);
    idButtons->addWidget(ButtonClose);
    auto* idLayout = new QVBoxLayout(GroupBoxIdentification);
    idLayout->addLayout(idForm);
    idLayout->addLayout(idButtons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(banner);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addWidget(access);
    body->addWidget(GroupBoxIdentification);
    layout->addLayout(body);
    // The window follows its size hint, so it grows when LabelAccesLocal appears, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter must not fall through to a default button: only the password
    // field logs in with it.
    for (QPushButton* b : {ButtonValidModifAccess, ButtonAnnuleModifAccess, ButtonConnexion, ButtonClose, Button1}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ButtonValidModifAccess, &QPushButton::clicked, this, &TFormConnexion::ButtonValidModifAccessClick);
    connect(ButtonAnnuleModifAccess, &QPushButton::clicked, this, &TFormConnexion::ButtonAnnuleModifAccessClick);
    connect(ButtonConnexion, &QPushButton::clicked, this, &TFormConnexion::ButtonConnexionClick);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormConnexion::ButtonCloseClick);
    connect(Button1, &QPushButton::clicked, this, &TFormConnexion::Button1Click);
    connect(EditMdp, &QLineEdit::returnPressed, this, [this] { EditMdpKeyPress(QLatin1Char('\r')); });

    setTabOrder(EditMdp, ButtonConnexion);
}

void TFormConnexion::showEvent(QShowEvent* event)
{
    // Runs each time the window is shown, so the focus returns to the password then too, and not
    // only at the first opening.
    QDialog::showEvent(event);
    EditMdp->setFocus();
}

// Brings the dialog to its starting state. The order matters: the saved fields must be in place
// before the probe and the user list, which read them from the widgets.
void TFormConnexion::FormCreate()
{
    dm_.closeConnection();
    GroupBoxIdentification->setEnabled(false);
    LireParamIni();
    // Read separately from LireParamIni because ChargerUtilisateurs empties the list and leaves
    // nobody selected, which undoes the selection LireParamIni made. The saved user is therefore
    // selected again after the load.
    const QString savedUser =
        ParamIni::exists(dm_.ApplicationDataDir) ? ParamIni::read(dm_.ApplicationDataDir).user : QString();
    bool loaded = false;
    if (SondeServeur()) {
        loaded = ChargerUtilisateurs();
        selectUser(savedUser);
    } else {
        messages().warning(QStringLiteral(
            "Vérifier le nom du serveur ou votre connexion réseau car il ne répond pas aux requêtes du port 3050"));
    }
    // loaded is also false when the probe failed, so an unreachable server brings up both
    // warnings, the one about the server first.
    if (!loaded)
        messages().warning(QStringLiteral("Vérifier le chemin d'accès à la base de données"));
}

void TFormConnexion::selectUser(const QString& user)
{
    if (user.trimmed().isEmpty())
        return;
    // The match is exact and case-sensitive. A user missing from the list gives -1, so nobody is
    // selected and the login asks for a choice. A blank name returned above and left the selection
    // alone.
    ComboBoxUser->setCurrentIndex(ComboBoxUser->findText(user, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

// Copies the saved settings into the fields; with no saved file they keep what they hold. It does
// not touch the connection or reload the user list.
void TFormConnexion::LireParamIni()
{
    if (!ParamIni::exists(dm_.ApplicationDataDir))
        return;
    const ParamIni p = ParamIni::read(dm_.ApplicationDataDir);
    // An unknown protocol gives -1 and leaves the box without a choice, which ButtonConnexionClick
    // refuses.
    ComboBoxProtocol->setCurrentIndex(ComboBoxProtocol->findText(p.protocolItem()));
    EditNomServ->setText(p.server);
    EditPath->setText(p.path);
    selectUser(p.user);
}

// Tells whether the server named in the field can be reached; an empty name cannot. The probe runs
// in the calling thread, so the window may stand still for up to kProbeTimeoutMs.
bool TFormConnexion::SondeServeur()
{
    const QString server = EditNomServ->text();
    if (server.isEmpty())
        return false;
    // The local machine is taken as reachable without a probe. Comparing with capitals is enough,
    // since the field turns its text into upper case: "localhost" arrives here as "LOCALHOST".
    if (server == QLatin1String("127.0.0.1") || server == QLatin1String("LOCALHOST"))
        return true;
    return probe_(server, kFirebirdPort, kProbeTimeoutMs);
}

// Rebuilds the user list from the database the fields describe and returns whether the list could
// be read. An empty path returns before anything changes, so the old list and the state of the
// group remain.
bool TFormConnexion::ChargerUtilisateurs()
{
    if (EditPath->text().isEmpty())
        return false;
    ComboBoxUser->clear();

    // The lookup uses the account from the install settings, since nobody has logged in yet, and
    // it is not given dm_.IBDatabase.
    const UserLookup lookup =
        lookupApplicationUsers(databaseNameFor(ComboBoxProtocol->currentText(), EditNomServ->text(), EditPath->text()),
                               settings_.lookupUser, settings_.lookupPassword, dm_.SQLROLECHOISI);
    if (!lookup.listed)
        messages().plain(lookup.error);
    ComboBoxUser->addItems(lookup.users);
    // SYSDBA is always offered once the database answered, even when the
    // list itself could not be read.
    if (lookup.connected &&
        ComboBoxUser->findText(QStringLiteral("SYSDBA"), Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        ComboBoxUser->addItem(QStringLiteral("SYSDBA"));
    // Being connected is not enough: a database that answered without giving its list counts as a
    // failure, so the group is disabled and the caller saves nothing.
    const bool result = lookup.listed;
    // A fresh list has no user chosen until one is selected.
    ComboBoxUser->setCurrentIndex(-1);
    GroupBoxIdentification->setEnabled(result);
    LabelAccesLocal->setVisible(result && lookup.embedded);
    return result;
}

// Saves the access settings and the chosen user, but not the password. After
// ButtonValidModifAccessClick the list is fresh and nobody is selected, so the user passed is
// empty; after a login it is the user who logged in.
void TFormConnexion::EcrireParamIni()
{
    ParamIni::write(dm_.ApplicationDataDir, ComboBoxProtocol->currentText(), EditNomServ->text(), EditPath->text(),
                    ComboBoxUser->currentIndex() >= 0 ? ComboBoxUser->currentText() : QString());
}

void TFormConnexion::ButtonValidModifAccessClick()
{
    // Probing first means a server that does not answer is reported without trying the database on
    // it.
    if (!SondeServeur()) {
        messages().warning(QStringLiteral("Aucun serveur Firebird n'est détecté sur le PC ") + EditNomServ->text());
        return;
    }
    if (ChargerUtilisateurs())
        EcrireParamIni();
    else
        messages().warning(QStringLiteral("Impossible de joindre la base de données ") + EditPath->text() +
                           QStringLiteral(" sur le serveur ") + EditNomServ->text());
}

// Puts the saved values back into the fields; the user list stays as it was last loaded.
void TFormConnexion::ButtonAnnuleModifAccessClick() { LireParamIni(); }

// Checks the fields one at a time and stops at the first that is missing, with a message and the
// focus on that field. Only a complete form reaches the connection.
void TFormConnexion::ButtonConnexionClick()
{
    const auto refuse = [](const QString& text, QWidget* field) {
        messages().warning(text);
        field->setFocus();
    };
    if (EditPath->text().isEmpty())
        return refuse(QStringLiteral("Vous devez spécifier le chemin d'accès à la base de données"), EditPath);
    if (EditNomServ->text().isEmpty())
        return refuse(QStringLiteral("Vous devez choisir un serveur"), EditNomServ);
    if (ComboBoxProtocol->currentIndex() < 0)
        return refuse(QStringLiteral("Vous devez choisir un protocol"), ComboBoxProtocol);
    if (ComboBoxUser->currentIndex() < 0)
        return refuse(QStringLiteral("Vous devez choisir un nom d'utilisateur"), ComboBoxUser);
    if (EditMdp->text().isEmpty())
        return refuse(QStringLiteral("Vous devez indiquer votre mot de passe"), EditMdp);

    // An open connection is closed before its name and parameters are replaced, so that open()
    // starts from the new ones.
    if (dm_.IBDatabase.connected())
        dm_.IBDatabase.close();
    // Built the same way as for the user lookup, so unchanged fields lead to the same database.
    // They are read again here, so edits that were not validated count as well.
    dm_.IBDatabase.setDatabaseName(
        databaseNameFor(ComboBoxProtocol->currentText(), EditNomServ->text(), EditPath->text()));
    dm_.IBDatabase.setParams(ComboBoxUser->currentText(), EditMdp->text(), dm_.SQLROLECHOISI);
    // On failure the dialog stays open for another try, nothing is saved and the data module keeps
    // its earlier protocol, server and path.
    if (!dm_.IBDatabase.open()) {
        messages().warning(
            QStringLiteral("Mot de passe ou nom d'utilisateur incorrect\r"
                           "S'il s'agit d'une premère exécution et que vous n'avez pas modifier le mot de passe "
                           "initial du SYSDBA\r"
                           "essayez alors ") +
            settings_.factorySysdbaPassword1 + QStringLiteral(" ou ") + settings_.factorySysdbaPassword2);
        return;
    }
    // Reached only with the connection open, so a failed login does not replace the saved
    // settings. The data module's fields are filled before accept(), so that whoever waits for the
    // dialog finds them ready.
    EcrireParamIni();
    dm_.monprotocol = ComboBoxProtocol->currentText();
    dm_.serveurname = EditNomServ->text();
    dm_.basepath = EditPath->text();
    accept();
}

void TFormConnexion::ButtonCloseClick() { reject(); }

void TFormConnexion::EditMdpKeyPress(QChar key)
{
    // Other keys are ignored; returnPressed on the password field is passed on as '\r'.
    if (key == QLatin1Char('\r'))
        ButtonConnexionClick();
}

void TFormConnexion::Button1Click()
{
    // Lives on the stack and runs modally, so it is gone when this handler returns.
    TFormInfodir infos(dm_, this);
    infos.exec();
}

} // namespace zentrova
