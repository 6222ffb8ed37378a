/*
 * Gives the cells of an editable grid a line editor that accepts only the characters of the cell's
 * kind, and reports what the operator does in it. The kind is looked up when an editor is created,
 * and decides its validator. What has to be known about an open editor (its cell, whether it was
 * loaded, whether it was typed in) is kept as properties on the editor itself, so the delegate
 * holds only the kinds. A screen that inserts or removes rows has to call rowInserted or
 * rowRemoved to keep the per-cell kinds in place.
 */
#include "ui/CellEditorDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace zentrova {

namespace {

constexpr char kIndexProperty[] = "zentrovaEditedIndex";
constexpr char kLoadedProperty[] = "zentrovaEditorLoaded";
constexpr char kTypedProperty[] = "zentrovaEditorTypedIn";

} // namespace

QValidator* makeCellValidator(CellEditorKind kind, QObject* parent)
{
    // Every text these patterns match is acceptable as it stands, so an
    // edit in progress ("-", "12,") can always be committed; the screen's
    // check decides what it is worth.
    switch (kind) {
    case CellEditorKind::Text: return nullptr;
    case CellEditorKind::PositiveInteger:
        return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
    case CellEditorKind::Real:
        // Each part is optional, so "", "-" and "-12,5" match while "1.2.3" does not.
        return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*([.,][0-9]*)?")), parent);
    case CellEditorKind::PositiveReal:
        return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*([.,][0-9]*)?")), parent);
    }
    return nullptr;
}

CellEditorDelegate::CellEditorDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CellEditorDelegate::setColumnKind(int col, CellEditorKind kind) { columnKinds_.insert(col, kind); }

void CellEditorDelegate::setCellKind(int col, int row, CellEditorKind kind) { cellKinds_.insert({col, row}, kind); }

void CellEditorDelegate::clearCellKind(int col, int row) { cellKinds_.remove({col, row}); }

CellEditorKind CellEditorDelegate::kind(int col, int row) const
{
    if (const auto it = cellKinds_.constFind({col, row}); it != cellKinds_.cend())
        return *it;
    return columnKinds_.value(col, CellEditorKind::Text);
}

void CellEditorDelegate::rowInserted(int at)
{
    // Built in a second hash because shifting in place could overwrite a neighbour. With at = 3,
    // row 2 stays and row 3 becomes 4.
    QHash<std::pair<int, int>, CellEditorKind> moved;
    for (auto it = cellKinds_.cbegin(); it != cellKinds_.cend(); ++it) {
        const auto [col, row] = it.key();
        moved.insert({col, row >= at ? row + 1 : row}, it.value());
    }
    cellKinds_ = std::move(moved);
}

void CellEditorDelegate::rowRemoved(int at)
{
    QHash<std::pair<int, int>, CellEditorKind> moved;
    for (auto it = cellKinds_.cbegin(); it != cellKinds_.cend(); ++it) {
        const auto [col, row] = it.key();
        // The kinds of the removed row go with it; rows below move up by one.
        if (row != at)
            moved.insert({col, row > at ? row - 1 : row}, it.value());
    }
    cellKinds_ = std::move(moved);
}

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setValidator(makeCellValidator(kind(index.column(), index.row()), editor));
    // Text is edited where it stands: a right-aligned number stays on the
    // right, and nothing jumps when the editor opens.
    QStyleOptionViewItem opt = option;
    // Fills in the cell's own alignment, which the option received does not carry yet.
    initStyleOption(&opt, index);
    editor->setAlignment(opt.displayAlignment);
    // Persistent, so it follows the cell when rows move and turns invalid when its row is removed.
    const QPersistentModelIndex cell(index);
    editor->setProperty(kIndexProperty, QVariant::fromValue(cell));
    // createEditor is const, but emitting the signal needs a non-const delegate.
    auto* self = const_cast<CellEditorDelegate*>(this);
    connect(editor, &QLineEdit::textEdited, self, [self, cell, editor](const QString& text) {
        editor->setProperty(kTypedProperty, true); // pasted, or cut
        if (cell.isValid())
            emit self->editTextChanged(cell, text);
    });
    return editor;
}

void CellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (editor->property(kLoadedProperty).toBool())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
    editor->setProperty(kLoadedProperty, true);
}

bool CellEditorDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Enter, Tab and Escape carry control characters as text, so isPrint keeps them from
        // counting as typing.
        const bool writes = !key->text().isEmpty() && key->text().at(0).isPrint();
        const bool erases = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        if (writes || erases)
            object->setProperty(kTypedProperty, true);
    }
    // The base class handles the keys that commit or close the editor, so every event is passed
    // on.
    return QStyledItemDelegate::eventFilter(object, event);
}

bool CellEditorDelegate::typedIn(const QWidget* editor) { return editor && editor->property(kTypedProperty).toBool(); }

QModelIndex CellEditorDelegate::editedIndex(const QWidget* editor)
{
    if (!editor)
        return {};
    // A widget without the property gives an invalid index.
    return editor->property(kIndexProperty).value<QPersistentModelIndex>();
}

} // namespace zentrova
