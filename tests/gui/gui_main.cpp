#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    // Window tests never need a screen; a caller may still pick a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
