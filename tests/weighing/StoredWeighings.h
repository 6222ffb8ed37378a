#pragma once

#include "store/grid/GridFile.h"
#include "support/ConnectedModule.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zentrova::test {

// An aircraft of 1200 kg MTOW (identifier 1) on a scratch embedded
// database, for weighings stored with their grid files as the sheet saves
// them.
class StoredWeighings : public ConnectedModule {
protected:
    void SetUp() override
    {
        ConnectedModule::SetUp();
        admin({"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW) "
               "VALUES (1, 'F-GKEP', 'PA28', 1200)"});
    }

    // Stores a weighing type without its picture and envelope files.
    QString storeType(TTypePesee t)
    {
        t.TYPEPESEE_IMAGE_FILENAME.clear();
        t.TYPEPESEE_GRID_EVELOP.clear();
        EXPECT_TRUE(dm->UpdateTypePeseeById(t, "insert")) << t.MSG.toStdString();
        return t.TYPEPESEE_ID;
    }

    // A grid saved as a working file of the data folder, replacing any.
    QString gridFile(const GridModel& grid, const QString& name)
    {
        const QString file = dm->appbindir + name;
        QFile::remove(file);
        EXPECT_TRUE(SaveToBinFile(grid, file));
        return file;
    }
};

} // namespace zentrova::test
