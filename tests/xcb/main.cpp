// Tests that need a real X server (ctest starts them under xvfb-run) run on Qt's xcb platform inside one
// QApplication, with the program's dialogs registered as the application registers them.
#include "app/AppDialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    InstallAppDialogs();
    return RUN_ALL_TESTS();
}
