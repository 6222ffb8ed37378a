#include "support/ConnectedModule.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zentrova;

using ParamStore = test::ConnectedModule;

TEST_F(ParamStore, FirstUpdateInsertsThenUpdatesTheOneRow)
{
    bool trtok = false;
    TParam p = dm->GetParam(true, trtok);
    EXPECT_TRUE(trtok);
    EXPECT_EQ(p.CR, "0");
    EXPECT_TRUE(p.BAL_TYPE.isEmpty());

    const QString logo = dm->MesDocDir + "logo-club.jpg";
    test::writeFile(logo, QByteArray("\xff\xd8 not really a jpeg", 20));
    p.BAL_TYPE = "Balance Intercomp";
    p.BAL_SN = "SN-42";
    p.BAL_DER_ETAL = "15/03/2011";
    p.LOGO_FILENAME = logo;
    ASSERT_TRUE(dm->UpdateParam(p, true));
    EXPECT_EQ(p.MSG, "Mise à jour effectuée");
    EXPECT_EQ(countFromElsewhere("TBPARAM"), 1);
    EXPECT_EQ(scalarFromElsewhere("SELECT BAL_DER_ETAL FROM TBPARAM").toDate(), QDate(2011, 3, 15));

    TParam back = dm->GetParam(true, trtok);
    EXPECT_EQ(back.BAL_TYPE, "Balance Intercomp");
    EXPECT_EQ(back.BAL_DER_ETAL, "15/03/2011");
    EXPECT_EQ(back.LOGO_FILENAME, dm->appimagedir + "logo.jpg");
    EXPECT_EQ(test::readFile(back.LOGO_FILENAME), test::readFile(logo));

    // without a date and without a logo file: both go to null
    back.BAL_DER_ETAL = "  /  /    ";
    back.LOGO_FILENAME.clear();
    ASSERT_TRUE(dm->UpdateParam(back, true));
    EXPECT_EQ(countFromElsewhere("TBPARAM", "BAL_DER_ETAL IS NULL AND LOGO IS NULL"), 1);
    EXPECT_EQ(countFromElsewhere("TBPARAM"), 1);
    back = dm->GetParam(true, trtok);
    EXPECT_TRUE(back.LOGO_FILENAME.isEmpty());
    EXPECT_FALSE(QFile::exists(dm->appimagedir + "logo.jpg"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ParamStore, FailuresReportInTheirForms)
{
    admin({"DROP TABLE TBPARAM"});
    bool trtok = true;
    TParam p = dm->GetParam(true, trtok);
    EXPECT_FALSE(trtok);
    EXPECT_EQ(p.CR, "-1");
    EXPECT_FALSE(p.MSG.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "Erreur dans SELECT BAL_TYPE,BAL_SN,BAL_DER_ETAL,LOGO\r\nFROM TBPARAM \r\n\r" + p.MSG);

    messages.clear();
    EXPECT_FALSE(dm->UpdateParam(p, true));
    EXPECT_EQ(p.CR, "-1");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Erreur\r" + p.MSG + "\rdans\rSELECT COUNT(*) FROM TBPARAM\r\n");
}
