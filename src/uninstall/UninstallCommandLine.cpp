/*
 * Turns the program's arguments into an UninstallOptions in one pass from left to right. The first
 * argument that is not understood sets error and ends the parsing, so error must be looked at
 * before the rest.
 */
#include "uninstall/UninstallCommandLine.h"

namespace zentrova {

UninstallOptions parseUninstallArguments(const QStringList& arguments)
{
    UninstallOptions options;
    bool removeGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--unattended")) {
            options.unattended = true;
            continue;
        }
        if (argument != QLatin1String("--remove")) {
            options.error = QStringLiteral("argument inconnu : ") + argument;
            return options;
        }
        // The list is the next argument, so --remove in last place fails here, as does a second
        // --remove.
        if (removeGiven || i + 1 >= arguments.size()) {
            options.error = QStringLiteral("--remove attend une seule liste");
            return options;
        }
        removeGiven = true;
        // Drops the preset choice, which would otherwise be added to what the list names.
        options.choice = {};
        const QStringList items = arguments[++i].split(QLatin1Char(','));
        for (const QString& item : items) {
            if (item == QLatin1String("software"))
                options.choice.software = true;
            else if (item == QLatin1String("database"))
                options.choice.database = true;
            else if (item == QLatin1String("firebird"))
                options.choice.firebird = true;
            else {
                options.error = QStringLiteral("élément inconnu dans --remove : ") + item;
                return options;
            }
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (removeGiven && !options.unattended)
        options.error = QStringLiteral("--remove ne va qu'avec --unattended");
    return options;
}

} // namespace zentrova
