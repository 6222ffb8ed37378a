#pragma once

#include "report/WeighingReport.h"

class QPagedPaintDevice;

namespace zentrova {

// The report's chart frame keeps the sheet chart's proportions.
constexpr int kReportChartWidth = 411;
constexpr int kReportChartHeight = 332;
// The width in pixels (at 96 per inch) of the type's picture frame: the
// picture is reduced to it before printing.
int reportPictureWidthPixels();

// Paints the report on an A4 portrait paged device: the weighing and
// balance report on page one, the inventory from page two on. False when
// painting could not begin on the device.
bool paintWeighingReport(QPagedPaintDevice& device, const WeighingReport& report);

// Paints only the chart, in its frame, on one page: the floor the
// report's cost is measured against.
bool paintChartPage(QPagedPaintDevice& device, const WeighingReport& report);

} // namespace zentrova
