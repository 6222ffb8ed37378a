/*
 * Checks the editors that EditableGrid opens in its cells: which characters each kind accepts,
 * what is reported while typing, and which ways of ending an edit keep the text. Real key events
 * go to the line edit found by cellEditor. That editor is gone once the edit ends, so it is looked
 * up again for each edit instead of being kept.
 */
#include "GridTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zentrova;
using test::cellEditor;

namespace {

// Gives each test a fresh inventory grid in an active window, without which the editors would not
// receive the keyboard focus.
class EditableGridEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::makeInventoryGrid(grid);
        ASSERT_TRUE(test::showActive(grid));
    }

    // Types into the real editor of an empty cell and ends the edit with
    // Enter; the text the cell holds afterwards.
    QString typeInto(int col, int row, const QString& keys)
    {
        EXPECT_TRUE(grid.editCell(col, row));
        // With no editor the marker text returned below equals none of the expected texts, so the
        // comparison fails without keys being sent to a null pointer.
        QLineEdit* editor = cellEditor(grid, col, row);
        if (!editor)
            return QStringLiteral("<no editor>");
        QTest::keyClicks(editor, keys);
        test::endEdit(editor, Qt::Key_Return);
        // Checked before the text is read: the cell must hold the result on its own, with no
        // editor left over it.
        EXPECT_EQ(cellEditor(grid, col, row), nullptr);
        return grid.cellText(col, row);
    }

    EditableGrid grid;
};

} // namespace

// A refused character is dropped and typing goes on. For "-1,5.2x" the point is refused because
// the comma already separates, the 2 is taken and the x refused, which leaves "-1,52".
TEST_F(EditableGridEditors, EachKindKeepsOutWhatCanNeverBeItsNumber)
{
    const struct {
        CellEditorKind kind;
        QString typed;
        QString kept;
    } cases[] = {
        {CellEditorKind::Text, "Helice 2,5 -x", "Helice 2,5 -x"},
        {CellEditorKind::PositiveInteger, "12a-3.4,5", "12345"},
        {CellEditorKind::PositiveInteger, "-", ""},
        // a comma is as good as a point; the second separator is refused
        {CellEditorKind::Real, "-1,5.2x", "-1,52"},
        {CellEditorKind::Real, "3.2.1", "3.21"},
        // a minus only in front
        {CellEditorKind::Real, "45-6", "456"},
        {CellEditorKind::Real, "--45", "-45"},
        {CellEditorKind::Real, ".5", ".5"},
        // left for the screen's check, which reads it as no number
        {CellEditorKind::Real, "-", "-"},
        {CellEditorKind::Real, "1e5", "15"},
        {CellEditorKind::PositiveReal, "-3.5", "3.5"},
        {CellEditorKind::PositiveReal, "2,5,5", "2,55"},
    };
    for (const auto& c : cases) {
        // Emptied first, so that the text kept by the case before does not mix with the new keys.
        grid.setCellText(1, 2, QString());
        grid.setCellEditor(1, 2, c.kind);
        EXPECT_EQ(typeInto(1, 2, c.typed), c.kept) << "kind " << int(c.kind) << " typed " << c.typed.toStdString();
    }
}

// The setting made for one cell has to move with its row when rows are added or removed, and
// disappear with it.
TEST_F(EditableGridEditors, CellKindWinsOverColumnKindAndFollowsItsRow)
{
    // column 2 takes whole numbers; one of its cells is a free text cell
    grid.setCellEditor(2, 3, CellEditorKind::Text);
    EXPECT_EQ(typeInto(2, 2, "7x"), "7");
    EXPECT_EQ(typeInto(2, 3, "7x"), "7x");

    // Inserting above pushes the free text cell from row 3 to row 4, and row 3 falls back to the
    // column's kind.
    grid.insertRow(1);
    EXPECT_EQ(grid.editorKind(2, 4), CellEditorKind::Text);
    EXPECT_EQ(grid.editorKind(2, 3), CellEditorKind::PositiveInteger);
    // Removes the row with the special cell; the row that moves up into its place has the column's
    // kind.
    grid.removeRow(4);
    EXPECT_EQ(grid.editorKind(2, 4), CellEditorKind::PositiveInteger);
    // The row that moved up may bring text of its own, so the cell is emptied before typing.
    grid.setCellText(2, 4, QString());
    EXPECT_EQ(typeInto(2, 4, "8y"), "8");
}

TEST_F(EditableGridEditors, EditorKeepsTheAlignmentOfItsCell)
{
    grid.setCellAlignment(3, 1, CellAlignment::Right);
    ASSERT_TRUE(grid.editCell(3, 1));
    ASSERT_NE(cellEditor(grid, 3, 1), nullptr);
    EXPECT_TRUE(cellEditor(grid, 3, 1)->alignment() & Qt::AlignRight);
    // Ends the first edit before another cell is opened.
    test::endEdit(cellEditor(grid, 3, 1), Qt::Key_Escape);
    ASSERT_TRUE(grid.editCell(1, 1));
    // No alignment is set on this cell by the test; its editor is aligned left.
    EXPECT_TRUE(cellEditor(grid, 1, 1)->alignment() & Qt::AlignLeft);
}

// Compares the two signals: editChanged comes with each change of the text, editDone once, when
// the text is already in the cell.
TEST_F(EditableGridEditors, EveryKeystrokeAndTheEndOfTheEditAreReported)
{
    QSignalSpy changes(&grid, &EditableGrid::editChanged);
    QStringList textAtDone;
    QList<QPoint> done;
    QObject::connect(&grid, &EditableGrid::editDone, &grid, [&](int col, int row) {
        done << QPoint(col, row);
        textAtDone << grid.cellText(col, row);
        // the editor is gone: the screen may move the cursor from here
        EXPECT_EQ(cellEditor(grid, col, row), nullptr);
    });

    ASSERT_TRUE(grid.editCell(3, 4));
    QTest::keyClicks(cellEditor(grid, 3, 4), "4,x2");
    // Typing alone never counts as the end of an edit.
    EXPECT_TRUE(done.isEmpty());
    QTest::keyClick(cellEditor(grid, 3, 4), Qt::Key_Backspace);
    test::endEdit(cellEditor(grid, 3, 4), Qt::Key_Return);

    // Five keys give four reports: the "x" is refused, and the Backspace takes "4,2" back to "4,".
    const QList<QList<QVariant>> expected = {
        {3, 4, "4"}, {3, 4, "4,"}, {3, 4, "4,2"}, {3, 4, "4,"}, // "x" changed nothing: not reported
    };
    EXPECT_EQ(QList<QList<QVariant>>(changes.begin(), changes.end()), expected);
    EXPECT_EQ(done, QList<QPoint>{QPoint(3, 4)});
    EXPECT_EQ(textAtDone, QStringList{"4,"});
}

// The key goes to the grid, not to an editor. It opens the editor and replaces the old "0", so the
// cell ends as "5" and not "05", and that first key is reported as a change too.
TEST_F(EditableGridEditors, TypingOnACellOpensItsEditorWithThatKey)
{
    grid.setCellText(2, 1, QStringLiteral("0"));
    grid.setCurrentCell(2, 1);
    grid.setFocus();
    QSignalSpy changes(&grid, &EditableGrid::editChanged);
    QSignalSpy done(&grid, &EditableGrid::editDone);

    QTest::keyClick(&grid, Qt::Key_5);
    ASSERT_NE(cellEditor(grid, 2, 1), nullptr);
    test::endEdit(cellEditor(grid, 2, 1), Qt::Key_Return);

    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], (QList<QVariant>{2, 1, "5"}));
    EXPECT_EQ(grid.cellText(2, 1), "5");
    EXPECT_EQ(done.size(), 1);
}

// Escape drops the text and reports nothing, while Tab and leaving the window keep it and report
// once. The spy is shared by the three parts, so its count runs on until it is cleared.
TEST_F(EditableGridEditors, HowAnEditEndsDecidesWhetherItIsDone)
{
    QSignalSpy done(&grid, &EditableGrid::editDone);

    // Escape abandons the text and reports nothing done
    grid.setCellText(1, 1, QStringLiteral("Hélice"));
    ASSERT_TRUE(grid.editCell(1, 1));
    QTest::keyClicks(cellEditor(grid, 1, 1), "bois");
    test::endEdit(cellEditor(grid, 1, 1), Qt::Key_Escape);
    EXPECT_EQ(grid.cellText(1, 1), "Hélice");
    EXPECT_EQ(done.size(), 0);

    // Tab keeps the text and goes on to the next cell
    grid.setCellText(3, 2, QString());
    ASSERT_TRUE(grid.editCell(3, 2));
    QTest::keyClicks(cellEditor(grid, 3, 2), "3.5");
    test::endEdit(cellEditor(grid, 3, 2), Qt::Key_Tab);
    EXPECT_EQ(grid.cellText(3, 2), "3.5");
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0], (QList<QVariant>{3, 2}));
    EXPECT_EQ(grid.currentCol(), 4);
    EXPECT_EQ(grid.currentRow(), 2);
    // Tab has already opened the editor of the next cell. Escape closes it without adding to the
    // count.
    test::endEdit(cellEditor(grid, 4, 2), Qt::Key_Escape);

    // leaving the grid (the "V" button of the screens) keeps the text too
    QLineEdit elsewhere;
    // A second window to take the activation away; showing it leaves the grid inactive, so the
    // grid is activated again before the edit starts.
    ASSERT_TRUE(test::showActive(elsewhere));
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    done.clear();
    ASSERT_TRUE(grid.editCell(4, 3));
    QTest::keyClicks(cellEditor(grid, 4, 3), "-1.2");
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // Lets the events still pending after the change of window be handled before the cell is read.
    QTest::qWait(0);
    EXPECT_EQ(grid.cellText(4, 3), "-1.2");
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0], (QList<QVariant>{4, 3}));
}

// commitEdit keeps the text and reports it once, but leaves the cursor where it is, unlike Tab,
// which moves on. Calling it with no edit open has no effect, so a screen need not check first.
TEST_F(EditableGridEditors, TheScreenCanEndAnEditInProgressAsLeavingTheCellDoes)
{
    QSignalSpy done(&grid, &EditableGrid::editDone);
    grid.commitEdit(); // nothing being edited: nothing done
    EXPECT_EQ(done.size(), 0);

    ASSERT_TRUE(grid.editCell(3, 2));
    QTest::keyClicks(cellEditor(grid, 3, 2), "2,5");
    grid.commitEdit();
    EXPECT_EQ(cellEditor(grid, 3, 2), nullptr);
    EXPECT_EQ(grid.cellText(3, 2), "2,5");
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0], (QList<QVariant>{3, 2}));
    EXPECT_EQ(grid.currentCol(), 3);
    EXPECT_EQ(grid.currentRow(), 2);
    grid.commitEdit();
    EXPECT_EQ(done.size(), 1);
}
