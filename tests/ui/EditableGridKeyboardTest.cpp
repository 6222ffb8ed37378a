// A grid typed at the keyboard as a spreadsheet is: every key goes to the
// widget that has the focus, as it does on a desktop, and the grid's
// screen redraws the whole grid after each cell, as the weighing sheet does.

#include "GridTestSupport.h"
#include "support/MessageRecorder.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

QString twoDecimals(const QString& text)
{
    bool ok = false;
    const double v = QString(text).replace(',', '.').toDouble(&ok);
    return ok ? QString::number(v, 'f', 2) : text;
}

// A scale grid: labels, two columns typed in, a computed column; the
// screen checks the tare and recomputes every cell after each edit.
class GridTypedAtTheKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setGrid(GridModel(4, 4));
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setFixedColumn(3);
        grid.setColumnEditor(1, CellEditorKind::Real);
        grid.setColumnEditor(2, CellEditorKind::Real);
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 4; ++c)
                grid.setCellText(c, r, QStringLiteral("0.00"));
        QObject::connect(&grid, &EditableGrid::editDone, &grid, [this](int col, int row) {
            doneAt << QPoint(col, row);
            if (col == 2 && grid.cellText(2, row).startsWith('-')) {
                grid.refuseCell(col, row, QStringLiteral("Tare incorrecte"));
                return;
            }
            // The whole grid again, as a computation redraws it.
            grid.updateGrid([](GridModel& g) {
                for (int r = 1; r < g.rowCount(); ++r) {
                    g.setText(1, r, twoDecimals(g.text(1, r)));
                    g.setText(2, r, twoDecimals(g.text(2, r)));
                    g.setText(3, r, QString::number(g.text(1, r).toDouble() - g.text(2, r).toDouble(), 'f', 2));
                }
            });
        });
        ASSERT_TRUE(test::showActive(grid));
    }

    void clickCell(int col, int row)
    {
        const QPoint at = grid.visualRect(grid.model()->index(row, col)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    }

    // Each character to whatever widget has the focus; "\t" is Tab, "\b"
    // Shift+Tab, "\r" Return.
    void typeKeys(const QString& keys)
    {
        for (const QChar ch : keys) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << "no widget has the focus";
            if (ch == '\t')
                QTest::keyClick(target, Qt::Key_Tab);
            else if (ch == '\b')
                QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
            else if (ch == '\r')
                QTest::keyClick(target, Qt::Key_Return);
            else
                QTest::keyClick(target, ch.toLatin1());
            QCoreApplication::processEvents();
        }
    }

    int openEditors() const
    {
        int open = 0;
        for (const QLineEdit* editor : grid.viewport()->findChildren<QLineEdit*>())
            open += editor->isVisible();
        return open;
    }

    QLineEdit* focusedEditor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = 1; r < grid.rowCount(); ++r)
            texts << grid.cellText(col, r);
        return texts;
    }

    test::MessageRecorder recorder;
    EditableGrid grid;
    QList<QPoint> doneAt;
};

} // namespace

TEST_F(GridTypedAtTheKeyboard, ReadingsTypedWithTabGoFromCellToCellPastTheComputedOnes)
{
    clickCell(1, 1);
    typeKeys("312.4\t2.4\t309.8\t2.4\t221.6\t1.8\r");

    EXPECT_EQ(column(1), (QStringList{"312.40", "309.80", "221.60"}));
    EXPECT_EQ(column(2), (QStringList{"2.40", "2.40", "1.80"}));
    EXPECT_EQ(column(3), (QStringList{"310.00", "307.40", "219.80"}));
    EXPECT_EQ(doneAt, (QList<QPoint>{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
    EXPECT_TRUE(recorder.texts().isEmpty());
    EXPECT_EQ(openEditors(), 0);
}

TEST_F(GridTypedAtTheKeyboard, EveryEditorOpensWithItsTextSelectedSoTypingReplacesIt)
{
    grid.setCellText(2, 1, QStringLiteral("2.40"));
    clickCell(1, 1);
    typeKeys("312.4\t");
    // Tab opened the tare: its whole text is selected, not the cursor at
    // its end behind what the redraw put back.
    ASSERT_NE(focusedEditor(), nullptr);
    EXPECT_EQ(focusedEditor()->selectedText(), "2.40");
    typeKeys("3\t");
    EXPECT_EQ(grid.cellText(2, 1), "3.00");

    // Shift+Tab goes back over the computed column to the tare
    ASSERT_NE(focusedEditor(), nullptr);
    typeKeys("\b");
    EXPECT_EQ(grid.currentCol(), 2);
    EXPECT_EQ(grid.currentRow(), 1);
    ASSERT_NE(focusedEditor(), nullptr);
    EXPECT_EQ(focusedEditor()->selectedText(), "3.00");
    typeKeys("1\r");
    EXPECT_EQ(grid.cellText(2, 1), "1.00");
    EXPECT_EQ(grid.cellText(3, 1), "311.40");

    // Return opens the cell under the cursor, text selected; Return ends it
    EXPECT_EQ(openEditors(), 0);
    typeKeys("\r");
    ASSERT_NE(focusedEditor(), nullptr);
    EXPECT_EQ(focusedEditor()->selectedText(), "1.00");
    typeKeys("7\r");
    EXPECT_EQ(grid.cellText(2, 1), "7.00");

    // and typing on a cell without an editor replaces its text
    typeKeys("8\r");
    EXPECT_EQ(grid.cellText(2, 1), "8.00");
}

TEST_F(GridTypedAtTheKeyboard, ARefusedCellKeepsTheCursorAndTheNextCellIsNotOpened)
{
    clickCell(1, 1);
    typeKeys("312.4\t-3\t");

    EXPECT_EQ(recorder.texts(), QStringList{"Tare incorrecte"});
    EXPECT_EQ(grid.currentCol(), 2);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(openEditors(), 0);
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    // putting the cursor back reported no edit of another cell
    EXPECT_EQ(doneAt, (QList<QPoint>{{1, 1}, {2, 1}}));

    // the operator types the right tare over the refused one and goes on
    typeKeys("2.4\t309.8\r");
    EXPECT_EQ(grid.cellText(2, 1), "2.40");
    EXPECT_EQ(grid.cellText(1, 2), "309.80");
    EXPECT_EQ(recorder.texts().size(), 1);
}

TEST_F(GridTypedAtTheKeyboard, ARedrawWhileTheOperatorTypesLeavesTheEditorAlone)
{
    clickCell(1, 2);
    typeKeys("30");
    QLineEdit* editor = focusedEditor();
    ASSERT_NE(editor, nullptr);

    grid.updateGrid([](GridModel& g) {
        for (int r = 1; r < g.rowCount(); ++r)
            g.setText(1, r, QStringLiteral("1.00"));
    });
    EXPECT_EQ(focusedEditor(), editor);
    EXPECT_EQ(editor->text(), "30");
    EXPECT_EQ(editor->cursorPosition(), 2);

    typeKeys("9\t");
    EXPECT_EQ(grid.cellText(1, 2), "309.00");
}

TEST_F(GridTypedAtTheKeyboard, TabOnTheLastCellEndsTheEditAndKeepsTheCursorThere)
{
    clickCell(2, 3);
    typeKeys("1.8\t");
    EXPECT_EQ(grid.cellText(2, 3), "1.80");
    EXPECT_EQ(grid.currentCol(), 2);
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(openEditors(), 0);
}
