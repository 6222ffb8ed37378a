#include "SheetFixture.h"
#include "support/Keyboard.h"
#include "support/MessageRecorder.h"
#include "support/ScratchFiles.h"
#include "support/WholeTexts.h"

#include "store/TDataModule1.h"
#include "ui/EditableGrid.h"
#include "weighing/form/SheetChart.h"
#include "weighing/form/TFormPesee.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// The sheet of the fixture (650 kg at 2.30 m, MTOW 1000 kg) with an
// envelope from 650 to 900 kg between 2.20 and 2.40 m, opened on screen.
class FormPesee : public ::testing::Test {
protected:
    void SetUp() override
    {
        WeighingSheet s = test::computedSheet();
        test::addEnvelope(s, {{"2.2", "650"}, {"2.4", "650"}, {"2.4", "900"}, {"2.2", "900"}});
        form = std::make_unique<TFormPesee>(dm, std::move(s));
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The operator clicks a cell, types and ends the edit with a key.
    void typeInto(EditableGrid* grid, int col, int row, const QString& keys, Qt::Key end = Qt::Key_Tab)
    {
        test::typeIntoCell(grid, col, row, keys, end);
    }

    // A pointer move over the chart at these axis values.
    void moveOverChart(double x, double y)
    {
        const QPoint at = form->Chart1->pixelAt(QPointF(x, y));
        QMouseEvent move(QEvent::MouseMove, at, form->Chart1->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(form->Chart1->viewport(), &move);
    }

    QString verdict() const { return form->LabelCentrage->text(); }

    test::Scratch scratch;
    TDataModule1 dm{scratch.folders()};
    test::MessageRecorder recorder;
    std::unique_ptr<TFormPesee> form;
};

int openEditors(const EditableGrid* grid)
{
    int open = 0;
    for (const QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
        open += editor->isVisible();
    return open;
}

QPointF bubbleAt(const TFormPesee& f)
{
    const QScatterSeries* bubble = f.Chart1->bubbleSeries();
    return bubble && bubble->count() == 1 ? bubble->at(0) : QPointF(-1, -1);
}

} // namespace

TEST_F(FormPesee, ATypedScaleReadingRecomputesTheSheetAndItsChart)
{
    ASSERT_TRUE(form->Chart1->isVisible());
    EXPECT_EQ(form->Chart1->edgeCount(), 4);
    EXPECT_EQ(bubbleAt(*form), QPointF(2.30, 650));
    EXPECT_EQ(verdict(), "Centrage dans l'enveloppe"); // on the lower edge

    typeInto(form->AdvStringGrid1, 1, 1, "400");
    EXPECT_EQ(form->AdvStringGrid1->cellText(3, 1), "400.00");
    EXPECT_EQ(form->STMasseMesuree->text(), "750.00");
    EXPECT_EQ(form->StCalcul2->text(), "2.3000");
    EXPECT_EQ(form->STMasseVide->text(), "750.00");
    EXPECT_EQ(form->STDrefcorr->text(), "2.3000");
    EXPECT_EQ(form->STchargeutile->text(), "250.00");
    EXPECT_EQ(form->AdvStringGridDevis->cellText(2, 7), "750.00");
    EXPECT_EQ(form->Chart1->edgeCount(), 4);
    EXPECT_EQ(bubbleAt(*form), QPointF(2.30, 750));
    EXPECT_EQ(verdict(), "Centrage dans l'enveloppe");
    EXPECT_TRUE(recorder.shown.isEmpty()) << recorder.texts().join('|').toStdString();

    // Above the envelope's top edge at 900 kg.
    typeInto(form->AdvStringGrid1, 1, 2, "550");
    EXPECT_EQ(form->STMasseMesuree->text(), "1000.00");
    EXPECT_EQ(bubbleAt(*form), QPointF(2.30, 1000));
    EXPECT_EQ(verdict(), "Centrage HORS enveloppe");
    EXPECT_TRUE(form->LabelCentrage->styleSheet().contains("red"));
}

TEST_F(FormPesee, AWeighingIsTypedWithTabFromCellToCellAsInASpreadsheet)
{
    // Reading Tab tare Tab reading ... Return: the computed net masses are
    // passed by, each editor opens with its text selected so the typing
    // replaces it, and the redraw after each cell leaves the next alone.
    test::clickCell(form->AdvStringGrid1, 1, 1);
    test::typeKeys("312.4\t2.4\t309.8\t2.4\t221.6\t1.8\r");
    const QStringList expected[] = {
        {"312.40", "2.40", "310.00"}, {"309.80", "2.40", "307.40"}, {"221.60", "1.80", "219.80"}};
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ((QStringList{form->AdvStringGrid1->cellText(1, row), form->AdvStringGrid1->cellText(2, row),
                               form->AdvStringGrid1->cellText(3, row)}),
                  expected[row - 1])
            << "row " << row;
    EXPECT_EQ(form->STMasseMesuree->text(), "837.20");
    EXPECT_EQ(form->STMasseVide->text(), "837.20");
    EXPECT_TRUE(recorder.shown.isEmpty()) << recorder.texts().join('|').toStdString();

    // The envelope's points the same way, over what they held.
    test::clickCell(form->AdvStringGridEnveloppe, 1, 1);
    test::typeKeys("2.25\t850\t2.35\t860\r");
    EXPECT_EQ((QStringList{form->AdvStringGridEnveloppe->cellText(1, 1), form->AdvStringGridEnveloppe->cellText(2, 1),
                           form->AdvStringGridEnveloppe->cellText(1, 2), form->AdvStringGridEnveloppe->cellText(2, 2)}),
              (QStringList{"2.2500", "850.00", "2.3500", "860.00"}));
    EXPECT_TRUE(recorder.shown.isEmpty()) << recorder.texts().join('|').toStdString();

    // A correction: its label, mass and arm in a row, the moment computed.
    form->ButtonAddCorrectionClick();
    test::typeKeys("Carburant\t-45\t2.41\r");
    EXPECT_EQ(form->AdvStringGridCorrection->cellText(3, 2), "-108.45");
    EXPECT_EQ(form->STMasseVide->text(), "792.20");
    EXPECT_TRUE(recorder.shown.isEmpty()) << recorder.texts().join('|').toStdString();
}

// "+" of the loading example opens a line above the last one with the
// cursor on its label, so that what is typed names the new line and leaves
// "Bagages AR" as it was; a line left empty weighs nothing, and the totals,
// the "Total" line and the bubble stay while it waits.
TEST_F(FormPesee, ALoadingLineAddedTakesTheTypingAndWeighsNothingUntilFilled)
{
    EditableGrid* grid = form->AdvStringGridDevis;
    const auto totals = [grid] {
        const int r = grid->rowCount() - 1;
        return QStringList{grid->cellText(1, r), grid->cellText(2, r), grid->cellText(3, r)};
    };
    ASSERT_EQ(totals(), (QStringList{"2.3000", "650.00", "1495.00"}));
    QTest::mouseClick(form->ButtonAddDevis, Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 9);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentCol(), 0);
    EXPECT_EQ(grid->currentRow(), 6);
    test::typeKeys("Cantine\t2.5\t20\r");
    EXPECT_EQ((QStringList{grid->cellText(0, 6), grid->cellText(1, 6), grid->cellText(2, 6), grid->cellText(3, 6)}),
              (QStringList{"Cantine", "2.5000", "20.00", "50.00"}));
    EXPECT_EQ(grid->cellText(0, 7), "Bagages AR");
    // (1495 + 50) / 670
    EXPECT_EQ(totals(), (QStringList{"2.3060", "670.00", "1545.00"}));
    EXPECT_EQ(bubbleAt(*form), QPointF(2.306, 670));

    // Another line, left empty while the sheet is computed again.
    QTest::mouseClick(form->ButtonAddDevis, Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 10);
    QTest::mouseClick(form->ButtonGraph, Qt::LeftButton);
    EXPECT_EQ(grid->cellText(0, 7), "");
    EXPECT_EQ(totals(), (QStringList{"2.3060", "670.00", "1545.00"}));
    EXPECT_EQ(bubbleAt(*form), QPointF(2.306, 670));
    EXPECT_EQ(verdict(), "Centrage dans l'enveloppe");
    EXPECT_TRUE(recorder.shown.isEmpty()) << recorder.texts().join('|').toStdString();
}

TEST_F(FormPesee, TheCursorReadOutFollowsThePointerAndTurnsRedOutsideTheBand)
{
    // Empty mass 650, MTOW 1000; half a kilo of tolerance for the pixel.
    const struct {
        double mass;
        bool red;
    } cases[] = {{800, false}, {1040, true}, {620, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mass);
        moveOverChart(2.31, c.mass);
        const std::optional<long double> x = readNumber(form->stx->text());
        const std::optional<long double> y = readNumber(form->sty->text());
        ASSERT_TRUE(x && y) << form->stx->text().toStdString() << " " << form->sty->text().toStdString();
        EXPECT_NEAR(double(*x), 2.31, 0.005);
        EXPECT_NEAR(double(*y), c.mass, 3);
        EXPECT_EQ(form->sty->styleSheet().contains("red"), c.red);
    }
}

TEST_F(FormPesee, AddingThePointUnderThePointerDrawsAnotherEdge)
{
    moveOverChart(2.45, 800);
    const int rows = form->AdvStringGridEnveloppe->rowCount();
    form->PopupMenuChart->actions().at(0)->trigger();
    EXPECT_EQ(form->PopupMenuChart->actions().at(0)->text(), "Ajouter un point ici");
    ASSERT_EQ(form->AdvStringGridEnveloppe->rowCount(), rows + 1);
    EXPECT_EQ(form->AdvStringGridEnveloppe->cellText(1, rows), form->stx->text());
    EXPECT_EQ(form->AdvStringGridEnveloppe->cellText(2, rows), form->sty->text());
    EXPECT_EQ(form->Chart1->edgeCount(), 5);
}

TEST_F(FormPesee, ARefusedCellShowsItsMessageAndTakesTheCursorBack)
{
    // Tab opens the next cell's editor before the check; going back to the
    // refused cell must abandon it, not check it and redraw with the value
    // just refused.
    const struct {
        EditableGrid* grid;
        int col, row;
        QString typed;
        Qt::Key end;
        QString message;
    } cases[] = {
        {form->AdvStringGridDevis, 2, 2, "-5", Qt::Key_Tab, "Une masse <0 est impossible"},
        {form->AdvStringGridEnveloppe, 2, 1, "1200", Qt::Key_Return,
         "L'enveloppe de centrage ne peut pas dépasser la masse maximale au décollage enregistrée "
         "précédement (1000.00 kg)"},
        {form->AdvStringGridEnveloppe, 2, 2, "1200", Qt::Key_Tab,
         "L'enveloppe de centrage ne peut pas dépasser la masse maximale au décollage enregistrée "
         "précédement (1000.00 kg)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.end == Qt::Key_Tab ? " Tab" : " Enter"));
        recorder.clear();
        typeInto(c.grid, c.col, c.row, c.typed, c.end);
        ASSERT_EQ(recorder.texts(), QStringList{c.message});
        EXPECT_EQ(c.grid->currentCol(), c.col);
        EXPECT_EQ(c.grid->currentRow(), c.row);
        EXPECT_EQ(openEditors(c.grid), 0);
        EXPECT_EQ(bubbleAt(*form), QPointF(2.30, 650));
    }
    // The computed rows take no typing at all.
    EXPECT_FALSE(form->AdvStringGridCorrection->editCell(1, 1));
    EXPECT_FALSE(form->AdvStringGridDevis->editCell(2, 1));
}

TEST_F(FormPesee, EveryButtonOfTheSheetIsAtHand)
{
    for (const char* name :
         {"Buttonsave", "ButtonImp", "ButtonInventaire", "BitBtnEnregEntete1", "BitBtnEnregGraphModele"}) {
        SCOPED_TRACE(name);
        const auto* button = form->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
    }
    EXPECT_FALSE(form->CheckBoxArchive->isEnabled());
    EXPECT_TRUE(form->ButtonGraph->isEnabled());
}

TEST_F(FormPesee, AtItsSmallestTheSheetShowsEveryColumnAndEveryBoxItsWholeText)
{
    // What a weighing of a heavier aircraft puts in the boxes and grids.
    QTest::mouseClick(form->EditYmax, Qt::LeftButton);
    test::pressKey(Qt::Key_A, Qt::ControlModifier);
    test::typeKeys("1150\t");
    ASSERT_EQ(form->EditYmax->text(), "1150.0000");
    QTest::mouseClick(form->EditXmin, Qt::LeftButton);
    test::pressKey(Qt::Key_A, Qt::ControlModifier);
    test::typeKeys("-12345.5\t");
    form->ButtonAddCorrectionClick();
    test::typeKeys("Carburant present\t-45\t2.41\r");
    ASSERT_EQ(form->AdvStringGridCorrection->cellText(0, 2), "Carburant present");
    test::clickCell(form->AdvStringGridEnveloppe, 2, 1);
    test::typeKeys("999.99\r");

    form->resize(form->minimumSize());
    QCoreApplication::processEvents();
    form->grab().save(QDir::temp().filePath("zentrova-sheet-minimum.png"));

    EXPECT_LE(form->width(), 1024);
    EXPECT_LE(form->height(), 768);
    EXPECT_EQ(test::cutBoxes(form.get()), QStringList());
    for (const EditableGrid* grid : form->findChildren<EditableGrid*>()) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_EQ(test::columnsOutOfSight(grid), QStringList());
        EXPECT_EQ(test::cutCells(grid), QStringList());
    }
}

TEST_F(FormPesee, ABoundTypedWithASlipNeverLaysOutMoreTicksThanTheAxisCanShow)
{
    // Every time a range is applied, the axis lays out its ticks at once:
    // with the fine step of the last drawing and a range a slip of the
    // finger made huge, that meant hundreds of thousands of them.
    QValueAxis* axis = form->Chart1->bottomAxis();
    ASSERT_GT(axis->tickInterval(), 0);
    double mostTicks = 0;
    QObject::connect(axis, &QValueAxis::rangeChanged, axis, [&](qreal min, qreal max) {
        if (axis->tickType() == QValueAxis::TicksDynamic)
            mostTicks = std::max(mostTicks, (max - min) / axis->tickInterval());
    });
    QObject::connect(axis, &QValueAxis::tickTypeChanged, axis, [&] {
        if (axis->tickType() == QValueAxis::TicksDynamic)
            mostTicks = std::max(mostTicks, (axis->max() - axis->min()) / axis->tickInterval());
    });
    QTest::mouseClick(form->EditXmin, Qt::LeftButton);
    test::pressKey(Qt::Key_A, Qt::ControlModifier);
    test::typeKeys("-12345.5\t");
    ASSERT_EQ(form->EditXmin->text(), "-12345.5000");
    EXPECT_LT(axis->min(), -12000);
    EXPECT_LE(mostTicks, 200);
}
