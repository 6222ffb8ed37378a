// Whether a program runs, asked from whichever account runs this: exit 0
// when it does, 1 when it does not, 2 when asked wrongly.
#include "system/ProcessList.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: processlist_probe FILE-NAME\n");
        return 2;
    }
    return zentrova::ProcessList::isRunning(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
