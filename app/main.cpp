// Start of the application.

#include "app/startup.h"
#include "engine/core/picture_memory.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace {

// The threads of the process other than the calling one, by name.
QStringList otherThreads()
{
    const QString ownTask = QString::number(::gettid());
#if defined(__SANITIZE_THREAD__)
    QFile self(QStringLiteral("/proc/self/comm"));
    const QString programName = self.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(self.readAll()).trimmed() : QString();
#endif
    QStringList running;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == ownTask)
            continue;
        QFile file(QStringLiteral("/proc/self/task/") + task + QStringLiteral("/comm"));
        const QString name = file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : task;
        // The toolkit's desktop-bus thread belongs to the toolkit, which stops it
        // after main returns.
        if (name == QLatin1String("QDBusConnection"))
            continue;
#if defined(__SANITIZE_THREAD__)
        // The thread checker's runtime keeps a thread of its own to the end; it
        // carries the program's name, which none of the program's threads do.
        if (name == programName)
            continue;
#endif
        running << name;
    }
    return running;
}

} // namespace

int main(int argc, char** argv)
{
    mp_picture_memory::restartWithHugePageBlocks(argv);
    const int exitCode = App::RunProgram(argc, argv);
    // Shut-down joins every thread the program started; one that is still running
    // here would be cut off by the exit. A joined thread may take a moment to leave
    // the process after it reported its end, so only one that stays is named.
    QStringList running = otherThreads();
    for (int wait = 0; wait < 100 && !running.isEmpty(); ++wait) {
        ::usleep(10000);
        running = otherThreads();
    }
    if (!running.isEmpty())
        std::fprintf(stderr, "Threads still running at exit: %d (%s)\n", static_cast<int>(running.size()),
                     running.join(QStringLiteral(", ")).toLocal8Bit().constData());
    return exitCode;
}
