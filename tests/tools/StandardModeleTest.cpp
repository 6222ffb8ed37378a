/*
 * Holds the folder at ZENTROVA_MODELE_DIR and the standard weighing types in the code to each
 * other. The first test starts from the types and checks that each picture and envelope they name
 * can be read and suits the type's chart. The second starts from the table and compares the
 * folder's file list, the README rows and the envelope points with it. Both only read the folder,
 * so a changed table entry needs its file and README row changed as well.
 */
#include "store/StandardTypes.h"
#include "store/grid/GridFile.h"
#include "store/standard/StandardTypeTable.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zentrova;

// The pictures and envelopes written beside the programs are those the
// standard set names, and each is usable as its type expects.
TEST(StandardModele, EveryNamedFileIsThereAndFitsItsType)
{
    const QString modele = QStringLiteral(ZENTROVA_MODELE_DIR) + "/";
    EXPECT_TRUE(QFile::exists(modele + "README.md"));
    // Counted because types without an envelope are skipped below; the comparison with the table
    // at the end catches an envelope lost on the way.
    int envelopes = 0;
    for (const TTypePesee& t : standardWeighingTypes(modele)) {
        SCOPED_TRACE(t.TYPEPESEE_LIB.toStdString());
        if (!t.TYPEPESEE_IMAGE_FILENAME.isEmpty()) {
            QImageReader picture(t.TYPEPESEE_IMAGE_FILENAME);
            EXPECT_EQ(picture.format(), "jpeg");
            // A missing or unreadable picture gives an invalid size of -1 × -1, which fails the
            // lower bounds.
            const QSize size = picture.size();
            EXPECT_TRUE(size.width() > 0 && size.width() <= 400 && size.height() > 0 && size.height() <= 210);
        }
        if (t.TYPEPESEE_GRID_EVELOP.isEmpty())
            continue;
        ++envelopes;
        GridModel grid;
        ASSERT_TRUE(LoadFromBinFile(grid, t.TYPEPESEE_GRID_EVELOP));
        ASSERT_EQ(grid.colCount(), 3);
        ASSERT_GE(grid.rowCount(), 4); // a header and at least three points
        // The legend of the X axis decides both the column's heading and its number of decimals.
        const bool moment = t.TYPEPESEE_LEGABS.toLower().contains("moment");
        EXPECT_EQ(grid.text(1, 0), moment ? "Moment" : "D au C.G");
        EXPECT_EQ(grid.text(2, 0), "Masse");
        // An empty limit would be read as 0, and points right of zero would then fail the upper
        // bound.
        const bool hasXLimits = !t.TYPEPESEE_ABS_MINI.isEmpty();
        for (int r = 1; r < grid.rowCount(); ++r) {
            EXPECT_EQ(grid.text(0, r), QString::number(r));
            bool okX = false, okY = false;
            const double x = grid.text(1, r).toDouble(&okX);
            const double y = grid.text(2, r).toDouble(&okY);
            ASSERT_TRUE(okX && okY);
            // Counts the characters after the point: "2.0500" gives 4, and a number without a
            // point gives 0.
            EXPECT_EQ(grid.text(1, r).section('.', 1).size(), moment ? 2 : 4);
            // inside the type's chart, or its edge is drawn outside it
            if (hasXLimits) {
                EXPECT_GE(x, t.TYPEPESEE_ABS_MINI.toDouble());
                EXPECT_LE(x, t.TYPEPESEE_ABS_MAXI.toDouble());
            }
            EXPECT_GE(y, t.TYPEPESEE_ORD_MINI.toDouble());
            EXPECT_LE(y, t.TYPEPESEE_ORD_MAXI.toDouble());
            EXPECT_EQ(grid.properties(1, r)->alignment, CellAlignment::Right);
        }
    }
    int inTable = 0;
    for (const StandardType& t : standardTypeTable())
        inTable += t.envelope.has_value();
    EXPECT_EQ(envelopes, inTable);
}

// The folder holds what the table names and nothing else, each envelope
// with the table's points, and its README says where each envelope comes
// from.
TEST(StandardModele, TheFolderIsWhatTheTableNames)
{
    const QDir modele(QStringLiteral(ZENTROVA_MODELE_DIR));
    QStringList named{"README.md"};
    for (const StandardType& t : standardTypeTable()) {
        if (t.picture)
            named << t.picture->file;
        if (t.envelope)
            named << t.envelope->file;
    }
    // The table is in its own order, the folder listing in name order. A file named twice in the
    // table would also fail the comparison.
    named.sort();
    EXPECT_EQ(modele.entryList(QDir::Files, QDir::Name), named);

    QFile readme(modele.filePath("README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split('\n');
    for (const StandardType& t : standardTypeTable()) {
        if (!t.envelope)
            continue;
        SCOPED_TRACE(t.envelope->file.toStdString());
        // A README row starts with the file and the type's label and ends with the source, as in
        // "| file | label | ... | source |".
        const QString row = "| " + t.envelope->file + " | " + t.label + " | ";
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(row); });
        ASSERT_NE(line, lines.end());
        EXPECT_TRUE(line->contains(t.xIsMoment() ? "moment" : "bras"));
        EXPECT_TRUE(line->endsWith(" | " + t.envelope->source + " |")) << line->toStdString();

        GridModel grid;
        ASSERT_TRUE(LoadFromBinFile(grid, modele.filePath(t.envelope->file)));
        const QList<QPointF> points = t.envelopePoints();
        // The extra row is the header. Stopping here on a mismatch keeps points[r - 1] within the
        // list.
        ASSERT_EQ(grid.rowCount(), points.size() + 1);
        for (int r = 1; r < grid.rowCount(); ++r) {
            // Half a unit of the last decimal kept: 0.005 for moments with two decimals, 0.00005
            // for arms with four. An arm of 2.26118 stored as 2.2612 is 0.00002 off and passes.
            EXPECT_NEAR(grid.text(1, r).toDouble(), points[r - 1].x(), t.xIsMoment() ? 0.005 : 0.00005) << r;
            EXPECT_NEAR(grid.text(2, r).toDouble(), points[r - 1].y(), 0.005) << r;
        }
    }
}
