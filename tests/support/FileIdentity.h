#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace zentrova::test {

// Which file a name stands for and when it was last written: a file
// rewritten in place keeps its inode but not its time; one replaced by a
// rename gets another inode.
struct FileIdentity {
    ino_t inode = 0;
    QDateTime modified;
    bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity fileIdentity(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_ino, QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000)};
}

// Dates the file long ago, so that any write after shows in its time.
inline bool ageFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QFileDevice::FileModificationTime);
}

} // namespace zentrova::test
