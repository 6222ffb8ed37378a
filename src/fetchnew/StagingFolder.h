#pragma once

#include <QString>

#include <memory>

namespace zentrova {

// The folder where root receives the files of an update before they are
// checked and put in place: made with mkdtemp (mode 0700, a name no one
// could have prepared) inside the installation folder, so that no user can
// plant or change a file in it and the final rename stays on one file
// system. It is removed with what it holds when the object goes.
class StagingFolder {
public:
    // Nothing and why in error when the folder cannot be made.
    static std::unique_ptr<StagingFolder> create(const QString& parent, QString& error);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const QString& path() const { return path_; }
    QString file(const QString& name) const { return path_ + QLatin1Char('/') + name; }

private:
    explicit StagingFolder(QString path) : path_(std::move(path)) {}
    QString path_;
};

// Whether path names an entry below folder (after resolving "." and ".."
// in the text; links are not looked at). Both must be absolute.
bool isBelowFolder(const QString& path, const QString& folder);

} // namespace zentrova
