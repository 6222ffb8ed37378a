#pragma once

#include "uninstall/Uninstaller.h"

#include <QString>
#include <QStringList>

namespace zentrova {

struct UninstallOptions {
    bool unattended = false;
    UninstallChoice choice{false, false, true};
    QString error; // French; empty when the arguments are understood
};

inline constexpr const char* kUninstallUsage =
    "usage : uninstall [--unattended [--remove software,database,firebird]]\n"
    "  sans argument : la fenêtre de désinstallation\n"
    "  --unattended  : sans fenêtre ni question, le journal sur la sortie standard\n"
    "  --remove      : ce qui est supprimé (par défaut : software)\n";

// The arguments after the program's name.
UninstallOptions parseUninstallArguments(const QStringList& arguments);

} // namespace zentrova
