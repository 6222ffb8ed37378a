#include "report/ReportPainter.h"
#include "report/ReportSheet.h"
#include "support/PdfTools.h"
#include "support/ScratchFiles.h"

#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zentrova;
using namespace zentrova::test;

namespace {

class ReportPdf : public ::testing::Test {
protected:
    QString write(const WeighingReport& report, const QString& name = QStringLiteral("report.pdf"))
    {
        const QString pdf = scratch.path(name);
        QPdfWriter writer(pdf);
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
        return {};
    }

    Scratch scratch;
};

TEST_F(ReportPdf, PageOneHoldsEveryLabelAndValueInOrder)
{
    const QString logo = scratch.path("logo.jpg");
    QImage(115, 100, QImage::Format_RGB32).save(logo, "JPEG");
    TParam param = reportParam();
    param.LOGO_FILENAME = logo;
    const QString pdf = write(makeWeighingReport(reportSheet(), param, {}, reportInventory()));

    EXPECT_EQ(pdfPageCount(pdf), 2);
    const QString drawn = pdfText(pdf, 1, PdfTextMode::Drawn).simplified();
    EXPECT_EQ(firstOutOfOrder(drawn, {"RAPPORT DE PESEE ET DE CENTRAGE AVION",
                                      "Arrêté du 22 novembre 1978 relatif aux certificats de navigabilité (CDN) Article 11",
                                      "Modèle de document à associer au CDN ou à inclure dans le manuel de vol de "
                                      "l'aéronef.",
                                      "Balance :", "Balance plateaux AeroPes 3", "SN-48213", "Etalonnée le 15/03/2026",
                                      "Appareil Type :", "DR400-120", "Immatriculation :", "F-GKEP", "Date :",
                                      "12/11/2026", "Lieu :", "Lognes", "Signature :", "Mise à niveau :",
                                      "Longeron de porte horizontal", "Référence :", "Bord d'attaque de l'aile", "Dn=",
                                      "2.3000 m", "Dl=", "2.3000 m", "Dr=", "2.3000 m", "Calculs", "Moment à vide",
                                      "MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr) = 1495.0000", "Centre de gravité",
                                      "Dcg=MO vide / Masse à vide = 2.3000", "Masses mesurées (kg)", "Masse lue (kg)",
                                      "Tarre", "Masse nette", "Roue G", "Roue D", "Roue AV", "Masse mesurée M (kg)",
                                      "650.00", "Bras de levier par rapport à la référence (m)", "2.3000",
                                      "Pesée précédente :", "Date :", "03/04/2022", "M à vide corr (kg) :", "598.50",
                                      "Corrections", "Masse (kg)", "Bras de levier (m)", "Moment (mkg)",
                                      "Valeurs lues", "Radio retirée", "Masse à vide (kg): 605.00",
                                      "Bras de levier (m): 2.2918", "Charge utile (kg): 395.00", "Limites de centrage",
                                      "Centrage dans l'enveloppe", "Exemple de chargement", "Masse à vide",
                                      "Carburant", "Total"}),
              "")
        << drawn.toStdString();

    // The second sub-title keeps its two double spaces: the gap before "à"
    // and the one after "CDN" are wider than the others of the line.
    const std::vector<PdfWord> words = pdfWords(pdf, 1);
    const auto gapAfter = [&words](const QString& first, const QString& second) {
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i].text == first && words[i + 1].text == second)
                return words[i + 1].xMin - words[i].xMax;
        return -1.0;
    };
    const double single = gapAfter("Modèle", "de");
    ASSERT_GT(single, 0);
    EXPECT_GT(gapAfter("document", "à"), 1.6 * single);
    EXPECT_GT(gapAfter("CDN", "ou"), 1.6 * single);
    EXPECT_LT(gapAfter("associer", "au"), 1.4 * single);

    const QString page = pdfText(pdf, 1);
    const struct {
        const char* label;
        const char* values;
    } lines[] = {
        {"Roue G", "Roue G 300.00 0.00 300.00"},
        {"Roue D", "Roue D 300.00 0.00 300.00"},
        {"Roue AV", "Roue AV 50.00 0.00 50.00"},
        {"Valeurs lues", "Valeurs lues 650.00 2.3000 1495.00"},
        {"Radio retirée", "Radio retirée -45.00 2.4100 -108.45"},
        {"Carburant", "Carburant 60.00 2.4000 144.00"},
        {"Total", "Total 665.00 2.3016 1530.54"},
    };
    for (const auto& l : lines)
        EXPECT_TRUE(page.simplified().contains(QString::fromUtf8(l.values))) << l.label << "\n"
                                                                             << page.toStdString();
    EXPECT_TRUE(lineOf(page, "Masse à vide (kg): 605.00").contains("Charge utile (kg): 395.00"));
}

} // namespace
