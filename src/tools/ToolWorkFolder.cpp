#include "tools/ToolWorkFolder.h"

#include "platform/RunWorkFolder.h"
#include "platform/StopAtOnce.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zentrova::tool {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

QString toolWorkParent()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return base + QStringLiteral("/zentrova/tool");
}

void sweepAbandonedToolFolders()
{
    const QString parent = toolWorkParent();
    if (QFile::exists(parent))
        RunWorkFolder::removeAbandoned(parent);
}

ToolWorkFolder::ToolWorkFolder()
{
    const QString parent = toolWorkParent();
    // Made private before anything is put in it; one made by an earlier
    // version is closed too.
    if (!QDir().mkpath(parent) || !QFile::setPermissions(parent, kOwnerOnly))
        return;
    folder_ = std::make_unique<RunWorkFolder>(parent);
    if (folder_->path().isEmpty())
        return;
    if (StopAtOnce* stop = StopAtOnce::instance()) {
        stop->removeOnStop(folder_->path());
        stop->removeOnStop(folder_->lockPath());
    }
    QFile::setPermissions(folder_->path(), kOwnerOnly);
}

ToolWorkFolder::~ToolWorkFolder()
{
    if (!folder_)
        return;
    const QString path = folder_->path();
    const QString lock = folder_->lockPath();
    // Taken back from the stop only once gone, so that a stop meanwhile
    // still finishes the removal.
    folder_.reset();
    if (StopAtOnce* stop = StopAtOnce::instance()) {
        stop->forget(path);
        stop->forget(lock);
    }
}

QString ToolWorkFolder::path() const { return folder_ ? folder_->path() : QString(); }

} // namespace zentrova::tool
