// Runs the Internet check on this process's network and prints what it did:
// each log line, each wait asked for ("sleep <ms>"), then the answer.

#include "fetchnew/InternetCheck.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zentrova::MachineNetworkState network;
    const bool connected = zentrova::Verif_Connexion_Internet(
        network, [](int ms) { std::printf("sleep %d\n", ms); },
        [](const QString& line) { std::printf("log%s\n", line.toUtf8().constData()); });
    std::printf("connected %d\n", connected ? 1 : 0);
    return 0;
}
