#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zentrova::test {

// Who ran a recording stub, where, and with what.
struct StubRecord {
    QString uid;
    QString workingDirectory;
    QStringList arguments;
};

// Writes a program at path (a shell script, open to every account) that
// records its uid, working folder and arguments in path + ".record", whole
// or not at all, then runs then: shell text such as "exit 3",
// "exec sleep 30" or, for a fake pkexec, "exec \"$@\"".
void writeRecordingStub(const QString& path, const QString& then = {});

// The record of the stub at path once it is written; nothing when it did
// not come within the bound.
std::optional<StubRecord> waitStubRecord(const QString& path, int boundMs = 20000);

// A folder put first on this process's PATH while this lives, so that
// the programs found on PATH are taken from it first (a fake pkexec).
class PathFirst {
public:
    explicit PathFirst(const QString& folder);
    ~PathFirst();
    PathFirst(const PathFirst&) = delete;
    PathFirst& operator=(const PathFirst&) = delete;

private:
    QByteArray saved_;
};

} // namespace zentrova::test
