/*
 * Lists the process's threads from /proc/self/task and polls that list until the chosen ones are
 * gone. AwaitPoolThreadsAtExit registers an exit handler that runs the same polling with the pool
 * threads' name as the filter; exit handlers run in reverse order of registration, so an early
 * call makes the wait run late.
 */
#include "platform/process_threads.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace Program {

namespace {

// Qt names every thread of its pools so.
constexpr const char* kPoolThreadName = "Thread (pooled)";
constexpr int kPoolWaitMs = 1000;

std::string threadName(const char* task)
{
    const std::string path = std::string("/proc/self/task/") + task + "/comm";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A thread may leave between the listing and this open; its number then stands in for its
    // name.
    if (fd < 0)
        return task;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    std::string name(buffer, n > 0 ? size_t(n) : 0);
    // The system ends the name with a line break, which would defeat the comparison with
    // kPoolThreadName.
    while (!name.empty() && (name.back() == '\n' || name.back() == '\0'))
        name.pop_back();
    return name;
}

void waitForPoolThreads()
{
    WaitForThreadsToLeave([](const std::string& name) { return name == kPoolThreadName; }, kPoolWaitMs);
}

} // namespace

// Plain system calls only: the wait at exit runs after Qt's own objects are gone.
std::vector<std::string> OtherThreads()
{
    std::vector<std::string> names;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return names;
    const std::string own = std::to_string(::gettid());
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.' || own == entry->d_name)
            continue;
        names.push_back(threadName(entry->d_name));
    }
    ::closedir(tasks);
    return names;
}

std::vector<std::string> WaitForThreadsToLeave(const std::function<bool(const std::string&)>& counts, int boundMs)
{
    auto counted = [&counts] {
        std::vector<std::string> running;
        for (std::string& name : OtherThreads())
            if (counts(name))
                running.push_back(std::move(name));
        return running;
    };
    std::vector<std::string> running = counted();
    // A bound of 1000 allows at most 100 sleeps; zero or less gives just the first look.
    for (int waited = 0; waited < boundMs && !running.empty(); waited += 10) {
        ::usleep(10000);
        running = counted();
    }
    return running;
}

void AwaitPoolThreadsAtExit()
{
    // The static local registers the handler once, however often this function is called.
    static const bool registered = std::atexit(waitForPoolThreads) == 0;
    (void)registered;
}

} // namespace Program
