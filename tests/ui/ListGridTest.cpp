/*
 * Exercises ListGrid, a list that can't be typed in, whose first grid row becomes the header and
 * whose other rows can be sorted. Two row numbers run through the tests: the grid row, counted
 * from 1 below the header and unchanged by sorting, and the view row, counted from 0 as shown;
 * gridRowAt and viewRowOf translate between them. Texts, pictures, heights and signals go by grid
 * row, so they must follow their row when the order changes. Tests that click or measure first
 * show the list and wait for its window, since positions and sizes need a laid out widget.
 */
#include "ui/ListGrid.h"

#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "ui/ListSortProxy.h"
#include "ui/WeighingTypeList.h"

#include <QCollator>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// The first row sets the number of columns, so the list must hold at least one row and no later
// row should be longer.
GridModel makeGrid(const QList<QStringList>& rows)
{
    GridModel g(int(rows.first().size()), int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            g.setText(c, r, rows[r][c]);
    return g;
}

// An aircraft list as the store fills it, in aircraft number order.
GridModel aircraftList()
{
    // 980.50 and 980.5 are equal as numbers but not as texts, which makes ties visible. The
    // lower-case f-hazb and the empty date are the edge cases of the text and date sorts.
    return makeGrid({
        {"N°", "Immat", "MTOW", "Date dernière pesée"},
        {"1", "F-GBQA", "1100.00", "12/03/2019"},
        {"2", "f-hazb", "980.50", "01/12/2018"},
        {"10", "D-EXYZ", "1250.00", ""},
        {"9", "F-BXRC", "980.5", "05/01/2021"},
    });
}

// Texts of one column, top to bottom as shown.
QStringList shown(const ListGrid& list, int col)
{
    // Goes through the list's model, so the header row is left out and the current sort order
    // counts.
    QStringList texts;
    for (int r = 0; r < list.model()->rowCount(); ++r)
        texts << list.model()->index(r, col).data().toString();
    return texts;
}

void clickHeader(ListGrid& list, int col)
{
    QHeaderView* header = list.horizontalHeader();
    // The middle of the section keeps clear of its edges, where a press would start a resize
    // instead of a sort.
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QPoint cellCentre(const ListGrid& list, int viewRow, int col)
{
    return list.visualRect(list.model()->index(viewRow, col)).center();
}

// The rectangle, in viewport coordinates, of the pixels of one colour.
QRect areaOf(ListGrid& list, QColor colour)
{
    // Works on what is really painted. Pixels must match the colour exactly, so it suits pictures
    // of one plain colour, and the result stays a null rectangle when none is found.
    const QImage image = list.viewport()->grab().toImage();
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                area |= QRect(x, y, 1, 1);
    return area;
}

QPixmap filled(int w, int h, QColor colour)
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

} // namespace

TEST(ListGrid, FirstRowHeadsTheColumnsInTheStoresOrder)
{
    ListGrid list;
    list.setGrid(aircraftList());
    ASSERT_EQ(list.model()->rowCount(), 4);
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), "Immat");
    EXPECT_EQ(list.model()->headerData(3, Qt::Horizontal).toString(), "Date dernière pesée");
    EXPECT_EQ(shown(list, 0), (QStringList{"1", "2", "10", "9"}));
    EXPECT_FALSE(list.horizontalHeader()->isHidden());
    // rowCount and cellText speak of the grid, header included: 5 rows against the model's 4, with
    // f-hazb in row 2.
    EXPECT_EQ(list.rowCount(), 5);
    EXPECT_EQ(list.cellText(1, 2), "f-hazb");
}

TEST(ListGrid, HeaderClicksSortByTheColumnsKind)
{
    ListGrid list;
    list.setGrid(aircraftList());
    list.resize(600, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    const struct {
        int col;
        QStringList ascending;
    } cases[] = {
        // numbers by value, not "10" before "2"
        {0, {"1", "2", "9", "10"}},
        // text ignoring case
        {1, {"D-EXYZ", "F-BXRC", "F-GBQA", "f-hazb"}},
        // equal values keep the store's order
        {2, {"980.50", "980.5", "1100.00", "1250.00"}},
        // dates by date, the empty one first
        {3, {"", "01/12/2018", "12/03/2019", "05/01/2021"}},
    };
    for (const auto& c : cases) {
        // The first click on a column sorts it upwards and the second turns it round.
        clickHeader(list, c.col);
        EXPECT_EQ(shown(list, c.col), c.ascending) << "column " << c.col;
        clickHeader(list, c.col);
        // Turning the expected list round also swaps 980.50 and 980.5, which a sort that keeps
        // ties in order does not do; hence the exception for column 2.
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        if (c.col != 2) { // ties keep their order both ways
            EXPECT_EQ(shown(list, c.col), descending) << "column " << c.col;
        }
    }
}

TEST(ListGrid, ColumnKindsAreDetectedOrChosen)
{
    // Each case is one whole column. Numbers may have a comma or a point, blanks around them and
    // empty cells among them, but no exponent. Dates need two-digit days, a day that exists and a
    // complete, valid time, so 31/02/2019 and 25:00 make the column text. So does a column with
    // nothing in it.
    const struct {
        QStringList cells;
        ColumnSort kind;
    } cases[] = {
        {{"1", "-2,5", " 3.75 ", ""}, ColumnSort::Number},
        {{"12/03/2019", "01/12/2018 08:15:00", "02/02/2020 10:30"}, ColumnSort::Date},
        {{"1", "F-GBQA"}, ColumnSort::Text},
        {{"1e5", "2"}, ColumnSort::Text},
        {{"nan"}, ColumnSort::Text},
        {{"31/02/2019"}, ColumnSort::Text},
        {{"12/03/2019 25:00"}, ColumnSort::Text},
        {{"12/03/2019 10:3"}, ColumnSort::Text},
        {{"12/03/2019x"}, ColumnSort::Text},
        {{"1/03/2019"}, ColumnSort::Text},
        {{"", ""}, ColumnSort::Text},
    };
    for (const auto& c : cases) {
        // One row more than the texts, because row 0 is the header and takes no part in the
        // detection.
        GridModel g(1, int(c.cells.size()) + 1);
        for (int r = 0; r < c.cells.size(); ++r)
            g.setText(0, r + 1, c.cells[r]);
        EXPECT_EQ(detectColumnSort(g, 0), c.kind) << c.cells.join(QLatin1Char('|')).toStdString();
    }

    // dates and timestamps in one column sort by the instant they name
    QCollator collator;
    const QStringList instants{"30/11/2018 23:59", "01/12/2018", "01/12/2018 08:14:59", "01/12/2018 08:15:00",
                               "02/01/2019 00:00"};
    // The list runs forward in time, so each neighbouring pair must compare below zero one way and
    // above zero the other. As plain text "30/11/2018" would come after "01/12/2018" and fail at
    // the first pair.
    for (qsizetype i = 0; i + 1 < instants.size(); ++i) {
        EXPECT_LT(compareCells(instants[i], instants[i + 1], ColumnSort::Date, collator), 0)
            << instants[i].toStdString();
        EXPECT_GT(compareCells(instants[i + 1], instants[i], ColumnSort::Date, collator), 0);
    }
    // A date without a time counts as midnight, so both forms name the same instant.
    EXPECT_EQ(compareCells("01/12/2018", "01/12/2018 00:00:00", ColumnSort::Date, collator), 0);

    // a column of numbers the screen wants sorted as text
    ListGrid list;
    // Chosen before the list is filled: setGrid must keep this choice while it detects the kind of
    // the other columns.
    list.setColumnSort(0, ColumnSort::Text);
    list.setGrid(aircraftList());
    EXPECT_EQ(list.columnSort(0), ColumnSort::Text);
    EXPECT_EQ(list.columnSort(2), ColumnSort::Number);
    list.sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(shown(list, 0), (QStringList{"1", "10", "2", "9"}));
}

TEST(ListGrid, RowsAreNamedByTheirGridRowWhateverTheOrder)
{
    ListGrid list;
    list.setGrid(aircraftList());
    list.resize(600, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // From the top the grid rows are 3 (1250.00), 1 (1100.00), then the two with equal weights.
    // View and grid numbers differ for the rows clicked first, so mixing them up shows.
    list.sortByColumn(2, Qt::DescendingOrder); // D-EXYZ (grid row 3) on top
    QSignalSpy clicked(&list, &ListGrid::rowClicked);
    QSignalSpy activated(&list, &ListGrid::rowActivated);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 0, 1));
    EXPECT_EQ(list.currentGridRow(), 3);
    EXPECT_EQ(list.cellText(0, list.currentGridRow()), "10");
    // The click was on view row 0, but the signal names grid row 3.
    EXPECT_EQ(clicked.takeFirst(), QList<QVariant>{3});
    // the whole row, and only that one
    EXPECT_EQ(list.selectionModel()->selectedIndexes().size(), 4);
    // With Ctrl a list that allowed several rows would add this one; here it replaces the
    // selection.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(list, 1, 2));
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list.currentGridRow(), 1);

    // a double click: press, release, then the second press as Qt reports it
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 3, 0));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 3, 0));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 3, 0));
    // One activation for the whole sequence, the single click before it included.
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0], QList<QVariant>{list.gridRowAt(3)});
    EXPECT_EQ(list.viewRowOf(list.gridRowAt(3)), 3);

    list.setFocus();
    list.setCurrentGridRow(4);
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(activated.size(), 2);
    EXPECT_EQ(activated[1], QList<QVariant>{4});

    // nothing is typed into a list
    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(list.model()->flags(list.model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST(ListGrid, PicturesAreShrunkToTheirCellAndCentred)
{
    GridModel g = makeGrid({{"N°", "Schéma"}, {"1", ""}, {"2", ""}});
    g.setColWidth(1, 120);
    g.setRowHeight(1, 34);
    g.setRowHeight(2, 34);
    ListGrid list;
    list.setGrid(g);
    list.resize(400, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    // a wide picture: as high as the cell allows, twice as wide
    list.setPicture(1, 1, filled(200, 100, Qt::red));
    // a small one stays as it is
    QImage small(10, 6, QImage::Format_RGB32);
    small.fill(Qt::blue);
    list.setPicture(1, 2, small);

    const QRect cellA = list.visualRect(list.model()->index(0, 1));
    const QRect red = areaOf(list, Qt::red);
    // The height is the limit here: a cell 34 high would leave 30, and the 200 by 100 picture
    // would shrink to 60 by 30, well within the column's 120.
    const int room = cellA.height() - 4; // the cell less its margins
    EXPECT_EQ(red.height(), room);
    EXPECT_EQ(red.width(), 2 * room);
    EXPECT_TRUE(cellA.contains(red));
    // One pixel of play, since the space left around the picture can be odd.
    EXPECT_LE(qAbs(red.center().x() - cellA.center().x()), 1);
    EXPECT_LE(qAbs(red.center().y() - cellA.center().y()), 1);

    const QRect cellB = list.visualRect(list.model()->index(1, 1));
    const QRect blue = areaOf(list, Qt::blue);
    EXPECT_EQ(blue.size(), QSize(10, 6));
    EXPECT_LE(qAbs(blue.center().x() - cellB.center().x()), 1);
    EXPECT_LE(qAbs(blue.center().y() - cellB.center().y()), 1);

    // pictures belong to their rows, not to places on screen
    list.sortByColumn(0, Qt::DescendingOrder);
    // Descending order brings grid row 2 to view row 0, and its blue picture must come along.
    EXPECT_TRUE(list.visualRect(list.model()->index(0, 1)).contains(areaOf(list, Qt::blue)));
    // and go with the list they were set on
    list.setGrid(g);
    // Filling the list again drops pictures set by hand, even when the grid is the same one.
    EXPECT_TRUE(list.picture(1, 1).isNull());

    // a picture file the grid names (a thumbnail the store wrote) is shown
    test::Scratch scratch;
    ASSERT_TRUE(filled(40, 20, Qt::green).save(scratch.path("thumb.png")));
    // These are file names held by the grid, not pictures set on the list, so they take effect
    // through setGrid. A file that isn't there gives a null picture, while the other keeps its
    // full 40 by 20.
    g.setPicture(1, 2, scratch.path("thumb.png"));
    g.setPicture(1, 1, scratch.path("missing.png"));
    list.setGrid(g);
    EXPECT_EQ(list.picture(1, 2).size(), QSize(40, 20));
    EXPECT_TRUE(list.picture(1, 1).isNull());
}

TEST(ListGrid, RowHeightsFollowTheirRowsAndFitTheContent)
{
    GridModel g = makeGrid(
        {{"N°", "Libellé", "Schéma"}, {"1", "DR400", ""}, {"2", "Robin DR400-120 Petit Prince, train classique", ""}});
    ListGrid list;
    list.setGrid(g);
    list.resize(600, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    list.setGridRowHeight(1, 50);
    list.sortByColumn(0, Qt::DescendingOrder);
    // Grid row 1 is now the lower of the two, so its height has to be looked up through viewRowOf.
    EXPECT_EQ(list.rowHeight(list.viewRowOf(1)), 50);
    EXPECT_EQ(list.rowHeight(list.viewRowOf(2)), GridModel::kDefaultRowHeight);
    EXPECT_EQ(list.gridRowHeight(1), 50);

    list.setThumbnailSize(QSize(80, 40));
    list.setPicture(2, 1, filled(400, 210, Qt::darkGreen));
    list.fitToContent();
    const int textWidth = list.fontMetrics().horizontalAdvance(list.cellText(1, 2));
    EXPECT_GT(list.columnWidth(1), textWidth);
    // The fitted width is written back to the grid, not just applied to the view.
    EXPECT_EQ(list.grid().colWidth(1), list.columnWidth(1));
    // the picture's row is as high as its thumbnail
    EXPECT_GE(list.rowHeight(list.viewRowOf(1)), 40);
    // 400 by 210 fitted into 80 by 40 is limited by its height: 400 * 40 / 210 is about 76, so the
    // column needs at least that.
    EXPECT_GE(list.columnWidth(2), 76);
    EXPECT_EQ(list.gridRowHeight(1), list.rowHeight(list.viewRowOf(1)));
    EXPECT_LT(list.gridRowHeight(2), 40);
}

namespace {

// A text that its cell shows whole: within the cell less the style's text
// margins, wrapped at word boundaries.
bool shownWhole(const ListGrid& list, int viewRow, int col)
{
    const QRect cell = list.visualRect(list.model()->index(viewRow, col));
    // Qt's common style leaves the focus frame margin plus one pixel on each side of a cell's
    // text; the same amount is taken off here to wrap at the same width.
    const int room = cell.width() - 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    // 100000 is merely a height no text reaches, so the result is the height needed at this width.
    const QRect needed = list.fontMetrics().boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap,
                                                         list.shownText(col, list.gridRowAt(viewRow)));
    // The width is tested too, because a single word wider than the room can't be wrapped and
    // would be cut.
    return needed.width() <= room && needed.height() <= cell.height();
}

} // namespace

TEST(ListGrid, AWrappingColumnTakesTheRoomLeftAndItsRowsFitTheirText)
{
    const QString longLabel = "Robin DR400-120 Petit Prince, train classique, moteur O-235 révisé";
    GridModel g = makeGrid({{"N°", "Libellé", "Détail"}, {"1", "DR400", "Roue avant"}, {"2", longLabel, "Roue AR"}});
    ListGrid list;
    list.setGrid(g);
    // Column 1 gets the spare room, and 90 is the width it never goes below.
    list.setWrappingColumn(1, 90);
    list.resize(900, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Measured while there is room for each text on one line; later heights are compared with it.
    const int oneLine = list.rowHeight(list.viewRowOf(1));
    const int labelWidth = list.fontMetrics().horizontalAdvance(longLabel);

    // Room enough: the column is as wide as its widest text, each on a line.
    EXPECT_GT(list.columnWidth(1), labelWidth);
    EXPECT_LT(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2), list.viewport()->width());
    EXPECT_EQ(list.rowHeight(list.viewRowOf(2)), oneLine);

    // Narrower: it takes what the others leave and its long text wraps.
    list.resize(300, 300);
    // Lets any layout work queued by the resize run before the sizes are read.
    QCoreApplication::processEvents();
    // Exactly the viewport's width: a pixel less would leave a gap and a pixel more would bring up
    // the scroll bar.
    EXPECT_EQ(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2), list.viewport()->width());
    EXPECT_LT(list.columnWidth(1), labelWidth);
    EXPECT_GT(list.rowHeight(list.viewRowOf(2)), 2 * list.fontMetrics().height());
    EXPECT_EQ(list.rowHeight(list.viewRowOf(1)), oneLine);
    EXPECT_TRUE(shownWhole(list, list.viewRowOf(2), 1));
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    // The heights go with their rows when the list is sorted.
    const int wrapped = list.rowHeight(list.viewRowOf(2));
    list.sortByColumn(0, Qt::DescendingOrder);
    // Descending numbers put grid row 2 on top, so the tall row must now be view row 0.
    EXPECT_EQ(list.rowHeight(0), wrapped);

    // Never narrower than asked: the list scrolls instead.
    list.resize(150, 300);
    QCoreApplication::processEvents();
    // At 150 the other columns leave less than 90, so the minimum wins and the total runs past the
    // viewport.
    EXPECT_EQ(list.columnWidth(1), 90);
    EXPECT_TRUE(shownWhole(list, list.viewRowOf(2), 1));
    EXPECT_TRUE(list.horizontalScrollBar()->isVisible());

    // A list filled again is laid out again.
    list.resize(900, 300);
    list.setGrid(g);
    QCoreApplication::processEvents();
    EXPECT_GT(list.columnWidth(1), labelWidth);
    // Back on one line: the height from the wrapped layout must not linger once the column is wide
    // again.
    EXPECT_EQ(list.rowHeight(list.viewRowOf(2)), oneLine);
}

TEST(ListGrid, AColumnShowsItsTextsInItsOwnFormAndIsSearchedAsShown)
{
    ListGrid list;
    list.setGrid(makeGrid({{"N°", "Détail"}, {"1", "Roue avant\r0.98"}, {"2", "Roue AR\r2.10"}}));
    // Called with the stored text as a constant, so it replaces in a copy. Only what is shown
    // changes.
    list.setColumnText(1, [](const QString& t) { return QString(t).replace('\r', " : "); });
    list.resize(400, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.shownText(1, 2), "Roue AR : 2.10");
    EXPECT_EQ(list.cellText(1, 2), "Roue AR\r2.10") << "the grid keeps its text";
    // measured on what is shown
    list.resizeColumnToContents(1);
    // The shown form is one line, longer than either line of the stored text, so a width measured
    // on the stored text could be too small.
    EXPECT_GE(list.columnWidth(1), list.fontMetrics().horizontalAdvance("Roue avant : 0.98"));
    // The words searched span the place where the carriage return was, so they are found only in
    // the shown form.
    EXPECT_TRUE(list.find("AR : 2", true));
    EXPECT_EQ(list.currentGridRow(), 2);
}

TEST(ListGrid, TheSelectedRowIsToldHoweverItWasChosen)
{
    ListGrid list;
    list.setGrid(aircraftList());
    list.resize(600, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.sortByColumn(0, Qt::DescendingOrder); // 10, 9, 2, 1
    // Connected after the sort, so that only the choices below are counted.
    QSignalSpy selected(&list, &ListGrid::rowSelected);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 1, 1));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.last(), QList<QVariant>{4}) << "the grid row of aircraft 9";
    // One row down the screen goes from aircraft 9 to aircraft 2, so the grid row told goes from 4
    // to 2.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(selected.last(), QList<QVariant>{2});
    EXPECT_TRUE(list.find("F-GBQA", true));
    EXPECT_EQ(selected.last(), QList<QVariant>{1});
    // View row 3 is aircraft 1, the row that find has just selected; the Ctrl click takes it out
    // of the selection.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(list, 3, 1));
    EXPECT_EQ(selected.last(), QList<QVariant>{-1}) << "no row selected now";
}

TEST(ListGrid, AWeighingTypesDetailReadsOneItemALine)
{
    const QString sep = QString(QChar::LineSeparator);
    // Stored lines go in pairs, title then value. A full pair is joined by " : ", a pair with one
    // half gives that half alone, and an empty pair gives no line. In the second case "" and "D="
    // give "D=", while "A la référence" and "" give the title. Nine carriage returns make ten
    // empty lines and so an empty text, and a lone line without its partner is shown as it is.
    const struct Case {
        QString stored, shown;
    } cases[] = {
        // the store's ten lines: variables, then computations, titles first
        {"A la roue avant\rDn=-0.83\rAu train droit\rDr=0.77\r\r\rMoment à vide\rMO=N.A\rBras de levier\rDcg=MO/M",
         "A la roue avant : Dn=-0.83" + sep + "Au train droit : Dr=0.77" + sep + "Moment à vide : MO=N.A" + sep +
             "Bras de levier : Dcg=MO/M"},
        // an item without its title, or without its value
        {"\rD=\r\rd=\r\r\rAux roues\rD2=p1.D/M\rA la référence\r",
         "D=" + sep + "d=" + sep + "Aux roues : D2=p1.D/M" + sep + "A la référence"},
        {"\r\r\r\r\r\r\r\r\r", ""},
        {"Seul", "Seul"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typeDetailShown(c.stored), c.shown) << c.stored.toStdString();
}
