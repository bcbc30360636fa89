// Test main for everything with windows: offscreen unless told otherwise, settings in a
// temporary folder, and no modal window that could ever wait for a user.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/Dialog.h"
#include "tests/support/Fixtures.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    IsolateSettings();
    SetModalWithoutDriverCancels(true);
    return RUN_ALL_TESTS();
}
