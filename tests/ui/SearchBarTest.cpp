#include "ui/SearchBar.h"

#include "support/QtPrinters.h"
#include "ui/ListGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

class SearchBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GridModel g(3, 5);
        const QStringList rows[] = {{"N°", "Libellé", "Détail"},
                                    {"1", "Cessna 152", "train tricycle"},
                                    {"2", "Piper J3", "train classique"},
                                    {"3", "Robin DR400", "Tricycle, moment"},
                                    {"4", "Jodel D112", "classique"}};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                g.setText(c, r, rows[r][c]);
        list.setGrid(g);
    }

    // The cell the search stopped on: (column, grid row).
    QPoint found() const { return {list.currentIndex().column(), list.currentGridRow()}; }

    QPoint next(const QString& text)
    {
        bar.textEdit()->setText(text);
        QTest::mouseClick(bar.nextButton(), Qt::LeftButton);
        return found();
    }

    QPoint previous(const QString& text)
    {
        bar.textEdit()->setText(text);
        QTest::mouseClick(bar.previousButton(), Qt::LeftButton);
        return found();
    }

    ListGrid list;
    SearchBar bar{&list};
};

} // namespace

TEST_F(SearchBarTest, ButtonsAndHints)
{
    EXPECT_EQ(bar.nextButton()->text(), "Suivant");
    EXPECT_EQ(bar.nextButton()->toolTip(), "Chercher la prochaine occurence");
    EXPECT_EQ(bar.previousButton()->text(), "Précédent");
    EXPECT_EQ(bar.previousButton()->toolTip(), "Chercher la précédente occurence");
}

TEST_F(SearchBarTest, NextGoesCellByCellIgnoringCaseAndComesRound)
{
    // "tricycle" in (2,1), then "Tricycle" in (2,3), then round to (2,1)
    EXPECT_EQ(next("TRICYCLE"), QPoint(2, 1));
    EXPECT_EQ(next("TRICYCLE"), QPoint(2, 3));
    EXPECT_EQ(next("TRICYCLE"), QPoint(2, 1));
    // a new text goes on from where the last search stopped
    EXPECT_EQ(next("c"), QPoint(2, 2));
    EXPECT_EQ(next("c"), QPoint(2, 3));
    EXPECT_EQ(next("c"), QPoint(2, 4));
    // round the end; two hits in one row are two stops
    EXPECT_EQ(next("c"), QPoint(1, 1));
    EXPECT_EQ(next("c"), QPoint(2, 1));
    // the whole row is selected
    EXPECT_EQ(list.selectionModel()->selectedIndexes().size(), 3);
}

TEST_F(SearchBarTest, PreviousGoesBackAndComesRoundFromTheTop)
{
    // from nowhere, backwards starts at the last cell
    EXPECT_EQ(previous("classique"), QPoint(2, 4));
    EXPECT_EQ(previous("classique"), QPoint(2, 2));
    EXPECT_EQ(previous("classique"), QPoint(2, 4));
}

TEST_F(SearchBarTest, SearchFollowsTheOrderOnScreen)
{
    list.sortByColumn(1, Qt::AscendingOrder);   // Cessna, Jodel, Piper, Robin
    EXPECT_EQ(next("classique"), QPoint(2, 4)); // Jodel's row comes first now
    EXPECT_EQ(next("classique"), QPoint(2, 2));
    EXPECT_EQ(previous("classique"), QPoint(2, 4));
}

TEST_F(SearchBarTest, NothingFoundLeavesTheSelection)
{
    EXPECT_EQ(next("Piper"), QPoint(1, 2));
    bar.textEdit()->setText(QStringLiteral("Mooney"));
    EXPECT_FALSE(bar.findNext());
    EXPECT_FALSE(bar.findPrevious());
    EXPECT_EQ(found(), QPoint(1, 2));
    bar.textEdit()->clear();
    EXPECT_FALSE(bar.findNext());
    EXPECT_EQ(found(), QPoint(1, 2));
}

TEST_F(SearchBarTest, EnterInTheTextSearchesForward)
{
    bar.textEdit()->setText(QStringLiteral("dr400"));
    QTest::keyClick(bar.textEdit(), Qt::Key_Return);
    EXPECT_EQ(found(), QPoint(1, 3));
}

TEST_F(SearchBarTest, ASearchThatFindsNothingSaysSoUntilTheTextChanges)
{
    EXPECT_TRUE(bar.messageLabel()->isHidden());
    bar.textEdit()->setText(QStringLiteral("Mooney"));
    EXPECT_FALSE(bar.findNext());
    EXPECT_EQ(bar.message(), "Aucune ligne ne correspond à « Mooney »");
    EXPECT_FALSE(bar.messageLabel()->isHidden());
    bar.textEdit()->setText(QStringLiteral("Moone"));
    EXPECT_EQ(bar.message(), "");
    EXPECT_TRUE(bar.messageLabel()->isHidden());

    // Each list names what it holds; a search that finds clears what was said.
    bar.setNotFoundText(QStringLiteral("Aucun appareil ne correspond à « %1 »"));
    EXPECT_FALSE(bar.findPrevious());
    EXPECT_EQ(bar.message(), "Aucun appareil ne correspond à « Moone »");
    EXPECT_EQ(next("Jodel"), QPoint(1, 4));
    EXPECT_EQ(bar.message(), "");
    // An empty text is no search.
    bar.textEdit()->clear();
    EXPECT_FALSE(bar.findNext());
    EXPECT_EQ(bar.message(), "");
}
