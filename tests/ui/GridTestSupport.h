#pragma once

#include "support/QtPrinters.h"
#include "ui/EditableGrid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace zentrova::test {

// The editor open on a cell, nullptr when there is none.
inline QLineEdit* cellEditor(const EditableGrid& grid, int col, int row)
{
    return qobject_cast<QLineEdit*>(grid.indexWidget(grid.model()->index(row, col)));
}

// Ends an edit with a key as the operator would; Enter is handled once
// the events queued by the key are processed.
inline void endEdit(QLineEdit* editor, Qt::Key key)
{
    QTest::keyClick(editor, key);
    QCoreApplication::processEvents();
}

// Shows a widget and makes it the active window, so that editors get the
// focus and lose it as on a desktop.
inline bool showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// The columns of the equipment inventory: a header row, item rows and a
// footer of totals.
inline void makeInventoryGrid(EditableGrid& grid)
{
    grid.setGrid(GridModel(5, 6));
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setFixedFooterRows(1);
    const char* headers[] = {"Equipement", "Marque Type", "Nombre", "Masse unitaire (kg)", "Moment unitaire +/-"};
    for (int c = 0; c < 5; ++c)
        grid.setCellText(c, 0, QString::fromUtf8(headers[c]));
    grid.setCellText(0, 5, QStringLiteral("Correction globale"));
    grid.setColumnEditor(2, CellEditorKind::PositiveInteger);
    grid.setColumnEditor(3, CellEditorKind::Real);
    grid.setColumnEditor(4, CellEditorKind::Real);
}

} // namespace zentrova::test
