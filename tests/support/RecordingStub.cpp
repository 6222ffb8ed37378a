/*
 * Writes a shell script that notes how it was run, and waits for that note. Both sides rely on the
 * same file name and layout: uid, working folder, then the arguments, each ended by a NUL.
 */
#include "support/RecordingStub.h"

#include "support/ScratchFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace zentrova::test {

namespace {

QByteArray shellQuoted(const QString& text)
{
    QByteArray q = QFile::encodeName(text);
    // Nothing can be escaped inside single quotes, so each one closes the string, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s'.
    q.replace('\'', "'\\''");
    return '\'' + q + '\'';
}

} // namespace

void writeRecordingStub(const QString& path, const QString& then)
{
    const QByteArray record = shellQuoted(path + QStringLiteral(".record"));
    // The record is written under a name ending in the shell's process id and then renamed, so a
    // waiter polling for the final name does not read half of it. NUL ends keep arguments with
    // spaces or newlines whole.
    writeFile(path, "#!/bin/sh\n"
                    "printf '%s\\0' \"$(id -u)\" \"$PWD\" \"$@\" > " +
                        record + ".$$ && mv -f " + record + ".$$ " + record + "\n" + then.toUtf8() + "\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

std::optional<StubRecord> waitStubRecord(const QString& path, int boundMs)
{
    const QString file = path + QStringLiteral(".record");
    const QDeadlineTimer deadline(boundMs);
    while (!QFile::exists(file)) {
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(20);
    }
    QList<QByteArray> fields = readFile(file).split('\0');
    fields.removeLast(); // after the last terminator
    if (fields.size() < 2)
        return std::nullopt;
    StubRecord r;
    r.uid = QString::fromUtf8(fields.takeFirst());
    r.workingDirectory = QString::fromUtf8(fields.takeFirst());
    for (const QByteArray& f : fields)
        r.arguments << QString::fromUtf8(f);
    return r;
}

PathFirst::PathFirst(const QString& folder) : saved_(qgetenv("PATH"))
{
    qputenv("PATH", QFile::encodeName(folder) + ':' + saved_);
}

PathFirst::~PathFirst() { qputenv("PATH", saved_); }

} // namespace zentrova::test
