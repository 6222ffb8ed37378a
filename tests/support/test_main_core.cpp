#include "support/PinnedEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// Tests of the layers below the widgets run with a core application object
// only, so they build and run without a GUI library.
int main(int argc, char** argv)
{
    const auto lockFolder = zentrova::test::pinEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
