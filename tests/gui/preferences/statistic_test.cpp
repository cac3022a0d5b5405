// Usage counters and statistic.ini.

#include "gui/preferences/hdr_statistic.h"
#include "tests/app/temp_home.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Checks the usage counters from both sides: the value the HDRStatistic object reports and the
// value a separate QSettings reads from statistic.ini. Each test makes its own home and user
// folder, may seed the file, and only then builds the object, because the constructor reads the
// file and fills in what is missing. File returns a QSettings by value although the class cannot
// be copied, which relies on the guaranteed copy elision of C++17.
QSettings File(const CTempHome& home)
{
    return QSettings(home.userFolder() + QStringLiteral("statistic.ini"), QSettings::IniFormat);
}

} // namespace

TEST(Statistic, NewFileHoldsHeaderAndEveryCounter)
{
    CTempHome home;
    QDir().mkpath(home.userFolder());
    HDRStatistic statistic(home.userFolder());
    QSettings file(home.userFolder() + QStringLiteral("statistic.ini"), QSettings::IniFormat);
    // Six header keys and 75 counters, 81 in all; the later tests compare with that sum.
    EXPECT_EQ(file.allKeys().size(), 6 + 75);
    EXPECT_EQ(file.value(QStringLiteral("Title")).toString(),
              QStringLiteral("This values are generated for support and debug purposes."));
    EXPECT_EQ(file.value(QStringLiteral("VERSION_FAMILY")).toString(), QStringLiteral("Tavrin kelvanis"));
    EXPECT_EQ(file.value(QStringLiteral("VERSION")).toInt(), 200);
    // The fallback -1 tells a missing key from a stored 0.
    for (const char* name : HDRStatistic::counterNames())
        EXPECT_EQ(file.value(QLatin1String(name), -1).toInt(), 0) << name;
}

TEST(Statistic, AddValueTable)
{
    struct Case {
        const char* name;
        int start;      // stored before
        const char* key;
        int amount;
        int expected;   // the counter named by key (or m_iImagesSaved for the misses)
    };
    // The key decides the rule: 400 added to a stored 500 would give 900 as a sum, but a maximum
    // counter stays at 500. The lowest int is written as a subtraction because 2147483648 does not
    // fit an int literal.
    const Case cases[] = {
        {"sum", 4, "m_iImagesSaved", 1, 5},
        {"negative amount lowers a sum", 4, "m_iWindowsResetted", -1, 3},
        {"max keeps a larger stored value", 500, "m_iLargestImageLoaded", 400, 500},
        {"max keeps an equal value", 500, "m_iHighestPPCalcTime", 500, 500},
        {"max takes a larger amount", 500, "m_iSeriesHighestImageAmount", 501, 501},
        {"sum stops at the top of the range", 2147483647, "m_iProgramStarted", 1, 2147483647},
        {"sum stops at the bottom of the range", -2147483647 - 1, "m_iProgramStarted", -1, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempHome home;
        QDir().mkpath(home.userFolder());
        // QSettings maps the [General] section of an ini file to keys without a group, so the
        // counter is found by its bare name.
        WriteText(home.userFolder() + QStringLiteral("statistic.ini"),
                  QByteArray("[General]\n") + c.key + "=" + QByteArray::number(c.start) + "\n");
        HDRStatistic statistic(home.userFolder());
        statistic.addValue(QLatin1String(c.key), c.amount);
        // Checked in the object and in the file, since addValue has to update both.
        EXPECT_EQ(statistic.value(QLatin1String(c.key)), c.expected);
        EXPECT_EQ(File(home).value(QLatin1String(c.key)).toInt(), c.expected);
    }
}

TEST(Statistic, UnknownKeyChangesNothingButRewritesTheFile)
{
    CTempHome home;
    QDir().mkpath(home.userFolder());
    WriteText(home.userFolder() + QStringLiteral("statistic.ini"),
              "[General]\nm_iImagesSaved=7\nVERSION=1\nTitle=changed\nm_iAboutOpened=zwei\n");
    HDRStatistic statistic(home.userFolder());
    EXPECT_EQ(statistic.value(QStringLiteral("m_iAboutOpened")), 0) << "a value that is no number reads as 0";
    // Replaces the file behind the object's back. It now lacks the header and the other counters,
    // so finding 81 keys below proves that addValue wrote the full set.
    WriteText(home.userFolder() + QStringLiteral("statistic.ini"), "[General]\nm_iImagesSaved=7\n");
    // One unknown name and two that differ from a real counter only in case. If case were ignored,
    // the 7 would become 9.
    for (const char* key : {"m_iSequencePlayerOpened", "M_IIMAGESSAVED", "m_iimagessaved"})
        statistic.addValue(QLatin1String(key), 1);
    QSettings file = File(home);
    EXPECT_EQ(file.value(QStringLiteral("m_iImagesSaved")).toInt(), 7);
    EXPECT_EQ(file.allKeys().size(), 81) << "the file was written again";
    EXPECT_EQ(file.value(QStringLiteral("VERSION")).toInt(), 200) << "the header keys are rewritten";
    EXPECT_EQ(file.value(QStringLiteral("Title")).toString(),
              QStringLiteral("This values are generated for support and debug purposes."));
}

TEST(Statistic, CountsFromTwoThreadsAllArrive)
{
    CTempHome home;
    QDir().mkpath(home.userFolder());
    HDRStatistic statistic(home.userFolder());
    constexpr int kCounts = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kCounts; ++i)
                statistic.addValue(QStringLiteral("m_iImagesSaved"), 1);
        });
    // Both threads use the local object by reference, so they must end before it is read or
    // destroyed.
    for (std::thread& thread : threads)
        thread.join();
    // Each thread adds 100, so 200 is expected. One lost update in memory or in the file would
    // leave a smaller number.
    EXPECT_EQ(statistic.value(QStringLiteral("m_iImagesSaved")), 2 * kCounts);
    EXPECT_EQ(File(home).value(QStringLiteral("m_iImagesSaved")).toInt(), 2 * kCounts);
}

TEST(Statistic, MissingCountersOfAnOlderFileAreWrittenAsZero)
{
    CTempHome home;
    QDir().mkpath(home.userFolder());
    // Stands for a file that knows a single counter and no header.
    WriteText(home.userFolder() + QStringLiteral("statistic.ini"), "[General]\nm_iProjectsSaved=3\n");
    HDRStatistic statistic(home.userFolder());
    QSettings file = File(home);
    EXPECT_EQ(file.value(QStringLiteral("m_iProjectsSaved")).toInt(), 3);
    // A result of 0 instead of the fallback -1 shows that the constructor wrote the counter to the
    // file without any addValue call.
    EXPECT_EQ(file.value(QStringLiteral("m_iRawDevMotiv9"), -1).toInt(), 0);
    EXPECT_EQ(file.allKeys().size(), 81);
}
