#pragma once

#include "store/grid/GridFile.h"
#include "weighing/InventoryGrid.h"

#include <QDialog>

#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;

namespace zentrova {

class EditableGrid;

// The equipment on board at a weighing, edited in a grid of its own. The
// inventory model checks the cells and keeps the totals; this dialog shows
// it and its messages. It has no OK or Cancel: what the grid holds when
// the operator closes it is what the weighing keeps.
class TFormInventaire : public QDialog {
    Q_OBJECT
public:
    explicit TFormInventaire(QWidget* parent = nullptr);
    ~TFormInventaire() override;

    // Edits the inventory kept in a working file: loaded from it when it
    // exists, shown modally, and written back into it afterwards, also
    // when the dialog ends on an exception.
    static void editFile(QWidget* parent, const QString& fileName);

    // The grid file of the inventory; a file that cannot be read leaves the
    // inventory as it was.
    GridIoResult loadFromFile(const QString& fileName);
    GridIoResult saveToFile(const QString& fileName) const;

    // Handlers, public so that they can be driven directly.
    void FormCreate();
    void AdvStringGridInventaireEditCellDone(int ACol, int ARow);
    void AddInventaireLineClick();
    void DelInventaireLineClick();

    QGroupBox* GroupBoxInventaire;
    QLabel* LabelInventaire;
    EditableGrid* AdvStringGridInventaire;
    QMenu* PopupMenuInventaire;
    QAction* AddInventaireLine;
    QAction* DelInventaireLine;

protected:
    // However the dialog closes, a cell still being typed in is kept.
    void done(int result) override;

private:
    void buildUi();
    void fitHeader();
    void takeGrid();
    void showGrid();

    InventoryGrid inventory_;
};

} // namespace zentrova
