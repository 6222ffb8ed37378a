/*
 * Shows one aircraft at a time and lets the operator look it up, browse, create, change and delete
 * it through the data module. A record reaches the screen through AfficheAvion, which also ends
 * any edit and reloads the weighing list with an empty number, so callers that hold a number load
 * the list again afterwards. Modifying and Inserting hold the mode, and showMode turns them into
 * enabled and disabled controls. Saving checks the boxes, asks, writes the record and reads it
 * back under the number in the number box.
 */
#include "aircraft/TAircraftForm.h"

#include "aircraft/TAircraftSearchNameForm.h"
#include "engine/DateBox.h"
#include "engine/NumberText.h"
#include "platform/MessageService.h"
#include "store/DeletionRefusals.h"
#include "store/TDataModule1.h"
#include "ui/BoxWidth.h"
#include "ui/KeepOpenOnEscape.h"
#include "ui/ListGrid.h"
#include "ui/Named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zentrova {

namespace {

constexpr int kMaxText = 32;
// A floor only: buildUi goes wider when the identification row needs it.
constexpr int kMinWidth = 1000;

// With upperCase, typing is turned into capitals as it happens. Text set by code is left as it is,
// because textEdited fires only for the operator's own edits; for the same reason the setText in
// the handler does not call it again.
QLineEdit* entry(QWidget* parent, const char* name, bool upperCase = false)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setMaxLength(kMaxText);
    if (upperCase)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
            const QString upper = text.toUpper();
            if (upper != text) {
                // setText sends the cursor to the end, so its place is kept and restored. Typing b
                // between G and C of "F-GC" gives "F-GbC" with the cursor at 4; the text becomes
                // "F-GBC" and the cursor stays at 4, ready for the next letter.
                const int at = e->cursorPosition();
                e->setText(upper);
                e->setCursorPosition(at);
            }
        });
    return e;
}

// A value the store keeps: shown, never typed.
QLabel* field(QWidget* parent, const char* name)
{
    auto* l = named(new QLabel(parent), name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(80);
    // Lets the operator select and copy a value that cannot be edited.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Tells a usable aircraft number from anything else the number box may hold. An empty box,
// "Création automatique" and a number too large for an int all fail.
bool isInteger(const QString& text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

bool readsAsNumber(const QString& text) { return parseDecimal(text.trimmed()).has_value(); }

// The date box as the operator sees it: blanks for the digits not typed.
QString dateBoxText(const QLineEdit* box) { return box->displayText(); }

} // namespace

TAircraftForm::TAircraftForm(TDataModule1& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      dm_(dm)
{
    setObjectName(QStringLiteral("AircraftForm"));
    // The order matters: connectControls needs the widgets buildUi creates, and FormCreate writes
    // into them.
    buildUi();
    connectControls();
    // Esc would close the register with whatever is being typed; only
    // closing the window does that.
    keepOpenOnEscape(this);
    FormCreate();
}

TAircraftForm::~TAircraftForm() = default;

void TAircraftForm::buildUi()
{
    setWindowTitle(QStringLiteral("Appareils"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(buildIdentification());
    auto* editing = new QHBoxLayout;
    editing->setContentsMargins(8, 8, 8, 0);
    ButtonModify = button(this, "ButtonModify", QStringLiteral("Modifier"),
                          QStringLiteral("Cliquez sur ce bouton pour pouvoir modifier les données"));
    ButtonValid = button(this, "ButtonValid", QStringLiteral("Valider"),
                         QStringLiteral("Enregistre les modifications effectuées"));
    ButtonAnnul =
        button(this, "ButtonAnnul", QStringLiteral("Annuler"), QStringLiteral("Annule les modifications effectuées"));
    ButtonDelAirCraft = button(this, "ButtonDelAirCraft", QStringLiteral("Supprimer"));
    // Qt's default tab order follows creation, so "Supprimer" comes right after "Valider" and
    // "Annuler"; focusAfterEditing exists because of that.
    for (QPushButton* b : {ButtonModify, ButtonValid, ButtonAnnul, ButtonDelAirCraft})
        editing->addWidget(b);
    editing->addStretch(1);
    top->addLayout(editing, 1);
    root->addLayout(top);
    root->addWidget(buildDataArea());
    root->addWidget(buildWeighings(), 1);
    // Half the width must hold the number box, its search and browsing
    // buttons and "Nouveau" side by side.
    const int minWidth = std::max(kMinWidth, 2 * GroupBoxIdentification->minimumSizeHint().width());
    // If the identification box asks for 540 pixels, the window cannot go below 1080; if it asks
    // for 450, the floor of 1000 holds.
    setMinimumWidth(minWidth);
    resize(minWidth, 660);
}

QWidget* TAircraftForm::buildIdentification()
{
    GroupBoxIdentification = named(new QGroupBox(QStringLiteral("Identification"), this), "GroupBoxIdentification");
    auto* l = new QHBoxLayout(GroupBoxIdentification);
    l->setContentsMargins(6, 4, 6, 4);
    l->addWidget(new QLabel(QStringLiteral("N° interne"), GroupBoxIdentification));
    EditIdAirCraft = named(new QLineEdit(GroupBoxIdentification), "EditIdAirCraft");
    EditIdAirCraft->setFixedWidth(124);
    // A new aircraft's number reads "Création automatique" until it is saved.
    widenToShow(EditIdAirCraft, QStringLiteral("Création automatique"));
    l->addWidget(EditIdAirCraft);
    ButtonValideId = button(GroupBoxIdentification, "ButtonValideId", QStringLiteral("Consulter"));
    Buttonsearchimmat = button(GroupBoxIdentification, "Buttonsearchimmat", QStringLiteral("..."),
                               QStringLiteral("Recherche par immatriculation"));
    Buttonsearchimmat->setFixedWidth(28);
    l->addWidget(ButtonValideId);
    l->addWidget(Buttonsearchimmat);
    l->addSpacing(4);
    // Each entry holds a reference to the member pointer, so the assignment to a.b in the loop
    // sets BitBtnFirst and the others, although the table is const. connectControls relies on
    // these members being set.
    const struct {
        QPushButton*& b;
        const char* name;
        QStyle::StandardPixmap icon;
        const char* hint;
    } arrows[] = {
        {BitBtnFirst, "BitBtnFirst", QStyle::SP_MediaSkipBackward, "1er"},
        {BitBtnPrev, "BitBtnPrev", QStyle::SP_MediaSeekBackward, "Précédent"},
        {BitBtnNext, "BitBtnNext", QStyle::SP_MediaSeekForward, "Suivant"},
        {BitBtnLast, "BitBtnLast", QStyle::SP_MediaSkipForward, "Dernier"},
    };
    for (const auto& a : arrows) {
        a.b = button(GroupBoxIdentification, a.name, {}, QString::fromUtf8(a.hint));
        a.b->setIcon(style()->standardIcon(a.icon));
        a.b->setFixedWidth(28);
        l->addWidget(a.b);
    }
    l->addSpacing(4);
    ButtonNew = button(GroupBoxIdentification, "ButtonNew", QStringLiteral("Nouveau"),
                       QStringLiteral("Création d'un nouveau contrat"));
    l->addWidget(ButtonNew);
    l->addStretch(1);
    return GroupBoxIdentification;
}

QWidget* TAircraftForm::buildDataArea()
{
    // showMode enables and disables this panel as a whole, which covers the entry boxes and the
    // read-only values inside it.
    PanelData = named(new QWidget(this), "PanelData");
    // The data area refuses input while browsing; what it shows must stay
    // as readable as when it takes it.
    QPalette readable = PanelData->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    PanelData->setPalette(readable);
    auto* row = new QHBoxLayout(PanelData);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    PanelDataLeft = named(new QWidget(PanelData), "PanelDataLeft");
    auto* left = new QGridLayout(PanelDataLeft);
    left->setContentsMargins(8, 4, 8, 4);
    EditImmat = entry(PanelDataLeft, "EditImmat", true);
    EditType = entry(PanelDataLeft, "EditType");
    EditMTOW = entry(PanelDataLeft, "EditMTOW");
    EditMTOW->setText(QStringLiteral("0"));
    EditMTOW->setAlignment(Qt::AlignRight);
    const std::pair<const char*, QLineEdit*> entries[] = {
        {"Immat", EditImmat}, {"Type", EditType}, {"MTOW (kg)", EditMTOW}};
    // Counts the rows as they are added and is 3 after the loop, which places the weighing group
    // on the row below the three entries.
    int r = 0;
    for (const auto& [caption, edit] : entries) {
        left->addWidget(new QLabel(QString::fromUtf8(caption), PanelDataLeft), r, 0);
        left->addWidget(edit, r++, 1);
    }
    GroupBoxPremPesee = named(new QGroupBox(QStringLiteral("Dernière pesée"), PanelDataLeft), "GroupBoxPremPesee");
    auto* first = new QGridLayout(GroupBoxPremPesee);
    first->setContentsMargins(6, 2, 6, 4);
    MaskEditPremPeseeDate = named(new QLineEdit(GroupBoxPremPesee), "MaskEditPremPeseeDate");
    // The blank character is a space, so an untouched box displays only spaces and the two
    // slashes. text() would drop the blanks, which is why the date is read through dateBoxText,
    // where each digit keeps its position.
    MaskEditPremPeseeDate->setInputMask(QStringLiteral("99/99/9999; "));
    MaskEditPremPeseeDate->setFixedWidth(90);
    EditPremPeseeLieu = entry(GroupBoxPremPesee, "EditPremPeseeLieu", true);
    EditPremPeseeMasse = entry(GroupBoxPremPesee, "EditPremPeseeMasse");
    EditPremPeseeMasseCorr = entry(GroupBoxPremPesee, "EditPremPeseeMasseCorr");
    EditPremPeseeMasse->setAlignment(Qt::AlignRight);
    EditPremPeseeMasseCorr->setAlignment(Qt::AlignRight);
    const std::pair<const char*, QLineEdit*> firstEntries[] = {{"Date", MaskEditPremPeseeDate},
                                                               {"Lieu", EditPremPeseeLieu},
                                                               {"Masse à vide mesurée (kg)", EditPremPeseeMasse},
                                                               {"Masse à vide corrigée (kg)", EditPremPeseeMasseCorr}};
    int f = 0;
    for (const auto& [caption, edit] : firstEntries) {
        first->addWidget(new QLabel(QString::fromUtf8(caption), GroupBoxPremPesee), f, 0);
        first->addWidget(edit, f++, 1);
    }
    left->addWidget(GroupBoxPremPesee, r, 0, 1, 2);
    left->setColumnStretch(1, 1);
    row->addWidget(PanelDataLeft);

    auto* right = new QWidget(PanelData);
    auto* info = new QGridLayout(right);
    info->setContentsMargins(8, 4, 8, 4);
    StDcre = field(right, "StDcre");
    StCopecre = field(right, "StCopecre");
    StDmaj = field(right, "StDmaj");
    StCopemaj = field(right, "StCopemaj");
    info->addWidget(new QLabel(QStringLiteral("Appareil créé le"), right), 0, 0);
    info->addWidget(StDcre, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("par"), right), 0, 2);
    info->addWidget(StCopecre, 0, 3);
    info->addWidget(new QLabel(QStringLiteral("Appareil modifié le"), right), 1, 0);
    info->addWidget(StDmaj, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("par"), right), 1, 2);
    info->addWidget(StCopemaj, 1, 3);

    GroupBoxDerPesee =
        named(new QGroupBox(QStringLiteral("Dernière pesée enregistée et archivée"), right), "GroupBoxDerPesee");
    auto* last = new QGridLayout(GroupBoxDerPesee);
    last->setContentsMargins(6, 2, 6, 4);
    StDateDerPesee = field(GroupBoxDerPesee, "StDateDerPesee");
    StLieuDerPesee = field(GroupBoxDerPesee, "StLieuDerPesee");
    StIdDerPesee = field(GroupBoxDerPesee, "StIdDerPesee");
    StMasseDerPesee = field(GroupBoxDerPesee, "StMasseDerPesee");
    StMasseCorrDerPesee = field(GroupBoxDerPesee, "StMasseCorrDerPesee");
    StMasseDerPesee->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StMasseCorrDerPesee->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden and in no layout: it only carries the type number of the last archived weighing,
    // which AfficheAvion writes into it.
    StTypePeseeDerPesee = named(new QLabel(GroupBoxDerPesee), "StTypePeseeDerPesee");
    StTypePeseeDerPesee->hide();
    last->addWidget(new QLabel(QStringLiteral("Date"), GroupBoxDerPesee), 0, 0);
    last->addWidget(StDateDerPesee, 0, 1);
    last->addWidget(new QLabel(QStringLiteral("Lieu"), GroupBoxDerPesee), 0, 2);
    last->addWidget(StLieuDerPesee, 0, 3);
    last->addWidget(new QLabel(QStringLiteral("Id"), GroupBoxDerPesee), 1, 0);
    last->addWidget(StIdDerPesee, 1, 1);
    // These three captions are members, unlike the plain ones above, because AfficheAvion hides
    // them along with the two masses.
    LabelMasseDerPesee = named(new QLabel(QStringLiteral("Masse à vide"), GroupBoxDerPesee), "LabelMasseDerPesee");
    LabelMesureeDerPesee = named(new QLabel(QStringLiteral("Mesurée"), GroupBoxDerPesee), "LabelMesureeDerPesee");
    LabelCorrigeeDerPesee = named(new QLabel(QStringLiteral("Corrigée"), GroupBoxDerPesee), "LabelCorrigeeDerPesee");
    last->addWidget(LabelMasseDerPesee, 2, 0);
    last->addWidget(LabelMesureeDerPesee, 2, 1);
    last->addWidget(LabelCorrigeeDerPesee, 2, 3);
    last->addWidget(StMasseDerPesee, 3, 1);
    last->addWidget(StMasseCorrDerPesee, 3, 3);
    last->setColumnStretch(1, 1);
    last->setColumnStretch(3, 1);
    info->addWidget(GroupBoxDerPesee, 2, 0, 1, 4);
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);
    info->setRowStretch(3, 1);
    row->addWidget(right, 1);
    return PanelData;
}

// Must run once, after buildUi: it reads the member pointers as they stand, and a second run would
// make each click act twice.
void TAircraftForm::connectControls()
{
    connect(ButtonValideId, &QPushButton::clicked, this, &TAircraftForm::ButtonValideIdClick);
    // textEdited rather than textChanged: lookUp, browsing and saving put numbers into this box by
    // code, and that must not clear the aircraft on show.
    connect(EditIdAirCraft, &QLineEdit::textEdited, this, &TAircraftForm::EditIdAirCraftChange);
    connect(EditIdAirCraft, &QLineEdit::returnPressed, this, [this] { EditIdAirCraftKeyPress(Qt::Key_Return); });
    connect(Buttonsearchimmat, &QPushButton::clicked, this, &TAircraftForm::ButtonsearchimmatClick);
    connect(BitBtnFirst, &QPushButton::clicked, this, &TAircraftForm::BitBtnFirstClick);
    connect(BitBtnPrev, &QPushButton::clicked, this, &TAircraftForm::BitBtnPrevClick);
    connect(BitBtnNext, &QPushButton::clicked, this, &TAircraftForm::BitBtnNextClick);
    connect(BitBtnLast, &QPushButton::clicked, this, &TAircraftForm::BitBtnLastClick);
    connect(ButtonNew, &QPushButton::clicked, this, &TAircraftForm::ButtonNewClick);
    connect(ButtonModify, &QPushButton::clicked, this, &TAircraftForm::ButtonModifyClick);
    connect(ButtonValid, &QPushButton::clicked, this, &TAircraftForm::ButtonValidClick);
    connect(ButtonAnnul, &QPushButton::clicked, this, &TAircraftForm::ButtonAnnulClick);
    connect(ButtonDelAirCraft, &QPushButton::clicked, this, &TAircraftForm::ButtonDelAirCraftClick);

    connect(AdvStringGridPesee, &ListGrid::rowClicked, this, [this](int row) { AdvStringGridPeseeClickCell(row, 0); });
    connect(AdvStringGridPesee, &ListGrid::rowActivated, this,
            [this](int row) { AdvStringGridPeseeDblClickCell(row, 0); });
    connect(ButtonAddPesee, &QPushButton::clicked, this, &TAircraftForm::ButtonAddPeseeClick);
    connect(ButtonDelPesee, &QPushButton::clicked, this, &TAircraftForm::ButtonDelPeseeClick);
    connect(ButtonValidPesee, &QPushButton::clicked, this, &TAircraftForm::ButtonValidPeseeClick);
    connect(ButtonModPesee, &QPushButton::clicked, this, &TAircraftForm::ButtonModPeseeClick);
    connect(ButtonCopie, &QPushButton::clicked, this, &TAircraftForm::ButtonCopieClick);
}

void TAircraftForm::FormCreate()
{
    chargeListePesee(QString());
    AfficheAvion(dm_.InitAvion());
}

void TAircraftForm::FormResize()
{
    // Both left-hand boxes get the same width, so their right edges line up one above the other.
    // At a width of 1001 each gets 500.
    const int half = width() / 2;
    GroupBoxIdentification->setFixedWidth(half);
    PanelDataLeft->setFixedWidth(half);
}

void TAircraftForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

// Puts a record on screen, or clears the screen when given the one from InitAvion. It resets both
// mode flags, so a caller that starts an edit must set them after this call, as ButtonNewClick
// does.
void TAircraftForm::AfficheAvion(const TAvion& a)
{
    Modifying = false;
    Inserting = false;
    // Kept from the moment of reading, so that ButtonValidClick can hand the store the version the
    // operator was looking at.
    shownVersion_ = a.storedVersion;
    // While the operator is in the number box its text is left alone. After a search for an
    // unknown number, what was typed is still there to correct.
    if (!EditIdAirCraft->hasFocus())
        EditIdAirCraft->setText(a.AVION_ID);
    EditImmat->setText(a.AVION_IMMAT);
    EditType->setText(a.AVION_TYPE);
    EditMTOW->setText(a.AVION_MTOW);
    MaskEditPremPeseeDate->setText(a.AVION_PREM_PESEE_DATE);
    EditPremPeseeLieu->setText(a.AVION_PREM_PESEE_LIEU);
    EditPremPeseeMasse->setText(a.AVION_PREM_PESEE_MASSE);
    EditPremPeseeMasseCorr->setText(a.AVION_PREM_PESEE_MASSE_CORR);
    StDcre->setText(a.AVION_DCRE);
    StCopecre->setText(a.AVION_COPECRE);
    StDmaj->setText(a.AVION_DMAJ);
    StCopemaj->setText(a.AVION_COPEMAJ);
    StDateDerPesee->setText(a.DATE_DER_PESEE);
    StLieuDerPesee->setText(a.LIEU_DER_PESEE);
    StIdDerPesee->setText(a.ID_DER_PESEE);
    StMasseDerPesee->setText(a.MASSE_DER_PESEE);
    StMasseCorrDerPesee->setText(a.MASSE_CORR_DER_PESEE);
    StTypePeseeDerPesee->setText(a.TYPEPESEEID_DER_PESEE);

    // The record's own number is not used here. lookUp and browse follow this call with a load for
    // the number they read; the other order would lose their list.
    chargeListePesee(QString());

    // Has to come after StDcre is filled, because showMode reads that label to tell whether a
    // stored aircraft is on show.
    showMode();

    // The date decides for the masses too: without one, the captions and both values disappear
    // instead of showing empty frames.
    const bool archived = !a.DATE_DER_PESEE.isEmpty();
    for (QLabel* l :
         {LabelMasseDerPesee, LabelMesureeDerPesee, LabelCorrigeeDerPesee, StMasseDerPesee, StMasseCorrDerPesee})
        l->setVisible(archived);
}

// Collects the boxes into a record for the store without checking anything; ButtonValidClick runs
// ControleSaisieAvion first.
TAvion TAircraftForm::LitSaisieAvion() const
{
    // Whatever has no entry box keeps InitAvion's value, including the stored version, which an
    // update therefore has to set itself.
    TAvion a = dm_.InitAvion();
    a.AVION_ID = EditIdAirCraft->text();
    a.AVION_IMMAT = EditImmat->text().trimmed();
    a.AVION_TYPE = EditType->text().trimmed();
    a.AVION_MTOW = EditMTOW->text().trimmed();
    // An untouched date box yields its spaces and slashes here, not an empty text.
    a.AVION_PREM_PESEE_DATE = dateBoxText(MaskEditPremPeseeDate);
    a.AVION_PREM_PESEE_LIEU = EditPremPeseeLieu->text();
    a.AVION_PREM_PESEE_MASSE = EditPremPeseeMasse->text().trimmed();
    a.AVION_PREM_PESEE_MASSE_CORR = EditPremPeseeMasseCorr->text().trimmed();
    return a;
}

// Checks the boxes one by one and stops at the first refusal, so the operator sees one message at
// a time with the keyboard already in the box concerned.
bool TAircraftForm::ControleSaisieAvion()
{
    // The focus moves once the message has been shown. Returning false lets each check refuse in a
    // single return statement.
    const auto refuse = [](QWidget* entry, const QString& text) {
        messages().warning(text);
        entry->setFocus();
        return false;
    };
    const QString mtow = EditMTOW->text().trimmed();
    if (EditType->text().trimmed().isEmpty())
        return refuse(EditType, QStringLiteral("Type d'appareil obligatoire."));
    if (EditImmat->text().trimmed().isEmpty())
        return refuse(EditImmat, QStringLiteral("Immatriculation obligatoire."));
    if (mtow.isEmpty())
        return refuse(EditMTOW, QStringLiteral("MTOW obligatoire."));
    const std::optional<long double> m = parseDecimal(mtow);
    // Written as a negated comparison so that anything not greater than zero is refused: 0, a
    // negative number, or a value that does not compare at all.
    if (!m || !(*m > 0))
        return refuse(EditMTOW, QStringLiteral("MTOW incorrecte."));
    // 5700 itself passes; 5701 is refused.
    if (*m > 5700)
        return refuse(EditMTOW,
                      QStringLiteral("Cette version est limitée aux appareils dont la MTOW est inférieire à 5,7 T."));
    // Anything typed in the date, even one digit, counts as giving a date. It must then be
    // acceptable and both masses must read as numbers, while the place may stay empty.
    if (dateBoxText(MaskEditPremPeseeDate) != emptyDateBox()) {
        if (!dateBoxAcceptable(dateBoxText(MaskEditPremPeseeDate)))
            return refuse(MaskEditPremPeseeDate, QStringLiteral("Date de 1ère pesée incorrecte."));
        if (!readsAsNumber(EditPremPeseeMasse->text()))
            return refuse(EditPremPeseeMasse, QStringLiteral("Masse à vide mesurée, si vous précisez une date de 1ère "
                                                             "pesée, la masse devient obligatoire."));
        if (!readsAsNumber(EditPremPeseeMasseCorr->text()))
            return refuse(EditPremPeseeMasseCorr, QStringLiteral("Masse à vide mesurée, si vous précisez une date de "
                                                                 "1ère pesée, la masse corrigée devient obligatoire."));
    } else {
        // Without a date none of the other three may be filled: a place or a mass alone would
        // describe a weighing that has no day.
        if (!EditPremPeseeLieu->text().trimmed().isEmpty())
            return refuse(MaskEditPremPeseeDate, QStringLiteral("Date de la pesée manquante, si vous précisez le "
                                                                "lieu, veuillez préciser la date."));
        if (!EditPremPeseeMasse->text().trimmed().isEmpty())
            return refuse(EditPremPeseeMasse, QStringLiteral("Masse mesurée manquante, si vous précisez le lieu, "
                                                             "veuillez préciser la masse."));
        if (!EditPremPeseeMasseCorr->text().trimmed().isEmpty())
            return refuse(EditPremPeseeMasseCorr, QStringLiteral("Masse corrigée manquante, si vous précisez le "
                                                                 "lieu, veuillez préciser la masse."));
    }
    return true;
}

// Reads the aircraft whose number is in the box and shows it. A box without a whole number is
// ignored silently, and a failed read leaves the screen as it was. An unknown number is reported
// and then clears the display.
void TAircraftForm::lookUp()
{
    // A copy, because AfficheAvion may rewrite the box before the list is loaded with this number.
    const QString id = EditIdAirCraft->text();
    if (!isInteger(id))
        return;
    bool trtok = false;
    // Action 0 asks for this very number, whereas browse passes -2 to 2 to move. trtok tells a
    // failed read from one that found nothing, which comes back with an empty AVION_ID.
    const TAvion a = dm_.GetAvionById(id, 0, true, trtok);
    if (!trtok)
        return;
    if (a.AVION_ID.isEmpty())
        messages().information(id + QStringLiteral(" ne correspond pas à un appareil connu"));
    AfficheAvion(a);
    chargeListePesee(id);
    clearSelection();
}

void TAircraftForm::ButtonValideIdClick() { lookUp(); }

// Clears the shown aircraft at each keystroke. With no creation date on show, showMode disables
// "Modifier", "Supprimer" and the weighings, so none of them can act on a number that was typed
// but not yet looked up.
void TAircraftForm::EditIdAirCraftChange()
{
    if (!EditIdAirCraft->isEnabled())
        return;
    // The shown data must never belong to another number than the one
    // being typed; the box itself keeps what is typed.
    const QString typed = EditIdAirCraft->text();
    // AfficheAvion replaces the box's text when the box lacks the focus, as when this handler is
    // called directly. Text and cursor are then put back below.
    const int at = EditIdAirCraft->cursorPosition();
    AfficheAvion(dm_.InitAvion());
    if (EditIdAirCraft->text() != typed) {
        EditIdAirCraft->setText(typed);
        EditIdAirCraft->setCursorPosition(at);
    }
    clearSelection();
}

void TAircraftForm::EditIdAirCraftKeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ButtonValideIdClick();
}

// Lets the operator pick an aircraft by registration, then shows it. With 12 in the box, choosing
// 37 shows 37, while cancelling reads 12 again.
void TAircraftForm::ButtonsearchimmatClick()
{
    {
        TAircraftSearchNameForm picker(dm_, this);
        picker.exec();
    }
    if (!dm_.idsearch.isEmpty())
        EditIdAirCraft->setText(dm_.idsearch);
    // Consumed at once, so that the next user of idsearch does not take this choice for its own.
    dm_.idsearch.clear();
    if (!EditIdAirCraft->text().isEmpty())
        lookUp();
}

// Moves to another aircraft: -2 first, -1 previous, 1 next, 2 last. When the read fails or gives
// no aircraft, the one on show stays.
void TAircraftForm::browse(int action)
{
    if (Modifying)
        return;
    const QString id = EditIdAirCraft->text();
    // Previous and next start from the number in the box, so it must be a whole number. First and
    // last need none and pass an empty one, which lets them work from an empty form.
    const bool fromShown = action == -1 || action == 1;
    if (fromShown && !isInteger(id))
        return;
    bool trtok = false;
    const TAvion a = dm_.GetAvionById(fromShown ? id : QString(), action, true, trtok);
    if (!trtok || a.AVION_ID.isEmpty())
        return;
    // Shown first and its list loaded last, because AfficheAvion reloads the list with an empty
    // number.
    AfficheAvion(a);
    clearSelection();
    chargeListePesee(a.AVION_ID);
}

void TAircraftForm::BitBtnFirstClick() { browse(-2); }
void TAircraftForm::BitBtnPrevClick() { browse(-1); }
void TAircraftForm::BitBtnNextClick() { browse(1); }
void TAircraftForm::BitBtnLastClick() { browse(2); }

// Starts from a cleared form. The flags are set after AfficheAvion, which resets them, and
// showMode runs again to open the boxes for typing.
void TAircraftForm::ButtonNewClick()
{
    AfficheAvion(dm_.InitAvion());
    Modifying = true;
    Inserting = true;
    showMode();
    // Not a whole number, which is how ButtonAnnulClick recognises a creation that was given up.
    // ButtonValidClick replaces it with the number of the saved aircraft.
    EditIdAirCraft->setText(QStringLiteral("Création automatique"));
    // Shows the text from its beginning if the box is too narrow for all of it.
    EditIdAirCraft->setCursorPosition(0);
    // Only works after showMode: Qt gives no focus to a box inside a disabled panel.
    EditImmat->setFocus();
}

// Inserting is still false from the last AfficheAvion, so "Valider" will update the aircraft, not
// create one.
void TAircraftForm::ButtonModifyClick()
{
    Modifying = true;
    showMode();
    // A weighing chosen before would be acted on with the entries unsaved.
    clearSelection();
    EditImmat->setFocus();
}

// While an aircraft is being changed or created, only "Valider" and
// "Annuler" take a click: anything else would either drop the entries
// without a word (browsing, deleting or archiving a weighing shows the
// aircraft again) or act on the stored aircraft as if they were saved (a
// new weighing takes its registration, type and MTOW from the boxes).
void TAircraftForm::showMode()
{
    const bool editing = Modifying;
    // A creation date on show is the sign of a stored aircraft. A cleared form has neither an edit
    // nor a date, so only the identification box stays open.
    const bool stored = !editing && !StDcre->text().isEmpty();
    ButtonModify->setEnabled(stored);
    ButtonDelAirCraft->setEnabled(stored);
    GroupBoxPesees->setEnabled(stored);
    ButtonValid->setEnabled(editing);
    ButtonAnnul->setEnabled(editing);
    PanelData->setEnabled(editing);
    // Locks the number during an edit, so that "Valider" saves to the aircraft that was opened.
    GroupBoxIdentification->setEnabled(!editing);
}

// Leaves the edit without saving. A change is undone by reading the stored aircraft again; a
// creation has nothing stored and ends on a cleared form.
void TAircraftForm::ButtonAnnulClick()
{
    Modifying = false;
    Inserting = false;
    // Also when the aircraft cannot be read again below.
    showMode();
    // Cancelling a creation leaves no number to look up: what was typed for
    // it must not stay on show as if it were an aircraft.
    if (!isInteger(EditIdAirCraft->text())) {
        // Cleared by hand, so that the placeholder goes even if AfficheAvion leaves the box alone.
        // lookUp then finds no number and does nothing.
        EditIdAirCraft->clear();
        AfficheAvion(dm_.InitAvion());
    }
    lookUp();
    focusAfterEditing();
}

// Saves a creation or a change. A refused check, a "no" or a failed write returns with the mode
// still on, so the entries stay on screen to be corrected or sent again.
void TAircraftForm::ButtonValidClick()
{
    if (!ControleSaisieAvion())
        return;
    if (!messages().question(Inserting ? QStringLiteral("Créer ce nouvel appareil ?")
                                       : QStringLiteral("Valider les modifications ?"),
                             QuestionKind::Information))
        return;
    TAvion a = LitSaisieAvion();
    if (Inserting) {
        if (!dm_.UpdateAvionById(a, QStringLiteral("insert")))
            return;
        // The store has put the number into the record. It must be in the box before lookUp, which
        // would ignore "Création automatique".
        EditIdAirCraft->setText(a.AVION_ID);
    } else {
        // LitSaisieAvion does not carry the version, so the one noted when the aircraft was shown
        // is added here.
        a.storedVersion = shownVersion_;
        if (!dm_.UpdateAvionById(a, QStringLiteral("update")))
            return;
        // Deleted on another workstation and saved again: a new number.
        EditIdAirCraft->setText(a.AVION_ID);
        messages().information(a.MSG);
    }
    // Reached only after a successful write. The controls are switched before the read, so the
    // edit is over even if lookUp cannot read the aircraft.
    Modifying = false;
    Inserting = false;
    showMode();
    // Reads the saved record back, which brings in what the boxes do not hold, such as the
    // modification date, and the version for the next change.
    lookUp();
    focusAfterEditing();
}

// Ending an edit disables "Valider" and "Annuler", and Qt would hand the
// keyboard to the next button along: "Supprimer". An aircraft just created
// or changed most often gets a weighing next; with no aircraft to add one
// to (after a deletion, or a failed read), the number box is where
// browsing goes on.
void TAircraftForm::focusAfterEditing()
{
    // isEnabled also counts disabled parents, so this follows the state showMode gave the
    // weighings group.
    if (ButtonAddPesee->isEnabled())
        ButtonAddPesee->setFocus();
    else
        EditIdAirCraft->setFocus();
}

// Deletes the aircraft on show: counts its weighings, asks, deletes, then clears the form. A step
// that fails or is declined leaves everything on screen.
void TAircraftForm::ButtonDelAirCraftClick()
{
    // Said before asking: an aircraft goes only once its weighings have.
    bool trtok = false;
    const int weighings = dm_.GetNbPeseeAvion(EditIdAirCraft->text(), true, trtok);
    // Without a reliable count the deletion stops here, since a failed read must not pass for "no
    // weighings".
    if (!trtok)
        return;
    if (weighings > 0) {
        messages().warning(aircraftHasWeighings(weighings));
        return;
    }
    if (!messages().question(QStringLiteral("Supprimer l'appareil n° ") + EditIdAirCraft->text() + QStringLiteral(" ?"),
                             QuestionKind::Information))
        return;
    TAvion a = LitSaisieAvion();
    if (!dm_.UpdateAvionById(a, QStringLiteral("delete")))
        return;
    // Clearing the form comes before focusAfterEditing: with no stored aircraft left on show, the
    // keyboard goes to the number box. The message comes last, over a form that no longer shows
    // the deleted aircraft.
    AfficheAvion(dm_.InitAvion());
    focusAfterEditing();
    messages().information(QStringLiteral("Suppression effectuée"));
}

} // namespace zentrova
