#pragma once
// A library preloaded into a program the tests start. In a sanitizer build the
// sanitizer's run-time must be the first library the program loads, or the program
// stops at once: it goes first in LD_PRELOAD, the one this test process runs with.

#include <QString>

#include <link.h>

namespace tk_tests {

// The sanitizer run-time this process runs with; empty in a build without one.
inline QString SanitizerRuntime()
{
    QString found;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const QString name = QString::fromLocal8Bit(info->dlpi_name);
            if (name.contains(QLatin1String("/libasan.so")) || name.contains(QLatin1String("/libtsan.so"))) {
                *static_cast<QString*>(data) = name;
                return 1;
            }
            return 0;
        },
        &found);
#endif
    return found;
}

// The LD_PRELOAD value that loads library into a program the tests start.
inline QString PreloadOf(const QString& library)
{
    const QString runtime = SanitizerRuntime();
    return runtime.isEmpty() ? library : runtime + u':' + library;
}

} // namespace tk_tests
