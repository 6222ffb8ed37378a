#include "shell/OrderlyExit.h"
#include "shell/TFormMain.h"
#include "support/ConnectedModule.h"

#include <QApplication>
#include <QDialog>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>

using namespace zentrova;

namespace {

class OrderlyExitTest : public test::ConnectedModule {
protected:
    int otherAttachments()
    {
        const QVariant n = scalarFromElsewhere("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                               "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
        bool ok = false;
        const int count = n.toInt(&ok);
        return ok ? count : -1;
    }
};

} // namespace

// Logged in, a transaction open, a screen shown modally over the hidden menu:
// a SIGTERM then returns every loop, the screen's and the application's, and
// leaves the database detached.
TEST_F(OrderlyExitTest, ATerminationSignalOverAModalScreenEndsTheRunInOrder)
{
    QSqlQuery pending(dm->IBDatabase.handle());
    ASSERT_TRUE(dm->IBTransaction.startTransaction());
    ASSERT_TRUE(pending.exec("SELECT COUNT(*) FROM TBAVION") && pending.next());
    pending.finish();
    ASSERT_TRUE(dm->IBTransaction.active());
    ASSERT_EQ(otherAttachments(), 1);

    TFormMain menu(*dm);
    menu.show();
    OrderlyExit orderly(*dm);
    bool screenReturned = false;
    menu.setScreen(menu.BitBtnAvion, [](TDataModule1&, QWidget* parent) {
        auto screen = std::make_unique<QDialog>(parent);
        QTimer::singleShot(0, screen.get(), [] { std::raise(SIGTERM); });
        return screen;
    });
    QTimer::singleShot(0, &menu, [&] {
        menu.BitBtnAvionClick();
        screenReturned = true;
    });
    const int rc = QApplication::exec();

    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(screenReturned);
    EXPECT_TRUE(orderly.requested());
    EXPECT_FALSE(dm->IBDatabase.connected());
    EXPECT_EQ(otherAttachments(), 0);

    // Asked again, it stays done: nothing is closed twice.
    orderly.stop();
    EXPECT_FALSE(dm->IBDatabase.connected());
}
