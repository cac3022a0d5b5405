// The end of a process waits for the threads Qt's pool lets go: each one still
// leaves with its thread-local data torn down, which an exit in that moment would
// cut off (and a leak check at exit would report what they had not yet freed).

#include "platform/process_threads.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Runs the probe and returns how many of its four pool threads, each taking wayOutMs
// on its way out, got all the way out.
int threadsOut(int wayOutMs, bool wait)
{
    QTemporaryDir folder;
    const QString marks = folder.filePath(QStringLiteral("marks"));
    QFile file(marks);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QProcess probe;
    QStringList arguments{marks, QString::number(wayOutMs)};
    if (wait)
        arguments << QStringLiteral("--wait");
    probe.start(QString::fromUtf8(TK_POOL_EXIT_PROBE), arguments);
    EXPECT_TRUE(probe.waitForFinished(30000));
    if (wait) {
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().constData();
    }
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return int(file.size());
}

TEST(ProcessThreads, TheEndOfAProcessWaitsForThePoolThreadsToGetOut)
{
    // Without the wait the process ends while the threads are on their way out; the
    // row shows that the probe's threads really are still leaving then (their way out
    // is longer than any end of the process, even under a leak check on a busy machine).
    EXPECT_LT(threadsOut(5000, false), 4);
    EXPECT_EQ(threadsOut(300, true), 4);
}

TEST(ProcessThreads, TheWaitEndsOnceTheThreadsItCountsAreGoneAndNamesThoseThatStay)
{
    using namespace std::chrono;
    std::atomic<bool> letGo{false};
    std::thread leaving([] {
        pthread_setname_np(pthread_self(), "tk-leaving");
        std::this_thread::sleep_for(milliseconds(200));
    });
    std::thread staying([&letGo] {
        pthread_setname_np(pthread_self(), "tk-staying");
        while (!letGo.load())
            std::this_thread::sleep_for(milliseconds(5));
    });
    auto seen = [](const char* name) {
        const std::vector<std::string> names = Program::OtherThreads();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (int i = 0; i < 100 && !(seen("tk-leaving") && seen("tk-staying")); ++i)
        std::this_thread::sleep_for(milliseconds(1));
    ASSERT_TRUE(seen("tk-staying"));

    auto start = steady_clock::now();
    EXPECT_TRUE(Program::WaitForThreadsToLeave([](const std::string& n) { return n == "tk-leaving"; }, 5000).empty());
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - start).count(), 2500);
    EXPECT_FALSE(seen("tk-leaving"));

    start = steady_clock::now();
    EXPECT_EQ(Program::WaitForThreadsToLeave([](const std::string& n) { return n == "tk-staying"; }, 300),
              std::vector<std::string>{"tk-staying"});
    EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - start).count(), 300);

    letGo = true;
    leaving.join();
    staying.join();
}

} // namespace
