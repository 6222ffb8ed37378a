#include "engine/CalibrationDue.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zentrova;

inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }

namespace {
const QDate kToday(2026, 6, 15);
} // namespace

TEST(CalibrationDue, DueDateFromTheLastCalibrationAndTheValidity)
{
    const struct {
        const char* last;
        int months;
        QDate due;
    } cases[] = {
        {"15/03/2026", 12, QDate(2027, 3, 15)}, {"15/03/2026", 6, QDate(2026, 9, 15)},
        {"15/03/2026", 24, QDate(2028, 3, 15)}, {"01/12/2025", 1, QDate(2026, 1, 1)}, // into the next year
        {"31/01/2026", 1, QDate(2026, 2, 28)},                                        // the end of a shorter month
        {"31/01/2028", 1, QDate(2028, 2, 29)},                                        // a leap year
        {"29/02/2024", 12, QDate(2025, 2, 28)},                                       // no 29th the year after
        {"31/08/2026", 3, QDate(2026, 11, 30)},
    };
    for (const auto& c : cases) {
        const CalibrationDue d = calibrationDue(c.last, c.months, kToday);
        EXPECT_EQ(d.due, c.due) << c.last << " + " << c.months;
        EXPECT_EQ(d.nextText(), "Prochain étalonnage le " + c.due.toString("dd/MM/yyyy")) << c.last;
    }
}

// The due day itself still counts as valid; the day after, the scale is out
// of calibration.
TEST(CalibrationDue, ExpiredOnlyOnceTheDueDayIsBehind)
{
    const struct {
        const char* last;
        bool expired;
    } cases[] = {
        {"14/06/2025", true},                         // due yesterday
        {"15/06/2025", false},                        // due today
        {"16/06/2025", false},                        // due tomorrow
        {"15/06/2026", false},                        // calibrated today
        {"01/01/2000", true},  {"01/01/2030", false}, // a date ahead of today is not refused here
    };
    for (const auto& c : cases)
        EXPECT_EQ(calibrationDue(c.last, 12, kToday).expired, c.expired) << c.last;
}

TEST(CalibrationDue, NoDateNoReminder)
{
    for (const char* last : {"", "  /  /    ", "1 /03/2026", "15/03/20  ", "31/02/2026", "15-03-2026", "2026-03-15"}) {
        const CalibrationDue d = calibrationDue(last, 12, kToday);
        EXPECT_FALSE(d.known()) << last;
        EXPECT_FALSE(d.expired) << last;
        EXPECT_TRUE(d.nextText().isEmpty()) << last;
    }
    // A validity under one month means no reminder rather than one due at
    // the calibration itself.
    EXPECT_FALSE(calibrationDue("15/03/2026", 0, kToday).known());
    EXPECT_FALSE(calibrationDue("15/03/2026", -3, kToday).expired);
    EXPECT_EQ(calibrationExpiredText(), "Étalonnage échu");
}
