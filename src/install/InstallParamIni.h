#pragma once

#include "system/InvokingUser.h"
#include "system/UserFiles.h"

#include <QString>

namespace zentrova {

// param.ini of the user the installation is for, relative to their home:
// the file the application reads first.
QString installParamIniInHome(const InvokingUser& user);

// Points the user's param.ini at the database of databaseFolder, through
// the embedded engine with SYSDBA as the user offered, keeping every other
// key and line of the file. The file (and a folder made for it) is the
// user's own.
// protocol and host name the server: "LOCAL" and 127.0.0.1 for the embedded
// engine, "TCP/IP" and its host for a server.
UserFileResult CreateIniFile(const InvokingUser& user, const QString& databaseFolder,
                             const QString& protocol = QStringLiteral("LOCAL"),
                             const QString& host = QStringLiteral("127.0.0.1"));

} // namespace zentrova
