#include "MediaFixture.h"

#include "ShippedDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace zentrova::test {

namespace {

QString put(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made here, so callers can name polkit/ or base/ without creating them
    // first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QStringLiteral("cannot write ") + path;
    // Closing flushes the bytes before the write permission goes. With only read bits left, a file
    // is replaced by removing it first, as makeRunnableMedia does.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    return {};
}

QString copy(const QString& source, const QString& path)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + source;
    return put(path, in.readAll());
}

} // namespace

QString makeInstallMedia(const QString& folder)
{
    const QString tree = QStringLiteral(ZENTROVA_SOURCE_DIR);
    // Holds the first failure: once it is set, each later step is skipped and that text is
    // returned.
    QString error;
    for (const char* program : {"uninstall", "zentrova2", "fetchnew", "elevlaunch", "install"})
        if (error.isEmpty())
            error = put(folder + "/" + program, QByteArray("#!/bin/sh\nexit 0\n"));
    for (const char* icon : {"zentrova.png", "setup.png", "uninstall.png"})
        if (error.isEmpty())
            error = copy(tree + "/media/icons/" + icon, folder + "/" + icon);
    for (const char* policy :
         {"org.zentrova.install.policy", "org.zentrova.fetchnew.policy", "org.zentrova.uninstall.policy"})
        if (error.isEmpty())
            error = copy(tree + "/config/polkit/" + policy, folder + "/polkit/" + policy);
    if (error.isEmpty())
        error = copy(tree + "/media/fetchnewftp.ini", folder + "/fetchnewftp.ini");
    if (error.isEmpty())
        error = copy(tree + "/config/zentrova-install.ini", folder + "/zentrova-install.ini");
    if (error.isEmpty())
        error = put(folder + "/base/zentrova.fdb", QByteArray("a database"));
    return error;
}

QString makeRunnableMedia(const QString& folder, const QString& lookupUser, const QString& installProgram)
{
    if (const QString error = makeInstallMedia(folder); !error.isEmpty())
        return error;
    if (!installProgram.isEmpty()) {
        QFile::remove(folder + "/install");
        if (!QFile::copy(installProgram, folder + "/install"))
            return QStringLiteral("cannot copy ") + installProgram;
    }
    QFile::remove(folder + "/base/zentrova.fdb");
    if (const QString error = makeShippedDatabase(folder + "/base"); !error.isEmpty())
        return error;
    QFile::remove(folder + "/zentrova-install.ini");
    return put(folder + "/zentrova-install.ini", "[LOOKUP]\nUSER=" + lookupUser.toUtf8() + "\nPASSWORD=lk9\n");
}

QString uniqueLookupName(const QString& prefix)
{
    // The random part runs from 0 to 999999 without padding, for example ZTWIZ_4242_17.
    return QStringLiteral("%1_%2_%3")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->bounded(1000000));
}

} // namespace zentrova::test
