#pragma once

#include "platform/StopAtOnce.h"

#include <QString>

#include <memory>
#include <optional>

class QLockFile;

namespace zentrova {

// A local database file made out of sight and put under its own name only
// once it is whole: a creation that is interrupted, killed or fails leaves
// nothing at that name, so the next one is not refused. The file is made in
// a folder of its own beside the target, open to its owner alone (the
// engine gives new files to the owner's group too), on the same file
// system, so that putting it in place is a rename. Whatever a killed
// creation left there is removed by the next creation of the same name.
class DatabaseDraft {
public:
    explicit DatabaseDraft(const QString& target);
    ~DatabaseDraft();
    DatabaseDraft(const DatabaseDraft&) = delete;
    DatabaseDraft& operator=(const DatabaseDraft&) = delete;

    // Why no draft could be made; empty when one was.
    const QString& error() const { return error_; }
    // The name to create the database under.
    const QString& path() const { return path_; }

    // Puts the draft, closed by everyone, under the target's name, which
    // must still be free; restricted to its owner first when asked. The
    // error, empty on success.
    QString putInPlace(bool ownerOnly);

private:
    QString target_;
    QString folder_;
    QString path_;
    QString error_;
    std::unique_ptr<QLockFile> lock_;
    std::optional<RemovedOnStop> lockOnStop_, folderOnStop_;
};

} // namespace zentrova
