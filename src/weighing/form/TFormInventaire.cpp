#include "weighing/form/TFormInventaire.h"

#include "platform/MessageService.h"
#include "ui/EditableGrid.h"

#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace zentrova {

namespace {

constexpr int kClientWidth = 1008;
constexpr int kClientHeight = 734;

CellEditorKind editorKind(InventoryEditor editor)
{
    switch (editor) {
    case InventoryEditor::PositiveInteger: return CellEditorKind::PositiveInteger;
    case InventoryEditor::Real: return CellEditorKind::Real;
    case InventoryEditor::Text: return CellEditorKind::Text;
    }
    return CellEditorKind::Text;
}

// Shows the dialog modally until the operator closes it, as exec() does.
// exec() keeps its event loop where the dialog would still reach it after
// an exception has unwound the loop; the dialog then cannot be freed. With
// the loop here the dialog is freed as usual on the way out.
void showModal(QDialog& dialog)
{
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.show();
    loop.exec(QEventLoop::DialogExec);
}

void reportFile(const QString& fileName, const GridIoResult& result)
{
    if (!result)
        messages().warning(fileName + QStringLiteral(" : ") + result.error);
}

} // namespace

TFormInventaire::TFormInventaire(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormInventaire"));
    buildUi();
    FormCreate();
    resize(kClientWidth, kClientHeight);
}

// An editor still open when the dialog goes ends its edit while the
// widgets are torn down: it must not reach a half-destroyed dialog.
TFormInventaire::~TFormInventaire() { AdvStringGridInventaire->disconnect(this); }

void TFormInventaire::done(int result)
{
    AdvStringGridInventaire->commitEdit();
    QDialog::done(result);
}

void TFormInventaire::buildUi()
{
    setWindowTitle(QStringLiteral("Inventaire de l'équipement présent lors de la pesée"));
    auto* root = new QVBoxLayout(this);
    // Thin margins: a new inventory then fits whole, totals included.
    root->setContentsMargins(2, 2, 2, 2);
    GroupBoxInventaire = new QGroupBox(QStringLiteral("Inventaire de l'équipement"), this);
    GroupBoxInventaire->setObjectName(QStringLiteral("GroupBoxInventaire"));
    auto* group = new QVBoxLayout(GroupBoxInventaire);
    group->setContentsMargins(4, 2, 4, 2);
    group->setSpacing(2);
    LabelInventaire = new QLabel(QStringLiteral("Utilisez le clic droit de la souris pour insérer / supprimer une "
                                                "ligne ou éditer directement les valeurs"),
                                 GroupBoxInventaire);
    LabelInventaire->setObjectName(QStringLiteral("LabelInventaire"));
    group->addWidget(LabelInventaire);
    AdvStringGridInventaire = new EditableGrid(GroupBoxInventaire);
    AdvStringGridInventaire->setObjectName(QStringLiteral("AdvStringGridInventaire"));
    // Rows 1 and below take the editors of their column; the header row is
    // fixed and never edited.
    for (int c = 0; c < 5; ++c)
        AdvStringGridInventaire->setColumnEditor(c,
                                                 editorKind(InventoryGrid::AdvStringGridInventaireGetEditorType(c, 1)));
    group->addWidget(AdvStringGridInventaire, 1);
    root->addWidget(GroupBoxInventaire);

    PopupMenuInventaire = new QMenu(this);
    PopupMenuInventaire->setObjectName(QStringLiteral("PopupMenuInventaire"));
    AddInventaireLine = PopupMenuInventaire->addAction(QStringLiteral("Ajouter une ligne"));
    AddInventaireLine->setObjectName(QStringLiteral("AddInventaireLine"));
    DelInventaireLine = PopupMenuInventaire->addAction(QStringLiteral("Supprimer la ligne"));
    DelInventaireLine->setObjectName(QStringLiteral("DelInventaireLine"));
    connect(AddInventaireLine, &QAction::triggered, this, [this] { AddInventaireLineClick(); });
    connect(DelInventaireLine, &QAction::triggered, this, [this] { DelInventaireLineClick(); });

    connect(AdvStringGridInventaire, &EditableGrid::editDone, this,
            [this](int c, int r) { AdvStringGridInventaireEditCellDone(c, r); });
    connect(AdvStringGridInventaire, &EditableGrid::cellContextMenuRequested, this,
            [this](int c, int r, const QPoint& at) {
                if (r >= 0)
                    AdvStringGridInventaire->setCurrentCell(c, r);
                PopupMenuInventaire->popup(at);
            });
}

void TFormInventaire::editFile(QWidget* parent, const QString& fileName)
{
    TFormInventaire dialog(parent);
    if (QFile::exists(fileName))
        reportFile(fileName, dialog.loadFromFile(fileName));
    try {
        showModal(dialog);
    } catch (...) {
        // What was typed before the failure is the operator's work: keep it.
        dialog.saveToFile(fileName);
        throw;
    }
    reportFile(fileName, dialog.saveToFile(fileName));
}

GridIoResult TFormInventaire::loadFromFile(const QString& fileName)
{
    GridModel loaded = inventory_.AdvStringGridInventaire;
    const GridIoResult result = LoadFromBinFile(loaded, fileName);
    if (result) {
        inventory_.AdvStringGridInventaire = std::move(loaded);
        fitHeader();
        showGrid();
    }
    return result;
}

void TFormInventaire::fitHeader()
{
    // The unit mass and moment headers wrap in their narrow columns.
    GridModel& g = inventory_.AdvStringGridInventaire;
    const int twoLines = 2 * AdvStringGridInventaire->fontMetrics().lineSpacing() + 2;
    if (g.rowCount() > 0 && g.rowHeight(0) < twoLines)
        g.setRowHeight(0, twoLines);
}

GridIoResult TFormInventaire::saveToFile(const QString& fileName) const
{
    return AdvStringGridInventaire->saveToFile(fileName);
}

void TFormInventaire::takeGrid() { inventory_.AdvStringGridInventaire = AdvStringGridInventaire->grid(); }

void TFormInventaire::showGrid()
{
    const GridModel& grid = inventory_.AdvStringGridInventaire;
    if (!(AdvStringGridInventaire->grid() == grid))
        AdvStringGridInventaire->updateGrid([&grid](GridModel& g) { g = grid; });
}

void TFormInventaire::FormCreate()
{
    inventory_.FormCreate();
    fitHeader();
    showGrid();
}

void TFormInventaire::AdvStringGridInventaireEditCellDone(int ACol, int ARow)
{
    takeGrid();
    const std::optional<CellMessage> message = inventory_.AdvStringGridInventaireEditCellDone(ACol, ARow);
    showGrid();
    if (message)
        AdvStringGridInventaire->refuseCell(message->col, message->row, message->text);
}

void TFormInventaire::AddInventaireLineClick()
{
    takeGrid();
    const std::optional<CellPosition> to = inventory_.AddInventaireLineClick();
    showGrid();
    if (!to)
        return;
    AdvStringGridInventaire->setCurrentCell(to->col, to->row);
    AdvStringGridInventaire->setFocus();
}

void TFormInventaire::DelInventaireLineClick()
{
    takeGrid();
    inventory_.DelInventaireLineClick(AdvStringGridInventaire->currentRow());
    showGrid();
}

} // namespace zentrova
