/*
 * Prints weighing reports to PDF files and reads them back to check their text, layout, page count
 * and fonts. A test on paper builds its sheet, settings and inventory with the helpers of
 * ReportSheet.h, passes them through makeWeighingReport() and paintWeighingReport(), then searches
 * what the PDF tools extract. Changes to the sheet must come before makeWeighingReport(), because
 * the painter is handed only its result. Two tests need no PDF: one inspects the report's data
 * after a failed computation, the other the file name made from a registration.
 */
#include "report/ReportFileName.h"
#include "report/ReportPainter.h"
#include "report/ReportSheet.h"
#include "support/PdfTools.h"
#include "support/ScratchFiles.h"

#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace zentrova;
using namespace zentrova::test;

namespace {

// gtest builds a new fixture for each test, so file names may repeat from one test to the next.
// Within a test, a second write() under the same name replaces the earlier PDF, which must have
// been read by then.
class ReportPdf : public ::testing::Test {
protected:
    // Paints the report to a file and returns its path. The check inside is an EXPECT because
    // gtest's ASSERT macros do not compile in a function that returns a value; after a failed
    // paint the caller still gets the path and goes on to read it.
    QString write(const WeighingReport& report, const QString& name = QStringLiteral("report.pdf"))
    {
        const QString pdf = scratch.path(name);
        QPdfWriter writer(pdf);
        // Set before painting starts, since it fixes how many device units the page measures: 600
        // to the inch.
        writer.setResolution(600);
        EXPECT_TRUE(paintWeighingReport(writer, report));
        keepForLooking(pdf);
        return pdf;
    }

    // The line of the page that starts with the label, spaces squeezed.
    static QString lineOf(const QString& page, const QString& label)
    {
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (line.simplified().startsWith(label))
                return line.simplified();
        // An empty string contains none of the texts a caller looks for, so a missing label fails
        // the caller's own check.
        return {};
    }

    Scratch scratch;
};

// Covers page one from title to loading total in three ways: the order of the texts, the width of
// certain gaps, and whole table rows with their figures.
TEST_F(ReportPdf, PageOneHoldsEveryLabelAndValueInOrder)
{
    // reportParam() names no logo, so the test makes one and gives its path. The image must be on
    // disk before the report is painted.
    const QString logo = scratch.path("logo.jpg");
    QImage(115, 100, QImage::Format_RGB32).save(logo, "JPEG");
    TParam param = reportParam();
    param.LOGO_FILENAME = logo;
    const QString pdf = write(makeWeighingReport(reportSheet(), param, {}, reportInventory()));

    EXPECT_EQ(pdfPageCount(pdf), 2);
    // simplified() turns line breaks and runs of spaces into single spaces, so a sub-title still
    // matches when it wraps onto a second line.
    const QString drawn = pdfText(pdf, 1, PdfTextMode::Drawn).simplified();
    // An empty result means that the texts were all found in this order. The figures follow from
    // the fixture: 650 kg at 2.3000 m gives a moment of 1495.0000, and 1495 / 650 gives back the
    // arm of 2.3000.
    EXPECT_EQ(
        firstOutOfOrder(drawn, {"RAPPORT DE PESEE ET DE CENTRAGE AVION",
                                "Arrêté du 22 novembre 1978 relatif aux certificats de navigabilité (CDN) Article 11",
                                "Modèle de document à associer au CDN ou à inclure dans le manuel de vol de "
                                "l'aéronef.",
                                "Balance :",
                                "Balance plateaux AeroPes 3",
                                "SN-48213",
                                "Etalonnée le 15/03/2026",
                                "Appareil Type :",
                                "DR400-120",
                                "Immatriculation :",
                                "F-GKEP",
                                "Date :",
                                "12/11/2026",
                                "Lieu :",
                                "Lognes",
                                "Signature :",
                                "Mise à niveau :",
                                "Longeron de porte horizontal",
                                "Référence :",
                                "Bord d'attaque de l'aile",
                                "Dn=",
                                "2.3000 m",
                                "Dl=",
                                "2.3000 m",
                                "Dr=",
                                "2.3000 m",
                                "Calculs",
                                "Moment à vide",
                                "MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr) = 1495.0000",
                                "Centre de gravité",
                                "Dcg=MO vide / Masse à vide = 2.3000",
                                "Masses mesurées (kg)",
                                "Masse lue (kg)",
                                "Tarre",
                                "Masse nette",
                                "Roue G",
                                "Roue D",
                                "Roue AV",
                                "Masse mesurée M (kg)",
                                "650.00",
                                "Bras de levier par rapport à la référence (m)",
                                "2.3000",
                                "Pesée précédente :",
                                "Date :",
                                "03/04/2022",
                                "M à vide corr (kg) :",
                                "598.50",
                                "Corrections",
                                "Masse (kg)",
                                "Bras de levier (m)",
                                "Moment (mkg)",
                                "Valeurs lues",
                                "Radio retirée",
                                "Masse à vide (kg): 605.00",
                                "Bras de levier (m): 2.2918",
                                "Charge utile (kg): 395.00",
                                "Limites de centrage",
                                "Centrage dans l'enveloppe",
                                "Exemple de chargement",
                                "Masse à vide",
                                "Carburant",
                                "Total"}),
        "")
        << drawn.toStdString();

    // The second sub-title keeps its two double spaces: the gap before "à"
    // and the one after "CDN" are wider than the others of the line.
    const std::vector<PdfWord> words = pdfWords(pdf, 1);
    // Distance between the right edge of one word and the left edge of the next, for the first
    // place where the two words follow each other. Spaces have to be measured this way because
    // extracted text does not tell a wide gap from two spaces.
    const auto gapAfter = [&words](const QString& first, const QString& second) {
        // Written as i + 1 < size() because size() is unsigned: size() - 1 would wrap round to a
        // huge number on an empty page.
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i].text == first && words[i + 1].text == second)
                return words[i + 1].xMin - words[i].xMax;
        // No real gap is expected to be negative, so -1 marks a pair of words that was not found.
        return -1.0;
    };
    // The ordinary space of the same line serves as the yardstick, so the limits below hold for
    // whatever font size the line is printed in. It must be positive before anything is compared
    // with a multiple of it.
    const double single = gapAfter("Modèle", "de");
    ASSERT_GT(single, 0);
    // A double space should measure about 2 × single and an ordinary one about 1 ×. The limits of
    // 1.6 and 1.4 leave room for rounding on either side without letting one pass for the other.
    EXPECT_GT(gapAfter("document", "à"), 1.6 * single);
    EXPECT_GT(gapAfter("CDN", "ou"), 1.6 * single);
    EXPECT_LT(gapAfter("associer", "au"), 1.4 * single);

    const QString page = pdfText(pdf, 1);
    // Each entry is a whole row, so a right figure in the wrong column fails. The rows add up: the
    // net masses 300 + 300 + 50 make 650; 650 - 45 = 605 and 1495.00 - 108.45 = 1386.55; with the
    // fuel, 605 + 60 = 665 and 1386.55 + 144.00 = 1530.55, so the last arm is 1530.55 / 665 =
    // 2.3016.
    const struct {
        const char* label;
        const char* values;
    } lines[] = {
        {"Roue G", "Roue G 300.00 0.00 300.00"},
        {"Roue D", "Roue D 300.00 0.00 300.00"},
        {"Roue AV", "Roue AV 50.00 0.00 50.00"},
        {"Valeurs lues", "Valeurs lues 650.00 2.3000 1495.00"},
        {"Radio retirée", "Radio retirée -45.00 2.4100 -108.45"},
        // The empty aircraft's moment is the corrected one above, not
        // 605.00 × 2.2918 = 1386.54.
        {"Masse à vide", "Masse à vide 605.00 2.2918 1386.55"},
        {"Carburant", "Carburant 60.00 2.4000 144.00"},
        {"Total", "Total 665.00 2.3016 1530.55"},
    };
    for (const auto& l : lines)
        EXPECT_TRUE(page.simplified().contains(QString::fromUtf8(l.values))) << l.label << "\n" << page.toStdString();
    // Looks at one line instead of the whole page, which shows that the empty mass and the useful
    // load are printed side by side.
    EXPECT_TRUE(lineOf(page, "Masse à vide (kg): 605.00").contains("Charge utile (kg): 395.00"));
}

// Checks the inventory on a single page, then on several. In the summary row each mass and moment
// counts as often as its item: 12.50 + 11.20 + 2 × 1.60 = 26.90 and -8.20 + 23.10 + 2 × 3.30 =
// 21.50.
TEST_F(ReportPdf, TheInventoryFollowsOnItsOwnPages)
{
    const QString pdf = write(makeWeighingReport(reportSheet(), reportParam(), {}, reportInventory()));
    EXPECT_FALSE(pdfText(pdf, 1).contains("INVENTAIRE"));
    const QString page = pdfText(pdf, 2);
    EXPECT_EQ(firstOutOfOrder(page.simplified(),
                              {"INVENTAIRE", "Arrêté du 22 novembre 1978", "Modèle de document", "Equipement",
                               "Marque Type", "Nombre", "Masse", "Moment", "Hélice Sensenich 72CK 1 12.50 -8.20",
                               "Démarreur 0 0 0", "Batterie Varta 12V 1 11.20 23.10",
                               "V.H.F. Garmin GTR 225 2 1.60 3.30", "Divers 0 0 0", "Correction globale 26.90 21.50"}),
              "")
        << page.toStdString();

    // An inventory longer than a page goes on over the next ones, each
    // with the title and the column headers, every item once.
    GridModel longer = reportInventory();
    // The row number is worked out again on each pass because the grid grows. Inserting just
    // before the last row keeps that row last and leaves the articles in rising order.
    for (int i = 0; i < 100; ++i) {
        const int row = longer.rowCount() - 1;
        longer.insertRow(row);
        // Padded to three digits so that no label is the beginning of another: a plain "Article 1"
        // would also be counted inside "Article 10" and "Article 100".
        longer.setText(0, row, QStringLiteral("Article %1").arg(i + 1, 3, 10, QLatin1Char('0')));
    }
    const QString long_ = write(makeWeighingReport(reportSheet(), reportParam(), {}, longer), "long.pdf");
    // Page one plus three pages of inventory. An ASSERT, because the loop below asks for pages 2
    // to 4 by number.
    ASSERT_EQ(pdfPageCount(long_), 4);
    QString items;
    for (int p = 2; p <= 4; ++p) {
        const QString text = pdfText(long_, p);
        EXPECT_TRUE(text.contains("INVENTAIRE") && text.contains("Equipement")) << "page " << p;
        items += text;
    }
    // A count of exactly one catches both an item lost at a page break and an item repeated after
    // it.
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(items.count(QStringLiteral("Article %1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
    EXPECT_TRUE(pdfText(long_, 4).contains("Correction globale"));
}

// What the sheet may hold that changes what is printed.
TEST_F(ReportPdf, EdgeCasesOfTheSheet)
{
    // One variation of the standard report: what to change, which texts must then be printed and
    // which must not. The inventory is passed as an optional so that a case can remove it
    // altogether.
    struct Case {
        const char* name;
        std::function<void(WeighingSheet&, TParam&, std::optional<GridModel>&)> change;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {"a failed computation prints the formulas and nothing after them",
         [](WeighingSheet& s, TParam&, std::optional<GridModel>&) {
             // Emptying the two results stands in for a computation that failed. The formulas stay
             // on the sheet, so their text up to the equals sign is still expected.
             s.STCalcul1.clear();
             s.StCalcul2.clear();
         },
         {"MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr) =", "Dcg=MO vide / Masse à vide ="},
         {"= 1495.0000", "Masse à vide = 2"}},
        {"no inventory: its page with the title, no headers, an empty summary",
         [](WeighingSheet&, TParam&, std::optional<GridModel>& inventory) { inventory.reset(); },
         {"INVENTAIRE"},
         {"Equipement", "Hélice", "Correction globale"}},
        {"two variables print two lines",
         [](WeighingSheet& s, TParam&, std::optional<GridModel>&) { s.Lbformul3.clear(); },
         {"Dn=", "Dl="},
         {"Dr="}},
        {"a blank calibration date prints no calibration line",
         [](WeighingSheet&, TParam& p, std::optional<GridModel>&) { p.BAL_DER_ETAL = "  /  /    "; },
         {"Balance :", "SN-48213"},
         {"Etalonnée"}},
        {"an empty calibration date neither",
         [](WeighingSheet&, TParam& p, std::optional<GridModel>&) { p.BAL_DER_ETAL.clear(); },
         {"Balance :"},
         {"Etalonnée"}},
        {"a blank weighing date prints no date, no previous weighing without its date",
         [](WeighingSheet& s, TParam&, std::optional<GridModel>&) {
             s.MaskEditDate = "  /  /    ";
             s.StPrecDate.clear();
         },
         {"Date :"},
         {"/  /", "Pesée précédente", "598.50"}},
        {"a trailing-wheel type labels its third wheel from the scale grid",
         [](WeighingSheet& s, TParam&, std::optional<GridModel>&) { s.AdvStringGrid1.setText(0, 3, "Roue AR"); },
         {"Roue AR"},
         {"Roue AV"}},
        {"a loading point outside the envelope",
         [](WeighingSheet& s, TParam&, std::optional<GridModel>&) {
             // 605 kg empty plus 400 kg of load makes 1005 kg, above the 1000 kg top edge of the
             // envelope. The cell is confirmed and the graph button pressed again because the
             // verdict set up by reportSheet() was reached with a load of 60.
             s.AdvStringGridDevis.setText(2, 2, "400");
             s.AdvStringGridDevisEditCellDone(2, 2);
             s.ButtonGraphClick();
         },
         {"Centrage HORS enveloppe"},
         {"Centrage dans"}},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case, so that no change carries over into the next one.
        WeighingSheet sheet = reportSheet();
        TParam param = reportParam();
        std::optional<GridModel> inventory = reportInventory();
        c.change(sheet, param, inventory);
        const QString pdf = write(makeWeighingReport(sheet, param, {}, inventory), "case.pdf");
        // The inventory takes its page even when there is none to print, so the count stays at two
        // in each case.
        EXPECT_EQ(pdfPageCount(pdf), 2) << c.name;
        // Without a page number the text of the whole document is searched, so an absent text must
        // be missing from the inventory page as well.
        const QString text = pdfText(pdf).simplified();
        for (const QString& p : c.present)
            EXPECT_TRUE(text.contains(p)) << c.name << ": " << p.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(text.contains(a)) << c.name << ": " << a.toStdString();
    }
}

// Words of a page below its bottom margin, in points.
QStringList belowTheMargin(const QString& pdf, int page = 1)
{
    // The page is 297 mm high with a margin of 10 mm, and y is measured from the top: 287 mm /
    // 25.4 × 72 is about 813.5 points. The half point added below keeps rounding from reporting a
    // word that sits right on the limit.
    constexpr double bottomMargin = (297.0 - 10.0) / 25.4 * 72.0;
    QStringList below;
    for (const PdfWord& w : pdfWords(pdf, page))
        if (w.yMax > bottomMargin + 0.5)
            below << w.text;
    return below;
}

// With 22 corrections on top of the one from reportSheet(), the table still has to fit on page one
// without pushing the chart or the loading example below the margin.
TEST_F(ReportPdf, ALongCorrectionsTableStillKeepsPageOneOnItsPage)
{
    WeighingSheet sheet = reportSheet();
    for (int i = 1; i <= 22; ++i) {
        const std::optional<CellPosition> at = sheet.ButtonAddCorrectionClick();
        ASSERT_TRUE(at);
        sheet.AdvStringGridCorrection.setText(0, at->row, QStringLiteral("Équipement retiré %1").arg(i));
        // 22 × -0.5 kg takes 11 kg off the 605 of the standard sheet, hence the 594.00 expected
        // below.
        sheet.AdvStringGridCorrection.setText(1, at->row, QStringLiteral("-0.5"));
        sheet.AdvStringGridCorrectionEditCellDone(1, at->row);
        sheet.AdvStringGridCorrection.setText(2, at->row, QStringLiteral("1.5"));
        sheet.AdvStringGridCorrectionEditCellDone(2, at->row);
    }
    sheet.EditVarExit();
    const QString pdf = write(makeWeighingReport(sheet, reportParam(), {}, std::nullopt));
    // The second page is the inventory's, which is printed even though none is given here.
    EXPECT_EQ(pdfPageCount(pdf), 2);
    const QString text = pdfText(pdf, 1).simplified();
    // The space after the number matters: without it "Équipement retiré 1" would also be found in
    // "Équipement retiré 10" and hide a missing first row.
    for (int i = 1; i <= 22; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Équipement retiré %1 ").arg(i))) << i;
    EXPECT_TRUE(text.contains("Masse à vide (kg): 594.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Limites de centrage"));
    EXPECT_TRUE(text.contains("Total"));
    EXPECT_EQ(belowTheMargin(pdf), QStringList());
}

// Corrections typed in through the sheet, each with its own label.
void addCorrections(WeighingSheet& sheet, int count)
{
    // Returns nothing so that ASSERT_TRUE may be used. A failed ASSERT leaves only this helper;
    // the calling test runs on with the rows added so far.
    for (int i = 1; i <= count; ++i) {
        const std::optional<CellPosition> at = sheet.ButtonAddCorrectionClick();
        ASSERT_TRUE(at);
        sheet.AdvStringGridCorrection.setText(0, at->row, QStringLiteral("Pièce %1").arg(i, 3, 10, QLatin1Char('0')));
        sheet.AdvStringGridCorrection.setText(1, at->row, QStringLiteral("-0.1"));
        sheet.AdvStringGridCorrection.setText(2, at->row, QStringLiteral("1.5"));
        sheet.AdvStringGridCorrectionEditCellDone(2, at->row);
    }
    // Run once after the last row, so that the corrected mass and arm take in the whole table.
    sheet.EditVarExit();
}

// However long the corrections, page one keeps its results, its chart
// with the verdict and the whole loading example; the corrections it
// cannot hold go on over pages of their own before the inventory.
TEST_F(ReportPdf, PageOneKeepsItsResultsWhateverTheCorrections)
{
    // None, two lengths that overflow page one, and one that needs many pages. The masses are
    // small enough to keep the verdict unchanged: 500 × -0.1 kg leaves 555 kg empty and 615 kg
    // loaded at about 2.37 m, still inside the envelope, whose lower edge is at 550 kg.
    for (const int count : {0, 30, 60, 500}) {
        SCOPED_TRACE(count);
        WeighingSheet sheet = reportSheet();
        addCorrections(sheet, count);
        const WeighingReport report = makeWeighingReport(sheet, reportParam(), {}, reportInventory());
        const QString pdf = write(report, "corrections.pdf");
        const int pages = pdfPageCount(pdf);
        const QString one = pdfText(pdf, 1).simplified();
        // The results depend on the number of corrections, so they are taken from the sheet and
        // the report instead of being written out. The fuel row does not depend on it and stays
        // literal.
        for (const QString& expected :
             {QStringLiteral("Masse à vide (kg): ") + sheet.STMasseVide,
              QStringLiteral("Bras de levier (m): ") + sheet.STDrefcorr,
              QStringLiteral("Charge utile (kg): ") + sheet.STchargeutile, QStringLiteral("Limites de centrage"),
              QStringLiteral("Centrage dans l'enveloppe"), QStringLiteral("Exemple de chargement"),
              QStringLiteral("Carburant 60.00 2.4000 144.00"),
              QStringLiteral("Total ") + report.loadingTotal.join(' ')})
            EXPECT_TRUE(one.contains(expected)) << expected.toStdString() << "\n" << one.toStdString();
        for (int p = 1; p <= pages; ++p)
            EXPECT_EQ(belowTheMargin(pdf, p), QStringList()) << "page " << p;

        // Every correction once, in order, the first ones on page one.
        QString corrections;
        // Stops before the last page, which is the inventory's. The space added after each page
        // keeps its last word from running into the first word of the next.
        for (int p = 1; p < pages; ++p)
            corrections += pdfText(pdf, p).simplified() + ' ';
        QStringList labels{QStringLiteral("Valeurs lues"), QStringLiteral("Radio retirée")};
        // The label comes with its three figures, -0.1 × 1.5 = -0.15, so a row torn apart by a
        // page break would not be found.
        for (int i = 1; i <= count; ++i)
            labels << QStringLiteral("Pièce %1 -0.10 1.5000 -0.15").arg(i, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(firstOutOfOrder(corrections, labels), "");
        for (const QString& label : labels)
            EXPECT_EQ(corrections.count(label), 1) << label.toStdString();

        // 22 added corrections fit on page one in the test above and 30 do not. The exact row
        // where the table breaks is left open between the two.
        const bool goesOn = count >= 30;
        EXPECT_EQ(one.contains("Suite des corrections page 2"), goesOn);
        if (goesOn) {
            ASSERT_GT(pages, 2);
            // The pages between the first and the last hold corrections only. Each must repeat the
            // report title and the column headers ahead of its first row.
            for (int p = 2; p < pages; ++p) {
                const QString page = pdfText(pdf, p).simplified();
                EXPECT_EQ(firstOutOfOrder(page, {"RAPPORT DE PESEE ET DE CENTRAGE AVION", "Corrections (suite)",
                                                 "Masse (kg)", "Bras de levier (m)", "Moment (mkg)", "Pièce"}),
                          "")
                    << "page " << p;
                EXPECT_FALSE(page.contains("INVENTAIRE")) << "page " << p;
            }
        } else {
            EXPECT_EQ(pages, 2);
        }
        EXPECT_TRUE(pdfText(pdf, pages).contains("INVENTAIRE"));
        EXPECT_TRUE(pdfText(pdf, pages).contains("Correction globale"));
    }
}

// A cell of megabytes prints its beginning, as far as its frame goes, and
// leaves the rest of the report as it is.
TEST_F(ReportPdf, AHugeTextPrintsItsBeginning)
{
    // About ten million characters, reserved at once because the loop appends only 13 at a time.
    // The beginning differs from the repeated word, so finding it proves that the start of the
    // text was printed and not some later stretch.
    QString huge = QStringLiteral("Début du texte ");
    huge.reserve(10 * 1024 * 1024);
    while (huge.size() < 10 * 1024 * 1024)
        huge += QStringLiteral("interminable ");
    struct Case {
        const char* name;
        std::function<void(WeighingSheet&, GridModel&)> put;
        int page;
    };
    // The lambdas hold a reference to the text, which outlives them, rather than a copy each. The
    // three places are a table cell, a wrapped frame and a cell on the inventory page; the last
    // field says on which page to look.
    const Case cases[] = {
        {"a correction's label, in a table cell",
         [&huge](WeighingSheet& s, GridModel&) { s.AdvStringGridCorrection.setText(0, 2, huge); }, 1},
        {"the levelling, wrapped in its frame", [&huge](WeighingSheet& s, GridModel&) { s.EditMiseaniveau = huge; }, 1},
        {"an item of the inventory", [&huge](WeighingSheet&, GridModel& inventory) { inventory.setText(1, 1, huge); },
         2},
    };
    for (const Case& c : cases) {
        WeighingSheet sheet = reportSheet();
        GridModel inventory = reportInventory();
        c.put(sheet, inventory);
        const QString pdf = write(makeWeighingReport(sheet, reportParam(), {}, inventory), "huge.pdf");
        EXPECT_EQ(pdfPageCount(pdf), 2) << c.name;
        const QString page = pdfText(pdf, c.page).simplified();
        EXPECT_TRUE(page.contains("Début du texte interminable")) << c.name << "\n" << page.toStdString();
        // The bound shows that the remainder is not in the page at all, beyond the frame or
        // otherwise: the page's text must stay under 20000 characters out of ten million.
        EXPECT_LT(page.size(), 20000) << c.name;
        // Page one is read again whichever page holds the long text, to see that its results and
        // loading table are still there.
        const QString one = pdfText(pdf, 1).simplified();
        EXPECT_TRUE(one.contains("Charge utile (kg): 395.00")) << c.name;
        EXPECT_TRUE(one.contains("Total")) << c.name;
    }
}

// The envelope is the operator's; the loading point stands on the arm the
// failed pair did not give.
TEST(ReportContent, AFailedComputationStillDrawsTheEnvelopeButNoLoadingPoint)
{
    WeighingSheet sheet = reportSheet();
    // A right-hand side that gives no result makes the second formula fail. The two ASSERTs below
    // confirm that the sheet did fail before the report is judged.
    sheet.Formul5 = QStringLiteral("Dcg=inconnu");
    ASSERT_TRUE(sheet.EditVarExit().has_value());
    ASSERT_TRUE(sheet.StCalcul2.isEmpty());
    const WeighingReport report = makeWeighingReport(sheet, reportParam(), {}, std::nullopt);
    // Four points give four edges, so the outline is closed. It needs nothing from the formulas,
    // unlike the bubble, the verdict and the arms checked next, which must all be missing.
    EXPECT_EQ(report.chart.edges.size(), 4u);
    EXPECT_FALSE(report.chart.bubble.has_value());
    EXPECT_EQ(report.verdict, "");
    EXPECT_EQ(report.emptyArm, "");
    // Index 1 is the arm of the total. value() returns an empty string for an index out of range,
    // where operator[] would not allow it.
    EXPECT_EQ(report.loadingTotal.value(1), "");
    // The axes keep the limits typed into the sheet, from 2.0000 across and up to 1100.00, instead
    // of being scaled to what is drawn.
    EXPECT_FALSE(report.chart.bottom.automatic);
    EXPECT_EQ(double(report.chart.bottom.minimum), 2.0);
    EXPECT_EQ(double(report.chart.left.maximum), 1100.0);
}

TEST(ReportFileName, TheRegistrationCannotLeaveTheFolder)
{
    // Blanks at both ends are dropped first, and nothing left gives "pesee". Then dots, slashes,
    // spaces and the like each become one underscore, while letters, accented ones too, digits,
    // hyphens and underscores stay: "../../x" has six such characters before the x, hence six
    // underscores.
    const struct {
        const char* registration;
        const char* file;
    } cases[] = {
        {"F-GABC", "F-GABC.pdf"},    {"HB_KOS", "HB_KOS.pdf"},
        {"../../x", "______x.pdf"},  {"/etc/passwd", "_etc_passwd.pdf"},
        {"F GABC", "F_GABC.pdf"},    {"a\\b:c*d?e", "a_b_c_d_e.pdf"},
        {"  F-GABC ", "F-GABC.pdf"}, {"", "pesee.pdf"},
        {"   ", "pesee.pdf"},        {"..", "__.pdf"},
        {"F-GÉCO", "F-GÉCO.pdf"},
    };
    for (const auto& c : cases) {
        const QString registration = QString::fromUtf8(c.registration);
        EXPECT_EQ(reportFileName(registration), QString::fromUtf8(c.file)) << c.registration;
        // absolutePath() is the folder part only. A slash surviving in the name would show up here
        // as a different folder.
        const QFileInfo path(reportPdfPath(QStringLiteral("/srv/zentrova/bin"), registration));
        EXPECT_EQ(path.absolutePath(), "/srv/zentrova/bin") << c.registration;
    }
}

TEST_F(ReportPdf, EveryFontIsEmbedded)
{
    const QString pdf = write(makeWeighingReport(reportSheet(), reportParam(), {}, reportInventory()));
    const QStringList lines = poppler("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
    // With the header lines alone the loop would check nothing and pass, so at least one font is
    // required first.
    ASSERT_GT(lines.size(), 2) << "pdffonts lists the fonts under two header lines";
    QStringList families;
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(' ');
        // name type [encoding words] emb sub uni object ID: emb is the fifth from the end.
        ASSERT_GE(columns.size(), 7) << line.toStdString();
        // Counted from the end because the type may hold a space: "ABCDEF+LiberationSans CID
        // TrueType Identity-H yes yes yes 12 0" has nine columns, and 9 - 5 = 4 is the first
        // "yes".
        EXPECT_EQ(columns[columns.size() - 5], "yes") << "not embedded: " << line.toStdString();
        families << columns[0];
    }
    // Two typefaces, the regular and the bold, whatever the page holds:
    // each further one costs the writer more than a page of text.
    for (QString& family : families)
        family = family.section('+', -1);
    // An embedded subset carries a tag before a plus sign, cut off above, so one typeface embedded
    // in several subsets counts once. Sorting makes the result independent of the order in which
    // pdffonts lists them.
    families.removeDuplicates();
    families.sort();
    EXPECT_EQ(families, QStringList({"LiberationSans", "LiberationSans-Bold"}));
}

} // namespace
