// "zentrova-tool grid" run as a process, the way support staff use it.
#include "ToolRun.h"
#include "store/grid/GridFile.h"
#include "support/ScratchFiles.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

using test::ToolRun;

ToolRun grid(const QStringList& args) { return test::runTool(QStringList{"grid"} + args); }

// The round trip compares this text with what dump prints, so it must keep to the keys dump
// writes: a cell without an alignment has to come back without one. The accented texts check the
// encoding both ways.
const char* const kDocument = R"({
    "colCount": 3, "rowCount": 2,
    "colWidths": [20, 61, 61], "rowHeights": [18, 22],
    "fullGrid": true,
    "cells": [
        [{"text": "Bras", "alignment": "taCenter"}, {"text": "Créé par"}, {"text": "é"}],
        [{"text": "12.5", "alignment": "taRightJustify"}, {"text": ""}, {"text": "x", "alignment": "taLeftJustify"}]
    ]
})";

} // namespace

// Goes from JSON to a grid file and back through two separate runs, then reads the same file with
// the library's own loader, so that an error made alike by build and dump would still show.
TEST(GridTool, DumpOfABuiltFileGivesTheDocumentBack)
{
    test::Scratch scratch;
    test::writeFile(scratch.path("grid.json"), kDocument);
    const ToolRun built = grid({"build", scratch.path("grid.json"), scratch.path("grid.bin")});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();

    const ToolRun dumped = grid({"dump", scratch.path("grid.bin")});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
    // Compared as parsed JSON, so that spacing and the order of keys do not count, while the order
    // of rows and cells does.
    EXPECT_EQ(QJsonDocument::fromJson(dumped.out.toUtf8()), QJsonDocument::fromJson(kDocument))
        << dumped.out.toStdString();

    // the cells with an alignment carry the grids' default look
    GridModel model;
    ASSERT_TRUE(LoadFromBinFile(model, scratch.path("grid.bin")));
    // Only the alignment differs from the defaults, so the equality below also covers the other
    // properties of the cell.
    CellProperties right = defaultCellProperties();
    right.alignment = CellAlignment::Right;
    // Indices are column first: (0, 1) is "12.5", aligned right, and (1, 1) is the empty cell
    // beside it, which has no alignment and so no properties.
    ASSERT_NE(model.properties(0, 1), nullptr);
    EXPECT_EQ(*model.properties(0, 1), right);
    EXPECT_EQ(model.properties(1, 1), nullptr);
}

TEST(GridTool, FailuresExitWithTheirCode)
{
    test::Scratch scratch;
    test::writeFile(scratch.path("garbage.bin"), "TPF0\x0BTGridPropIO\x00\x01");
    // Two columns are announced but the only row has one cell.
    test::writeFile(scratch.path("short.json"), R"({"colCount": 2, "rowCount": 1, "cells": [[{"text": "a"}]]})");
    test::writeFile(scratch.path("badalign.json"),
                    R"({"colCount": 1, "rowCount": 1, "cells": [[{"text": "a", "alignment": "left"}]]})");
    // counts the reader would refuse, in a few bytes of JSON
    test::writeFile(scratch.path("wide.json"), R"({"colCount": 70000, "rowCount": 0, "cells": []})");
    // With no columns the grid has 70000 × 0 = 0 cells, so a limit on the number of cells alone
    // would let it through; the side has to be checked as well.
    test::writeFile(scratch.path("tall.json"), R"({"colCount": 0, "rowCount": 70000, "cells": []})");
    // The opposite case: the size that matters here is the product, 1000 × 1000 = 1,000,000 cells.
    test::writeFile(scratch.path("many.json"), R"({"colCount": 1000, "rowCount": 1000, "cells": []})");
    // The cells match the counts, so the negative width is the only reason to refuse the file; the
    // same goes for the height below.
    test::writeFile(scratch.path("negwidth.json"),
                    R"({"colCount": 2, "rowCount": 1, "colWidths": [10, -1], "cells": [[{}, {}]]})");
    test::writeFile(scratch.path("negheight.json"),
                    R"({"colCount": 1, "rowCount": 1, "rowHeights": [-22], "cells": [[{}]]})");
    // a grid file's start, then nothing on disk up to far beyond any grid file
    {
        // The inner scope closes the file before the tool is run on it.
        QFile huge(scratch.path("huge.bin"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // The length is given because the text ends in a zero byte: 4 for the signature, 1 for the
        // name's length (0x0B = 11), 11 for the name and 1 for the zero make 17.
        ASSERT_EQ(huge.write("TPF0\x0BTGridPropIO\x00", 17), 17);
        // 100 × 2^30 bytes is 100 GiB. The shift is done in qint64 because the result does not fit
        // an int.
        ASSERT_TRUE(huge.resize(qint64(100) << 30));
    }

    // Exit 1 goes with a file that cannot be used, exit 2 with wrong words. The build without an
    // output name must give 2 although its input is faulty too: the words are checked first.
    const struct {
        QStringList args;
        int exitCode;
        QString mentions;
    } cases[] = {
        {{"dump", scratch.path("absent.bin")}, 1, scratch.path("absent.bin")},
        {{"dump", scratch.path("garbage.bin")}, 1, "Fichier de grille invalide"},
        // a device without end, and a huge file: refused before being read
        {{"dump", "/dev/zero"}, 1, "signature TPF0 absente"},
        {{"dump", scratch.path("huge.bin")}, 1, "dépasse la taille admise"},
        {{"build", scratch.path("short.json"), scratch.path("out.bin")}, 1, "cells"},
        {{"build", scratch.path("badalign.json"), scratch.path("out.bin")}, 1, "left"},
        {{"build", scratch.path("absent.json"), scratch.path("out.bin")}, 1, "absent.json"},
        {{"build", scratch.path("wide.json"), scratch.path("out.bin")}, 1, "taille admise"},
        {{"build", scratch.path("tall.json"), scratch.path("out.bin")}, 1, "taille admise"},
        {{"build", scratch.path("many.json"), scratch.path("out.bin")}, 1, "taille admise"},
        {{"build", scratch.path("negwidth.json"), scratch.path("out.bin")}, 1, "colWidths"},
        {{"build", scratch.path("negheight.json"), scratch.path("out.bin")}, 1, "rowHeights"},
        {{"dump"}, 2, "usage:"},
        {{"build", scratch.path("short.json")}, 2, "usage:"},
        {{"convert", "x"}, 2, "usage:"},
    };
    for (const auto& c : cases) {
        const ToolRun run = grid(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.mentions)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.args.join(' ').toStdString();
    }
    // Every build case with an output names this same file, so one check after the loop covers
    // them all: a refused build leaves no file behind.
    EXPECT_FALSE(QFile::exists(scratch.path("out.bin")));
}

// What the reader accepts at its limits, the tool builds.
TEST(GridTool, BuildGoesUpToTheReadersLimits)
{
    // The counterpart of wide.json above: exactly kMaxGridSide columns must pass. Having no rows
    // keeps the JSON small and the number of cells at 0.
    test::Scratch scratch;
    test::writeFile(scratch.path("widest.json"),
                    QStringLiteral(R"({"colCount": %1, "rowCount": 0, "cells": []})").arg(kMaxGridSide).toUtf8());
    const ToolRun built = grid({"build", scratch.path("widest.json"), scratch.path("widest.bin")});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();
    GridModel model;
    // Loading the result shows that the file written at the limit is also accepted by the reader,
    // not just that build exits with 0.
    const GridIoResult loaded = LoadFromBinFile(model, scratch.path("widest.bin"));
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    EXPECT_EQ(model.colCount(), kMaxGridSide);
    EXPECT_EQ(model.rowCount(), 0);
}
