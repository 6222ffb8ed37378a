#include "support/PinnedEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

// Tests of widgets and of what runs beside them get a GUI application object.
int main(int argc, char** argv)
{
    const auto lockFolder = zentrova::test::pinEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
