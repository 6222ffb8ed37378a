/*
 * Turns the installer's arguments into UnattendedOptions and takes a password out of a file's
 * text. parseInstallArguments first reads the arguments one by one, stopping at the first bad one,
 * then checks how they combine, so their order does not matter. Errors come back in options.error
 * while values already read stay set, so error has to be looked at before the other fields.
 */
#include "install/InstallCommandLine.h"

namespace zentrova {

namespace {

// The match is exact and case-sensitive; an unknown name leaves mode untouched.
bool modeFromName(const QString& name, InstallMode& mode)
{
    if (name == QLatin1String("mono"))
        mode = InstallMode::OneWorkstation;
    else if (name == QLatin1String("server"))
        mode = InstallMode::ServerComponent;
    else if (name == QLatin1String("client"))
        mode = InstallMode::ClientOnly;
    else
        return false;
    return true;
}

} // namespace

UnattendedOptions parseInstallArguments(const QStringList& arguments)
{
    UnattendedOptions options;
    bool modeGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--unattended")) {
            options.unattended = true;
            continue;
        }
        if (argument == QLatin1String("--overwrite-database")) {
            options.overwriteDatabase = true;
            continue;
        }
        // Points at the string the next argument will fill. Still null after the comparisons, it
        // means the argument is unknown.
        QString* target = nullptr;
        QString modeName;
        if (argument == QLatin1String("--mode"))
            target = &modeName;
        else if (argument == QLatin1String("--sysdba-password-file"))
            target = &options.sysdbaPasswordFile;
        else if (argument == QLatin1String("--program-folder"))
            target = &options.programFolder;
        else if (argument == QLatin1String("--database-folder"))
            target = &options.databaseFolder;
        else if (argument == QLatin1String("--server"))
            target = &options.server;
        if (!target) {
            options.error = QStringLiteral("unknown argument: ") + argument;
            return options;
        }
        // Refusing empty values lets the checks after the loop take an empty string as "not
        // given". The next argument is taken as the value even if it starts with dashes.
        if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
            options.error = argument + QStringLiteral(" needs a value");
            return options;
        }
        *target = arguments.at(++i);
        if (target == &modeName) {
            if (!modeFromName(modeName, options.mode)) {
                options.error = QStringLiteral("unknown mode: ") + modeName;
                return options;
            }
            modeGiven = true;
        }
    }
    const bool anyOption = modeGiven || options.overwriteDatabase || !options.sysdbaPasswordFile.isEmpty() ||
                           !options.programFolder.isEmpty() || !options.databaseFolder.isEmpty() ||
                           !options.server.isEmpty();
    // One error at most is reported, the first that applies. "--mode client --server host" alone
    // gives "these options need --unattended", and an empty argument list gives no error.
    if (options.unattended && !modeGiven)
        options.error = QStringLiteral("--unattended needs --mode");
    else if (!options.unattended && anyOption)
        options.error = QStringLiteral("these options need --unattended");
    else if (!options.server.isEmpty() && options.mode != InstallMode::ClientOnly)
        options.error = QStringLiteral("--server is for --mode client");
    return options;
}

QString passwordFromFile(const QByteArray& text)
{
    // Only the first line counts, or the whole text if it has no newline. One carriage return at
    // its end is dropped, but spaces are kept because they may belong to the password.
    const int end = text.indexOf('\n');
    QByteArray line = end < 0 ? text : text.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

} // namespace zentrova
