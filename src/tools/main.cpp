#include "tools/CalcCommands.h"
#include "tools/DbCommands.h"
#include "tools/GridCommands.h"
#include "tools/WeighingCommands.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zentrova-tool"));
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
    QTextStream(stderr) << "usage: zentrova-tool db|grid|calc|weighing ...\n";
    return 2;
}
