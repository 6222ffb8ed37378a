#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Every test binary runs with a GUI application object on the offscreen
// platform, in a French locale and a fixed time zone, so that nothing
// depends on the machine's settings.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Paris");
    qputenv("LANG", "fr_FR.UTF-8");
    qputenv("LC_ALL", "fr_FR.UTF-8");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
