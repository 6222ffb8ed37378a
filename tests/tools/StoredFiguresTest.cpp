#include "ToolRun.h"
#include "weighing/SheetFixture.h"
#include "weighing/StoredWeighings.h"

#include "engine/NumberText.h"
#include "report/ReportPrinting.h"
#include "store/StandardTypes.h"
#include "support/PdfTools.h"
#include "support/QtPrinters.h"
#include "weighing/SheetFill.h"
#include "weighing/SheetSave.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <array>

using namespace zentrova;

namespace {

// A weighing as an operator types it on a new sheet: the scale readings
// first, then the corrections, the envelope and the loading example.
struct Typed {
    const char* what;
    const char* type;                                          // a standard type
    std::array<std::pair<const char*, const char*>, 3> scales; // read and tare: left, right, nose or tail
    std::vector<std::array<const char*, 3>> corrections;       // label, mass, arm
    std::vector<std::pair<const char*, const char*>> envelope; // X, mass
    std::vector<std::pair<const char*, const char*>> loading;  // arm, mass of the rows from "Carburant" on
    // What the hand gives for the weighing as read and as corrected:
    // "Valeurs lues" mass, arm and moment, then "Valeurs corrigées".
    std::array<const char*, 6> worked;
};

// The weighing of the PA28 whose figures changed on reopening: 837.20 kg
// read, MO = 219.80 × 0.787 + 617.40 × 2.786 = 1893.059 mkg, so 2.26118 m
// (shown 2.2612) and a read moment of 1893.06, not 837.20 × 2.2612 =
// 1893.08; 21.5 kg of fuel at 2.424 m taken off: 815.70 kg and
// 1893.059 − 52.116 = 1840.943 mkg at 2.25689 m.
const Typed kWeighings[] = {
    {"PA28 with the fuel present taken off",
     "PA28-161 Warrior",
     {{{"312.4", "2.4"}, {"309.8", "2.4"}, {"221.6", "1.8"}}},
     {{"Carburant présent", "-21.5", "2.424"}},
     {{"2.05", "650"}, {"2.40", "650"}, {"2.40", "1055"}, {"2.16", "1055"}, {"2.05", "880"}},
     {{"2.413", "68.4"}, {"2.045", "154.5"}, {"3.00", "77"}, {"3.627", "12.3"}},
     {"837.20", "2.2612", "1893.06", "815.70", "2.2569", "1840.94"}},
    {"PA28 with two corrections, one added",
     "PA28-181 Archer III",
     {{{"355.65", "3.15"}, {"351.05", "3.15"}, {"228.35", "1.85"}}},
     {{"Extincteur", "2.35", "1.372"}, {"Huile au-dessus du plein", "-3.62", "0.834"}},
     {{"2.06", "700"}, {"2.36", "700"}, {"2.36", "1156.66"}, {"2.21", "1156.66"}, {"2.06", "950"}},
     {{"2.413", "136.8"}, {"2.045", "171.25"}, {"3.00", "0"}, {"3.627", "22.65"}},
     // MO = 226.50 × 0.787 + 700.40 × 2.786 = 2129.5699 over 926.90 kg:
     // 2.297519 m; + 3.2242 − 3.01908 gives 2129.77502 mkg over 925.63 kg.
     {"926.90", "2.2975", "2129.57", "925.63", "2.3009", "2129.78"}},
    {"DA40 in arms",
     "Diamond DA40",
     {{{"431.7", "3.6"}, {"428.35", "3.6"}, {"219.45", "2.05"}}},
     {{"Tapis de sol", "-1.85", "2.317"}},
     {{"2.40", "780"}, {"2.46", "980"}, {"2.59", "1200"}, {"2.40", "1200"}},
     {{"2.63", "112.4"}, {"2.30", "164.3"}, {"3.25", "60.7"}, {"3.65", "18.2"}},
     // MO = 217.40 × 0.98 + 428.10 × 2.735 + 424.75 × 2.735 = 2545.59675
     // over 1070.25 kg: 2.378507 m; − 4.28645 gives 2541.3103 over 1068.40.
     {"1070.25", "2.3785", "2545.60", "1068.40", "2.3786", "2541.31"}},
    {"Aquila in moments",
     "Aquila AT01",
     {{{"241.85", "1.3"}, {"238.6", "1.3"}, {"114.95", "0.8"}}},
     {{"Housse de verrière", "-2.35", "0.655"}},
     {{"230", "540"}, {"300", "540"}, {"390", "750"}, {"270", "750"}},
     {{"0.325", "45.2"}, {"0.515", "81.5"}, {"1.3", "4.6"}},
     // MO = 114.15 × −0.830 + 240.55 × 0.770 + 237.30 × 0.770 = 273.2 over
     // 592.00 kg: 0.461486 m; − 1.53925 gives 271.66075 over 589.65 kg.
     {"592.00", "0.4615", "273.20", "589.65", "0.4607", "271.66"}},
};

// Every figure the sheet shows, named: its results, every cell of the
// scale, corrections and loading grids, the chart's bounds and the verdict.
// The bounds are boxes the operator types in, shown as they were typed
// until the store gives them back with its own decimals: their values are
// compared.
QStringList figures(const WeighingSheet& s)
{
    QStringList f{"STMasseMesuree " + s.STMasseMesuree, "STCalcul1 " + s.STCalcul1,
                  "StCalcul2 " + s.StCalcul2,           "STMasseVide " + s.STMasseVide,
                  "STDrefcorr " + s.STDrefcorr,         "STchargeutile " + s.STchargeutile};
    for (const QString* bound : {&s.EditXmin, &s.EditXmax, &s.EditYmin, &s.EditYmax})
        f << "bound " + FormateNombre(*bound, "%.4f");
    const std::pair<const char*, const GridModel*> grids[] = {
        {"scale", &s.AdvStringGrid1}, {"corrections", &s.AdvStringGridCorrection}, {"loading", &s.AdvStringGridDevis}};
    for (const auto& [name, grid] : grids)
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->colCount(); ++c)
                f << QStringLiteral("%1(%2,%3) ").arg(name).arg(c).arg(r) + grid->text(c, r);
    f << QStringLiteral("inEnvelope %1").arg(s.chart.inEnvelope ? int(*s.chart.inEnvelope) : -1);
    return f;
}

// Page one of a report, its lines with their spaces squeezed.
QStringList pageOne(const QString& pdf)
{
    QStringList lines;
    for (const QString& line : test::pdfText(pdf, 1).split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

QStringList jsonRows(const QJsonValue& rows)
{
    QStringList texts;
    for (const QJsonValue& row : rows.toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

QStringList gridRows(const GridModel& g)
{
    QStringList texts;
    for (int r = 1; r < g.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.colCount(); ++c)
            cells << g.text(c, r);
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

class StoredFigures : public test::StoredWeighings {
protected:
    static TTypePesee standard(const char* label)
    {
        for (const TTypePesee& t : standardWeighingTypes(QString()))
            if (t.TYPEPESEE_LIB == QString::fromUtf8(label))
                return t;
        ADD_FAILURE() << "no standard type " << label;
        return {};
    }

    // A new weighing of the type opened on a sheet, as "+" of the register
    // does, and typed in as the screen hands each edit to the sheet.
    std::pair<TPesee, WeighingSheet> typeIn(const Typed& w)
    {
        const QString typeId = storeType(standard(w.type));
        bool trtok = false;
        TPesee p = weighingOfType(dm->GetTypePeseeById(typeId, 0, true, trtok), typeId);
        EXPECT_TRUE(trtok);
        p.TYPEPESEE = dm->GetTypePeseeById(typeId, 0, true, trtok);
        p.AVION_IMMAT = "F-GKEP";
        p.AVION_TYPE = "PA28";
        p.AVION_MTOW = "1200.00";
        WeighingSheet s;
        fillSheet(s, p, today);

        for (int row = 1; row <= 3; ++row) {
            const auto [read, tare] = w.scales[row - 1];
            EXPECT_EQ(test::typeInto(s.AdvStringGrid1, 1, row, read,
                                     [&s](int c, int r) { return s.AdvStringGrid1EditCellDone(c, r); }),
                      std::nullopt);
            s.AdvStringGrid1.setText(2, row, tare);
            s.AdvStringGrid1EditCellDone(2, row);
        }
        const auto correctionDone = [&s](int c, int r) { return s.AdvStringGridCorrectionEditCellDone(c, r); };
        for (const auto& [label, mass, arm] : w.corrections) {
            const std::optional<CellPosition> at = s.ButtonAddCorrectionClick();
            EXPECT_TRUE(at);
            if (!at)
                break;
            s.AdvStringGridCorrection.setText(0, at->row, QString::fromUtf8(label));
            EXPECT_EQ(test::typeInto(s.AdvStringGridCorrection, 1, at->row, mass, correctionDone), std::nullopt);
            EXPECT_EQ(test::typeInto(s.AdvStringGridCorrection, 2, at->row, arm, correctionDone), std::nullopt);
        }
        for (const auto& [x, mass] : w.envelope)
            test::addEnvelope(s, {{x, mass}});
        const auto loadingDone = [&s](int c, int r) { return s.AdvStringGridDevisEditCellDone(c, r); };
        int row = 2;
        for (const auto& [arm, mass] : w.loading) {
            EXPECT_EQ(test::typeInto(s.AdvStringGridDevis, 1, row, arm, loadingDone), std::nullopt);
            EXPECT_EQ(test::typeInto(s.AdvStringGridDevis, 2, row, mass, loadingDone), std::nullopt);
            ++row;
        }
        return {p, std::move(s)};
    }

    // "Enregistrer": the record and its grid files, inserted.
    QString save(const WeighingSheet& s, const TPesee& current)
    {
        TPesee p = recordFromSheet(s, current, dm->appworkdir);
        EXPECT_TRUE(writeWorkingGrids(s, p));
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        return p.PESEE_ID;
    }

    std::pair<TPesee, WeighingSheet> reopen(const QString& id)
    {
        bool trtok = false;
        const TPesee p = dm->GetPeseeById(id, 0, true, trtok);
        EXPECT_TRUE(trtok);
        WeighingSheet s;
        const SheetFillResult r = fillSheet(s, p, today);
        EXPECT_EQ(r.formulaWarning, std::nullopt);
        EXPECT_TRUE(r.gridErrors.isEmpty());
        return {p, std::move(s)};
    }

    // "Imprimer" of a sheet open on the weighing p.
    QString print(const WeighingSheet& s, const TPesee& p, const QString& name)
    {
        const QString pdf = scratch.path(name);
        EXPECT_TRUE(writeWeighingReport(*dm, s, reportInputs(p), pdf)) << name.toStdString();
        return pdf;
    }

    const QDate today{2026, 1, 2};
};

} // namespace

// A weighing gives the same figures typed, reopened, printed and shown by
// the tool, and its read moment is the empty-mass moment of the formula.
TEST_F(StoredFigures, TheSameWeighingShowsTheSameFiguresEverywhere)
{
    TParam param;
    param.BAL_TYPE = "Balance plateaux AeroPes 3";
    param.BAL_SN = "SN-48213";
    ASSERT_TRUE(dm->UpdateParam(param, true));

    struct Stored {
        QString id;
        QStringList typedFigures;
        QStringList corrections, loading;
        QStringList typedPage, reopenedPage;
    };
    std::vector<Stored> stored;
    for (const Typed& w : kWeighings) {
        SCOPED_TRACE(w.what);
        auto [p, typed] = typeIn(w);
        const GridModel& c = typed.AdvStringGridCorrection;
        const int totals = c.rowCount() - 1;
        EXPECT_EQ(QStringList({c.text(1, 1), c.text(2, 1), c.text(3, 1), c.text(1, totals), c.text(2, totals),
                               c.text(3, totals)}),
                  QStringList({w.worked[0], w.worked[1], w.worked[2], w.worked[3], w.worked[4], w.worked[5]}));
        // The read moment is the formula's empty-mass moment to the digits
        // it shows, and the loading example starts from the corrected one.
        EXPECT_EQ(c.text(3, 1), FormateNombre(typed.STCalcul1, "%.2f"));
        EXPECT_EQ(typed.AdvStringGridDevis.text(3, 1), c.text(3, totals));
        EXPECT_EQ(typed.AdvStringGridDevis.text(1, 1), typed.STDrefcorr);
        EXPECT_TRUE(typed.chart.inEnvelope.has_value());

        Stored s;
        s.typedFigures = figures(typed);
        s.corrections = gridRows(typed.AdvStringGridCorrection);
        s.loading = gridRows(typed.AdvStringGridDevis);
        s.typedPage = pageOne(print(typed, p, "typed.pdf"));
        s.id = save(typed, p);

        const auto [storedRecord, reopened] = reopen(s.id);
        EXPECT_EQ(figures(reopened), s.typedFigures);
        // The reopened grids are the stored ones, to the byte.
        EXPECT_TRUE(saveContent(reopened, storedRecord, dm->appworkdir).grids ==
                    saveContent(typed, recordFromSheet(typed, p, dm->appworkdir), dm->appworkdir).grids);
        s.reopenedPage = pageOne(print(reopened, storedRecord, "reopened.pdf"));
        EXPECT_EQ(s.reopenedPage, s.typedPage);
        const QString readLine = QStringLiteral("Valeurs lues %1 %2 %3").arg(w.worked[0], w.worked[1], w.worked[2]);
        EXPECT_TRUE(s.typedPage.contains(readLine)) << s.typedPage.join('\n').toStdString();
        stored.push_back(std::move(s));
    }

    dm->closeConnection();
    for (size_t i = 0; i < stored.size(); ++i) {
        const Stored& s = stored[i];
        SCOPED_TRACE(kWeighings[i].what);
        const test::ToolRun shown = test::runTool({"weighing", "show", "--database", db, s.id});
        ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(shown.out.toUtf8()).object();
        for (const char* field : {"STMasseMesuree", "STCalcul1", "StCalcul2", "STMasseVide", "STDrefcorr"})
            EXPECT_TRUE(s.typedFigures.contains(field + (" " + json[field].toString()))) << field;
        EXPECT_EQ(jsonRows(json["AdvStringGridCorrection"]), s.corrections);
        EXPECT_EQ(jsonRows(json["AdvStringGridDevis"]), s.loading);

        const QString pdf = scratch.path("tool.pdf");
        const test::ToolRun printed = test::runTool({"report", "--database", db, s.id, pdf});
        ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
        EXPECT_EQ(pageOne(pdf), s.typedPage);
    }
}
