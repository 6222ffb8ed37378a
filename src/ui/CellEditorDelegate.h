#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <utility>

class QValidator;

namespace zentrova {

// What a cell editor lets the operator type. The editors only keep out
// characters that can never make a number of the kind; whether the text
// is a number, and whether it is in range, is for the screen to check when
// the edit is done, since the screens re-format what was typed.
enum class CellEditorKind {
    Text,            // anything
    PositiveInteger, // digits only
    Real,            // digits, one point or comma, a leading minus
    PositiveReal,    // digits, one point or comma
};

// The validator an editor of the kind gets; nullptr for free text.
QValidator* makeCellValidator(CellEditorKind kind, QObject* parent);

// Line editors for the cells of an editable grid, chosen per column or per
// cell. Cells are addressed (column, row) like the grid model.
class CellEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellEditorDelegate(QObject* parent = nullptr);

    void setColumnKind(int col, CellEditorKind kind);
    // A cell's kind wins over its column's.
    void setCellKind(int col, int row, CellEditorKind kind);
    void clearCellKind(int col, int row);
    CellEditorKind kind(int col, int row) const;

    // Per-cell kinds follow their rows when rows come and go.
    void rowInserted(int at);
    void rowRemoved(int at);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // An editor takes the cell's text once, when it opens: a screen that
    // redraws its grids while the operator types must not put the old text
    // back under the cursor.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

    // The cell an editor made here works on (it follows row insertions).
    static QModelIndex editedIndex(const QWidget* editor);
    // Whether the operator typed in the editor since it opened: a key that
    // writes or erases, even one the editor's kind kept out.
    static bool typedIn(const QWidget* editor);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

public:
signals:
    // Each change the operator makes to an editor's text.
    void editTextChanged(const QModelIndex& index, const QString& text);

private:
    QHash<int, CellEditorKind> columnKinds_;
    QHash<std::pair<int, int>, CellEditorKind> cellKinds_; // (column, row)
};

} // namespace zentrova
