#pragma once

#include "ui/EditableGrid.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace zentrova::test {

// A key pressed and released on whatever widget has the focus, as the
// keyboard does on a desktop; the events it queues are handled.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget has the focus";
    QTest::keyClick(target, key, modifiers);
    QCoreApplication::processEvents();
}

// Text typed on the keyboard: each character to the widget that has the
// focus when it is typed. "\t" is Tab, "\r" Return.
inline void typeKeys(const QString& text)
{
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\t')) {
            pressKey(Qt::Key_Tab);
            continue;
        }
        if (ch == QLatin1Char('\r')) {
            pressKey(Qt::Key_Return);
            continue;
        }
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        QTest::keyClicks(target, QString(ch));
        QCoreApplication::processEvents();
    }
}

// A click on a cell where the operator sees it.
inline void clickCell(EditableGrid* grid, int col, int row)
{
    const QModelIndex cell = grid->model()->index(row, col);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    QCoreApplication::processEvents();
}

// A cell clicked, its text typed over and the edit ended with a key.
inline void typeIntoCell(EditableGrid* grid, int col, int row, const QString& keys, Qt::Key end = Qt::Key_Tab)
{
    clickCell(grid, col, row);
    ASSERT_EQ(grid->currentCol(), col);
    ASSERT_EQ(grid->currentRow(), row);
    if (keys.isEmpty()) {
        // Emptying a cell: open it, its text selected, and delete that.
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Delete);
    } else {
        typeKeys(keys);
    }
    pressKey(end);
}

} // namespace zentrova::test
