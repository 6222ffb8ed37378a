#pragma once

#include <QDialog>

#include <functional>

namespace zentrova {

class GridModel;
class ListGrid;
class SearchBar;
class TDataModule1;

// A small modal list from which the operator chooses one record by double
// clicking its row. The choice goes back through the data module's idsearch,
// which the picker empties when it is made: an empty idsearch after the
// picker closed means that nothing was chosen.
class ListPicker : public QDialog {
    Q_OBJECT
public:
    ~ListPicker() override;

    // A double click on a cell of the list, in grid rows (0 is the header).
    void AdvStringGrid1DblClickCell(int ARow, int ACol);

    // Whether the list could be loaded; one that could not has shown the
    // store's error, and the picker ends at once as cancelled.
    bool loaded() const { return loaded_; }
    int exec() override;

    ListGrid* AdvStringGrid1;
    SearchBar* searchBar;

protected:
    // fill loads the list through the data store and says whether it could.
    // With closeOnEmpty false, a row whose number is empty is not a choice.
    // notFound is what a search that finds nothing says ("%1": the text).
    ListPicker(TDataModule1& dm, QWidget* parent, const QString& caption, const QSize& size,
               const std::function<bool(GridModel&)>& fill, bool closeOnEmpty, const QString& notFound);

private:
    TDataModule1& dm_;
    bool loaded_ = false;
    bool closeOnEmpty_;
};

} // namespace zentrova
