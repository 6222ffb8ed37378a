#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace zentrova {

// A folder of this run's own, under a folder that several runs share, for
// files that live only while the run does (the working files of an open
// weighing). Two runs, or two owners in one run, never share one, so their
// files cannot overwrite each other. The folder is held by a lock file
// beside it for as long as the object lives, and removed with it; a run that
// died without removing its folder leaves a lock that nobody holds, and the
// next run to start removes that folder.
class RunWorkFolder {
public:
    // Removes the abandoned folders under parent, then makes this run's.
    // path() is empty when no folder could be made there.
    explicit RunWorkFolder(const QString& parent);
    ~RunWorkFolder();
    RunWorkFolder(const RunWorkFolder&) = delete;
    RunWorkFolder& operator=(const RunWorkFolder&) = delete;

    // The folder, ending with a separator; empty when it could not be made.
    const QString& path() const { return path_; }
    // The lock file beside it; empty with the folder.
    const QString& lockPath() const { return lockPath_; }

    // Removes every folder under parent that a run made and left behind
    // when it ended without removing it: those whose lock can be taken.
    // Folders of runs still alive stay.
    static void removeAbandoned(const QString& parent);

private:
    std::unique_ptr<QLockFile> lock_;
    QString path_;
    QString lockPath_;
};

} // namespace zentrova
