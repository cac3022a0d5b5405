// Shared main of the test executables: the Qt application object exists before
// the first test runs, so the thread pool, settings and event processing behave
// as in the program. GUI tests link the variant built with TK_TEST_GUI; those
// built with TK_TEST_SCREEN_WIDTH and TK_TEST_SCREEN_HEIGHT run on an offscreen
// screen of that size, or of the size TK_TEST_SCREEN gives.
#ifdef TK_TEST_GUI
#include <QApplication>
using TkTestApp = QApplication;
#else
#include <QCoreApplication>
using TkTestApp = QCoreApplication;
#endif
#include "platform/process_threads.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef TK_TEST_SCREEN_WIDTH
#include <QByteArray>
#include <QList>
#include <QTemporaryFile>
#endif

int main(int argc, char** argv)
{
    Program::AwaitPoolThreadsAtExit();
#ifdef TK_TEST_SCREEN_WIDTH
    // The offscreen platform reads its screens from a configuration file; another
    // platform (xcb under Xvfb, for screenshots) keeps the screen it has.
    // TK_TEST_SCREEN=<width>x<height> runs the same tests on a screen of another size.
    int width = TK_TEST_SCREEN_WIDTH;
    int height = TK_TEST_SCREEN_HEIGHT;
    if (const char* size = std::getenv("TK_TEST_SCREEN")) {
        const QList<QByteArray> sides = QByteArray(size).split('x');
        if (sides.size() == 2 && sides[0].toInt() > 0 && sides[1].toInt() > 0) {
            width = sides[0].toInt();
            height = sides[1].toInt();
        }
    }
    QTemporaryFile screens;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if ((!platform || QByteArray(platform) == "offscreen") && screens.open()) {
        screens.write(QByteArray("{\"screens\": [{\"name\": \"small\", \"x\": 0, \"y\": 0, \"width\": ") +
                      QByteArray::number(width) + ", \"height\": " + QByteArray::number(height) +
                      ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
        screens.flush();
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.fileName().toLocal8Bit()).constData(), 1);
    }
#endif
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    TkTestApp app(argc, argv);
    return RUN_ALL_TESTS();
}
