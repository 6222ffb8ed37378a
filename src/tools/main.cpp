#include "tools/DbCommands.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zentrova-tool"));
    QStringList args = QCoreApplication::arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("db"))
        return zentrova::tool::runDbCommand(args.mid(1));
    QTextStream(stderr) << "usage: zentrova-tool db create PATH | zentrova-tool db init-default\n";
    return 2;
}
