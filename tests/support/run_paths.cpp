/*
 * Looks up keys in a table that the first call reads from the file beside the running executable;
 * later calls reuse it.
 */
#include "tests/support/run_paths.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <limits.h>
#include <unistd.h>

namespace {

std::string executablePath()
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    // readlink writes no terminating zero, so the length must come from n.
    return std::string(buffer, static_cast<size_t>(n));
}

std::map<std::string, std::string> readPaths(const std::string& file)
{
    std::map<std::string, std::string> paths;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The first '=' splits the line: "A=b=c" gives key "A" and value "b=c".
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        // emplace keeps the first value when a key repeats.
        paths.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return paths;
}

} // namespace

const char* tkRunPath(const char* key)
{
    static const std::string file = executablePath() + ".paths";
    static const std::map<std::string, std::string> paths = readPaths(file);
    const auto it = paths.find(key);
    if (it == paths.end()) {
        std::fprintf(stderr, "%s: no value for %s (rebuild to write the file)\n", file.c_str(), key);
        std::abort();
    }
    // The pointer stays valid after return because the static map is never changed.
    return it->second.c_str();
}
