#pragma once
// How many times longer a time limit of a test may be in a build whose every memory
// access is checked by a sanitizer: such a build runs the program several times slower,
// and a busy machine slows it further. A limit that proves the program is never stuck
// (a start, an end on request, a refusal, an interface that keeps answering) still
// holds in those builds with this factor; a speed figure is never judged there.

#include <chrono>

namespace tk_tests {

#if defined(__SANITIZE_THREAD__)
// Every access goes through the race checker's bookkeeping, which slows a program
// five to fifteen times before the machine's own load.
inline constexpr int kSanitizerPace = 20;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int kSanitizerPace = 4;
#else
inline constexpr int kSanitizerPace = 1;
#endif

// The race checker keeps four bytes of shadow memory and more for every byte the
// program touches, and its own bookkeeping grows with the threads a busy machine keeps
// waiting; the process's resident memory counts both: a memory limit that shows a cap
// holds in that build only with this factor.
#if defined(__SANITIZE_THREAD__)
inline constexpr int kSanitizerMemoryPace = 10;
#else
inline constexpr int kSanitizerMemoryPace = 1;
#endif

constexpr int Paced(int milliseconds) { return milliseconds * kSanitizerPace; }
constexpr long long PacedKilobytes(long long kilobytes) { return kilobytes * kSanitizerMemoryPace; }

template <class Rep, class Period>
constexpr std::chrono::milliseconds Paced(std::chrono::duration<Rep, Period> limit)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(limit) * kSanitizerPace;
}

} // namespace tk_tests
