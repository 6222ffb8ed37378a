// The register's lower half: the weighings of the shown aircraft and what
// its five buttons do with them.
#include "aircraft/TAircraftForm.h"

#include "aircraft/NewWeighing.h"
#include "aircraft/TAircraftSearchNameForm.h"
#include "aircraft/TFormChoixTypePesee.h"
#include "platform/MessageService.h"
#include "store/TDataModule1.h"
#include "ui/HiddenWhileOpen.h"
#include "ui/ListGrid.h"
#include "weighing/ChartDescription.h"
#include "weighing/EarlierWeighings.h"
#include "weighing/SheetFill.h"
#include "weighing/form/TFormPesee.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace zentrova {

namespace {

constexpr int kArchiveColumn = 7;
const QString kArchived = QStringLiteral("Oui");

// What another workstation deleted since the aircraft was shown here reads
// as an empty record.
const QString kWeighingGone = QStringLiteral("Cette pesée n'existe plus : elle a été supprimée depuis un autre poste.");
const QString kReferenceGone = QStringLiteral(
    "La dernière pesée archivée de cet appareil n'existe plus : elle a été supprimée depuis un autre poste.");
const QString kTypeGone = QStringLiteral("Ce type de pesée n'existe plus : il a été supprimé depuis un autre poste.");

QPushButton* smallButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setToolTip(hint);
    b->setFixedSize(28, 26);
    return b;
}

QLabel* hiddenText(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

} // namespace

QWidget* TAircraftForm::buildWeighings()
{
    GroupBoxPesees = new QGroupBox(QStringLiteral("Pesées effectuées sur cet appareil"), this);
    GroupBoxPesees->setObjectName(QStringLiteral("GroupBoxPesees"));
    auto* row = new QHBoxLayout(GroupBoxPesees);
    row->setContentsMargins(6, 4, 6, 6);
    AdvStringGridPesee = new ListGrid(GroupBoxPesees);
    AdvStringGridPesee->setObjectName(QStringLiteral("AdvStringGridPesee"));
    row->addWidget(AdvStringGridPesee, 1);

    auto* buttons = new QVBoxLayout;
    ButtonAddPesee =
        smallButton(GroupBoxPesees, "ButtonAddPesee", QStringLiteral("+"), QStringLiteral("Nouvelle pesée"));
    ButtonDelPesee =
        smallButton(GroupBoxPesees, "ButtonDelPesee", QStringLiteral("x"), QStringLiteral("Supprimer la pesée"));
    ButtonValidPesee =
        smallButton(GroupBoxPesees, "ButtonValidPesee", QStringLiteral("A"), QStringLiteral("Archiver la pesée"));
    ButtonModPesee = smallButton(GroupBoxPesees, "ButtonModPesee", QStringLiteral("M"),
                                 QStringLiteral("Consulter ou modifier la pesée"));
    ButtonCopie = smallButton(GroupBoxPesees, "ButtonCopie", QStringLiteral("C"),
                              QStringLiteral("Copier la pesée vers un autre appareil"));
    for (QPushButton* b : {ButtonAddPesee, ButtonDelPesee, ButtonValidPesee, ButtonModPesee, ButtonCopie})
        buttons->addWidget(b);
    buttons->addStretch(1);
    row->addLayout(buttons);
    Labelidpesee = hiddenText(GroupBoxPesees, "Labelidpesee");
    Labelarchive = hiddenText(GroupBoxPesees, "Labelarchive");
    return GroupBoxPesees;
}

bool TAircraftForm::chargeListePesee(const QString& idavion)
{
    GridModel grid;
    bool trtok = false;
    dm_.ChargeListePesee(idavion, grid, true, trtok);
    AdvStringGridPesee->setGrid(grid);
    // The store leaves the number column at width 0: it stays out of view.
    for (int c = 0; c < grid.colCount(); ++c)
        if (grid.colWidth(c) > 0)
            AdvStringGridPesee->resizeColumnToContents(c);
    // A list filled again shows no selected row; no weighing stays chosen.
    if (trtok)
        clearSelection();
    return trtok;
}

void TAircraftForm::clearSelection()
{
    Labelidpesee->clear();
    Labelarchive->clear();
}

void TAircraftForm::AdvStringGridPeseeClickCell(int ARow, int /*ACol*/)
{
    // Nothing is chosen while the aircraft is being changed, so that no
    // button acts on a weighing then.
    if (Modifying || ARow < 1 || ARow >= AdvStringGridPesee->rowCount())
        return;
    Labelidpesee->setText(AdvStringGridPesee->cellText(0, ARow));
    Labelarchive->setText(AdvStringGridPesee->cellText(kArchiveColumn, ARow));
}

void TAircraftForm::AdvStringGridPeseeDblClickCell(int ARow, int ACol)
{
    if (ARow < 1 || ARow >= AdvStringGridPesee->rowCount())
        return;
    AdvStringGridPeseeClickCell(ARow, ACol);
    ButtonModPeseeClick();
}

// Unlike the other buttons, "+" needs no weighing chosen: an aircraft's
// first weighing is made from an empty list.
void TAircraftForm::ButtonAddPeseeClick()
{
    // The aircraft's boxes seed the weighing: they must hold what is stored.
    if (Modifying)
        return;
    clearSelection();
    {
        TFormChoixTypePesee picker(dm_, this);
        picker.exec();
    }
    const QString typeId = dm_.idsearch;
    if (typeId.isEmpty())
        return;
    dm_.PeseeEncours = dm_.InitPesee();
    bool trtok = false;
    // The aircraft's reference weighing of the chosen type is the best
    // start: its grids and settings are those of this very aircraft.
    const bool fromReference = typeId == StTypePeseeDerPesee->text();
    if (!fromReference)
        dm_.PeseeEncours.TYPEPESEE = dm_.GetTypePeseeById(typeId, 0, true, trtok);
    else
        dm_.PeseeEncours = dm_.GetPeseeById(StIdDerPesee->text(), 0, true, trtok);
    if (!trtok) {
        dm_.PeseeEncours = dm_.InitPesee();
        return;
    }
    dm_.idsearch.clear();
    // A sheet without its type would be blank and could only save a
    // weighing of no type.
    const QString gone = fromReference && dm_.PeseeEncours.PESEE_ID.isEmpty() ? kReferenceGone
                         : dm_.PeseeEncours.TYPEPESEE.TYPEPESEE_ID.isEmpty()  ? kTypeGone
                                                                              : QString();
    if (!gone.isEmpty()) {
        dm_.PeseeEncours = dm_.InitPesee();
        deletedElsewhere(gone);
        return;
    }
    dm_.PeseeEncours =
        newWeighing(dm_.PeseeEncours, {EditIdAirCraft->text(), EditImmat->text(), EditType->text(), EditMTOW->text()},
                    QDate::currentDate());
    openSheet();
}

void TAircraftForm::ButtonModPeseeClick()
{
    if (Labelidpesee->text().isEmpty())
        return;
    bool trtok = false;
    dm_.PeseeEncours = dm_.GetPeseeById(Labelidpesee->text(), 0, true, trtok);
    // A sheet on a weighing another workstation deleted would save a
    // weighing of no aircraft.
    if (!trtok || dm_.PeseeEncours.PESEE_ID.isEmpty()) {
        dm_.PeseeEncours = dm_.InitPesee();
        if (trtok)
            deletedElsewhere(kWeighingGone);
        return;
    }
    openSheet();
    clearSelection();
}

void TAircraftForm::openSheet()
{
    const QString idavion = EditIdAirCraft->text();
    try {
        WeighingSheet sheet;
        const SheetFillResult filled = fillSheet(sheet, dm_.PeseeEncours, QDate::currentDate());
        showEarlierWeighings(sheet,
                             {StDateDerPesee->text(), StMasseCorrDerPesee->text(), MaskEditPremPeseeDate->displayText(),
                              EditPremPeseeMasseCorr->text()},
                             dm_.PeseeEncours);
        const HiddenWhileOpen hidden(this);
        if (!filled.gridErrors.isEmpty())
            messages().warning(filled.gridErrors.join(QLatin1Char('\r')));
        if (filled.formulaWarning)
            messages().warning(*filled.formulaWarning);
        if (const QString cut = envelopeCutWarning(sheet.chart); !cut.isEmpty())
            messages().warning(cut);
        TFormPesee form(dm_, std::move(sheet), this);
        form.exec();
    } catch (const std::exception& e) {
        messages().error(QString::fromUtf8(e.what()));
    }
    dm_.PeseeEncours = dm_.InitPesee();
    chargeListePesee(idavion);
}

void TAircraftForm::ButtonDelPeseeClick()
{
    if (Labelidpesee->text().isEmpty())
        return;
    if (Labelarchive->text() == kArchived &&
        !messages().question(
            QStringLiteral("Attention : cette pesée est archivée.\rÊtes-vous sûr de vouloir la supprimer ?")))
        return;
    TPesee p = dm_.InitPesee();
    p.PESEE_ID = Labelidpesee->text();
    if (!dm_.UpdatePeseeById(p, QStringLiteral("delete")))
        return;
    showAircraftAgain();
}

void TAircraftForm::ButtonValidPeseeClick()
{
    if (Labelidpesee->text().isEmpty())
        return;
    if (Labelarchive->text() == kArchived) {
        messages().plain(QStringLiteral("Pesée déjà archivée"));
        return;
    }
    // The store exports the pilots' loading sheet with the archiving.
    if (!dm_.ArchiverPeseeById(Labelidpesee->text()))
        return;
    showAircraftAgain();
}

bool TAircraftForm::showAircraftAgain()
{
    const QString idavion = EditIdAirCraft->text();
    bool trtok = false;
    const TAvion a = dm_.GetAvionById(idavion, 0, true, trtok);
    if (!trtok)
        return false;
    AfficheAvion(a);
    chargeListePesee(idavion);
    return true;
}

void TAircraftForm::deletedElsewhere(const QString& text)
{
    // The aircraft too: its reference weighing may be the one gone.
    showAircraftAgain();
    messages().warning(text);
}

void TAircraftForm::ButtonCopieClick()
{
    if (Labelidpesee->text().isEmpty())
        return;
    bool trtok = false;
    TPesee p = dm_.GetPeseeById(Labelidpesee->text(), 0, true, trtok);
    if (!trtok)
        return;
    if (p.PESEE_ID.isEmpty()) {
        deletedElsewhere(kWeighingGone);
        return;
    }
    dm_.idsearch.clear();
    {
        TAircraftSearchNameForm picker(dm_, this);
        picker.setWindowTitle(QStringLiteral("Copier vers l'appareil ...."));
        picker.exec();
    }
    if (dm_.idsearch.isEmpty())
        return;
    p.PESEE_AVION_ID = dm_.idsearch;
    dm_.idsearch.clear();
    p.PESEE_ID.clear();
    p.PESEE_BARCH = QStringLiteral("N");
    if (dm_.UpdatePeseeById(p, QStringLiteral("insert")))
        messages().plain(QStringLiteral("Copie effectuée"));
}

} // namespace zentrova
