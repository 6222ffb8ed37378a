#pragma once

#include <QString>

namespace zentrova {

// "param.ini" in the data folder: where the database is and who logged in
// last.
struct ParamIni {
    QString protocol; // lower case as read; see protocolItem()
    QString server;   // lower case
    QString path;     // as written: paths are case-sensitive here
    QString user;     // upper case

    static QString fileName() { return QStringLiteral("param.ini"); }
    static QString filePath(const QString& applicationDataDir);
    static bool exists(const QString& applicationDataDir);

    // The keys with their defaults and normalisation.
    static ParamIni read(const QString& applicationDataDir);
    // Writes the four keys, keeping every other line of an existing file.
    static bool write(const QString& applicationDataDir, const QString& protocolItem, const QString& server,
                      const QString& path, const QString& user);

    // "LOCAL" when the protocol reads "local", "TCP/IP" for anything else.
    QString protocolItem() const;
};

} // namespace zentrova
