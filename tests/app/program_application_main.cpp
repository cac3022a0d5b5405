// Main of the tests that run under the program's own application object rather than
// a plain one: its event filter (which holds the user's input back while a slider's
// real-time playback runs) then sees every event of the window, as in the program.

#include "app/hdr_application.h"
#include "platform/process_threads.h"
#include "tests/app/temp_home.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    Program::AwaitPoolThreadsAtExit();
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // The single-instance channel keeps its lock in the user's folder: a private one,
    // and a key of this process, so that tests run side by side never meet.
    CTempHome home;
    HDRApplication application(argc, argv,
                               QStringLiteral("tk-application-test-%1").arg(QCoreApplication::applicationPid()));
    return RUN_ALL_TESTS();
}
