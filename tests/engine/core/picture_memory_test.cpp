// The restart that puts the C library's large blocks on huge pages: a program
// started as the application starts, with the environments a user may have.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct SRestartCase {
    const char* name;
    const char* tunables; // null: not set
    bool hugeBlocks;      // large blocks on huge pages
    const char* handedOn;
};

// Whether the system offers huge pages to a process that asks for them.
bool HugePagesOnRequest()
{
    QFile file(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return file.open(QIODevice::ReadOnly) && !file.readAll().contains("[never]");
}

TEST(PictureMemory, TheProgramRestartsOnceWithHugePageBlocksAndHandsOnTheEnvironmentAsItWas)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "built with a sanitizer: its own allocator takes the place of the C library's, so the "
                    "program neither restarts nor gets huge-page blocks";
#endif
    const SRestartCase cases[] = {
        {"nothing set", nullptr, true, "-"},
        {"other settings", "glibc.malloc.arena_max=2", true, "glibc.malloc.arena_max=2"},
        {"the user's own choice", "glibc.malloc.hugetlb=0", false, "glibc.malloc.hugetlb=0"},
    };
    for (const SRestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("GLIBC_TUNABLES"));
        environment.remove(QStringLiteral("TK_TUNABLES_BEFORE"));
        if (c.tunables)
            environment.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(c.tunables));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QString::fromUtf8(TK_RESTART_PROBE), {QStringLiteral("a b"), QStringLiteral("c")});
        ASSERT_TRUE(probe.waitForStarted(10000));
        const qint64 pid = probe.processId();
        ASSERT_TRUE(probe.waitForFinished(10000));
        EXPECT_EQ(probe.exitCode(), 0);
        const QStringList lines = QString::fromLocal8Bit(probe.readAllStandardOutput()).split(u'\n');
        // The same process throughout, with its arguments.
        EXPECT_TRUE(lines.contains(QStringLiteral("pid=%1").arg(pid))) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("args=a b|c")));
        // A block of 64 MB: on huge pages but for its unaligned ends when the
        // restart asked for them (without it, a system that gives huge pages only
        // on request gives none).
        if (c.hugeBlocks && HugePagesOnRequest()) {
            const int at = int(lines.indexOf(QRegularExpression(QStringLiteral("^huge_kb=\\d+$"))));
            ASSERT_GE(at, 0);
            EXPECT_GE(lines[at].mid(8).toLong(), 60 * 1024) << lines.join(u'|').toStdString();
        }
        EXPECT_TRUE(lines.contains(QStringLiteral("handed_on=") + QLatin1String(c.handedOn)))
            << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("marker=-")));
    }
}

} // namespace
