// One run of the application's data module, for tests of what two runs on
// one data folder do to each other: it takes the local application-data
// folder from its argument, prints its working folder, writes a working
// file named by its second argument holding its process identifier, then
// waits for a line on its standard input and ends as the application ends.
// Killed instead, it leaves its folder behind as a crashed run does.

#include "store/TDataModule1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: workfolder_run LOCALAPPDATA FILENAME\n");
        return 2;
    }
    zentrova::PlatformFolders folders;
    folders.localAppData = QString::fromLocal8Bit(argv[1]);
    folders.documents = folders.localAppData;
    folders.programDir = QCoreApplication::applicationDirPath();
    std::string line;
    {
        zentrova::TDataModule1 dm(folders);
        QFile file(dm.appworkdir + QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QByteArray::number(QCoreApplication::applicationPid()));
        file.close();
        std::printf("%s\n", qPrintable(dm.appworkdir));
        std::fflush(stdout);
        std::getline(std::cin, line);
    }
    return 0;
}
