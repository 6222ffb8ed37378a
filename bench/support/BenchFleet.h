#pragma once

#include <QString>

namespace zentrova::bench {

struct BenchDatabase;

// A register as a large maintenance shop keeps one: 10,000 aircraft with
// their first weighings, every tenth with an archived weighing as its
// reference. Registrations come in no particular order, masses as scales
// give them (to the hundredth). Filled through the owner's connection in
// one transaction; the error, empty on success.
constexpr int kFleetAircraft = 10000;
QString fillFleet(const BenchDatabase& db);

} // namespace zentrova::bench
