// The single-instance channel: two channels in one process stand for two starts.

#include "app/single_instance.h"
#include "tests/app/temp_home.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Checks how channels built on the same key and folder share out the roles of owner and sender,
// and how text travels through the owner's segment. Byte 0 of the segment is '0' while nothing
// waits and '1' once a message does; the UTF-8 text follows from byte 1. Within a folder the
// channel constructed first becomes the owner, so the order of construction decides the roles.
// Delivery needs running events, which WaitFor supplies until the spy has recorded the owner's
// signal. Fresh keys and temporary folders keep the tests apart.
QString UniqueKey()
{
    // The process id separates test programs running side by side, the counter the calls within
    // one: process 4711 gets TK_TEST_CHANNEL_4711_1, then TK_TEST_CHANNEL_4711_2.
    static int counter = 0;
    return QStringLiteral("TK_TEST_CHANNEL_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

// Runs events until the spy saw a signal or the time is up.
bool WaitFor(QSignalSpy& spy, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (spy.isEmpty() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns as soon as nothing is pending, so without this pause the loop
        // would spin at full load.
        QThread::msleep(5);
    }
    // Asks the spy, not the clock: a signal that came in the last pass counts even if the time ran
    // out meanwhile.
    return !spy.isEmpty();
}

} // namespace

TEST(SingleInstanceChannel, FirstOwnsAnEmptySegmentSecondAttaches)
{
    QTemporaryDir folder;
    const QString key = UniqueKey();
    CSingleInstanceChannel first(key, folder.path());
    EXPECT_FALSE(first.isRunning());
    EXPECT_TRUE(first.ownsChannel());
    const QByteArray bytes = first.segmentBytes();
    // Must stop the test on a wrong size, since the next check indexes into the array.
    ASSERT_EQ(bytes.size(), CSingleInstanceChannel::kSegmentSize);
    EXPECT_EQ(bytes[0], '0');

    CSingleInstanceChannel second(key, folder.path());
    EXPECT_TRUE(second.isRunning());
    EXPECT_FALSE(second.ownsChannel());
    EXPECT_FALSE(first.sendMessage(QStringLiteral("x"))) << "the owner has nobody to send to";
}

TEST(SingleInstanceChannel, MessagesArriveOnceAsSent)
{
    struct Case {
        const char* name;
        QStringList sent;       // sent before one poll
        QString expected;       // the one message that arrives
    };
    const Case cases[] = {
        {"one image path", {QStringLiteral("/home/a b/Bild 1.jpg")}, QStringLiteral("/home/a b/Bild 1.jpg")},
        {"empty argument text", {QString()}, QString()},
        {"not ASCII", {QStringLiteral("/tmp/Größe ü €.png")}, QStringLiteral("/tmp/Größe ü €.png")},
        {"two before a poll: the later wins", {QStringLiteral("/a/first-long-name.jpg"), QStringLiteral("/b.jpg")},
         QStringLiteral("/b.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString key = UniqueKey();
        CSingleInstanceChannel first(key, folder.path());
        QSignalSpy spy(&first, &CSingleInstanceChannel::messageAvailable);
        {
            // No events run inside this block, so the owner cannot take the message before its raw
            // bytes are checked. The sender is gone before the wait, so the message has to outlive
            // it.
            CSingleInstanceChannel second(key, folder.path());
            for (const QString& message : c.sent)
                ASSERT_TRUE(second.sendMessage(message));
            const QByteArray bytes = first.segmentBytes();
            EXPECT_EQ(bytes[0], '1');
            const QByteArray utf8 = c.sent.last().toUtf8();
            EXPECT_EQ(bytes.mid(1, utf8.size()), utf8);
            // The zero ends the text where a longer one stood before: "/b.jpg" fills bytes 1 to 6
            // and byte 7 is zero, although the 22 bytes of the first path had reached byte 22.
            EXPECT_EQ(bytes[1 + utf8.size()], '\0');
        } // the second start ends
        ASSERT_TRUE(WaitFor(spy, 2000));
        // takeFirst also empties the spy, which the check for a second delivery below relies on.
        EXPECT_EQ(spy.takeFirst().at(0).toString(), c.expected);
        EXPECT_EQ(first.segmentBytes()[0], '0');
        // Once only.
        QThread::msleep(250);
        QCoreApplication::processEvents();
        EXPECT_TRUE(spy.isEmpty());
    }
}

TEST(SingleInstanceChannel, MessageArrivesWithinAPoll)
{
    QTemporaryDir folder;
    const QString key = UniqueKey();
    CSingleInstanceChannel first(key, folder.path());
    QSignalSpy spy(&first, &CSingleInstanceChannel::messageAvailable);
    CSingleInstanceChannel second(key, folder.path());
    QElapsedTimer timer;
    timer.start();
    second.sendMessage(QStringLiteral("/x.jpg"));
    // The limit lies well above the 400 ms checked below, so a merely late message fails on its
    // time and not as a missing one.
    ASSERT_TRUE(WaitFor(spy, 1000));
    // 100 ms poll; generous room for a busy machine.
    EXPECT_LT(timer.elapsed(), 400);
}

TEST(SingleInstanceChannel, LongMessageIsCutToTheSegment)
{
    QTemporaryDir folder;
    const QString key = UniqueKey();
    CSingleInstanceChannel first(key, folder.path());
    QSignalSpy spy(&first, &CSingleInstanceChannel::messageAvailable);
    CSingleInstanceChannel second(key, folder.path());
    // One byte per letter in UTF-8, so the cut cannot fall inside a character.
    const QString longText(6000, u'a');
    ASSERT_TRUE(second.sendMessage(longText));
    ASSERT_TRUE(WaitFor(spy, 2000));
    // The flag takes one byte and the text all the others, so no terminating zero fits and reading
    // has to end with the segment.
    EXPECT_EQ(spy.takeFirst().at(0).toString(), QString(CSingleInstanceChannel::kSegmentSize - 1, u'a'));
}

TEST(SingleInstanceChannel, MessageWaitsUntilSomebodyListens)
{
    QTemporaryDir folder;
    const QString key = UniqueKey();
    CSingleInstanceChannel first(key, folder.path());
    CSingleInstanceChannel second(key, folder.path());
    second.sendMessage(QStringLiteral("/early.jpg"));
    // Polls without a receiver (the splash screen's event pass) leave it waiting.
    QThread::msleep(250);
    QCoreApplication::processEvents();
    EXPECT_EQ(first.segmentBytes()[0], '1');
    // Has to come after the check of the flag: the spy's connection is the receiver that the
    // waiting message lacked.
    QSignalSpy spy(&first, &CSingleInstanceChannel::messageAvailable);
    ASSERT_TRUE(WaitFor(spy, 2000));
    EXPECT_EQ(spy.takeFirst().at(0).toString(), QStringLiteral("/early.jpg"));
}

TEST(SingleInstanceChannel, OwnerGoneTheNextStartOwnsAgain)
{
    QTemporaryDir folder;
    const QString key = UniqueKey();
    {
        CSingleInstanceChannel first(key, folder.path());
        ASSERT_TRUE(first.ownsChannel());
    }
    CSingleInstanceChannel next(key, folder.path());
    EXPECT_FALSE(next.isRunning());
    EXPECT_TRUE(next.ownsChannel());
}

TEST(SingleInstanceChannel, StaleLockOfADeadProcessDoesNotBlock)
{
    // What a crashed instance leaves: its lock file naming a process that is gone.
    QTemporaryDir folder;
    const QString key = UniqueKey();
    // Has to be in place before the channel is constructed, under the key's name in the same
    // folder.
    WriteText(folder.path() + u'/' + key + QStringLiteral(".lock"),
              QByteArray("999999\n") + QCoreApplication::applicationName().toUtf8() + "\n" + "\n");
    CSingleInstanceChannel next(key, folder.path());
    EXPECT_FALSE(next.isRunning());
    EXPECT_TRUE(next.ownsChannel());
    EXPECT_EQ(next.segmentBytes()[0], '0');
}

// Two owners of the same key in different per-user folders (two homes of one user,
// as two test runs or a second settings folder have them) are two separate
// instances: neither reaches the other's segment, and a message sent to one arrives
// only there.
TEST(SingleInstanceChannel, OwnersOfDifferentFoldersDoNotShareTheirSegment)
{
    QTemporaryDir folderA, folderB;
    const QString key = UniqueKey();
    CSingleInstanceChannel a(key, folderA.path());
    CSingleInstanceChannel b(key, folderB.path());
    ASSERT_TRUE(a.isRunning() == false && b.isRunning() == false);
    QSignalSpy spyA(&a, &CSingleInstanceChannel::messageAvailable);
    QSignalSpy spyB(&b, &CSingleInstanceChannel::messageAvailable);
    {
        // Key and folder together choose the owner: this third channel shares its key with both
        // but attaches to b alone.
        CSingleInstanceChannel toB(key, folderB.path());
        ASSERT_TRUE(toB.isRunning());
        ASSERT_TRUE(toB.sendMessage(QStringLiteral("/for/b.jpg")));
    }
    ASSERT_TRUE(WaitFor(spyB, 2000));
    EXPECT_EQ(spyB.takeFirst().at(0).toString(), QStringLiteral("/for/b.jpg"));
    // WaitFor returned at b's signal; this gives a's own poll time to fall due before its silence
    // is checked.
    QThread::msleep(250);
    QCoreApplication::processEvents();
    EXPECT_TRUE(spyA.isEmpty());
    EXPECT_EQ(a.segmentBytes()[0], '0');
}
