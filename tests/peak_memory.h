#pragma once
// The process's resident memory from /proc: the current figure and the peak since the
// peak was last reset, in kilobytes. A test resets the peak, runs a reader on a
// hostile input and reads how far the peak rose.

#include <QByteArray>
#include <QFile>

#include <cstring>

namespace peak {

inline long StatusKilobytes(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Resets the peak to the current figure and returns that figure.
inline long Reset()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    f.close();
    return StatusKilobytes("VmRSS:");
}

// How far the peak rose above `base` (from Reset), in kilobytes.
inline long RiseSince(long base) { return StatusKilobytes("VmHWM:") - base; }

} // namespace peak
