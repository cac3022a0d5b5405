// The C library's file calls taken over for the kill points (see file_kill_points.h).
// Each wrapper passes the call on to the next definition (the C library, or a
// sanitizer's wrapper in front of it) unless the harness is armed and the call
// changes something under the armed folder.

#include "tests/app/file_kill_points.h"

#include <QByteArray>
#include <QDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <dirent.h>
#include <dlfcn.h>
#include <functional>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<bool> g_noLinks{false};
std::mutex g_mutex;
std::string g_folder;
int g_dieAt = -1;
int g_failOnly = -1;
std::string g_failKind;
std::string g_failEnding;
bool g_failedOn = false;
bool g_cutInHalf = false;
int g_count = 0;
bool g_dead = false;
std::vector<std::string> g_operations;
std::vector<std::string> g_trail; // the counted calls, the syncs and the notes, in order
std::string g_failSyncEnding;
int g_failSyncError = 0;
int g_syncsToPass = 0;
bool g_failedSync = false;
std::atomic<bool> g_trailHookSet{false};
std::function<void()> g_trailHook;

// Whether the harness takes the call down (armed, and `concerned`, asked under the
// lock, says the call is one of the folder's); the trail hook is then called outside
// the lock, so that it may add a note. The caller locks again to take it down.
template <typename Concerned>
bool TakenDown(Concerned concerned)
{
    if (!g_armed.load(std::memory_order_acquire))
        return false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_armed || !concerned())
            return false;
    }
    if (g_trailHookSet.load(std::memory_order_acquire))
        g_trailHook();
    return true;
}
std::unordered_map<int, std::string> g_tracked; // descriptors opened for writing under the folder

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
#define TK_NEXT(name) static const auto next = Next<decltype(&::name)>(#name)
// The mode argument of a variadic open, present only with O_CREAT or O_TMPFILE.
#define TK_MODE(last)                                                                                                  \
    mode_t mode = 0;                                                                                                   \
    if (NeedsMode(flags)) {                                                                                            \
        va_list args;                                                                                                  \
        va_start(args, last);                                                                                          \
        mode = mode_t(va_arg(args, int));                                                                              \
        va_end(args);                                                                                                  \
    }

std::string Absolute(int dirfd, const char* path)
{
    if (!path)
        return {};
    std::string p(path);
    if (!p.empty() && p[0] == '/')
        return p;
    char base[4096];
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof(base)))
            return p;
    } else {
        const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
        const ssize_t n = readlink(link.c_str(), base, sizeof(base) - 1);
        if (n <= 0)
            return p;
        base[n] = 0;
    }
    return std::string(base) + "/" + p;
}

bool Under(const std::string& path)
{
    return path == g_folder || (path.size() > g_folder.size() && path.compare(0, g_folder.size(), g_folder) == 0 &&
                                path[g_folder.size()] == '/');
}

enum class EVerdict { Pass, Fail, Die, CutHalf };

// Whether text ends with ending, where a '?' of ending stands for any one character
// (a save's token is 16 of them).
bool EndsLike(const std::string& text, const std::string& ending)
{
    if (text.size() < ending.size())
        return false;
    const size_t offset = text.size() - ending.size();
    for (size_t i = 0; i < ending.size(); ++i)
        if (ending[i] != '?' && ending[i] != text[offset + i])
            return false;
    return true;
}

// Counts a call; under the lock. What the call is to do.
EVerdict CountLocked(const std::string& line, bool isWrite)
{
    if (g_dead)
        return EVerdict::Fail;
    const int index = g_count++;
    g_operations.push_back(line);
    g_trail.push_back(line);
    if (index == g_dieAt) {
        g_dead = true;
        return isWrite && g_cutInHalf ? EVerdict::CutHalf : EVerdict::Die;
    }
    if (!g_failEnding.empty() && !g_failedOn && line.compare(0, g_failKind.size() + 1, g_failKind + " ") == 0 &&
        EndsLike(line, g_failEnding)) {
        g_failedOn = true;
        return EVerdict::Fail;
    }
    return index == g_failOnly ? EVerdict::Fail : EVerdict::Pass;
}

// A call on one or two paths: counted when either lies under the folder.
EVerdict CountPaths(const char* kind, const std::string& a, const std::string& b = std::string())
{
    if (!TakenDown([&] { return Under(a) || (!b.empty() && Under(b)); }))
        return EVerdict::Pass;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_armed)
        return EVerdict::Pass;
    return CountLocked(std::string(kind) + " " + a + (b.empty() ? std::string() : " -> " + b), false);
}

// A write or truncation on a descriptor: counted when it was opened under the folder.
EVerdict CountDescriptor(const char* kind, int fd)
{
    if (!TakenDown([&] { return g_tracked.count(fd) != 0; }))
        return EVerdict::Pass;
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_tracked.find(fd);
    if (!g_armed || it == g_tracked.end())
        return EVerdict::Pass;
    return CountLocked(std::string(kind) + " " + it->second, std::string(kind) == "write");
}

bool ChangesFile(int flags)
{
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

bool NeedsMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

// Path of the file a descriptor has open ("" when it cannot be told).
std::string PathOf(int fd);

// A sync of a descriptor: taken down in the trail when its file lies under the
// folder; 0 to let it happen, else the error it answers.
int SyncVerdict(int fd)
{
    if (!g_armed.load(std::memory_order_acquire))
        return 0;
    const std::string path = PathOf(fd);
    if (!TakenDown([&] { return Under(path); }))
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_armed)
        return 0;
    g_trail.push_back("sync " + path);
    if (g_dead)
        return EIO;
    if (!g_failSyncEnding.empty() && !g_failedSync && EndsLike(path, g_failSyncEnding) && g_syncsToPass-- == 0) {
        g_failedSync = true;
        return g_failSyncError;
    }
    return 0;
}

// Called before every open while set (any mode, armed or not).
std::atomic<bool> g_hookSet{false};
std::function<void(const std::string&)> g_openHook;

// Called before every flock while set.
std::atomic<bool> g_lockHookSet{false};
std::function<void(const std::string&)> g_lockHook;

// The path of the file a descriptor has open ("" when it cannot be told).
std::string PathOf(int fd)
{
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), path, sizeof(path) - 1);
    if (n <= 0)
        return {};
    path[n] = 0;
    return path;
}

// ---------------------------------------------------------------- refused reads

std::atomic<bool> g_readRefusalSet{false};
std::string g_readRefusalEnding;

// True (errno EACCES) when a read of the path is to be refused.
bool RefuseRead(int dirfd, const char* path)
{
    if (!g_readRefusalSet.load(std::memory_order_acquire) || !path ||
        !EndsLike(Absolute(dirfd, path), g_readRefusalEnding))
        return false;
    errno = EACCES;
    return true;
}

// An open through one of the C library's entry points.
template <typename Open>
int OpenCounted(int dirfd, const char* path, int flags, mode_t mode, Open open)
{
    if (g_hookSet.load(std::memory_order_acquire) && path)
        g_openHook(Absolute(dirfd, path));
    if (!ChangesFile(flags) && RefuseRead(dirfd, path))
        return -1;
    if ((flags & O_TMPFILE) == O_TMPFILE && g_noLinks.load(std::memory_order_relaxed)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if (!g_armed.load(std::memory_order_acquire) || !ChangesFile(flags))
        return open(flags, mode);
    const std::string full = Absolute(dirfd, path);
    const EVerdict verdict = CountPaths("open", full);
    if (verdict != EVerdict::Pass) {
        errno = EIO;
        return -1;
    }
    const int fd = open(flags, mode);
    if (fd >= 0 && g_armed) {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (Under(full))
            g_tracked[fd] = full;
    }
    return fd;
}

ssize_t Refused()
{
    errno = EIO;
    return -1;
}

// The answer of a disk without links: true (errno set) when the call is refused.
bool NoLinksRefuse(int error)
{
    if (!g_noLinks.load(std::memory_order_relaxed))
        return false;
    errno = error;
    return true;
}

// ---------------------------------------------------------------- a full disk

std::string g_fullDiskEnding;
bool g_diskFull = false;

// A write to a descriptor: the count the full disk lets through (count itself while
// the disk is not full and the file does not meet it), or -1 when it refuses the
// write. Once met, the disk is full for every file under the folder, as a real one.
ssize_t FullDiskAllows(int fd, size_t count)
{
    if (!g_armed.load(std::memory_order_acquire))
        return ssize_t(count);
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_tracked.find(fd);
    if (!g_armed || it == g_tracked.end())
        return ssize_t(count);
    if (g_diskFull)
        return -1;
    if (g_fullDiskEnding.empty() || !EndsLike(it->second, g_fullDiskEnding))
        return ssize_t(count);
    g_diskFull = true;
    return count < 2 ? -1 : ssize_t(count / 2);
}

// A write through the C library's entry point write(n), on a disk that may be full.
template <typename Write>
ssize_t WriteOnFullDisk(int fd, size_t count, Write write)
{
    const ssize_t allowed = FullDiskAllows(fd, count);
    if (allowed < 0) {
        errno = ENOSPC;
        return -1;
    }
    return write(size_t(allowed));
}

// The same for writev: the parts cut where the count the disk lets through ends.
template <typename WriteParts>
ssize_t WritePartsOnFullDisk(int fd, const struct iovec* parts, int count, WriteParts write)
{
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += parts[i].iov_len;
    const ssize_t allowed = FullDiskAllows(fd, total);
    if (allowed < 0) {
        errno = ENOSPC;
        return -1;
    }
    if (size_t(allowed) == total)
        return write(parts, count);
    std::vector<struct iovec> cut;
    for (size_t left = size_t(allowed); left > 0 && int(cut.size()) < count; ) {
        struct iovec part = parts[cut.size()];
        part.iov_len = std::min(part.iov_len, left);
        left -= part.iov_len;
        cut.push_back(part);
    }
    return write(cut.data(), int(cut.size()));
}

} // namespace

namespace tk_kill {

void SetReadRefusal(const QString& ending)
{
    g_readRefusalSet.store(false, std::memory_order_release);
    g_readRefusalEnding = QFile::encodeName(ending).toStdString();
    g_readRefusalSet.store(!g_readRefusalEnding.empty(), std::memory_order_release);
}

void SetDiskWithoutLinks(bool on) { g_noLinks = on; }

void SetOpenHook(std::function<void(const std::string& path)> hook)
{
    g_hookSet.store(false, std::memory_order_release);
    g_openHook = std::move(hook);
    g_hookSet.store(bool(g_openHook), std::memory_order_release);
}

void SetLockHook(std::function<void(const std::string& path)> hook)
{
    g_lockHookSet.store(false, std::memory_order_release);
    g_lockHook = std::move(hook);
    g_lockHookSet.store(bool(g_lockHook), std::memory_order_release);
}

void Arm(const SArm& arm)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_folder = QFile::encodeName(QDir(arm.folder).absolutePath()).toStdString();
    g_dieAt = arm.dieAt;
    g_failOnly = arm.failOnly;
    g_failKind = arm.failKind.toStdString();
    g_failEnding = arm.failEnding.toStdString();
    g_failedOn = false;
    g_failSyncEnding = arm.failSyncEnding.toStdString();
    g_failSyncError = arm.failSyncError;
    g_syncsToPass = arm.syncsToPass;
    g_failedSync = false;
    g_trail.clear();
    g_cutInHalf = arm.cutWriteInHalf;
    g_fullDiskEnding = QFile::encodeName(arm.fullDiskEnding).toStdString();
    g_diskFull = false;
    g_count = 0;
    g_dead = false;
    g_operations.clear();
    g_tracked.clear();
    g_armed = true;
}

int Disarm()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_armed = false;
    g_dead = false;
    g_tracked.clear();
    return g_count;
}

QStringList Operations()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    QStringList lines;
    for (const std::string& line : g_operations)
        lines << QFile::decodeName(QByteArray::fromStdString(line));
    return lines;
}

QStringList Trail()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    QStringList lines;
    for (const std::string& line : g_trail)
        lines << QFile::decodeName(QByteArray::fromStdString(line));
    return lines;
}

void Note(const QString& line)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_trail.push_back(QFile::encodeName(line).toStdString());
}

void SetTrailHook(std::function<void()> hook)
{
    g_trailHookSet.store(false, std::memory_order_release);
    g_trailHook = std::move(hook);
    g_trailHookSet.store(bool(g_trailHook), std::memory_order_release);
}

int Find(const QStringList& operations, const QString& kind, const QString& ending, int from)
{
    for (int i = std::max(from, 0); i < operations.size(); ++i)
        if (operations[i].startsWith(kind + QLatin1Char(' ')) && operations[i].endsWith(ending))
            return i;
    return -1;
}

} // namespace tk_kill

// ---------------------------------------------------------------- the wrapped calls

extern "C" {

int open(const char* path, int flags, ...)
{
    TK_NEXT(open);
    TK_MODE(flags)
    return OpenCounted(AT_FDCWD, path, flags, mode, [&](int f, mode_t m) { return next(path, f, m); });
}

int open64(const char* path, int flags, ...)
{
    TK_NEXT(open64);
    TK_MODE(flags)
    return OpenCounted(AT_FDCWD, path, flags, mode, [&](int f, mode_t m) { return next(path, f, m); });
}

int openat(int dirfd, const char* path, int flags, ...)
{
    TK_NEXT(openat);
    TK_MODE(flags)
    return OpenCounted(dirfd, path, flags, mode, [&](int f, mode_t m) { return next(dirfd, path, f, m); });
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    TK_NEXT(openat64);
    TK_MODE(flags)
    return OpenCounted(dirfd, path, flags, mode, [&](int f, mode_t m) { return next(dirfd, path, f, m); });
}

int __open_2(const char* path, int flags)
{
    TK_NEXT(__open_2);
    return OpenCounted(AT_FDCWD, path, flags, 0, [&](int f, mode_t) { return next(path, f); });
}

int __open64_2(const char* path, int flags)
{
    TK_NEXT(__open64_2);
    return OpenCounted(AT_FDCWD, path, flags, 0, [&](int f, mode_t) { return next(path, f); });
}

DIR* opendir(const char* path)
{
    TK_NEXT(opendir);
    if (g_hookSet.load(std::memory_order_acquire) && path)
        g_openHook(Absolute(AT_FDCWD, path));
    if (RefuseRead(AT_FDCWD, path))
        return nullptr;
    return next(path);
}

int flock(int fd, int operation)
{
    TK_NEXT(flock);
    if (g_lockHookSet.load(std::memory_order_acquire))
        g_lockHook(PathOf(fd));
    return next(fd, operation);
}

int fsync(int fd)
{
    TK_NEXT(fsync);
    if (const int error = SyncVerdict(fd)) {
        errno = error;
        return -1;
    }
    return next(fd);
}

int fdatasync(int fd)
{
    TK_NEXT(fdatasync);
    if (const int error = SyncVerdict(fd)) {
        errno = error;
        return -1;
    }
    return next(fd);
}

int close(int fd)
{
    TK_NEXT(close);
    if (g_armed.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_tracked.erase(fd);
    }
    return next(fd);
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    TK_NEXT(write);
    switch (CountDescriptor("write", fd)) {
    case EVerdict::Pass: return WriteOnFullDisk(fd, count, [&](size_t n) { return next(fd, buffer, n); });
    case EVerdict::CutHalf: next(fd, buffer, count / 2); return Refused();
    default: return Refused();
    }
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    TK_NEXT(pwrite64);
    switch (CountDescriptor("write", fd)) {
    case EVerdict::Pass: return WriteOnFullDisk(fd, count, [&](size_t n) { return next(fd, buffer, n, offset); });
    case EVerdict::CutHalf: next(fd, buffer, count / 2, offset); return Refused();
    default: return Refused();
    }
}

ssize_t writev(int fd, const struct iovec* parts, int count)
{
    TK_NEXT(writev);
    if (CountDescriptor("write", fd) != EVerdict::Pass)
        return Refused();
    return WritePartsOnFullDisk(fd, parts, count, [&](const struct iovec* p, int n) { return next(fd, p, n); });
}

int ftruncate(int fd, off_t length)
{
    TK_NEXT(ftruncate);
    return CountDescriptor("truncate", fd) == EVerdict::Pass ? next(fd, length) : int(Refused());
}

int ftruncate64(int fd, off64_t length)
{
    TK_NEXT(ftruncate64);
    return CountDescriptor("truncate", fd) == EVerdict::Pass ? next(fd, length) : int(Refused());
}

int rename(const char* from, const char* to)
{
    TK_NEXT(rename);
    return CountPaths("rename", Absolute(AT_FDCWD, from), Absolute(AT_FDCWD, to)) == EVerdict::Pass ? next(from, to)
                                                                                                   : int(Refused());
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    TK_NEXT(renameat);
    return CountPaths("rename", Absolute(fromDir, from), Absolute(toDir, to)) == EVerdict::Pass
               ? next(fromDir, from, toDir, to)
               : int(Refused());
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    TK_NEXT(renameat2);
    if (flags != 0 && NoLinksRefuse(EINVAL))
        return -1;
    return CountPaths("rename", Absolute(fromDir, from), Absolute(toDir, to)) == EVerdict::Pass
               ? next(fromDir, from, toDir, to, flags)
               : int(Refused());
}

int link(const char* from, const char* to)
{
    TK_NEXT(link);
    if (NoLinksRefuse(EPERM))
        return -1;
    return CountPaths("link", Absolute(AT_FDCWD, from), Absolute(AT_FDCWD, to)) == EVerdict::Pass ? next(from, to)
                                                                                                 : int(Refused());
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    TK_NEXT(linkat);
    if (NoLinksRefuse(EPERM))
        return -1;
    // A file without a name gets one: only where it goes tells where it is.
    const std::string source = Absolute(fromDir, from);
    const bool unnamed = source.rfind("/proc/self/fd/", 0) == 0;
    return CountPaths("link", unnamed ? std::string() : source, Absolute(toDir, to)) == EVerdict::Pass
               ? next(fromDir, from, toDir, to, flags)
               : int(Refused());
}

int symlink(const char* target, const char* path)
{
    TK_NEXT(symlink);
    return CountPaths("link", Absolute(AT_FDCWD, path)) == EVerdict::Pass ? next(target, path) : int(Refused());
}

int unlink(const char* path)
{
    TK_NEXT(unlink);
    return CountPaths("unlink", Absolute(AT_FDCWD, path)) == EVerdict::Pass ? next(path) : int(Refused());
}

int unlinkat(int dirfd, const char* path, int flags)
{
    TK_NEXT(unlinkat);
    return CountPaths((flags & AT_REMOVEDIR) ? "rmdir" : "unlink", Absolute(dirfd, path)) == EVerdict::Pass
               ? next(dirfd, path, flags)
               : int(Refused());
}

int remove(const char* path)
{
    TK_NEXT(remove);
    return CountPaths("unlink", Absolute(AT_FDCWD, path)) == EVerdict::Pass ? next(path) : int(Refused());
}

int mkdir(const char* path, mode_t mode)
{
    TK_NEXT(mkdir);
    return CountPaths("mkdir", Absolute(AT_FDCWD, path)) == EVerdict::Pass ? next(path, mode) : int(Refused());
}

int mkdirat(int dirfd, const char* path, mode_t mode)
{
    TK_NEXT(mkdirat);
    return CountPaths("mkdir", Absolute(dirfd, path)) == EVerdict::Pass ? next(dirfd, path, mode) : int(Refused());
}

int rmdir(const char* path)
{
    TK_NEXT(rmdir);
    return CountPaths("rmdir", Absolute(AT_FDCWD, path)) == EVerdict::Pass ? next(path) : int(Refused());
}

} // extern "C"
