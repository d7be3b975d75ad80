#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // Off screen also when CTest lists the tests, which it does without the
    // tests' own environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
