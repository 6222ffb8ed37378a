/*
 * Shows one weighing type in a dialog whose state lives in a TypeEditor, the widgets being its
 * view. Handlers that act on the whole form copy the widgets into the editor with takeTyped(), let
 * the editor act, then copy its state back with showEditor(). Without the first step that last one
 * would overwrite what was just typed. Filling the widgets must not set off their own handlers, so
 * the lists are set with their signals blocked. Saving from the button and saving on the way out
 * share ButtonValidClick(), whose result says whether the type was stored.
 */
#include "types/TFormCreateTypePesee.h"

#include "platform/MessageService.h"
#include "store/TDataModule1.h"
#include "ui/EditableGrid.h"
#include "ui/KeepOpenOnEscape.h"
#include "ui/Named.h"
#include "ui/SavedNote.h"
#include "ui/UnsavedChanges.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentrova {

namespace {

// Caps the two formula lists as well as the titles.
constexpr int kTitleLength = 128;
// The size drawSchema() paints. The label is not told to scale its contents, so a picture of
// another size is not fitted to it.
const QSize kSchemaSize(400, 210);

// A maxLength of 0 leaves Qt's own limit in place.
QLineEdit* edit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox* fixedList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = named(new QComboBox(parent), name);
    c->addItems(items);
    // Adding items to an empty list selects the first one; -1 undoes that, so nothing looks chosen
    // until the editor's value is shown.
    c->setCurrentIndex(-1);
    return c;
}

QComboBox* formulaList(QWidget* parent, const char* name)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    // Pressing Enter on a typed formula must not add it to the list, which holds the known
    // formulas given by setFormula().
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(kTitleLength);
    c->setMinimumContentsLength(28);
    return c;
}

QPushButton* smallButton(QWidget* parent, const char* name, const QString& text, const QString& hint = {})
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setFixedWidth(28);
    // In a dialog, Enter in a text box presses an auto-default button; here it would change the
    // envelope while the user is typing elsewhere.
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QGroupBox* group(QWidget* parent, const char* name, const QString& title)
{
    return named(new QGroupBox(title, parent), name);
}

// A long text shows from its start, as it reads.
void setTextIfChanged(QLineEdit* e, const QString& text)
{
    // Setting the same text again would still move the cursor and drop the selection and undo
    // history. showEditor() runs after many small actions, so unchanged boxes are left alone.
    if (e->text() == text)
        return;
    e->setText(text);
    e->setCursorPosition(0);
}

// Refills the list and then shows the text, whether or not it is among the known formulas. The
// signals are blocked because clearing and filling would report changes the user did not make.
void setFormula(QComboBox* combo, const QStringList& known, const QString& text)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(known);
    // A text that is not in the list gives index -1, which empties the edit field. The text is
    // therefore set last, so that a formula not yet known still shows.
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

// Without the blocker, showing the abscissa legend would run ComboBoxLibelleabscisseChange(),
// which takes the half-filled widgets back into the editor and calls showEditor() again.
void setChoice(QComboBox* combo, int index)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
}

} // namespace

// The order matters: the two build steps create the widgets that connectControls() connects, and
// FormCreate() fills them last.
TFormCreateTypePesee::TFormCreateTypePesee(TDataModule1& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), dm_(dm)
{
    setObjectName(QStringLiteral("FormCreateTypePesee"));
    setWindowTitle(QStringLiteral("Renseignez les informations concernant le modèle"));
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(buildTexts());
    root->addWidget(buildChart(), 1);
    connectControls();
    keepOpenOnEscape(this);
    LabelEnregistre->clearOnEditsIn(this);
    FormCreate();
}

// The widgets are torn down after the editor's state is gone, and a dialog
// still on screen hides first: an open cell ends its edit, the box holding
// the focus is left. None of that may reach us any more.
TFormCreateTypePesee::~TFormCreateTypePesee()
{
    // The search goes down through nested children, so the boxes inside the groups are covered
    // too. Disconnecting by receiver also breaks the lambda connections, as they were made with
    // this dialog as their context.
    for (const QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// Builds the left column and sets the widget members that takeTyped() and showEditor() rely on.
// Qt's parent chain owns the widgets, so the members are plain pointers that need no deleting.
QWidget* TFormCreateTypePesee::buildTexts()
{
    auto* column = new QWidget(this);
    column->setMinimumWidth(440);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    GroupBoxIdentification = group(column, "GroupBoxIdentification", QStringLiteral("Identification"));
    auto* id = new QHBoxLayout(GroupBoxIdentification);
    id->addWidget(new QLabel(QStringLiteral("N° interne"), GroupBoxIdentification));
    EditId = edit(GroupBoxIdentification, "EditId");
    // The number goes one way, from the editor to the screen; takeTyped() does not read it back.
    EditId->setReadOnly(true);
    id->addWidget(EditId, 1);
    v->addWidget(GroupBoxIdentification);

    GroupBoxLibelles = group(column, "GroupBoxLibelles", QStringLiteral("Libellés"));
    auto* l = new QGridLayout(GroupBoxLibelles);
    Editlib = edit(GroupBoxLibelles, "Editlib");
    Editlibref = edit(GroupBoxLibelles, "Editlibref");
    Editlibniveau = edit(GroupBoxLibelles, "Editlibniveau");
    l->addWidget(new QLabel(QStringLiteral("Libellé ou\n type d'appareil"), GroupBoxLibelles), 0, 0);
    l->addWidget(Editlib, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Référence"), GroupBoxLibelles), 1, 0);
    l->addWidget(Editlibref, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Mise à niveau"), GroupBoxLibelles), 2, 0);
    l->addWidget(Editlibniveau, 2, 1);
    v->addWidget(GroupBoxLibelles);

    GroupBoxVariables = group(column, "GroupBoxVariables", {});
    auto* g = new QGridLayout(GroupBoxVariables);
    g->addWidget(new QLabel(QStringLiteral("Titre Ex : A la roue AV"), GroupBoxVariables), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Nom Ex : D="), GroupBoxVariables), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Valeurs"), GroupBoxVariables), 0, 3);
    // Pointers to the member pointers, so the loop can create the widgets and store them in the
    // members. The six arrays are read with the same index and must keep the same order.
    QLineEdit** titles[] = {&Editlibformule1, &Editlibformule2, &Editlibformule3};
    QLineEdit** names[] = {&Editformule1, &Editformule2, &Editformule3};
    QLineEdit** values[] = {&Editvalvar1, &Editvalvar2, &Editvalvar3};
    const char* titleNames[] = {"Editlibformule1", "Editlibformule2", "Editlibformule3"};
    const char* nameNames[] = {"Editformule1", "Editformule2", "Editformule3"};
    const char* valueNames[] = {"Editvalvar1", "Editvalvar2", "Editvalvar3"};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(new QLabel(QStringLiteral("Variable %1").arg(i + 1), GroupBoxVariables), i + 1, 0);
        *titles[i] = edit(GroupBoxVariables, titleNames[i], kTitleLength);
        *names[i] = edit(GroupBoxVariables, nameNames[i]);
        *values[i] = edit(GroupBoxVariables, valueNames[i]);
        (*names[i])->setMaximumWidth(90);
        (*values[i])->setMaximumWidth(90);
        // Row 0 holds the column headings, so variable 1 (index 0) goes to row 1.
        g->addWidget(*titles[i], i + 1, 1);
        g->addWidget(*names[i], i + 1, 2);
        g->addWidget(*values[i], i + 1, 3);
    }
    v->addWidget(GroupBoxVariables);

    // The edit and the formula list are passed as references to the member pointers, because the
    // lambda creates the widgets and fills the members in.
    const auto calcul = [column](const char* groupName, const QString& title, QLineEdit*& titleEdit,
                                 const char* titleName, QComboBox*& formula, const char* formulaName) {
        QGroupBox* box = group(column, groupName, title);
        auto* c = new QGridLayout(box);
        titleEdit = edit(box, titleName, kTitleLength);
        formula = formulaList(box, formulaName);
        c->addWidget(new QLabel(QStringLiteral("Titre"), box), 0, 0);
        c->addWidget(titleEdit, 0, 1);
        c->addWidget(new QLabel(QStringLiteral("Formule"), box), 1, 0);
        c->addWidget(formula, 1, 1);
        return box;
    };
    GroupBoxCalcul1 = calcul("GroupBoxCalcul1", QStringLiteral("Calcul 1"), Editlibformule4, "Editlibformule4",
                             ComboBoxformule4, "ComboBoxformule4");
    GroupBoxCalcul2 = calcul("GroupBoxCalcul2", QStringLiteral("Calcul 2"), Editlibformule5, "Editlibformule5",
                             ComboBoxformule5, "ComboBoxformule5");
    v->addWidget(GroupBoxCalcul1);
    v->addWidget(GroupBoxCalcul2);

    GroupBoxTrain = group(column, "GroupBoxTrain", QStringLiteral("Train d'atterrissage"));
    auto* t = new QHBoxLayout(GroupBoxTrain);
    // The editor keeps the position in this list rather than its text, so the order of kTrains
    // carries meaning.
    ComboBoxTypeTrain = fixedList(GroupBoxTrain, "ComboBoxTypeTrain", TypeEditor::kTrains);
    t->addWidget(ComboBoxTypeTrain);
    v->addWidget(GroupBoxTrain);
    v->addStretch(1);

    ButtonValid = named(new QPushButton(QStringLiteral("Valider les modifications"), column), "ButtonValid");
    ButtonValid->setToolTip(QStringLiteral("Enregistre les modifications effectuées"));
    // Otherwise Enter in one of the text boxes could press it and save.
    ButtonValid->setAutoDefault(false);
    v->addWidget(ButtonValid);
    LabelEnregistre = new SavedNote(column);
    v->addWidget(LabelEnregistre);
    return column;
}

// Builds the right column: legends, axis limits, schema picture and envelope grid. Like
// buildTexts() it sets members used elsewhere, so it must run before any signal is connected.
QWidget* TFormCreateTypePesee::buildChart()
{
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    auto* legends = new QHBoxLayout;
    GroupBoxLegendeAbscisse = group(column, "GroupBoxLegendeAbscisse", QStringLiteral("Légende en abscisse"));
    // As with the landing gear, the editor works with the index, so both legend lists must keep
    // their order.
    ComboBoxLibelleabscisse =
        fixedList(GroupBoxLegendeAbscisse, "ComboBoxLibelleabscisse", TypeEditor::kAbscissaLegends);
    (new QHBoxLayout(GroupBoxLegendeAbscisse))->addWidget(ComboBoxLibelleabscisse);
    GroupBoxLegendeOrdonnee = group(column, "GroupBoxLegendeOrdonnee", QStringLiteral("Légende en ordonnée"));
    ComboBoxLibelleordonnees =
        fixedList(GroupBoxLegendeOrdonnee, "ComboBoxLibelleordonnees", TypeEditor::kOrdinateLegends);
    (new QHBoxLayout(GroupBoxLegendeOrdonnee))->addWidget(ComboBoxLibelleordonnees);
    legends->addWidget(GroupBoxLegendeAbscisse);
    legends->addWidget(GroupBoxLegendeOrdonnee);
    v->addLayout(legends);

    GroupBoxLimites = group(column, "GroupBoxLimites", QStringLiteral("Limites du graphique"));
    auto* lim = new QGridLayout(GroupBoxLimites);
    lim->addWidget(new QLabel(QStringLiteral("Mini"), GroupBoxLimites), 0, 1);
    lim->addWidget(new QLabel(QStringLiteral("Maxi"), GroupBoxLimites), 0, 2);
    lim->addWidget(new QLabel(QStringLiteral("Nb Mineurs"), GroupBoxLimites), 0, 3);
    lim->addWidget(new QLabel(QStringLiteral("Abscisse"), GroupBoxLimites), 1, 0);
    lim->addWidget(new QLabel(QStringLiteral("Ordonnées"), GroupBoxLimites), 2, 0);
    EditXmin = edit(GroupBoxLimites, "EditXmin");
    Editxmax = edit(GroupBoxLimites, "Editxmax");
    editnbxmin = edit(GroupBoxLimites, "editnbxmin");
    EditYmin = edit(GroupBoxLimites, "EditYmin");
    Editymax = edit(GroupBoxLimites, "Editymax");
    editnbymin = edit(GroupBoxLimites, "editnbymin");
    lim->addWidget(EditXmin, 1, 1);
    lim->addWidget(Editxmax, 1, 2);
    lim->addWidget(editnbxmin, 1, 3);
    lim->addWidget(EditYmin, 2, 1);
    lim->addWidget(Editymax, 2, 2);
    lim->addWidget(editnbymin, 2, 3);
    v->addWidget(GroupBoxLimites);

    GroupBoxDonneesGraphiques = group(column, "GroupBoxDonneesGraphiques", QStringLiteral("Données graphiques"));
    auto* data = new QHBoxLayout(GroupBoxDonneesGraphiques);

    GroupBoxSchema = group(GroupBoxDonneesGraphiques, "GroupBoxSchema", QStringLiteral("Schéma"));
    auto* s = new QVBoxLayout(GroupBoxSchema);
    Image1 = named(new QLabel(GroupBoxSchema), "Image1");
    // A fixed size keeps the layout still when a picture is loaded or cleared.
    Image1->setFixedSize(kSchemaSize);
    Image1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Image1->setAlignment(Qt::AlignCenter);
    s->addWidget(Image1);
    auto* sb = new QHBoxLayout;
    ButtonChargeimage =
        named(new QPushButton(QStringLiteral("Charger - Changer"), GroupBoxSchema), "ButtonChargeimage");
    Button1 = named(new QPushButton(QStringLiteral("Vider"), GroupBoxSchema), "Button1");
    for (QPushButton* b : {ButtonChargeimage, Button1}) {
        b->setAutoDefault(false);
        sb->addWidget(b);
    }
    sb->addStretch(1);
    s->addLayout(sb);
    s->addStretch(1);
    data->addWidget(GroupBoxSchema);

    GroupBoxEnveloppe = group(GroupBoxDonneesGraphiques, "GroupBoxEnveloppe", QStringLiteral("Enveloppe de centrage"));
    auto* e = new QHBoxLayout(GroupBoxEnveloppe);
    AdvStringGridEnveloppe = named(new EditableGrid(GroupBoxEnveloppe), "AdvStringGridEnveloppe");
    // Columns 1 and 2 hold a corner's x and mass, the layout envelopeGrid() also writes; both take
    // real numbers. Column 0 is given no editor here.
    AdvStringGridEnveloppe->setColumnEditor(1, CellEditorKind::Real);
    AdvStringGridEnveloppe->setColumnEditor(2, CellEditorKind::Real);
    AdvStringGridEnveloppe->setMinimumWidth(190);
    e->addWidget(AdvStringGridEnveloppe, 1);
    auto* eb = new QVBoxLayout;
    ButtonValidEnveloppe =
        smallButton(GroupBoxEnveloppe, "ButtonValidEnveloppe", QStringLiteral("V"), QStringLiteral("Valider"));
    ButtonAddPoint = smallButton(GroupBoxEnveloppe, "ButtonAddPoint", QStringLiteral("+"),
                                 QStringLiteral("Ajouter un point (ou clic droit sur le graphique)"));
    ButtonSupppoint =
        smallButton(GroupBoxEnveloppe, "ButtonSupppoint", QStringLiteral("-"), QStringLiteral("Supprimer un point"));
    SpinPosUp = named(new QToolButton(GroupBoxEnveloppe), "SpinPosUp");
    SpinPosUp->setArrowType(Qt::UpArrow);
    SpinPosDown = named(new QToolButton(GroupBoxEnveloppe), "SpinPosDown");
    SpinPosDown->setArrowType(Qt::DownArrow);
    // The list type is spelled out because the buttons are of two classes, and the compiler cannot
    // deduce a common pointer type from them.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ButtonValidEnveloppe, ButtonAddPoint, ButtonSupppoint, SpinPosUp, SpinPosDown})
        eb->addWidget(w);
    eb->addStretch(1);
    e->addLayout(eb);
    data->addWidget(GroupBoxEnveloppe, 1);
    v->addWidget(GroupBoxDonneesGraphiques, 1);
    return column;
}

// Each connection names this dialog as its context, which is what lets the destructor cut them all
// by receiver. The lambdas also drop signal arguments the handlers have no use for, such as the
// checked state of a click.
void TFormCreateTypePesee::connectControls()
{
    connect(ButtonValid, &QPushButton::clicked, this, [this] { ButtonValidClick(); });
    connect(ButtonChargeimage, &QPushButton::clicked, this, [this] { ButtonChargeimageClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Comes from a choice by the user, as setChoice() blocks the signal when the program sets the
    // index.
    connect(ComboBoxLibelleabscisse, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxLibelleabscisseChange(); });
    // editingFinished comes on Enter or when the box is left, so a number half typed is not
    // rewritten under the user's hands. The two boxes for minor divisions are not in the list and
    // keep their text as typed.
    for (QLineEdit* box : {Editvalvar1, Editvalvar2, Editvalvar3, EditXmin, Editxmax, EditYmin, Editymax})
        connect(box, &QLineEdit::editingFinished, this, [this, box] { EditFloatValExit(box); });
    connect(AdvStringGridEnveloppe, &EditableGrid::editDone, this,
            [this](int c, int r) { AdvStringGridEnveloppeEditCellDone(c, r); });
    connect(AdvStringGridEnveloppe, &EditableGrid::editChanged, this,
            [this](int c, int r) { AdvStringGridEnveloppeEditChange(c, r); });
    connect(ButtonValidEnveloppe, &QPushButton::clicked, this, [this] { ButtonValidEnveloppeClick(); });
    connect(ButtonAddPoint, &QPushButton::clicked, this, [this] { ButtonAddPointClick(); });
    connect(ButtonSupppoint, &QPushButton::clicked, this, [this] { ButtonSupppointClick(); });
    connect(SpinPosUp, &QToolButton::clicked, this, [this] { SpinPosUpClick(); });
    connect(SpinPosDown, &QToolButton::clicked, this, [this] { SpinPosDownClick(); });
}

// Offers the formulas already stored for other types as suggestions. They must reach the editor
// before showEditor(), which fills the two formula lists from them.
void TFormCreateTypePesee::FormCreate()
{
    bool trtok4 = false, trtok5 = false;
    const QStringList f4 =
        dm_.GetDistinctValue(QStringLiteral("TBTYPEPESEE"), QStringLiteral("TYPEPESEE_FORMUL4"), true, trtok4);
    const QStringList f5 =
        dm_.GetDistinctValue(QStringLiteral("TBTYPEPESEE"), QStringLiteral("TYPEPESEE_FORMUL5"), true, trtok5);
    editor_.setKnownFormulas(f4, f5);
    showEditor();
}

// Drops whatever is in the widgets: they are not read first, and showEditor() overwrites them with
// the blank state.
void TFormCreateTypePesee::startBlank()
{
    editor_.startBlank();
    showEditor();
}

// The form is filled before the warning appears, so a type whose grid gave an error still shows
// its other fields behind the message.
void TFormCreateTypePesee::fillFrom(const TTypePesee& type, bool asNew)
{
    const std::optional<QString> gridError = editor_.fillFrom(type, asNew);
    showEditor();
    if (gridError)
        messages().warning(*gridError);
}

// Copies what the user can type or choose into the editor. The number and the picture are missing
// on purpose: the editor already holds them, and no widget lets the user type them. A new input
// needs a line here and one in showEditor(); without the one here, the next refresh would wipe
// what was typed.
void TFormCreateTypePesee::takeTyped()
{
    TypeEditor& e = editor_;
    e.Editlib = Editlib->text();
    e.Editlibref = Editlibref->text();
    e.Editlibniveau = Editlibniveau->text();
    e.Editlibformule1 = Editlibformule1->text();
    e.Editlibformule2 = Editlibformule2->text();
    e.Editlibformule3 = Editlibformule3->text();
    e.Editformule1 = Editformule1->text();
    e.Editformule2 = Editformule2->text();
    e.Editformule3 = Editformule3->text();
    e.Editvalvar1 = Editvalvar1->text();
    e.Editvalvar2 = Editvalvar2->text();
    e.Editvalvar3 = Editvalvar3->text();
    e.Editlibformule4 = Editlibformule4->text();
    e.Editlibformule5 = Editlibformule5->text();
    // For an editable list this is the text in its edit field, which need not be one of the items.
    e.ComboBoxformule4 = ComboBoxformule4->currentText();
    e.ComboBoxformule5 = ComboBoxformule5->currentText();
    // -1 when nothing is chosen, the same value setChoice() takes to show an empty list.
    e.ComboBoxTypeTrain = ComboBoxTypeTrain->currentIndex();
    e.ComboBoxLibelleabscisse = ComboBoxLibelleabscisse->currentIndex();
    e.ComboBoxLibelleordonnees = ComboBoxLibelleordonnees->currentIndex();
    e.EditXmin = EditXmin->text();
    e.Editxmax = Editxmax->text();
    e.editnbxmin = editnbxmin->text();
    e.EditYmin = EditYmin->text();
    e.Editymax = Editymax->text();
    e.editnbymin = editnbymin->text();
    e.AdvStringGridEnveloppe = AdvStringGridEnveloppe->grid();
}

// The counterpart of takeTyped(): writes the editor's state to the widgets. It can run after any
// action, since text boxes with the right text are left untouched and the lists change without
// signals.
void TFormCreateTypePesee::showEditor()
{
    const TypeEditor& e = editor_;
    setTextIfChanged(EditId, e.EditId);
    setTextIfChanged(Editlib, e.Editlib);
    setTextIfChanged(Editlibref, e.Editlibref);
    setTextIfChanged(Editlibniveau, e.Editlibniveau);
    setTextIfChanged(Editlibformule1, e.Editlibformule1);
    setTextIfChanged(Editlibformule2, e.Editlibformule2);
    setTextIfChanged(Editlibformule3, e.Editlibformule3);
    setTextIfChanged(Editformule1, e.Editformule1);
    setTextIfChanged(Editformule2, e.Editformule2);
    setTextIfChanged(Editformule3, e.Editformule3);
    setTextIfChanged(Editvalvar1, e.Editvalvar1);
    setTextIfChanged(Editvalvar2, e.Editvalvar2);
    setTextIfChanged(Editvalvar3, e.Editvalvar3);
    setTextIfChanged(Editlibformule4, e.Editlibformule4);
    setTextIfChanged(Editlibformule5, e.Editlibformule5);
    setFormula(ComboBoxformule4, e.knownFormulas4, e.ComboBoxformule4);
    setFormula(ComboBoxformule5, e.knownFormulas5, e.ComboBoxformule5);
    setChoice(ComboBoxTypeTrain, e.ComboBoxTypeTrain);
    setChoice(ComboBoxLibelleabscisse, e.ComboBoxLibelleabscisse);
    setChoice(ComboBoxLibelleordonnees, e.ComboBoxLibelleordonnees);
    setTextIfChanged(EditXmin, e.EditXmin);
    setTextIfChanged(Editxmax, e.Editxmax);
    setTextIfChanged(editnbxmin, e.editnbxmin);
    setTextIfChanged(EditYmin, e.EditYmin);
    setTextIfChanged(Editymax, e.Editymax);
    setTextIfChanged(editnbymin, e.editnbymin);
    // The model is replaced only when it differs, so a refresh that does not concern the envelope
    // leaves the grid as it is.
    if (!(AdvStringGridEnveloppe->grid() == e.AdvStringGridEnveloppe))
        AdvStringGridEnveloppe->updateGrid([&e](GridModel& g) { g = e.AdvStringGridEnveloppe; });
    showPicture();
}

void TFormCreateTypePesee::showPicture()
{
    QPixmap picture;
    // With no bytes the decoding is not tried. Bytes that do not decode clear the label too, so an
    // earlier picture does not stay on screen.
    if (!editor_.Image1.isEmpty() && picture.loadFromData(editor_.Image1, "JPEG"))
        Image1->setPixmap(picture);
    else
        Image1->clear();
}

// Shows the message in the kind of box it asks for, then puts the focus on the control it names.
// An answer to a question is dropped here; ButtonValidClick() asks the questions whose answer
// counts.
void TFormCreateTypePesee::showMessage(const EditorMessage& m)
{
    switch (m.box) {
    case EditorMessage::Box::Plain: messages().plain(m.text); break;
    case EditorMessage::Box::Warning: messages().warning(m.text); break;
    case EditorMessage::Box::Error: messages().error(m.text); break;
    case EditorMessage::Box::Question: messages().question(m.text, QuestionKind::Warning); break;
    }
    // The name must be the one given to the widget through named(). With no name there is no
    // search, as one for an empty name could return an unrelated child.
    if (QWidget* back = m.control.isEmpty() ? nullptr : findChild<QWidget*>(m.control))
        back->setFocus();
}

// Returns true when the type was stored; done() relies on this when the user saves on the way out.
bool TFormCreateTypePesee::ButtonValidClick()
{
    // Cleared first, so a save that is refused does not leave the note of an earlier one standing.
    LabelEnregistre->clear();
    takeTyped();
    QStringList confirmed;
    // Checks again after each question answered yes, passing the texts agreed to so far, until
    // nothing stops the save. With two questions, each put once, the check runs three times: it
    // stops at the first, then at the second, then finds nothing.
    while (const std::optional<EditorMessage> stop = editor_.checkEntries(confirmed)) {
        // Anything but a question cannot be agreed to, so it ends the attempt with the focus on
        // the field at fault.
        if (stop->box != EditorMessage::Box::Question) {
            showMessage(*stop);
            return false;
        }
        if (!messages().question(stop->text, QuestionKind::Warning))
            return false;
        confirmed << stop->text;
    }
    const TypeEditor::SaveResult result = editor_.save(dm_);
    // A file error is reported apart from the outcome: the note and the return value follow
    // result.saved alone.
    if (result.fileError)
        messages().error(*result.fileError);
    // The save works on the editor, so the widgets are refreshed whether or not it succeeded.
    showEditor();
    if (result.saved)
        LabelEnregistre->showSaved(QStringLiteral("Type de pesée enregistré"));
    return result.saved;
}

// Accepting, rejecting and the window's close button all come through here in a QDialog, so one
// check covers them. Returning without calling QDialog::done() keeps the dialog open.
void TFormCreateTypePesee::done(int r)
{
    // A cell still being typed into is part of what closing must not lose.
    AdvStringGridEnveloppe->commitEdit();
    takeTyped();
    // The comparison sees the editor's state and not the widgets, hence takeTyped() just before.
    // The lambda hands over the ordinary save, with its checks and questions.
    if (editor_.hasUnsavedChanges() &&
        !mayCloseUnsaved(TypeEditor::unsavedChangesQuestion(), [this] { return ButtonValidClick(); }))
        return;
    QDialog::done(r);
}

void TFormCreateTypePesee::ButtonChargeimageClick()
{
    QFileDialog dialog(this, QString(), dm_.MesDocDir, QStringLiteral("images jpg (*.jpg)"));
    dialog.setObjectName(QStringLiteral("OpenPictureDialog1"));
    // This mode accepts a typed name that does not exist, so ChargeImage() has to be ready for a
    // file it cannot use.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ChargeImage(dialog.selectedFiles().constFirst());
}

// The note is cleared on success, because the picture then differs from what was saved. The label
// is redrawn in both cases and shows what the editor holds after the attempt.
void TFormCreateTypePesee::ChargeImage(const QString& fileName)
{
    if (const std::optional<EditorMessage> refused = editor_.ChargeImage(fileName))
        showMessage(*refused);
    else
        LabelEnregistre->clear();
    showPicture();
}

// Refreshes the picture alone. showEditor() without takeTyped() before it would put back the old
// texts over those typed since.
void TFormCreateTypePesee::Button1Click()
{
    editor_.Button1Click();
    LabelEnregistre->clear();
    showPicture();
}

// The editor may change other fields with the legend, so the whole form makes the round trip and
// not just this list.
void TFormCreateTypePesee::ComboBoxLibelleabscisseChange()
{
    takeTyped();
    editor_.ComboBoxLibelleabscisseChange();
    showEditor();
}

// Works on the box alone: the converted text reaches the editor with the next takeTyped().
void TFormCreateTypePesee::EditFloatValExit(QLineEdit* box)
{
    setTextIfChanged(box, TypeEditor::EditFloatValExit(box->text()));
}

// Called after showEditor(), so the cell it marks belongs to the grid as it now stands on screen.
void TFormCreateTypePesee::showCellMessage(const std::optional<CellMessage>& message)
{
    if (message)
        AdvStringGridEnveloppe->refuseCell(message->col, message->row, message->text);
}

// Also called after showEditor(): a row just added by the editor does not exist in the widget
// before that. The focus goes from the button back to the grid, so the user can type on.
void TFormCreateTypePesee::moveCursor(const std::optional<CellPosition>& to)
{
    if (!to)
        return;
    AdvStringGridEnveloppe->setCurrentCell(to->col, to->row);
    AdvStringGridEnveloppe->setFocus();
}

// The grid's new value goes into the editor before the check, and the editor's version of the cell
// is shown before any refusal.
void TFormCreateTypePesee::AdvStringGridEnveloppeEditCellDone(int ACol, int ARow)
{
    takeTyped();
    const std::optional<CellMessage> m = editor_.AdvStringGridEnveloppeEditCellDone(ACol, ARow);
    showEditor();
    showCellMessage(m);
}

// Passes on just the cell's position. There is no round trip here, so the cell the user is typing
// in is not refreshed.
void TFormCreateTypePesee::AdvStringGridEnveloppeEditChange(int ACol, int ARow)
{
    editor_.AdvStringGridEnveloppeEditChange(ACol, ARow);
}

void TFormCreateTypePesee::ButtonValidEnveloppeClick()
{
    takeTyped();
    const std::optional<CellMessage> m = editor_.ButtonValidEnveloppeClick();
    showEditor();
    showCellMessage(m);
}

void TFormCreateTypePesee::ButtonAddPointClick()
{
    takeTyped();
    const std::optional<CellPosition> to = editor_.ButtonAddPointClick();
    showEditor();
    moveCursor(to);
}

void TFormCreateTypePesee::ButtonSupppointClick()
{
    takeTyped();
    // The row is the one selected on screen, read before showEditor() may replace the grid.
    editor_.ButtonSupppointClick(AdvStringGridEnveloppe->currentRow());
    showEditor();
}

// The editor moves the point and returns where it went, so the cursor follows it and repeated
// clicks keep moving the same point.
void TFormCreateTypePesee::SpinPosUpClick()
{
    takeTyped();
    const std::optional<CellPosition> to = editor_.SpinPosUpClick(AdvStringGridEnveloppe->currentRow());
    showEditor();
    moveCursor(to);
}

void TFormCreateTypePesee::SpinPosDownClick()
{
    takeTyped();
    const std::optional<CellPosition> to = editor_.SpinPosDownClick(AdvStringGridEnveloppe->currentRow());
    showEditor();
    moveCursor(to);
}

} // namespace zentrova
