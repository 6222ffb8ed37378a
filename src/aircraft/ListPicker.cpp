#include "aircraft/ListPicker.h"

#include "store/TDataModule1.h"
#include "store/grid/GridModel.h"
#include "ui/ListGrid.h"
#include "ui/SearchBar.h"

#include <QPixmap>
#include <QVBoxLayout>

namespace zentrova {

namespace {

// The store names picture files in the cells; the list shows the pictures.
void showPictures(ListGrid* list, const GridModel& grid)
{
    for (int row = 1; row < grid.rowCount(); ++row)
        for (int col = 0; col < grid.colCount(); ++col)
            if (const QString& file = grid.picture(col, row); !file.isEmpty())
                if (QPixmap picture; picture.load(file))
                    list->setPicture(col, row, picture);
}

} // namespace

ListPicker::ListPicker(TDataModule1& dm, QWidget* parent, const QString& caption, const QSize& size,
                       const std::function<bool(GridModel&)>& fill, bool closeOnEmpty)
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
    layout->addWidget(AdvStringGrid1, 1);
    layout->addWidget(searchBar);

    dm_.idsearch.clear();
    GridModel grid;
    loaded_ = fill(grid);
    AdvStringGrid1->setGrid(grid);
    showPictures(AdvStringGrid1, grid);
    connect(AdvStringGrid1, &ListGrid::rowActivated, this, [this](int row) { AdvStringGrid1DblClickCell(row, 0); });
}

ListPicker::~ListPicker() = default;

int ListPicker::exec()
{
    if (!loaded_) {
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
    if (closeOnEmpty_ || !dm_.idsearch.isEmpty())
        accept();
}

} // namespace zentrova
