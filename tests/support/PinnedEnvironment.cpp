#include "support/PinnedEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace zentrova::test {

std::unique_ptr<RunWorkFolder> pinEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Paris");
    qputenv("LANG", "fr_FR.UTF-8");
    qputenv("LC_ALL", "fr_FR.UTF-8");

    // One parent per account: another account's folder would not be ours
    // to write in.
    const QString parent =
        QDir::tempPath() + QStringLiteral("/zentrova-test-firebird-lock-") + QString::number(::getuid());
    auto folder = std::make_unique<RunWorkFolder>(parent);
    if (folder->path().isEmpty()) {
        std::fprintf(stderr, "no lock folder of this test's own could be made under %s\n", qPrintable(parent));
        std::exit(1);
    }
    // Set whatever the caller had set: a folder handed down to every test
    // binary is the sharing this avoids.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder->path()));
    return folder;
}

} // namespace zentrova::test
