#include "ui/SavedNote.h"

#include "ui/EditableGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace zentrova {

SavedNote::SavedNote(QWidget* parent, Clock clock) : QLabel(parent), clock_(std::move(clock))
{
    setObjectName(QStringLiteral("LabelEnregistre"));
    // Its room stays when it is empty: the window does not jump as it
    // comes and goes.
    setMinimumHeight(fontMetrics().height());
    setStyleSheet(QStringLiteral("color: darkgreen;"));
}

void SavedNote::showSaved(const QString& what)
{
    setText(what + QStringLiteral(" à ") + clock_().toString(QStringLiteral("hh:mm")));
}

void SavedNote::clearOnEditsIn(QWidget* window)
{
    // Signals that only the operator's actions raise, except for the grids'
    // content: a screen redraws its grids after an edit, never after a save.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, &QLabel::clear);
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        connect(combo, &QComboBox::activated, this, &QLabel::clear);
    for (QSpinBox* spin : window->findChildren<QSpinBox*>())
        connect(spin, &QSpinBox::valueChanged, this, &QLabel::clear);
    for (EditableGrid* grid : window->findChildren<EditableGrid*>()) {
        connect(grid, &EditableGrid::editChanged, this, &QLabel::clear);
        connect(grid, &EditableGrid::editDone, this, &QLabel::clear);
        QAbstractItemModel* model = grid->model();
        connect(model, &QAbstractItemModel::dataChanged, this, &QLabel::clear);
        connect(model, &QAbstractItemModel::rowsInserted, this, &QLabel::clear);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &QLabel::clear);
        connect(model, &QAbstractItemModel::modelReset, this, &QLabel::clear);
    }
}

} // namespace zentrova
