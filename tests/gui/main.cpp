// The widget tests need a QApplication; they run headless on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include "gui/TestOutput.h"

QString TestOutputFile(const QString& name) { return QStringLiteral(LUMENOR_TEST_OUTPUT_DIR) + "/" + name; }

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
