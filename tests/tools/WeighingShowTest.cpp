#include "ToolRun.h"
#include "weighing/StoredWeighings.h"

#include "store/ParamIni.h"
#include "store/StandardTypes.h"
#include "store/grid/GridFile.h"
#include "support/PdfTools.h"
#include "weighing/SheetFill.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace zentrova;

using test::ToolRun;

namespace {

// A row of a grid as the sheet saves it: its label and its numbers.
struct Row {
    const char* label;
    const char* a;
    const char* b;
    const char* c;
};

// What a stored weighing holds besides its type.
struct Weighing {
    // read and tare of the left, right and nose (or tail) wheels
    std::vector<std::pair<const char*, const char*>> scales{{"300", "0"}, {"300", "0"}, {"100", "0"}};
    std::vector<Row> corrections;                              // mass, arm, moment
    std::vector<std::pair<const char*, const char*>> envelope; // X, mass
    std::vector<Row> loading;                                  // arm, mass, moment from row 2 on
};

// Weighings stored with their grid files, and the tool run on their
// database once the test's own connection is closed: the tool's
// embedded engine keeps its locks in a folder of its own.
class WeighingShow : public test::StoredWeighings {
protected:
    static void setRow(GridModel& g, int row, const Row& r)
    {
        g.setText(0, row, QString::fromUtf8(r.label));
        g.setText(1, row, QString::fromUtf8(r.a));
        g.setText(2, row, QString::fromUtf8(r.b));
        g.setText(3, row, QString::fromUtf8(r.c));
    }

    QString storeWeighing(const TTypePesee& t, const Weighing& w)
    {
        TPesee p = weighingOfType(t, storeType(t));

        GridModel scale = makeScaleGrid();
        long double measured = 0;
        for (int row = 1; row <= 3; ++row) {
            const auto [read, tare] = w.scales[row - 1];
            scale.setText(1, row, read);
            scale.setText(2, row, tare);
            const long double net = QString(read).toDouble() - QString(tare).toDouble();
            scale.setText(3, row, QString::number(double(net), 'f', 2));
            measured += net;
        }
        p.PESEE_MASSE = QString::number(double(measured), 'f', 2);
        p.PESEE_GRID_PESEE = gridFile(scale, "scale.bin");

        GridModel corrections = makeCorrectionsGrid();
        for (const Row& r : w.corrections) {
            const int row = corrections.rowCount() - 1;
            corrections.insertRow(row);
            setRow(corrections, row, r);
        }
        p.PESEE_GRID_CORRECT = gridFile(corrections, "corrections.bin");

        GridModel envelope = makeEnvelopeGrid();
        for (const auto& [x, y] : w.envelope)
            test::appendEnvelopePoint(envelope, x, y);
        p.PESEE_GRID_EVELOP = gridFile(envelope, "envelope.bin");

        GridModel loading = makeLoadingGrid();
        int row = 2;
        for (const Row& r : w.loading)
            setRow(loading, row++, r);
        p.PESEE_GRID_EXEMPLE = gridFile(loading, "loading.bin");

        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        return p.PESEE_ID;
    }

    // The sheet as the screen fills it, in this process.
    std::pair<WeighingSheet, SheetFillResult> openInProcess(const QString& id)
    {
        bool trtok = false;
        const TPesee p = dm->GetPeseeById(id, 0, true, trtok);
        EXPECT_TRUE(trtok);
        EXPECT_EQ(p.PESEE_ID, id);
        WeighingSheet s;
        const SheetFillResult r = fillSheet(s, p, QDate(2026, 1, 2));
        return {std::move(s), r};
    }

    ToolRun show(const QString& id)
    {
        dm->closeConnection();
        return test::runTool({"weighing", "show", "--database", db, id});
    }

    // The one object the tool printed, failing the test when the output is
    // anything else.
    static QJsonObject printed(const ToolRun& run)
    {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
        EXPECT_TRUE(doc.isObject()) << run.out.toStdString();
        return doc.object();
    }

    static void expectSameAsSheet(const QJsonObject& json, const WeighingSheet& s, const SheetFillResult& r)
    {
        EXPECT_EQ(json["STMasseMesuree"].toString(), s.STMasseMesuree);
        EXPECT_EQ(json["STCalcul1"].toString(), s.STCalcul1);
        EXPECT_EQ(json["StCalcul2"].toString(), s.StCalcul2);
        EXPECT_EQ(json["STMasseVide"].toString(), s.STMasseVide);
        EXPECT_EQ(json["STDrefcorr"].toString(), s.STDrefcorr);
        EXPECT_EQ(json["STchargeutile"].toString(), s.STchargeutile);
        const GridModel& d = s.AdvStringGridDevis;
        const int totals = d.rowCount() - 1;
        const QJsonObject loading = json["loading"].toObject();
        EXPECT_EQ(loading["arm"].toString(), d.text(1, totals));
        EXPECT_EQ(loading["mass"].toString(), d.text(2, totals));
        EXPECT_EQ(loading["moment"].toString(), d.text(3, totals));
        if (r.formulaWarning) {
            EXPECT_EQ(json["formulaError"].toString(), *r.formulaWarning);
        } else {
            EXPECT_TRUE(json["formulaError"].isNull());
        }
        if (s.chart.inEnvelope) {
            EXPECT_EQ(json["inEnvelope"], QJsonValue(*s.chart.inEnvelope));
        } else {
            EXPECT_TRUE(json["inEnvelope"].isNull());
        }
    }

    static TTypePesee standard(const QString& label)
    {
        for (const TTypePesee& t : standardWeighingTypes(QString()))
            if (t.TYPEPESEE_LIB == label)
                return t;
        ADD_FAILURE() << "no standard type " << label.toStdString();
        return {};
    }

    // The Warrior's tricycle weighing worked by hand: wheels 300 + 310 +
    // 120 kg net (tares 5.5 and 2.4 on the main wheels), arms 0.787 m at
    // the nose and 2.786 m at the main gear.
    static Weighing warrior()
    {
        Weighing w;
        w.scales = {{"305.5", "5.5"}, {"312.4", "2.4"}, {"120", "0"}};
        return w;
    }
};

} // namespace

TEST_F(WeighingShow, EveryStandardTypeShowsWhatTheSheetShows)
{
    Weighing w;
    w.corrections = {{"Extincteur", "-20", "2", "-40"}};
    w.envelope = {{"100", "680"}, {"3000", "680"}, {"3000", "1200"}, {"100", "1200"}};
    w.loading = {{"Carburant", "2.4", "50", "120"}};
    std::vector<std::pair<QString, std::pair<WeighingSheet, SheetFillResult>>> stored;
    for (const TTypePesee& t : standardWeighingTypes(dm->ModeleDir)) {
        const QString id = storeWeighing(t, w);
        stored.emplace_back(id, openInProcess(id));
    }
    dm->closeConnection();
    for (const auto& [id, opened] : stored) {
        SCOPED_TRACE("weighing " + id.toStdString());
        const auto& [sheet, fill] = opened;
        const QJsonObject json = printed(show(id));
        expectSameAsSheet(json, sheet, fill);
        // Each of them computes and draws: the comparison is not between
        // two empty sheets.
        EXPECT_EQ(json["STMasseVide"].toString(), "680.00");
        EXPECT_FALSE(json["STCalcul1"].toString().isEmpty());
        EXPECT_FALSE(json["inEnvelope"].isNull());
    }
}

TEST_F(WeighingShow, ATricycleWeighingWorkedByHand)
{
    struct Case {
        const char* what;
        std::vector<Row> corrections;
        std::vector<Row> loading;
        std::vector<std::pair<const char*, const char*>> envelope;
        const char* emptyMass;
        const char* emptyArm;
        const char* payload;
        const char* loadingArm;
        const char* loadingMass;
        const char* loadingMoment;
        std::optional<bool> inEnvelope;
    };
    // MO = 120 × 0.787 + 610 × 2.786 = 1793.90 mkg over M = 730 kg: 2.4574 m.
    // With −45 kg at 2.41 m: 685 kg at (1793.90 − 108.45) / 685 = 2.4605 m.
    // Loaded with 60 kg at 2.41 m and 80 kg at 2.05 m: 825 kg and
    // 1685.45 + 144.60 + 164.00 = 1994.05 mkg, at 2.4170 m (the corrected
    // moment, not 2.4605 × 685 = 1685.44).
    const std::vector<Row> corrected{{"Extincteur", "-45", "2.41", "-108.45"}};
    const std::vector<Row> loaded{{"Carburant", "2.41", "60", "144.6"}, {"Passagers AV", "2.05", "80", "164"}};
    const Case cases[] = {
        {"as weighed", {}, {}, {}, "730.00", "2.4574", "470.00", "2.4574", "730.00", "1793.90", std::nullopt},
        {"corrected and loaded, inside",
         corrected,
         loaded,
         {{"2.05", "650"}, {"2.60", "650"}, {"2.60", "1150"}, {"2.05", "1150"}},
         "685.00",
         "2.4605",
         "515.00",
         "2.4170",
         "825.00",
         "1994.05",
         true},
        {"corrected and loaded, aft of the envelope",
         corrected,
         loaded,
         {{"2.05", "650"}, {"2.40", "650"}, {"2.40", "1150"}, {"2.05", "1150"}},
         "685.00",
         "2.4605",
         "515.00",
         "2.4170",
         "825.00",
         "1994.05",
         false},
    };
    std::vector<QString> ids;
    for (const Case& c : cases) {
        Weighing w = warrior();
        w.corrections = c.corrections;
        w.loading = c.loading;
        w.envelope = c.envelope;
        ids.push_back(storeWeighing(standard("PA28-161 Warrior"), w));
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const QJsonObject json = printed(show(ids[i]));
        EXPECT_EQ(json["STMasseMesuree"].toString(), "730.00");
        EXPECT_EQ(json["STCalcul1"].toString(), "1793.9000");
        EXPECT_EQ(json["StCalcul2"].toString(), "2.4574");
        EXPECT_EQ(json["STMasseVide"].toString(), c.emptyMass);
        EXPECT_EQ(json["STDrefcorr"].toString(), c.emptyArm);
        EXPECT_EQ(json["STchargeutile"].toString(), c.payload);
        const QJsonObject loading = json["loading"].toObject();
        EXPECT_EQ(loading["arm"].toString(), c.loadingArm);
        EXPECT_EQ(loading["mass"].toString(), c.loadingMass);
        EXPECT_EQ(loading["moment"].toString(), c.loadingMoment);
        EXPECT_TRUE(json["formulaError"].isNull());
        EXPECT_EQ(json["inEnvelope"], c.inEnvelope ? QJsonValue(*c.inEnvelope) : QJsonValue()) << c.what;
    }
}

// A pair the engine cannot evaluate leaves the results empty and says why,
// while the corrected mass stays; the message is part of the object, not a
// box on the output. No arm comes out of it anywhere: the sheet, the object
// and the printed report leave the arm, the moments made from it, the
// loading point and its verdict empty, where an arm of 0 used to give
// "0.0000", or the fuel's moment over the mass.
TEST_F(WeighingShow, AFailedFormulaLeavesEveryArmEmptyAndKeepsTheCorrectedMass)
{
    TParam param;
    param.BAL_TYPE = "Balance plateaux AeroPes 3";
    ASSERT_TRUE(dm->UpdateParam(param, true));
    TTypePesee t = standard("PA28-161 Warrior");
    t.TYPEPESEE_FORMUL4 = "MO Vide=N.A+(D+G).Q";
    Weighing w = warrior();
    w.corrections = {{"Extincteur", "-45", "2.41", "-108.45"}};
    w.envelope = {{"2.05", "650"}, {"2.60", "650"}, {"2.60", "1150"}, {"2.05", "1150"}};
    w.loading = {{"Carburant", "2.41", "60", "144.6"}};
    const QString id = storeWeighing(t, w);
    const auto [sheet, fill] = openInProcess(id);
    ASSERT_TRUE(fill.formulaWarning);

    const QJsonObject json = printed(show(id));
    expectSameAsSheet(json, sheet, fill);
    EXPECT_EQ(json["formulaError"].toString(), *fill.formulaWarning);
    const QString pdf = scratch.path("failed.pdf");
    const ToolRun report = test::runTool({"report", "--database", db, id, pdf});
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();

    // Page one as printed, line by line: a table line is its label and the
    // numbers after it (mass, arm, moment), the result boxes one line.
    QStringList lines;
    for (const QString& line : test::pdfText(pdf, 1).split('\n'))
        lines << line.simplified();
    const QRegularExpression number(R"(^-?[0-9]+(\.[0-9]+)?$)");
    const auto printedRow = [&](const QString& label) {
        for (const QString& line : lines) {
            if (line != label && !line.startsWith(label + ' '))
                continue;
            const QStringList after = line.mid(label.size()).split(' ', Qt::SkipEmptyParts);
            if (std::all_of(after.begin(), after.end(), [&](const QString& t) { return number.match(t).hasMatch(); }))
                return QStringList{after.value(0), after.value(1), after.value(2)}.join('|');
        }
        return QStringLiteral("not printed: ") + label;
    };
    QRegularExpressionMatch boxes;
    for (const QString& line : lines)
        if (const QRegularExpressionMatch m =
                QRegularExpression(
                    R"(^Masse à vide \(kg\): (\S*) Bras de levier \(m\):(?: (\S+))? Charge utile \(kg\): (\S*)$)")
                    .match(line);
            m.hasMatch())
            boxes = m;
    ASSERT_TRUE(boxes.hasMatch()) << lines.join('\n').toStdString();

    struct Figures {
        QString emptyMass, payload, emptyArm;
        QString weighed; // the aircraft as weighed in the corrections: mass|arm|moment
        QString empty;   // the empty aircraft in the loading example
        QString loaded;  // the loading example's total
        bool verdict = false;
    };
    const auto row = [](const GridModel& g, int r, std::array<int, 3> cols) {
        return QStringList{g.text(cols[0], r), g.text(cols[1], r), g.text(cols[2], r)}.join('|');
    };
    const auto jsonRow = [](const QJsonValue& rows, int r, std::array<int, 3> cols) {
        const QJsonArray cells = rows.toArray().at(r - 1).toArray();
        return QStringList{cells.at(cols[0]).toString(), cells.at(cols[1]).toString(), cells.at(cols[2]).toString()}
            .join('|');
    };
    const GridModel& c = sheet.AdvStringGridCorrection;
    const GridModel& d = sheet.AdvStringGridDevis;
    const int loadedRow = d.rowCount() - 1;
    const std::array<int, 3> massArmMoment{1, 2, 3}, loadingOrder{2, 1, 3};
    const QPair<const char*, Figures> seen[] = {
        {"sheet",
         {sheet.STMasseVide, sheet.STchargeutile, sheet.STDrefcorr, row(c, 1, massArmMoment), row(d, 1, loadingOrder),
          row(d, loadedRow, loadingOrder), sheet.chart.inEnvelope.has_value()}},
        {"weighing show",
         {json["STMasseVide"].toString(), json["STchargeutile"].toString(), json["STDrefcorr"].toString(),
          jsonRow(json["AdvStringGridCorrection"], 1, massArmMoment),
          jsonRow(json["AdvStringGridDevis"], 1, loadingOrder),
          jsonRow(json["AdvStringGridDevis"], loadedRow, loadingOrder), !json["inEnvelope"].isNull()}},
        {"report",
         {boxes.captured(1), boxes.captured(3), boxes.captured(2), printedRow("Valeurs lues"),
          printedRow("Masse à vide"), printedRow("Total"),
          lines.join(' ').contains("Centrage dans") || lines.join(' ').contains("Centrage HORS")}},
    };
    // 730 kg weighed less 45 kg of fuel; 60 kg loaded.
    for (const auto& [where, f] : seen) {
        SCOPED_TRACE(where);
        EXPECT_EQ(f.emptyMass, "685.00");
        EXPECT_EQ(f.payload, "515.00");
        EXPECT_EQ(f.emptyArm, "");
        EXPECT_EQ(f.weighed, "730.00||");
        EXPECT_EQ(f.empty, "685.00||");
        EXPECT_EQ(f.loaded, "745.00||");
        EXPECT_FALSE(f.verdict);
    }
    EXPECT_EQ(json["StCalcul2"].toString(), "");
    EXPECT_EQ(printedRow("Bras de levier par rapport à la référence (m)"), "||");
    EXPECT_TRUE(lines.contains("Bras de levier Dcg=MO vide / Masse à vide =")) << lines.join('\n').toStdString();
    // The fuel keeps the moment of its own arm.
    EXPECT_EQ(printedRow("Extincteur"), "-45.00|2.4100|-108.45");
}

// Figures worked from grids that could not be read would be taken for the
// weighing's own: both commands name the grid, print nothing and exit 1,
// unless told to go on; then what they print says which grids are missing.
TEST_F(WeighingShow, GridsThatCannotBeReadStopBothCommandsUnlessAllowed)
{
    TParam param;
    param.BAL_TYPE = "Balance plateaux AeroPes 3";
    ASSERT_TRUE(dm->UpdateParam(param, true));
    Weighing w = warrior();
    w.corrections = {{"Extincteur", "-45", "2.41", "-108.45"}};
    const QString id = storeWeighing(standard("PA28-161 Warrior"), w);
    admin({"UPDATE TBPESEE SET PESEE_GRID_CORRECT = 'TPF0 cut short' WHERE PESEE_ID = " + id});
    dm->closeConnection();
    const QString pdf = scratch.path("damaged.pdf");
    const QString refusal =
        "zentrova-tool: weighing " + id + " has grids that cannot be read; --allow-damaged shows it without them\n";

    for (const QStringList& command : {QStringList{"weighing", "show"}, QStringList{"report"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const QStringList tail = command.size() > 1 ? QStringList{id} : QStringList{id, pdf};
        const ToolRun run = test::runTool(command + QStringList{"--database", db} + tail);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains("Fichier de grille invalide")) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(refusal)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }

    const ToolRun shown = test::runTool({"weighing", "show", "--allow-damaged", "--database", db, id});
    const QJsonObject json = printed(shown);
    EXPECT_EQ(json["unreadableGrids"].toArray(), QJsonArray{"Corrections"});
    EXPECT_EQ(json["STMasseMesuree"].toString(), "730.00");
    EXPECT_TRUE(shown.err.contains("Fichier de grille invalide")) << shown.err.toStdString();

    const ToolRun report = test::runTool({"report", "--database", db, "--allow-damaged", id, pdf});
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    EXPECT_TRUE(test::pdfText(pdf, 1).simplified().contains("Grilles illisibles : Corrections"));
}

// A grid that cannot be written whole to the tool's working file (a full
// folder) is not an empty grid: the tool says so and exits 1, and prints no
// figures worked without it.
TEST_F(WeighingShow, AGridThatCannotBeWrittenToItsWorkingFileIsAnError)
{
    const QString id = storeWeighing(standard("PA28-161 Warrior"), warrior());
    bool trtok = false;
    TPesee p = dm->GetPeseeById(id, 0, true, trtok);
    ASSERT_TRUE(trtok);
    GridModel inventory(5, 3);
    inventory.setText(0, 1, QString(4 * 1024 * 1024, 'x'));
    p.PESEE_GRID_INVENTAIRE = gridFile(inventory, "inventory.bin");
    ASSERT_TRUE(dm->UpdatePeseeById(p, "update"));
    dm->closeConnection();

    // The embedded engine's lock table takes a megabyte of the limit.
    const ToolRun run = test::runToolThrough({"sh", "-c", "ulimit -f 6144; exec \"$0\" \"$@\""},
                                             {"weighing", "show", "--database", db, id});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.contains("Impossible d'écrire le fichier ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith("weighing " + id + " could not be read\n")) << run.err.toStdString();
}

// Without --database the tool opens what the user's param.ini names, and
// leaves the working files of the user's data folder alone: a sheet open on
// the same weighing keeps its inventory in one of them.
TEST_F(WeighingShow, WithoutDatabaseTheUsersParamIniIsFollowed)
{
    const QString id = storeWeighing(standard("PA28-161 Warrior"), warrior());
    dm->closeConnection();
    const QString data = scratch.path("home/.local/share/zentrova2");
    ASSERT_TRUE(QDir().mkpath(data + "/bin"));
    ASSERT_TRUE(ParamIni::write(data, "LOCAL", "127.0.0.1", db, "SYSDBA"));
    const QString inventory = data + "/bin/inventaire_" + id + ".bin";
    test::writeFile(inventory, "edited on the open sheet");

    const ToolRun run = test::runToolAtHome(scratch, {"weighing", "show", id});
    const QJsonObject json = printed(run);
    EXPECT_EQ(json["STDrefcorr"].toString(), "2.4574");
    EXPECT_EQ(test::readFile(inventory), "edited on the open sheet");
    EXPECT_EQ(QDir(data + "/bin").entryList(QDir::Files), QStringList{"inventaire_" + id + ".bin"});

    // A param.ini naming a database that is not there is the missing
    // database of the user.
    ASSERT_TRUE(ParamIni::write(data, "LOCAL", "127.0.0.1", scratch.path("gone.fdb"), "SYSDBA"));
    const ToolRun gone = test::runToolAtHome(scratch, {"weighing", "show", id});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_TRUE(gone.err.contains("gone.fdb")) << gone.err.toStdString();
}

TEST_F(WeighingShow, MissingWeighingOrDatabaseIsOneLineAndExitOne)
{
    const QString id = storeWeighing(standard("PA28-161 Warrior"), warrior());
    dm->closeConnection();
    struct Case {
        const char* what;
        QStringList args;
        const char* named; // what the line names
    };
    const Case cases[] = {
        {"no such weighing", {"weighing", "show", "--database", db, "999"}, "999"},
        {"no such database", {"weighing", "show", "--database", scratch.path("nope.fdb"), id}, "nope.fdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = test::runTool(c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith('\n'));
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(scratch.path("nope.fdb")));
}

// A read the store refuses shows its box, which the default service writes
// on the error stream: nothing but the object ever reaches the output.
TEST_F(WeighingShow, AStoreBoxNeverReachesTheOutput)
{
    const QString id = storeWeighing(standard("PA28-161 Warrior"), warrior());
    dm->closeConnection();
    // An account that holds no role here reads nothing.
    qputenv("ISC_USER", "INCONNU");
    const ToolRun run = test::runTool({"weighing", "show", "--database", db, id});
    qunsetenv("ISC_USER");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.contains("no permission for SELECT")) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith("weighing " + id + " could not be read\n")) << run.err.toStdString();
}

TEST(WeighingShowUsage, WrongWordsAreAUsageError)
{
    const QStringList cases[] = {
        {"weighing"},
        {"weighing", "list"},
        {"weighing", "show"},
        {"weighing", "show", "abc"},
        {"weighing", "show", "-1"},
        {"weighing", "show", "1", "2"},
        {"weighing", "show", "1", "--database"},
        {"weighing", "show", "--base", "x", "1"},
        {"weighing", "show", "--database", "a.fdb", "--database", "b.fdb", "1"},
    };
    for (const QStringList& args : cases) {
        const ToolRun run = test::runTool(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains("usage: zentrova-tool weighing show")) << run.err.toStdString();
    }
}
