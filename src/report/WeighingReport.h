#pragma once

#include "store/Records.h"
#include "store/grid/GridModel.h"
#include "weighing/ChartDescription.h"
#include "weighing/WeighingSheet.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zentrova {

// A line of one of the report's tables: its label, then its values in the
// order of the table's columns.
struct ReportRow {
    QString label;
    QStringList values;
    bool operator==(const ReportRow&) const = default;
};

struct ReportLabelled {
    QString label;
    QString value;
    bool operator==(const ReportLabelled&) const = default;
};

// Everything the printed report shows, as texts, taken from the sheet as
// it stands (saved or not), the scale parameters and the inventory. The
// painter lays it out; the tests read it back from the PDF.
struct WeighingReport {
    // --- page header
    QString logoFile; // empty: no logo
    QString scaleType, scaleSerial;
    QString calibrationLine; // "Etalonnée le …", empty when no date
    // "Grilles illisibles : …" when grids of the weighing could not be read
    // and print as empty ones; empty otherwise.
    QString unreadableGrids;
    // --- the aircraft and the weighing
    QString aircraftType, registration;
    QString date, place;
    QString pictureFile; // the reduced picture, empty: none
    QString levelling, reference;
    std::vector<ReportLabelled> variables;    // one per visible variable, value + " m"
    std::vector<ReportLabelled> computations; // label, then "formula = result"
    std::vector<ReportRow> measuredMasses;    // three wheels: read, tare, net
    QString measuredMass, measuredArm;
    std::optional<ReportLabelled> previous; // date and corrected mass
    std::vector<ReportRow> corrections;     // mass, arm, moment
    QString emptyMass, emptyArm, payload;   // the three result boxes
    // --- the chart and the loading example
    ChartDescription chart;
    QString xTitle, yTitle;
    QString verdict; // empty when the sheet gives none
    bool verdictInside = false;
    std::vector<ReportRow> loading; // mass, arm, moment
    QStringList loadingTotal;       // mass, arm, moment
    // --- the inventory
    bool hasInventory = false;        // its header and rows print
    std::vector<ReportRow> inventory; // make, count, unit mass, unit moment
    QString inventoryTotalLabel, inventoryTotalMass, inventoryTotalMoment;
};

// The texts of the report's fixed parts.
namespace reporttext {
inline const QString title = QStringLiteral("RAPPORT DE PESEE ET DE CENTRAGE AVION");
inline const QString subtitle1 =
    QStringLiteral("Arrêté du 22 novembre 1978 relatif aux certificats de navigabilité (CDN) Article 11");
inline const QString subtitle2 =
    QStringLiteral("Modèle de document  à associer au CDN  ou à inclure dans le manuel de vol de l'aéronef.");
inline const QString inventoryTitle = QStringLiteral("INVENTAIRE");
} // namespace reporttext

// The report of a sheet. pictureFile is the type's reduced picture (empty
// when there is none); inventory is the weighing's inventory grid when its
// working file exists.
WeighingReport makeWeighingReport(const WeighingSheet& sheet, const TParam& param, const QString& pictureFile,
                                  const std::optional<GridModel>& inventory);

} // namespace zentrova
