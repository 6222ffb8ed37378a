/*
 * Lists the weighing types with a search bar and lets the operator create, copy, change or delete
 * one. The id in the hidden Labelid is the current choice: picking a row fills it, and the copy,
 * change and delete buttons are enabled only while it holds text. Creating, copying and changing
 * go through openEditor, which runs the editor modally, while deletion first looks at where the
 * type is used. Once carried through, these actions end in refresh, which reloads the list and
 * drops the choice.
 */
#include "types/TFormSelectTypePesee.h"

#include "platform/MessageService.h"
#include "store/DeletionRefusals.h"
#include "store/TDataModule1.h"
#include "types/TFormCreateTypePesee.h"
#include "ui/HiddenWhileOpen.h"
#include "ui/ListGrid.h"
#include "ui/SearchBar.h"
#include "ui/WeighingTypeList.h"
#include "ui/WordWrapButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace zentrova {

namespace {

QPushButton* sideButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new WordWrapButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press one
    // of them by accident.
    b->setAutoDefault(false);
    b->setFixedSize(120, 52);
    return b;
}

} // namespace

TFormSelectTypePesee::TFormSelectTypePesee(TDataModule1& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      dm_(dm)
{
    setObjectName(QStringLiteral("FormSelectTypePesee"));
    setWindowTitle(QStringLiteral("Création - mise à jour"));
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto* listColumn = new QVBoxLayout;
    AdvStringGrid1 = new ListGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    showAsWeighingTypes(*AdvStringGrid1);
    searchBar = new SearchBar(AdvStringGrid1, this);
    searchBar->setObjectName(QStringLiteral("searchBar"));
    searchBar->setNotFoundText(QStringLiteral("Aucun type ne correspond à « %1 »"));
    listColumn->addWidget(AdvStringGrid1, 1);
    listColumn->addWidget(searchBar);
    root->addLayout(listColumn, 1);

    auto* buttons = new QVBoxLayout;
    ButtonNew0 = sideButton(this, "ButtonNew0", QStringLiteral("Création d'un modèle vierge"));
    ButtonNew1 = sideButton(this, "ButtonNew1", QStringLiteral("Création à partir du modèle sélectionné"));
    ButtonMod = sideButton(this, "ButtonMod", QStringLiteral("Modification du modèle sélectionné"));
    ButtonDel = sideButton(this, "ButtonDel", QStringLiteral("Suppression du modèle sélectionné"));
    ButtonClose = sideButton(this, "ButtonClose", QStringLiteral("Quitter"));
    for (QPushButton* b : {ButtonNew0, ButtonNew1, ButtonMod, ButtonDel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    root->addLayout(buttons);

    Labelid = new QLabel(this);
    Labelid->setObjectName(QStringLiteral("Labelid"));
    Labelid->hide();

    // The selected row is the chosen type, whether it was clicked, reached
    // by the keys or found by the search; a row unselected with Ctrl and a
    // click is no choice.
    connect(AdvStringGrid1, &ListGrid::rowSelected, this, [this](int row) {
        if (row > 0)
            AdvStringGrid1ClickCell(row, 0);
        else
            forgetSelection();
    });
    connect(ButtonNew0, &QPushButton::clicked, this, [this] { ButtonNew0Click(); });
    connect(ButtonNew1, &QPushButton::clicked, this, [this] { ButtonNew1Click(); });
    connect(ButtonMod, &QPushButton::clicked, this, [this] { ButtonModClick(); });
    connect(ButtonDel, &QPushButton::clicked, this, [this] { ButtonDelClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });

    // The picker's least room for the list, and the buttons beside it.
    setMinimumSize(800, 460);
    resize(900, 620);
    // Must come last: refresh ends in forgetSelection, which uses Labelid and the buttons created
    // above.
    FormCreate();
}

TFormSelectTypePesee::~TFormSelectTypePesee() = default;

void TFormSelectTypePesee::FormCreate() { refresh(); }

void TFormSelectTypePesee::refresh()
{
    GridModel grid;
    bool trtok = false;
    dm_.ChargeListeTypePesee(grid, true, trtok);
    AdvStringGrid1->setGrid(std::move(grid));
    // Done once the new rows are in, so that no id from the old list, perhaps of a type just
    // deleted, stays chosen.
    forgetSelection();
}

void TFormSelectTypePesee::forgetSelection()
{
    Labelid->clear();
    for (QPushButton* b : {ButtonNew1, ButtonMod, ButtonDel})
        b->setEnabled(false);
}

void TFormSelectTypePesee::AdvStringGrid1ClickCell(int ARow, int /*ACol*/)
{
    // Types start at row 1; row 0 or a row past the end leaves the current choice as it was.
    if (ARow < 1 || ARow >= AdvStringGrid1->rowCount())
        return;
    // cellText takes the column first, unlike this method: row 3 reads cellText(0, 3), whichever
    // column was clicked. An empty id leaves the three buttons disabled.
    Labelid->setText(AdvStringGrid1->cellText(0, ARow));
    const bool selected = !Labelid->text().isEmpty();
    for (QPushButton* b : {ButtonNew1, ButtonMod, ButtonDel})
        b->setEnabled(selected);
}

// The handlers ask this themselves, because a disabled button stops clicks but not a direct call.
bool TFormSelectTypePesee::hasSelection(bool warn)
{
    if (!Labelid->text().isEmpty())
        return true;
    if (warn)
        messages().warning(QStringLiteral("Veuillez d'abord sélectionner une fiche"));
    return false;
}

void TFormSelectTypePesee::openEditor(const std::function<void(TFormCreateTypePesee&)>& fill)
{
    try {
        // Declared before the editor, so it is destroyed after it. If anything throws, both are
        // gone before the error message is shown.
        const HiddenWhileOpen hidden(this);
        TFormCreateTypePesee editor(dm_, this);
        fill(editor);
        // The result is not needed: the editor can save and stay open, so the list is reloaded
        // however it was closed.
        editor.exec();
    } catch (const std::exception& e) {
        messages().error(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TFormSelectTypePesee::ButtonNew0Click()
{
    openEditor([](TFormCreateTypePesee& editor) { editor.startBlank(); });
}

void TFormSelectTypePesee::openSelected(bool asNew)
{
    if (!hasSelection(true))
        return;
    bool trtok = false;
    const TTypePesee type = dm_.GetTypePeseeById(Labelid->text(), 0, true, trtok);
    // The lambda may hold type by reference because openEditor calls it before returning.
    openEditor([&type, asNew](TFormCreateTypePesee& editor) { editor.fillFrom(type, asNew); });
}

void TFormSelectTypePesee::ButtonNew1Click() { openSelected(true); }

void TFormSelectTypePesee::ButtonModClick() { openSelected(false); }

void TFormSelectTypePesee::ButtonDelClick()
{
    if (!hasSelection(true))
        return;
    const QString id = Labelid->text();
    bool trtok = false;
    const TTypePeseeUsage usage = dm_.GetUsageTypePesee(id, true, trtok);
    // With no use reported, this flag alone decides, and the type goes without a question. One
    // archived weighing is enough to refuse; otherwise, if aircraft are listed, the operator's
    // answer replaces the flag.
    bool go = trtok;
    if (usage.archived() > 0) {
        // Archived weighings are records: they never go with their type.
        messages().warning(typeUsedByArchivedWeighings(usage));
        go = false;
    } else if (!usage.aircraft.isEmpty()) {
        QString question = QStringLiteral(
            "Attention : \rCe modèle est utilisé dans des pesées concernant les appareil(s) suivant(s) :\r");
        for (const QString& immat : usage.immats(false))
            question += immat + QStringLiteral("\r");
        question += QStringLiteral("\r") +
                    QStringLiteral("Supprimer ce modèle supprimera automatique les fiches de pesées concernée.") +
                    QStringLiteral("\r") + QStringLiteral("Pesées supprimées avec ce modèle : ") +
                    QString::number(usage.weighings()) + QStringLiteral("\r") + QStringLiteral("Continuer ?");
        go = messages().question(question);
    }
    if (go) {
        // Only the id is set on the initial record; the "delete" argument selects the operation.
        TTypePesee t = dm_.InitTypepesee();
        t.TYPEPESEE_ID = id;
        dm_.UpdateTypePeseeById(t, QStringLiteral("delete"));
    }
    // Also reached after a refusal or a "no", so the choice is dropped then too.
    refresh();
}

void TFormSelectTypePesee::ButtonCloseClick() { close(); }

} // namespace zentrova
