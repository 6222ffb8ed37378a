/*
 * Loads a list of records once, on construction, and hands the first-column text of the
 * double-clicked row back through the data module's idsearch. The fill function decides whether
 * the list counts as loaded. When it does not, exec returns as cancelled without ever showing the
 * window.
 */
#include "aircraft/ListPicker.h"

#include "store/TDataModule1.h"
#include "store/grid/GridModel.h"
#include "ui/ListGrid.h"
#include "ui/SearchBar.h"

#include <QVBoxLayout>

namespace zentrova {

ListPicker::ListPicker(TDataModule1& dm, QWidget* parent, const QString& caption, const QSize& size,
                       const std::function<bool(GridModel&)>& fill, bool closeOnEmpty, const QString& notFound)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), dm_(dm), closeOnEmpty_(closeOnEmpty)
{
    setWindowTitle(caption);
    resize(size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    AdvStringGrid1 = new ListGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setToolTip(QStringLiteral("double cliquez sur une ligne pour sélectionner la fiche"));
    searchBar = new SearchBar(AdvStringGrid1, this);
    searchBar->setObjectName(QStringLiteral("searchBar"));
    searchBar->setNotFoundText(notFound);
    layout->addWidget(AdvStringGrid1, 1);
    layout->addWidget(searchBar);

    // Emptied before the load, so that a failed load or a closed window cannot leave the number of
    // an earlier search behind.
    dm_.idsearch.clear();
    GridModel grid;
    loaded_ = fill(grid);
    AdvStringGrid1->setGrid(std::move(grid));
    connect(AdvStringGrid1, &ListGrid::rowActivated, this, [this](int row) { AdvStringGrid1DblClickCell(row, 0); });
}

ListPicker::~ListPicker() = default;

int ListPicker::exec()
{
    if (!loaded_) {
        // The window is never shown on this path, so result() is set by hand to agree with the
        // value returned.
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void ListPicker::AdvStringGrid1DblClickCell(int ARow, int /*ACol*/)
{
    if (ARow < 1 || ARow >= AdvStringGrid1->rowCount())
        return;
    dm_.idsearch = AdvStringGrid1->cellText(0, ARow);
    // With closeOnEmpty_ false, a row whose first cell is empty leaves idsearch empty and the list
    // open for another choice.
    if (closeOnEmpty_ || !dm_.idsearch.isEmpty())
        accept();
}

} // namespace zentrova
