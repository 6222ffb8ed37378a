// The weighing sheet's layout: its regions, their controls, and the
// buttons and menus wired to their handlers.

#include "weighing/form/TFormPesee.h"

#include "ui/BoxWidth.h"
#include "ui/EditableGrid.h"
#include "ui/Named.h"
#include "ui/SavedNote.h"
#include "weighing/form/CalibrationNote.h"
#include "weighing/form/SheetChart.h"
#include "weighing/form/TFormPeseeLayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentrova {

namespace {

// Creates the controls of the weighing dialog and arranges them top to bottom in one vertical
// layout. buildUi calls five builders in turn; each creates one strip as a panel, stores its
// controls in the dialog's member pointers and returns the panel to be stacked. The helpers at the
// top give read-only fields, narrow buttons and hideable panels a common look and behaviour.
// Clicks and menu choices are connected to the dialog's handlers as the controls are made, but no
// sheet value is filled in here. Qt parent ownership deletes the widgets along with the dialog.
const QString kTemplateHint = QStringLiteral("Enregistrer ces données dans le modèle");

// A read-only field: a sunken panel holding a text.
QLabel* field(QWidget* parent, const char* name, int minWidth = 70)
{
    // The panel frame sets the field apart from plain captions, and the minimum width keeps an
    // empty one visible. Right alignment suits figures; callers holding text, such as the aircraft
    // type, set left alignment afterwards. The text can be selected with the mouse, so a result
    // can be copied though not edited.
    auto* l = named(new QLabel(parent), name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(minWidth);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Makes the narrow V, + and - buttons that stand beside a grid. The width is fixed at 28 pixels,
// so the grid keeps the rest of the row; a longer caption would be cut off. The tooltip is set
// only when a hint is passed.
QPushButton* smallButton(QWidget* parent, const char* name, const QString& text, const QString& hint = {})
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setFixedWidth(28);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// Hidden panels keep their room, so that the sheet does not jump about
// when the chart and its grids appear after the first computation.
void keepRoomWhenHidden(QWidget* w)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget to take
    // effect. Reading it first keeps the horizontal and vertical policies the widget already had.
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

// Builds the whole dialog and sets every widget pointer the header declares. Those pointers have
// no default value there, so this must run before anything shows the sheet or reads a field. The
// order of the calls is the order on screen, and also Qt's default Tab order, which follows the
// creation of the widgets.
void TFormPesee::buildUi()
{
    setWindowTitle(QStringLiteral("Pesée"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(3);
    root->addWidget(buildTopBar());
    root->addWidget(buildHeaderLine());
    root->addWidget(buildMiddleBand());
    root->addWidget(buildCalculs());
    // The only strip added with a stretch factor, so the extra height of an enlarged window goes
    // to the envelope and its chart.
    root->addWidget(buildEnvelopeBand(), 1);
    LabelEnregistre = new SavedNote(this);
    root->addWidget(LabelEnregistre);
    // Sets a lower limit only: the operator may enlarge the dialog but not shrink it below the
    // design size.
    setMinimumSize(sheetLayout::kDesignWidth, sheetLayout::kDesignHeight);
}

// Lays out four group boxes and a column of two buttons in one row: the aircraft, its last and
// previous weighings, the date and place, then save and print. Only the date and place box has a
// stretch factor, so it takes up the spare width.
QWidget* TFormPesee::buildTopBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);

    auto* aircraft = new QGroupBox(QStringLiteral("Appareil"), bar);
    auto* a = new QGridLayout(aircraft);
    a->setContentsMargins(4, 2, 4, 2);
    a->setVerticalSpacing(1);
    StTypeAvion = field(aircraft, "StTypeAvion", 110);
    StTypeAvion->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    STImmatAvion = field(aircraft, "STImmatAvion");
    STImmatAvion->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StMTow = field(aircraft, "StMTow");
    StTypeTrain = field(aircraft, "StTypeTrain", 80);
    StTypeTrain->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Copies the pointer values, so the four labels must already exist when the table is built.
    // Each entry becomes one column: the caption goes in row 0 and the field below it in row 1,
    // and the column number steps on after the field.
    const std::pair<const char*, QLabel*> aircraftFields[] = {
        {"Type", StTypeAvion}, {"Immat", STImmatAvion}, {"MTOW (kg)", StMTow}, {"Train d'atterrissage", StTypeTrain}};
    int col = 0;
    for (const auto& [caption, value] : aircraftFields) {
        a->addWidget(new QLabel(QString::fromUtf8(caption), aircraft), 0, col);
        a->addWidget(value, 1, col++);
    }
    row->addWidget(aircraft);

    // Builds one box with a date and a mass side by side, used for both the last and the previous
    // weighing. The two label pointers come in by reference, because the function creates the
    // labels and stores them straight into the dialog's members; passed by value, the members
    // would stay unset.
    const auto weighing = [bar](const QString& title, QLabel*& date, const char* dateName, QLabel*& mass,
                                const char* massName) {
        auto* g = new QGroupBox(title, bar);
        auto* l = new QGridLayout(g);
        l->setContentsMargins(4, 2, 4, 2);
        l->setVerticalSpacing(1);
        date = field(g, dateName);
        mass = field(g, massName);
        l->addWidget(new QLabel(QStringLiteral("Date"), g), 0, 0);
        l->addWidget(new QLabel(QStringLiteral("Masse"), g), 0, 1);
        l->addWidget(date, 1, 0);
        l->addWidget(mass, 1, 1);
        return g;
    };
    GroupBoxderpesee = named(
        weighing(QStringLiteral("Dernière pesée"), STDerDate, "STDerDate", StDerMassecorrigee, "StDerMassecorrigee"),
        "GroupBoxderpesee");
    GroupBoxPrecPesee = named(weighing(QStringLiteral("Précédente pesée"), StPrecDate, "StPrecDate",
                                       StPrecMassecorrigee, "StPrecMassecorrigee"),
                              "GroupBoxPrecPesee");
    row->addWidget(GroupBoxderpesee);
    row->addWidget(GroupBoxPrecPesee);

    auto* dateAndPlace = new QGroupBox(QStringLiteral("Date et lieu"), bar);
    auto* d = new QGridLayout(dateAndPlace);
    d->setContentsMargins(4, 2, 4, 2);
    d->setVerticalSpacing(1);
    MaskEditDate = named(new QLineEdit(dateAndPlace), "MaskEditDate");
    // The mask fixes the shape, not the date. A 0 stands for a digit that may be left out, so an
    // untouched field reads as "//" and 45/13/2024 can be typed. The reader of the field has to
    // check it. The underscore is what blank positions show.
    MaskEditDate->setInputMask(QStringLiteral("00/00/0000;_"));
    MaskEditDate->setFixedWidth(80);
    EditLieu = named(new QLineEdit(dateAndPlace), "EditLieu");
    d->addWidget(MaskEditDate, 0, 0);
    d->addWidget(EditLieu, 0, 1);
    d->setColumnStretch(1, 1);
    // Under the date of the weighing, where the scale it was made with is
    // thought of; the top bar has no width to spare.
    LabelEtalonnageEchu = makeCalibrationNote(dm_, QDate::currentDate(), dateAndPlace);
    // Spans both columns, so the note can run under the date and the place without widening the
    // narrow date column.
    d->addWidget(LabelEtalonnageEchu, 1, 0, 1, 2);
    row->addWidget(dateAndPlace, 1);

    // Made without a parent: addLayout below hands it to the row, which then owns it. The buttons
    // themselves belong to the bar.
    auto* buttons = new QVBoxLayout;
    Buttonsave = named(new QPushButton(QStringLiteral("Enregistrer"), bar), "Buttonsave");
    ButtonImp = named(new QPushButton(QStringLiteral("Imprimer"), bar), "ButtonImp");
    // The lambda drops the bool that ButtonsaveClick returns to tell whether the weighing was
    // written; a click has no use for it.
    connect(Buttonsave, &QPushButton::clicked, this, [this] { ButtonsaveClick(); });
    connect(ButtonImp, &QPushButton::clicked, this, &TFormPesee::ButtonImpClick);
    buttons->addWidget(Buttonsave);
    buttons->addWidget(ButtonImp);
    row->addLayout(buttons);
    return bar;
}

// Lays out a grid of two rows, captions above and inputs below. Columns 0 and 1 hold the levelling
// and the reference, 2 to 4 the three variables, and 5 to 7 the buttons. The captions of the
// variables are created empty here.
QWidget* TFormPesee::buildHeaderLine()
{
    auto* line = new QWidget(this);
    auto* l = new QGridLayout(line);
    l->setContentsMargins(2, 0, 2, 0);
    l->setVerticalSpacing(1);
    EditMiseaniveau = named(new QLineEdit(line), "EditMiseaniveau");
    EditLRef = named(new QLineEdit(line), "EditLRef");
    l->addWidget(new QLabel(QStringLiteral("Mise à niveau"), line), 0, 0);
    l->addWidget(EditMiseaniveau, 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Reférence"), line), 0, 1);
    l->addWidget(EditLRef, 1, 1);
    Lbformul1 = named(new QLabel(line), "Lbformul1");
    Lbformul2 = named(new QLabel(line), "Lbformul2");
    Lbformul3 = named(new QLabel(line), "Lbformul3");
    EditVar1 = named(new QLineEdit(line), "EditVar1");
    EditVar2 = named(new QLineEdit(line), "EditVar2");
    EditVar3 = named(new QLineEdit(line), "EditVar3");
    int col = 2;
    // Only the first pair spells out its type; the others take theirs from it. The column starts
    // at 2 and is 5 when the loop ends, which is where the buttons below carry on.
    for (auto [label, edit] : {std::pair{Lbformul1, EditVar1}, {Lbformul2, EditVar2}, {Lbformul3, EditVar3}}) {
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(90);
        l->addWidget(label, 0, col);
        l->addWidget(edit, 1, col++);
    }
    ButtonGraph = named(new QPushButton(QStringLiteral("Calculer"), line), "ButtonGraph");
    BitBtnEnregEntete1 = named(new QToolButton(line), "BitBtnEnregEntete1");
    BitBtnEnregEntete1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The same hint is used for the save button beside the chart's bounds; each of the two has its
    // own handler.
    BitBtnEnregEntete1->setToolTip(kTemplateHint);
    connect(BitBtnEnregEntete1, &QToolButton::clicked, this, &TFormPesee::BitBtnEnregEntete1Click);
    ButtonInventaire = named(new QPushButton(QStringLiteral("Inventaire"), line), "ButtonInventaire");
    connect(ButtonInventaire, &QPushButton::clicked, this, &TFormPesee::ButtonInventaireClick);
    l->addWidget(ButtonGraph, 1, col++);
    l->addWidget(BitBtnEnregEntete1, 1, col++);
    l->addWidget(ButtonInventaire, 1, col++);
    l->setColumnStretch(0, 2);
    l->setColumnStretch(1, 2);
    // With columns 0 and 1 at two parts each and these three at one, spare width is shared in
    // sevenths. The button columns have no stretch. A column added before the buttons shifts these
    // numbers, so the loop's limits must follow.
    for (int c = 2; c < 5; ++c)
        l->setColumnStretch(c, 1);
    return line;
}

// Puts the picture, the measured masses and the corrections side by side. The picture has a fixed
// size, and the two grids share the remaining width equally through their stretch of 1.
QWidget* TFormPesee::buildMiddleBand()
{
    auto* band = new QWidget(this);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);

    Image1 = named(new QLabel(band), "Image1");
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFixedSize(230, 170);
    row->addWidget(Image1);

    auto* scale = new QGroupBox(QStringLiteral("Masses mesurées (kg)"), band);
    auto* s = new QVBoxLayout(scale);
    s->setContentsMargins(4, 2, 4, 2);
    AdvStringGrid1 = named(new EditableGrid(scale), "AdvStringGrid1");
    AdvStringGrid1->setFixedColumn(3);
    AdvStringGrid1->setShowsAllColumns(true);
    // Columns 1 and 2 are given the editor for real numbers. The corrections, envelope and example
    // grids are set up the same way, so a change in the column order has to be made in all four.
    AdvStringGrid1->setColumnEditor(1, CellEditorKind::Real);
    AdvStringGrid1->setColumnEditor(2, CellEditorKind::Real);
    s->addWidget(AdvStringGrid1, 1);
    auto* measured = new QHBoxLayout;
    measured->addWidget(new QLabel(QStringLiteral("Masse mesurée : M (kg)"), scale));
    STMasseMesuree = field(scale, "STMasseMesuree");
    measured->addWidget(STMasseMesuree);
    s->addLayout(measured);
    row->addWidget(scale, 1);

    auto* corrections = new QGroupBox(QStringLiteral("Corrections éventuelles (kg)"), band);
    auto* c = new QHBoxLayout(corrections);
    c->setContentsMargins(4, 2, 4, 2);
    AdvStringGridCorrection = named(new EditableGrid(corrections), "AdvStringGridCorrection");
    AdvStringGridCorrection->setFixedColumn(3);
    AdvStringGridCorrection->setShowsAllColumns(true);
    AdvStringGridCorrection->setColumnEditor(1, CellEditorKind::Real);
    AdvStringGridCorrection->setColumnEditor(2, CellEditorKind::Real);
    AdvStringGridCorrection->setToolTip(
        QStringLiteral("Attention : Pour retirer une masse, par exemple du carburant présent au moment de la "
                       "pesée : \nindiquez un signe - (moins) devant la masse de carburant\n\nClic droit pour "
                       "ajouter ou supprimer une ligne"));
    c->addWidget(AdvStringGridCorrection, 1);
    auto* cb = new QVBoxLayout;
    ButtonValidCorrection = smallButton(corrections, "ButtonValidCorrection", QStringLiteral("V"));
    ButtonAddCorrection = smallButton(corrections, "ButtonAddCorrection", QStringLiteral("+"));
    ButtonSuppCorrection = smallButton(corrections, "ButtonSuppCorrection", QStringLiteral("-"));
    cb->addWidget(ButtonValidCorrection);
    cb->addWidget(ButtonAddCorrection);
    cb->addWidget(ButtonSuppCorrection);
    cb->addStretch();
    c->addLayout(cb);
    row->addWidget(corrections, 1);

    // Owned by the dialog rather than the band. Its entries call AddCorrectLineClick and
    // DelCorrectLineClick, while the + and - buttons call handlers of their own, so a change to
    // one route does not by itself reach the other.
    PopupMenuCorrection = named(new QMenu(this), "PopupMenuCorrection");
    connect(PopupMenuCorrection->addAction(QStringLiteral("Ajouter une ligne")), &QAction::triggered, this,
            [this] { AddCorrectLineClick(); });
    connect(PopupMenuCorrection->addAction(QStringLiteral("Supprimer la ligne")), &QAction::triggered, this,
            [this] { DelCorrectLineClick(); });
    connect(ButtonValidCorrection, &QPushButton::clicked, this, [this] { ButtonValidCorrectionClick(); });
    connect(ButtonAddCorrection, &QPushButton::clicked, this, [this] { ButtonAddCorrectionClick(); });
    connect(ButtonSuppCorrection, &QPushButton::clicked, this, [this] { ButtonSuppCorrectionClick(); });
    // Leaves 16 pixels beyond the 170 of the picture. A taller picture needs a taller band, since
    // the fixed height stops the band from growing with its contents.
    band->setFixedHeight(186);
    return band;
}

// Lays out two rows of results in one grid: the formulas with their values on the left, the empty
// mass and lever arm in the middle, the maximum useful load on the right. The formula labels start
// empty.
QWidget* TFormPesee::buildCalculs()
{
    auto* strip = new QGroupBox(QStringLiteral("Calculs"), this);
    auto* l = new QGridLayout(strip);
    l->setContentsMargins(4, 2, 4, 2);
    l->setVerticalSpacing(1);
    Libformul4 = named(new QLabel(strip), "Libformul4");
    Formul4 = named(new QLabel(strip), "Formul4");
    STCalcul1 = field(strip, "STCalcul1", 90);
    LibFormul5 = named(new QLabel(strip), "LibFormul5");
    Formul5 = named(new QLabel(strip), "Formul5");
    StCalcul2 = field(strip, "StCalcul2", 90);
    l->addWidget(Libformul4, 0, 0);
    l->addWidget(Formul4, 0, 1);
    l->addWidget(STCalcul1, 0, 2);
    l->addWidget(LibFormul5, 1, 0);
    l->addWidget(Formul5, 1, 1);
    l->addWidget(StCalcul2, 1, 2);
    STMasseVide = field(strip, "STMasseVide", 90);
    STDrefcorr = field(strip, "STDrefcorr", 90);
    STchargeutile = field(strip, "STchargeutile", 90);
    l->addWidget(new QLabel(QStringLiteral("M. à vide corrigée (kg)"), strip), 0, 4);
    l->addWidget(STMasseVide, 0, 5);
    l->addWidget(new QLabel(QStringLiteral("Bras de levier (m)"), strip), 1, 4);
    l->addWidget(STDrefcorr, 1, 5);
    l->addWidget(new QLabel(QStringLiteral("Charge utile maxi (kg)"), strip), 0, 7);
    l->addWidget(STchargeutile, 0, 8);
    l->setColumnStretch(1, 3);
    // Columns 3 and 6 hold no widget; their stretch makes them flexible gaps between the three
    // groups. The formula column, with a stretch of 3, gets three fifths of the spare width.
    l->setColumnStretch(3, 1);
    l->setColumnStretch(6, 1);
    return strip;
}

// Sets four parts side by side: the bounds and cursor readings, the chart with its verdict below,
// the envelope points, and the example loading. Only the chart column stretches. The chart and
// both group boxes keep their room when hidden, so showing them does not shift the rest.
QWidget* TFormPesee::buildEnvelopeBand()
{
    auto* band = new QGroupBox(QStringLiteral("Enveloppe de masse et centrage"), this);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(4, 2, 4, 2);

    auto* left = new QWidget(band);
    // As wide as its boxes need, no wider: the chart takes the rest.
    left->setMinimumWidth(150);
    left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* p = new QGridLayout(left);
    p->setContentsMargins(0, 0, 0, 0);
    p->setVerticalSpacing(2);
    EditXmin = named(new QLineEdit(left), "EditXmin");
    EditXmax = named(new QLineEdit(left), "EditXmax");
    EditYmin = named(new QLineEdit(left), "EditYmin");
    EditYmax = named(new QLineEdit(left), "EditYmax");
    int r = 0;
    for (auto [caption, edit] :
         {std::pair{"Xmin", EditXmin}, {"XMax", EditXmax}, {"Ymin", EditYmin}, {"YMax", EditYmax}}) {
        edit->setAlignment(Qt::AlignRight);
        // Bounds are written with four decimals: a moment axis reaches
        // five figures before them.
        widenToShow(edit, QStringLiteral("-88888.8888"));
        // Minimum and maximum become equal, so the box has one fixed width. The minimum has to be
        // set first: a widget given none reports 0, and the box would then be squeezed to nothing.
        edit->setMaximumWidth(edit->minimumWidth());
        p->addWidget(new QLabel(QString::fromLatin1(caption), left), r, 0);
        p->addWidget(edit, r++, 1);
    }
    auto* minors = new QLabel(QStringLiteral("Nbe mineurs"), left);
    p->addWidget(minors, r++, 0, 1, 2);
    SpinEditXMineur = named(new QSpinBox(left), "SpinEditXMineur");
    SpinEditYMineur = named(new QSpinBox(left), "SpinEditYMineur");
    for (QSpinBox* spin : {SpinEditXMineur, SpinEditYMineur}) {
        // The lower limit of 1 means the count read from either axis cannot be 0. The starting
        // value of 10 stands until something sets another.
        spin->setRange(1, 100);
        spin->setValue(10);
        spin->setToolTip(QStringLiteral("Graduations mineures"));
    }
    p->addWidget(SpinEditXMineur, r, 0);
    p->addWidget(SpinEditYMineur, r++, 1);
    p->addWidget(new QLabel(QStringLiteral("Position curseur"), left), r++, 0, 1, 2);
    Lblegabs = named(new QLabel(left), "Lblegabs");
    stx = field(left, "stx");
    Lblegord = named(new QLabel(left), "Lblegord");
    sty = field(left, "sty");
    // The legends are filled in later and may be long. Wrapping lets them grow downwards, where a
    // single line would widen this fixed column at the chart's expense.
    for (QLabel* legend : {Lblegabs, Lblegord})
        legend->setWordWrap(true);
    p->addWidget(Lblegabs, r++, 0, 1, 2);
    p->addWidget(stx, r++, 0, 1, 2);
    p->addWidget(Lblegord, r++, 0, 1, 2);
    p->addWidget(sty, r++, 0, 1, 2);
    CheckBoxArchive = named(new QCheckBox(QStringLiteral("Archivée"), left), "CheckBoxArchive");
    // Shows the archived state without letting the operator change it; code can still tick the
    // box.
    CheckBoxArchive->setEnabled(false);
    BitBtnEnregGraphModele = named(new QToolButton(left), "BitBtnEnregGraphModele");
    BitBtnEnregGraphModele->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BitBtnEnregGraphModele->setToolTip(kTemplateHint);
    connect(BitBtnEnregGraphModele, &QToolButton::clicked, this, &TFormPesee::BitBtnEnregGraphModeleClick);
    p->addWidget(CheckBoxArchive, r, 0);
    p->addWidget(BitBtnEnregGraphModele, r++, 1, Qt::AlignRight);
    // The counter is now 12, an empty row. Giving it the only stretch pushes the controls above it
    // to the top when the band is tall.
    p->setRowStretch(r, 1);
    row->addWidget(left);

    auto* chartColumn = new QVBoxLayout;
    Chart1 = named(new SheetChart(band), "Chart1");
    Chart1->setToolTip(
        QStringLiteral("Pour ajouter un point : clic droit ou utilisez le tableau 'enveloppe de centrage'"));
    // With this policy Qt emits customContextMenuRequested on a right click and opens no menu by
    // itself; PopupMenuChart has to be opened in answer to that signal.
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);
    keepRoomWhenHidden(Chart1);
    LabelCentrage = named(new QLabel(band), "LabelCentrage");
    LabelCentrage->setAlignment(Qt::AlignCenter);
    // Works on a copy of the label's own font, so only the weight changes and the family and size
    // are kept.
    QFont bold = LabelCentrage->font();
    bold.setBold(true);
    LabelCentrage->setFont(bold);
    chartColumn->addWidget(Chart1, 1);
    chartColumn->addWidget(LabelCentrage);
    row->addLayout(chartColumn, 1);
    // The entry calls a handler without arguments, so the menu passes no position: the place meant
    // by "ici" must already be known when it is chosen.
    PopupMenuChart = named(new QMenu(this), "PopupMenuChart");
    connect(PopupMenuChart->addAction(QStringLiteral("Ajouter un point ici")), &QAction::triggered, this,
            [this] { Ajouterunpointici1Click(); });

    Groupboxpoint = named(new QGroupBox(QStringLiteral("Enveloppe de centrage"), band), "Groupboxpoint");
    keepRoomWhenHidden(Groupboxpoint);
    auto* e = new QHBoxLayout(Groupboxpoint);
    e->setContentsMargins(4, 2, 4, 2);
    AdvStringGridEnveloppe = named(new EditableGrid(Groupboxpoint), "AdvStringGridEnveloppe");
    AdvStringGridEnveloppe->setShowsAllColumns(true);
    AdvStringGridEnveloppe->setColumnEditor(1, CellEditorKind::Real);
    AdvStringGridEnveloppe->setColumnEditor(2, CellEditorKind::Real);
    e->addWidget(AdvStringGridEnveloppe, 1);
    auto* eb = new QVBoxLayout;
    ButtonValid = smallButton(Groupboxpoint, "ButtonValid", QStringLiteral("V"));
    ButtonAddPoint = smallButton(Groupboxpoint, "ButtonAddPoint", QStringLiteral("+"),
                                 QStringLiteral("Ajouter un point (ou clic droit sur le graphique)"));
    ButtonSupppoint =
        smallButton(Groupboxpoint, "ButtonSupppoint", QStringLiteral("-"), QStringLiteral("Supprimer un point"));
    SpinPosUp = named(new QToolButton(Groupboxpoint), "SpinPosUp");
    SpinPosUp->setArrowType(Qt::UpArrow);
    SpinPosDown = named(new QToolButton(Groupboxpoint), "SpinPosDown");
    SpinPosDown->setArrowType(Qt::DownArrow);
    // The list type is written out because it mixes push buttons and tool buttons, from which the
    // compiler cannot deduce one common pointer type.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ButtonValid, ButtonAddPoint, ButtonSupppoint, SpinPosUp, SpinPosDown})
        eb->addWidget(w);
    eb->addStretch();
    e->addLayout(eb);
    row->addWidget(Groupboxpoint);

    GroupBoxExemple =
        named(new QGroupBox(QStringLiteral("Exemple de devis de masse et centrage"), band), "GroupBoxExemple");
    keepRoomWhenHidden(GroupBoxExemple);
    auto* x = new QHBoxLayout(GroupBoxExemple);
    x->setContentsMargins(4, 2, 4, 2);
    AdvStringGridDevis = named(new EditableGrid(GroupBoxExemple), "AdvStringGridDevis");
    // The example grid has column 3 set as fixed, like the measured masses and the corrections;
    // the envelope grid sets no fixed column.
    AdvStringGridDevis->setFixedColumn(3);
    AdvStringGridDevis->setShowsAllColumns(true);
    AdvStringGridDevis->setColumnEditor(1, CellEditorKind::Real);
    AdvStringGridDevis->setColumnEditor(2, CellEditorKind::Real);
    x->addWidget(AdvStringGridDevis, 1);
    auto* xb = new QVBoxLayout;
    ButtonValidDevis = smallButton(GroupBoxExemple, "ButtonValidDevis", QStringLiteral("V"));
    ButtonAddDevis = smallButton(GroupBoxExemple, "ButtonAddDevis", QStringLiteral("+"));
    ButtonSuppDevis = smallButton(GroupBoxExemple, "ButtonSuppDevis", QStringLiteral("-"));
    xb->addWidget(ButtonValidDevis);
    xb->addWidget(ButtonAddDevis);
    xb->addWidget(ButtonSuppDevis);
    xb->addStretch();
    x->addLayout(xb);
    row->addWidget(GroupBoxExemple);

    // Connected last, once the buttons of both panels exist, since connect needs valid pointers.
    // Passing the dialog as context ends each connection when the dialog is destroyed, so no
    // lambda can run on a dead one. The lambdas also leave out the checked flag that clicked
    // carries.
    connect(ButtonValid, &QPushButton::clicked, this, [this] { ButtonValidClick(); });
    connect(ButtonAddPoint, &QPushButton::clicked, this, [this] { ButtonAddPointClick(); });
    connect(ButtonSupppoint, &QPushButton::clicked, this, [this] { ButtonSupppointClick(); });
    connect(SpinPosUp, &QToolButton::clicked, this, [this] { SpinPosUpClick(); });
    connect(SpinPosDown, &QToolButton::clicked, this, [this] { SpinPosDownClick(); });
    connect(ButtonValidDevis, &QPushButton::clicked, this, [this] { ButtonValidDevisClick(); });
    connect(ButtonAddDevis, &QPushButton::clicked, this, [this] { ButtonAddDevisClick(); });
    connect(ButtonSuppDevis, &QPushButton::clicked, this, [this] { ButtonSuppDevisClick(); });
    return band;
}

} // namespace zentrova
