// Start of the application.

#include "app/startup.h"
#include "engine/core/picture_memory.h"
#include "platform/process_threads.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Every thread the program started counts; the toolkit's desktop-bus thread belongs
// to the toolkit, which stops it after main returns.
bool counts(const std::string& name)
{
    if (name == "QDBusConnection")
        return false;
#if defined(__SANITIZE_THREAD__)
    // The thread checker's runtime keeps a thread of its own to the end; it carries
    // the program's name, which none of the program's threads do.
    static const std::string programName = [] {
        std::string own;
        std::getline(std::ifstream("/proc/self/comm"), own);
        return own;
    }();
    if (name == programName)
        return false;
#endif
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    mp_picture_memory::restartWithHugePageBlocks(argv);
    Program::AwaitPoolThreadsAtExit();
    const int exitCode = App::RunProgram(argc, argv);
    // Shut-down joins every thread the program started; one that is still running
    // here would be cut off by the exit. A joined thread may take a moment to leave
    // the process after it reported its end, so only one that stays is named.
    const std::vector<std::string> running = Program::WaitForThreadsToLeave(counts, 1000);
    if (!running.empty()) {
        std::string names;
        for (const std::string& name : running)
            names += (names.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "Threads still running at exit: %d (%s)\n", static_cast<int>(running.size()),
                     names.c_str());
    }
    return exitCode;
}
