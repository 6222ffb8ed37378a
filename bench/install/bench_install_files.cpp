// A single-workstation installation into a temporary system root, the
// package manager left out: the media check, the database copied and
// prepared (the shipped database as the build makes it, through the
// embedded engine), the program files with the store entries and the
// manifest, and the menu entries. Each run installs into a fresh root; the
// menu entries are also written alone into a fresh home, and their time is
// taken out of the files' to give each its share. Prints milliseconds;
// fails on nothing but an installation that does not go through.

#include "MediaFixture.h"
#include "ShippedDatabase.h"
#include "install/DatabaseCopy.h"
#include "install/InstallFileTable.h"
#include "install/ProgramFiles.h"
#include "system/MenuFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace zentrova;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir media;
    if (const QString error = test::makeInstallMedia(media.path()); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The real shipped database in place of the fixture's stand-in.
    QFile::remove(media.path() + "/base/zentrova.fdb");
    if (const QString error = test::makeShippedDatabase(media.path() + "/base"); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    constexpr int kRuns = 20;
    std::vector<double> check, database, whole, menu;
    for (int run = 0; run < kRuns; ++run) {
        QTemporaryDir root;
        const SystemPaths paths(root.path());
        // The user is whoever runs the benchmark, their home under the root.
        const InvokingUser user = InvokingUser::find(paths, QProcessEnvironment(), ::getuid());
        QDir().mkpath(user.home());
        const InstallFolders folders = installFolders(media.path(), paths, user);

        QElapsedTimer t;
        t.start();
        const TTabContent_Files table = Init_Tab_List_Files(folders);
        const QString missing = missingMediaFileMessage(table);
        check.push_back(ms(t));
        if (!missing.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(missing));
            return 1;
        }

        DatabaseCopyRequest request;
        request.mediaBaseFolder = media.path() + "/base/";
        request.target = oneWorkstationTarget(user.home() + "/zentrova", user);
        request.lookupUser = QStringLiteral("TEST");
        t.restart();
        if (!makeDatabaseFolder(request.target).isEmpty() || !copyDatabase(request, [](const QString&) {})) {
            std::fprintf(stderr, "the database was not copied and prepared\n");
            return 1;
        }
        database.push_back(ms(t));

        InstallLog log;
        ProgramInstaller installer(folders, table, paths, user, log);
        t.restart();
        if (!installer.Install_Programmes(paths.programFilesDir() + "/Zentrova2/")) {
            std::fprintf(stderr, "%s\n", qPrintable(installer.error()));
            return 1;
        }
        whole.push_back(ms(t));

        QTemporaryDir otherHome;
        MenuFolder folder{QString::fromUtf8(kMenuFolderName), {}, {}};
        for (const char* name : {"Zentrova 2.0", "Recherche de mises à jour", "Désinstaller"})
            folder.entries.push_back({QString::fromUtf8(name), "/opt/Zentrova2/zentrova2", {"auto"}, {}, {}});
        t.restart();
        writeMenuFolder(UserFiles(otherHome.path(), {::getuid(), ::getgid()}), folder);
        menu.push_back(ms(t));
    }
    const double m = median(menu);
    std::printf("single-workstation installation without the package manager, median of %d runs (ms)\n", kRuns);
    std::printf("  media check        %8.3f\n", median(check));
    std::printf("  database           %8.3f\n", median(database));
    std::printf("  files              %8.3f\n", median(whole) - m);
    std::printf("  menu entries       %8.3f\n", m);
    std::printf("  total              %8.3f\n", median(check) + median(database) + median(whole));
    return 0;
}
