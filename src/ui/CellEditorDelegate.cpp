#include "ui/CellEditorDelegate.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace zentrova {

namespace {

constexpr char kIndexProperty[] = "zentrovaEditedIndex";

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
    initStyleOption(&opt, index);
    editor->setAlignment(opt.displayAlignment);
    const QPersistentModelIndex cell(index);
    editor->setProperty(kIndexProperty, QVariant::fromValue(cell));
    auto* self = const_cast<CellEditorDelegate*>(this);
    connect(editor, &QLineEdit::textEdited, self, [self, cell](const QString& text) {
        if (cell.isValid())
            emit self->editTextChanged(cell, text);
    });
    return editor;
}

QModelIndex CellEditorDelegate::editedIndex(const QWidget* editor)
{
    if (!editor)
        return {};
    return editor->property(kIndexProperty).value<QPersistentModelIndex>();
}

} // namespace zentrova
