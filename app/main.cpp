// Start of the application.

#include "app/startup.h"

#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    const int exitCode = App::RunProgram(argc, argv);
    // Shut-down joins every thread the program started; one that is still running
    // here would be cut off by the exit.
    const qsizetype threads = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    if (threads > 1)
        std::fprintf(stderr, "Threads still running at exit: %d\n", static_cast<int>(threads - 1));
    return exitCode;
}
