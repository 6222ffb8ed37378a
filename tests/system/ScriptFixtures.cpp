/*
 * Helpers for tests that replace system programs with scripts: one writes an executable script,
 * another puts its folder first on PATH, and the last confirms that the lookup finds it.
 */
#include "ScriptFixtures.h"

#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zentrova::test {

void writeScript(const QString& path, const QByteArray& text)
{
    writeFile(path, text);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

// The old PATH is saved before the body changes it, so nested objects must end in reverse order.
FirstOnPath::FirstOnPath(const QString& folder) : previous_(qgetenv("PATH"))
{
    qputenv("PATH", QFile::encodeName(folder) + ':' + previous_);
}

FirstOnPath::~FirstOnPath() { qputenv("PATH", previous_); }

bool resolvesTo(const QString& program, const QString& folder)
{
    return QStandardPaths::findExecutable(program) == QDir(folder).filePath(program);
}

} // namespace zentrova::test
