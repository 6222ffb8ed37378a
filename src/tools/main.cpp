#include "platform/StopAtOnce.h"
#include "platform/WorkingFile.h"
#include "store/FirebirdSignals.h"
#include "tools/CalcCommands.h"
#include "tools/DbCommands.h"
#include "tools/GridCommands.h"
#include "tools/ToolWorkFolder.h"
#include "tools/WeighingCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstring>
#include <memory>

int main(int argc, char* argv[])
{
    zentrova::failWritesPastTheFileSizeLimit();
    // A stop ends the tool at once: its work runs straight through, with no
    // point where it would look for a request to stop. The database client
    // would otherwise take these signals for itself and let the run go on.
    zentrova::StopAtOnce stop;
    zentrova::keepStopSignalsFromClient();
    // The report draws its chart with the widgets' graphics scene, which
    // needs a GUI application; it never shows anything, so it needs no
    // display either.
    const bool report = argc > 1 && std::strcmp(argv[1], "report") == 0;
    if (report) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Scripts read the tool's errors one line each; what the GUI library
        // has to say about the desktop it runs without is not for them.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                QTextStream(stderr) << "zentrova-tool: " << text << '\n';
        });
    }
    std::unique_ptr<QCoreApplication> app =
        report ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zentrova-tool"));
    zentrova::tool::sweepAbandonedToolFolders();
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    if (command == QLatin1String("db"))
        return zentrova::tool::runDbCommand(args.mid(1));
    if (command == QLatin1String("grid"))
        return zentrova::tool::runGridCommand(args.mid(1));
    if (command == QLatin1String("calc"))
        return zentrova::tool::runCalcCommand(args.mid(1));
    if (command == QLatin1String("weighing"))
        return zentrova::tool::runWeighingCommand(args.mid(1));
    if (report)
        return zentrova::tool::runReportCommand(args.mid(1));
    QTextStream(stderr) << "usage: zentrova-tool db|grid|calc|weighing|report ...\n";
    return 2;
}
