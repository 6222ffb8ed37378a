#include "platform/RunWorkFolder.h"

#include "platform/PlatformFolders.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>

namespace zentrova {

namespace {

const QString kPrefix = QStringLiteral("work-");
const QString kLockSuffix = QStringLiteral(".lock");

// Within one process, each folder gets a number of its own after the
// process identifier.
QAtomicInt lastNumber;

// A lock of a run still alive must never be taken for stale because it is
// old: a run keeps its folder for hours.
std::unique_ptr<QLockFile> tryLock(const QString& file)
{
    auto lock = std::make_unique<QLockFile>(file);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

void RunWorkFolder::removeAbandoned(const QString& parent)
{
    const QDir dir(parent);
    // A run takes its lock before it makes its folder, so a folder whose
    // lock can be taken belongs to no living run; a lock file left alone
    // (the run died between the two) goes the same way.
    QStringList names = dir.entryList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& lockName : dir.entryList({kPrefix + QLatin1Char('*') + kLockSuffix}, QDir::Files)) {
        const QString folder = lockName.chopped(kLockSuffix.size());
        if (!names.contains(folder))
            names << folder;
    }
    for (const QString& name : names) {
        const std::unique_ptr<QLockFile> lock = tryLock(dir.filePath(name + kLockSuffix));
        if (!lock)
            continue;
        QDir(dir.filePath(name)).removeRecursively();
    }
}

RunWorkFolder::RunWorkFolder(const QString& parent)
{
    if (parent.isEmpty() || !QDir().mkpath(parent))
        return;
    removeAbandoned(parent);
    const QDir dir(parent);
    const QString run = kPrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
    // A name is free once its lock is ours: a folder of that name left by
    // an earlier process with the same identifier is emptied first.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = run + QString::number(lastNumber.fetchAndAddRelaxed(1) + 1);
        std::unique_ptr<QLockFile> lock = tryLock(dir.filePath(name + kLockSuffix));
        if (!lock)
            continue;
        QDir folder(dir.filePath(name));
        if (folder.exists() && !folder.removeRecursively())
            continue;
        // Only this user reads a weighing's working files.
        if (!QDir().mkdir(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return;
        lock_ = std::move(lock);
        path_ = withTrailingSeparator(folder.path());
        lockPath_ = lock_->fileName();
        return;
    }
}

RunWorkFolder::~RunWorkFolder()
{
    if (!path_.isEmpty())
        QDir(path_).removeRecursively();
    // The lock goes last, so that no other run takes the folder for
    // abandoned while it is being emptied.
    lock_.reset();
}

} // namespace zentrova
