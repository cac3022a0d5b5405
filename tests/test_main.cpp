// Shared main of the test executables: the Qt application object exists before
// the first test runs, so the thread pool, settings and event processing behave
// as in the program. GUI tests link the variant built with TK_TEST_GUI.
#ifdef TK_TEST_GUI
#include <QApplication>
using TkTestApp = QApplication;
#else
#include <QCoreApplication>
using TkTestApp = QCoreApplication;
#endif
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    TkTestApp app(argc, argv);
    return RUN_ALL_TESTS();
}
