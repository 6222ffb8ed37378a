#pragma once

#include "install/InstallWizard.h"

#include <QString>
#include <QStringList>

namespace zentrova {

// An installation with no window and no question, as a deployment tool runs
// it: install --unattended --mode mono|server|client [options].
struct UnattendedOptions {
    bool unattended = false;
    InstallMode mode = InstallMode::OneWorkstation;
    QString sysdbaPasswordFile;
    QString programFolder;  // empty: /opt
    QString databaseFolder; // empty: the wizard's default for the mode
    QString server;         // a client's server; empty: 127.0.0.1
    bool overwriteDatabase = false;
    QString error; // why the command line is refused; empty when it is not
};

// The options of the arguments (without the program); unattended is false
// when they ask for the window.
UnattendedOptions parseInstallArguments(const QStringList& arguments);

inline constexpr const char* kInstallUsage =
    "usage: install [--unattended --mode mono|server|client [--sysdba-password-file FILE]\n"
    "               [--program-folder DIR] [--database-folder DIR] [--server HOST] [--overwrite-database]]\n";

// The password of a file holding it on its first line.
QString passwordFromFile(const QByteArray& text);

} // namespace zentrova
