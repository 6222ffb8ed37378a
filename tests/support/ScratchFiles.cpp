/*
 * Gives a test a temporary folder that is removed with its Scratch object, and reads and writes
 * whole files.
 */
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zentrova::test {

Scratch::Scratch() { dir_.setAutoRemove(true); }

QString Scratch::path(const QString& name) const
{
    return name.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + name;
}

PlatformFolders Scratch::folders() const
{
    // localAppData is only named here, while the other two folders exist on return.
    PlatformFolders f;
    f.localAppData = path(QStringLiteral("local"));
    f.documents = path(QStringLiteral("Documents"));
    f.programDir = path(QStringLiteral("program"));
    QDir().mkpath(f.documents);
    QDir().mkpath(f.programDir);
    return f;
}

// A temporary folder starts out open to its owner alone; another account, such as a database
// server's, needs these rights to create files in it.
void Scratch::openToAll() const
{
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                           QFile::ExeOther);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Opening for writing creates the file but not its parent folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file that cannot be opened reads the same as an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace zentrova::test
