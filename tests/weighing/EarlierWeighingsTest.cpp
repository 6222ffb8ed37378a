/*
 * Checks how the sheet's two groups for earlier weighings are filled from the aircraft's data and
 * the weighing being shown. A table gives the inputs and the expected state of both groups, and
 * one loop runs every row through showEarlierWeighings on a sheet that already holds other values.
 * A group without its own weighing falls back to the aircraft's first one, and is hidden and
 * emptied when there is none.
 */
#include "weighing/EarlierWeighings.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zentrova;

TEST(EarlierWeighings, ReferenceAndPreviousGroupsTakeTheFirstWeighingWhereTheyHaveNone)
{
    // A masked date box with nothing typed still yields its slashes and spaces, so this text must
    // count as no date, just like an empty string.
    const QString noDate = "  /  /    ";
    // The aircraft's four values are the archived date and mass, then the first weighing's date
    // and mass.
    struct Case {
        const char* what;
        AircraftEarlierWeighings aircraft;
        const char* precDate;
        const char* precMass;
        bool derShown;
        const char *derDate, *derMass;
        bool precShown;
        const char *precShownDate, *precShownMass;
    };
    // When the previous weighing bears the first one's date, the first one's mass is shown:
    // 650.00, not 690.00.
    const Case cases[] = {
        {"nothing before", {"", "0.00", noDate, ""}, "", "0.00", false, "", "", false, "", ""},
        {"an empty date box as plain text", {"", "0.00", "", ""}, "", "0.00", false, "", "", false, "", ""},
        {"the first weighing only",
         {"", "0.00", "01/02/2015", "650.00"},
         "",
         "0.00",
         true,
         "01/02/2015",
         "650.00",
         true,
         "01/02/2015",
         "650.00"},
        {"an archived weighing wins over the first",
         {"05/06/2020", "700.00", "01/02/2015", "650.00"},
         "",
         "0.00",
         true,
         "05/06/2020",
         "700.00",
         true,
         "01/02/2015",
         "650.00"},
        {"a previous weighing wins over the first",
         {"05/06/2020", "700.00", "01/02/2015", "650.00"},
         "03/03/2019",
         "690.00",
         true,
         "05/06/2020",
         "700.00",
         true,
         "03/03/2019",
         "690.00"},
        {"a previous weighing on the first weighing's date is that first weighing",
         {"05/06/2020", "700.00", "03/03/2019", "650.00"},
         "03/03/2019",
         "690.00",
         true,
         "05/06/2020",
         "700.00",
         true,
         "03/03/2019",
         "650.00"},
        {"an archived weighing alone",
         {"05/06/2020", "700.00", noDate, ""},
         "",
         "0.00",
         true,
         "05/06/2020",
         "700.00",
         false,
         "",
         ""},
        {"a previous weighing alone",
         {"", "0.00", noDate, ""},
         "03/03/2019",
         "690.00",
         false,
         "",
         "",
         true,
         "03/03/2019",
         "690.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPesee p;
        p.PREC_PESEE_DATE = QString::fromUtf8(c.precDate);
        p.PREC_PESEE_MASSE_CORR = QString::fromUtf8(c.precMass);
        WeighingSheet s;
        // What another weighing left in the groups does not stay.
        s.STDerDate = s.StPrecDate = "31/12/1999";
        // Both groups start visible and filled, so a hidden group passes only if its texts were
        // cleared too.
        s.StDerMassecorrigee = s.StPrecMassecorrigee = "1.00";
        s.GroupBoxderpesee = s.GroupBoxPrecPesee = true;
        showEarlierWeighings(s, c.aircraft, p);
        EXPECT_EQ(s.GroupBoxderpesee, c.derShown);
        EXPECT_EQ(s.STDerDate, c.derDate);
        EXPECT_EQ(s.StDerMassecorrigee, c.derMass);
        EXPECT_EQ(s.GroupBoxPrecPesee, c.precShown);
        EXPECT_EQ(s.StPrecDate, c.precShownDate);
        EXPECT_EQ(s.StPrecMassecorrigee, c.precShownMass);
    }
}
