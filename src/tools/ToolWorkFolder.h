#pragma once

#include <QString>

#include <memory>

namespace zentrova {
class RunWorkFolder;
}

namespace zentrova::tool {

// Where runs of the tool keep what they write only for themselves (a
// weighing's grids, its picture, the logo): under the user's cache, open to
// the user alone.
QString toolWorkParent();

// Removes what runs that were killed left there.
void sweepAbandonedToolFolders();

// This run's folder there, removed when it goes and when a stop signal ends
// the run. path() is empty when none could be made.
class ToolWorkFolder {
public:
    ToolWorkFolder();
    ~ToolWorkFolder();
    ToolWorkFolder(const ToolWorkFolder&) = delete;
    ToolWorkFolder& operator=(const ToolWorkFolder&) = delete;

    QString path() const;

private:
    std::unique_ptr<RunWorkFolder> folder_;
};

} // namespace zentrova::tool
