// A BLOB over the store's cap, as another installation or a hostile hand
// may have stored it: each read that would fetch it is refused with the
// column and its size named, without fetching it, and writes nothing to the
// working files; the type list leaves out only the picture.

#include "store/CappedBlobs.h"
#include "store/grid/GridModel.h"
#include "support/ConnectedModule.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

class OversizedBlob : public test::ConnectedModule {
protected:
    void SetUp() override
    {
        ConnectedModule::SetUp();
        admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID, TYPEPESEE_LIB) VALUES (1, 'DR400')",
               "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT) VALUES (1, 'F-AAAA')"});
        // One byte over, sparse on disk; stored once through the store's own
        // write, then copied by the engine to the other columns.
        const QString huge = scratch.path("huge.bin");
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxBlobBytes + 1));
        f.close();
        TPesee p = dm->InitPesee();
        p.PESEE_AVION_ID = "1";
        p.PESEE_TYPEPESEE_ID = "1";
        p.PESEE_BARCH = "N";
        p.PESEE_GRID_INVENTAIRE = huge;
        ASSERT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        QFile::remove(huge);
        id = p.PESEE_ID;
    }

    QString id;
};

} // namespace

TEST_F(OversizedBlob, EachReadIsRefusedWithTheColumnNamed)
{
    admin({"UPDATE TBTYPEPESEE SET TYPEPESEE_IMAGE = (SELECT PESEE_GRID_INVENTAIRE FROM TBPESEE)",
           "INSERT INTO TBPARAM (BAL_TYPE, LOGO) SELECT 'Balance', PESEE_GRID_INVENTAIRE FROM TBPESEE"});
    const QString size = QString::number(kMaxBlobBytes + 1);
    struct Case {
        const char* what;
        std::function<bool()> read;
        QString column;
    };
    const std::vector<Case> cases{
        {"weighing",
         [&] {
             bool trtok = true;
             const TPesee p = dm->GetPeseeById(id, 0, true, trtok);
             EXPECT_TRUE(p.PESEE_ID.isEmpty());
             EXPECT_EQ(p.CR, "-1");
             EXPECT_TRUE(p.MSG.contains("P.PESEE_GRID_INVENTAIRE")) << p.MSG.toStdString();
             return trtok;
         },
         "P.PESEE_GRID_INVENTAIRE"},
        {"weighing type",
         [&] {
             bool trtok = true;
             const TTypePesee t = dm->GetTypePeseeById("1", 0, true, trtok);
             EXPECT_EQ(t.CR, "-1");
             return trtok;
         },
         "TYPEPESEE_IMAGE"},
        {"scale parameters",
         [&] {
             bool trtok = true;
             const TParam p = dm->GetParam(true, trtok);
             EXPECT_TRUE(p.BAL_TYPE.isEmpty());
             return trtok;
         },
         "LOGO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        EXPECT_FALSE(c.read());
        ASSERT_EQ(messages.texts().size(), 1);
        const QString shown = messages.texts()[0];
        EXPECT_TRUE(shown.startsWith("Erreur")) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.column + " contient " + size + " octets, plus que les 67108864 admis"))
            << shown.toStdString();
        // nothing of it reached a working file
        for (const QString& folder : {dm->appworkdir, dm->appimagedir})
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList()) << folder.toStdString();
    }

    // The list of types goes on without the picture.
    messages.clear();
    GridModel list;
    bool trtok = false;
    dm->ChargeListeTypePesee(list, true, trtok);
    EXPECT_TRUE(trtok);
    EXPECT_EQ(messages.texts(), QStringList());
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.text(1, 1), "DR400");
    EXPECT_TRUE(list.picture(3, 1).isEmpty());
}
