#include "SheetFixture.h"
#include "support/ConnectedModule.h"

#include "platform/InstallSettings.h"
#include "weighing/form/TFormPesee.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// The sheet opened on a database whose scale was last calibrated on the
// date given (none when empty).
class SheetCalibration : public test::ConnectedModule {
protected:
    void TearDown() override { form.reset(); }

    void open(const QString& lastCalibration)
    {
        TParam p;
        p.BAL_TYPE = "Balance";
        p.BAL_DER_ETAL = lastCalibration;
        ASSERT_TRUE(dm->UpdateParam(p, true)) << p.MSG.toStdString();
        // with every group of the top bar shown, as for an aircraft
        // weighed before
        WeighingSheet s = test::computedSheet();
        s.GroupBoxderpesee = s.GroupBoxPrecPesee = true;
        s.STDerDate = "12/05/2025";
        s.StPrecDate = "03/04/2021";
        form = std::make_unique<TFormPesee>(*dm, std::move(s));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    bool noteShown() const { return form->LabelEtalonnageEchu->isVisible(); }

    static QString monthsAgo(int months)
    {
        return QDate::currentDate().addMonths(-months).toString(QStringLiteral("dd/MM/yyyy"));
    }

    std::unique_ptr<TFormPesee> form;
};

} // namespace

TEST_F(SheetCalibration, ARunOutCalibrationIsShownInRedOnTheTopBar)
{
    open(monthsAgo(1));
    const int placeWidth = form->EditLieu->width();

    open("15/03/2011");
    EXPECT_TRUE(noteShown());
    EXPECT_EQ(form->LabelEtalonnageEchu->text(), "Étalonnage échu");
    EXPECT_EQ(form->LabelEtalonnageEchu->palette().color(QPalette::WindowText), QColor(Qt::red));
    // under the date of the weighing, taking no room from the place
    EXPECT_EQ(form->LabelEtalonnageEchu->parentWidget(), form->MaskEditDate->parentWidget());
    EXPECT_GE(form->LabelEtalonnageEchu->geometry().top(), form->MaskEditDate->geometry().bottom());
    EXPECT_EQ(form->EditLieu->width(), placeWidth);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SheetCalibration, NothingForAFreshCalibrationOrNone)
{
    for (const QString& date : {monthsAgo(0), monthsAgo(11), QString()}) {
        open(date);
        EXPECT_FALSE(noteShown()) << date.toStdString();
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The validity is the installation's, from the settings beside the
// programs.
TEST_F(SheetCalibration, TheValidityComesFromTheInstallationSettings)
{
    open(monthsAgo(7));
    EXPECT_FALSE(noteShown()); // the usual year
    InstallSettings s = InstallSettings::forProgramDir(dm->ApplicationDir);
    s.calibrationValidityMonths = 6;
    ASSERT_TRUE(s.save(dm->ApplicationDir + InstallSettings::fileName()));
    open(monthsAgo(7));
    EXPECT_TRUE(noteShown());
}
