#pragma once
// The process's own threads as the system lists them, for the end of a process. A
// thread that has reported its end may still be leaving: it tears down its
// thread-local data after that report, and an exit in that moment cuts it short.

#include <functional>
#include <string>
#include <vector>

namespace Program {

// The names of the process's threads other than the calling one.
std::vector<std::string> OtherThreads();

// Waits, in steps of 10 ms and at most boundMs, until none of the other threads is
// one that `counts` picks, and returns the names of those still there at the end.
std::vector<std::string> WaitForThreadsToLeave(const std::function<bool(const std::string&)>& counts, int boundMs);

// Makes the end of the process wait, at most a second, until the threads of Qt's
// thread pools have left. A pool lets its threads go only when it or the
// application object is destroyed, right before the process ends; each thread then
// frees its thread data on its way out, after the pool stopped waiting for it.
// Called first thing in main, before any pool exists, the wait runs after every
// pool has been destroyed, at exit as at a return from main.
void AwaitPoolThreadsAtExit();

} // namespace Program
