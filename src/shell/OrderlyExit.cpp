#include "shell/OrderlyExit.h"

#include "store/FirebirdSignals.h"
#include "store/TDataModule1.h"

#include <QApplication>
#include <QWidget>

namespace zentrova {

OrderlyExit::OrderlyExit(TDataModule1& dm, QObject* parent) : QObject(parent), dm_(dm)
{
    connect(&signals_, &TerminationSignals::received, this, &OrderlyExit::stop);
    leaveTerminationSignalsToApplication();
}

void OrderlyExit::stop()
{
    if (requested_)
        return;
    requested_ = true;
    // Exiting first makes every loop return, and keeps any box that the
    // unwinding code might still raise from waiting for an answer.
    QCoreApplication::exit(0);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        w->hide();
    dm_.closeConnection();
}

} // namespace zentrova
