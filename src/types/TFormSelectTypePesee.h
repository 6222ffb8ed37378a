#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace zentrova {

class ListGrid;
class SearchBar;
class TDataModule1;
class TFormCreateTypePesee;

// The weighing-type list: every type with its formulas and schema, from
// which types are created (blank or from the selected one), changed and
// deleted. The selection lasts until the list is filled again.
class TFormSelectTypePesee : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelectTypePesee(TDataModule1& dm, QWidget* parent = nullptr);
    ~TFormSelectTypePesee() override;

    // Handlers, public so that they can be driven directly. Rows are grid
    // rows, 1 for the first under the headers.
    void FormCreate();
    void AdvStringGrid1ClickCell(int ARow, int ACol);
    void ButtonNew0Click();
    void ButtonNew1Click();
    void ButtonModClick();
    void ButtonDelClick();
    void ButtonCloseClick();

    ListGrid* AdvStringGrid1;
    SearchBar* searchBar;
    QLabel* Labelid; // hidden
    QPushButton* ButtonNew0;
    QPushButton* ButtonNew1;
    QPushButton* ButtonMod;
    QPushButton* ButtonDel;
    QPushButton* ButtonClose;

private:
    // The selection forgotten, the list read again.
    void refresh();
    // No type chosen: the buttons that work on one are disabled.
    void forgetSelection();
    // The selected type in the editor, as itself or as a new type.
    void openSelected(bool asNew);
    // The editor shown while the list is out of sight, then the list read
    // again however the editor ended.
    void openEditor(const std::function<void(TFormCreateTypePesee&)>& fill);
    bool hasSelection(bool warn);

    TDataModule1& dm_;
};

} // namespace zentrova
