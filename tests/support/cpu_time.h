#pragma once
// The processor time this process has used, user and system, in milliseconds. A
// bound that proves work is small (a refusal that reads a few headers) holds on it
// under any load of the machine, where the wall clock also counts the time the
// process waited for a core.

#include <ctime>

namespace tk_tests {

class CCpuTimer {
public:
    CCpuTimer() : m_start(Now()) {}
    double ElapsedMs() const { return Now() - m_start; }

private:
    static double Now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    double m_start;
};

} // namespace tk_tests
