#pragma once

#include "store/grid/GridFile.h"
#include "support/ConnectedModule.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zentrova::test {

// Appends an envelope point as the sheet saves one: numbered with its row.
inline void appendEnvelopePoint(GridModel& envelope, const QString& x, const QString& mass)
{
    const int r = envelope.rowCount();
    envelope.insertRow(r);
    envelope.setText(0, r, QString::number(r));
    envelope.setText(1, r, x);
    envelope.setText(2, r, mass);
}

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

    // A new weighing of aircraft 1 with type t (stored as typeId): dated,
    // with the type's chart bounds and its variables' values, or 1.5, 2.5
    // and 2.5 where the type gives none.
    TPesee weighingOfType(const TTypePesee& t, const QString& typeId)
    {
        TPesee p = dm->InitPesee();
        p.PESEE_AVION_ID = "1";
        p.PESEE_TYPEPESEE_ID = typeId;
        p.PESEE_DATE = "03/04/2022";
        p.PESEE_BARCH = "N";
        p.PESEE_ABS_MINI = t.TYPEPESEE_ABS_MINI;
        p.PESEE_ABS_MAXI = t.TYPEPESEE_ABS_MAXI;
        p.PESEE_ORD_MINI = t.TYPEPESEE_ORD_MINI;
        p.PESEE_ORD_MAXI = t.TYPEPESEE_ORD_MAXI;
        const QString* defaults[] = {&t.TYPEPESEE_VAL_VAR1, &t.TYPEPESEE_VAL_VAR2, &t.TYPEPESEE_VAL_VAR3};
        QString* values[] = {&p.PESEE_VAL_VAR1, &p.PESEE_VAL_VAR2, &p.PESEE_VAL_VAR3};
        const char* fallback[] = {"1.5", "2.5", "2.5"};
        for (int i = 0; i < 3; ++i)
            *values[i] = defaults[i]->isEmpty() ? QString::fromUtf8(fallback[i]) : *defaults[i];
        return p;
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
