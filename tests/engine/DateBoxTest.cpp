#include "engine/DateBox.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zentrova;

// What a date box may hold when its screen saves: nothing typed, or a day
// the calendar has, written in full.
TEST(DateBox, AcceptsTheEmptyBoxAndWholeRealDatesOnly)
{
    const struct {
        const char* text;
        bool acceptable;
    } cases[] = {
        {"  /  /    ", true},                                                // nothing typed
        {"01/02/2015", true},  {"29/02/2024", true},                         // a leap day
        {"31/12/9999", true},  {"01/01/0001", true},  {"31/02/2012", false}, // a day February does not have
        {"29/02/2023", false}, {"00/01/2015", false}, {"12/13/2015", false}, {"12/  /    ", false}, // half typed
        {"1 /03/2026", false}, {" 1/03/2026", false}, {"15/03/20  ", false}, {"  /03/2026", false},
        {"", false}, // not what a date box holds
        {"15-03-2026", false}, {"2026-03-15", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dateBoxAcceptable(c.text), c.acceptable) << '"' << c.text << '"';
    EXPECT_EQ(emptyDateBox(), "  /  /    ");
}
