// Test main for the store: a core application, settings in a temporary folder.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/support/Fixtures.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    IsolateSettings();
    return RUN_ALL_TESTS();
}
