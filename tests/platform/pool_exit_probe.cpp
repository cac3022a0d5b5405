// Runs four tasks on Qt's global pool, each on a thread of its own whose way out
// takes the second argument's milliseconds (a thread-local object that ends slowly),
// and returns from main: the application object then lets the threads go. Each thread
// that gets all the way out adds one byte to the file named by the first argument.
// "--wait" asks for the wait for the pool's threads at the end of the process first.

#include "platform/process_threads.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

const char* g_marks = nullptr;
int g_wayOutMs = 0;

struct SSlowWayOut {
    ~SSlowWayOut()
    {
        ::usleep(useconds_t(g_wayOutMs) * 1000);
        const int fd = ::open(g_marks, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0) {
            const char mark = 'x';
            (void)::write(fd, &mark, 1);
            ::close(fd);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    g_marks = argv[1];
    g_wayOutMs = std::atoi(argv[2]);
    if (argc > 3 && std::strcmp(argv[3], "--wait") == 0)
        Program::AwaitPoolThreadsAtExit();
    QCoreApplication app(argc, argv);
    constexpr int kTasks = 4;
    QThreadPool::globalInstance()->setMaxThreadCount(kTasks);
    for (int i = 0; i < kTasks; ++i)
        QThreadPool::globalInstance()->start([] {
            thread_local SSlowWayOut wayOut;
            (void)&wayOut;
            // Long enough that no thread takes a second task.
            QThread::msleep(100);
        });
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
