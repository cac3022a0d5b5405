// Starts as a program does, then prints whether a large block of the C library's
// sits on huge pages and what the process hands on to programs it starts.

#include "engine/core/picture_memory.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int, char** argv)
{
    mp_picture_memory::restartWithHugePageBlocks(argv);
    // A large block of the C library's, written once: on huge pages or not.
    const size_t bytes = size_t(64) << 20;
    auto* block = static_cast<char*>(std::malloc(bytes));
    for (size_t i = 0; block && i < bytes; i += 4096)
        block[i] = 1;
    long hugeKb = 0;
    std::ifstream rollup("/proc/self/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.rfind("AnonHugePages:", 0) == 0)
            hugeKb = std::strtol(line.c_str() + 14, nullptr, 10);
    std::free(block);
    const char* now = std::getenv("GLIBC_TUNABLES");
    const char* marker = std::getenv("TK_TUNABLES_BEFORE");
    std::printf("huge_kb=%ld\npid=%d\nhanded_on=%s\nmarker=%s\nargs=%s|%s\n", hugeKb, int(::getpid()),
                now ? now : "-", marker ? marker : "-", argv[1] ? argv[1] : "-", argv[1] && argv[2] ? argv[2] : "-");
    return 0;
}
