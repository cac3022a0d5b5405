// The downloader against a local server (an answer, a 404, a reply cut short, a
// 100 MB reply, a server that never answers, no server at all) and the reading of
// the versions file.

#include "io/version_check.h"
#include "tests/io/local_http_server.h"
#include "tests/peak_memory.h"
#include "tests/support/sanitizer_pace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Waits for the downloader's answer; false when none came within ms.
bool waitFor(FileDownloader& d, int ms)
{
    // Spins this thread's event loop until the downloader has finished or the time is up. An
    // answer that is already there returns at once, without processing a single event.
    QElapsedTimer t;
    t.start();
    while (!d.finished() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked again instead of returning the loop's verdict, so an answer that came in during the
    // very last pass still counts as in time.
    return d.finished();
}

// WriteOnly truncates, so every call replaces the whole earlier text, and the QFile closes and
// flushes at the end of the function, before the caller reads the path. A failed open ends only
// this helper: the test is marked failed, but the calling test runs on.
void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

// Each kind of answer has to end in finished() with exactly one downloaded() signal, a failure
// included. For "/cut" the expected data is empty although "partial" is served: bytes of an
// incomplete body are not handed on.
TEST(FileDownloaderTest, EveryKindOfAnswerEndsAndOnlyAWholeBodyCounts)
{
    CLocalHttpServer server;
    server.answer("/ok", CLocalHttpServer::Body, "a=1\n");
    server.answer("/cut", CLocalHttpServer::CutShort, "partial");
    server.answer("/huge", CLocalHttpServer::Endless);
    server.answer("/silent", CLocalHttpServer::Silent);
    struct Case {
        const char* path;
        bool failed;
        QByteArray data;
        // Given to the downloader as its own limit; the test waits 10 s longer. "/silent" must
        // therefore give up by itself after 500 ms, while the test would look on for 10500 ms.
        int timeoutMs;
    } cases[] = {
        {"/ok", false, "a=1\n", 5000},
        {"/missing", true, "", 5000},
        {"/cut", true, "", 5000},
        {"/huge", true, "", 20000},
        {"/silent", true, "", 500},
    };
    for (const Case& c : cases) {
        // mid(1) takes the leading slash off, so "/ok" is appended to the server's address as
        // "ok".
        FileDownloader d(QUrl(server.address() + QString(c.path).mid(1)), nullptr, FileDownloader::kMaxBytes,
                         c.timeoutMs);
        // Connected before the event loop runs again, so a signal sent while waitFor processes
        // events cannot be missed.
        QSignalSpy spy(&d, &FileDownloader::downloaded);
        ASSERT_TRUE(waitFor(d, c.timeoutMs + 10000)) << c.path;
        EXPECT_EQ(spy.count(), 1) << c.path;
        EXPECT_EQ(d.failed(), c.failed) << c.path;
        EXPECT_EQ(d.downloadedData(), c.data) << c.path;
    }
    // The 100 MB reply was dropped after about the cap, not read to its end.
    EXPECT_LT(server.endlessBytesSent(), 32 * 1024 * 1024);

    // No server on the port, and an address that is no web address.
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Closing the server right after reading the number
    // leaves a port nobody listens on, so the connection is refused. The three addresses below
    // have to end as failures too, not stay unfinished.
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    for (const QUrl& url : {QUrl(QString("http://127.0.0.1:%1/x").arg(port)), QUrl("file:///etc/passwd"), QUrl()}) {
        FileDownloader d(url);
        ASSERT_TRUE(waitFor(d, 10000)) << url.toString().toStdString();
        EXPECT_TRUE(d.failed());
        EXPECT_TRUE(d.downloadedData().isEmpty());
    }
}

namespace {

// A server on its own thread that sends a body of `bytes` as fast as the connection
// takes it, so the reply arrives while the reading thread is busy elsewhere.
// With `announce` the length is named in the header, else the body runs until the
// connection closes.
class CFloodServer {
public:
    // The socket is already listening when the constructor returns, so a client may connect before
    // the thread has reached accept(). The thread takes one connection, sends the reply and ends.
    CFloodServer(qint64 bytes, bool announce)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Goes in as the size of the address buffer and comes back as the size used; getsockname
        // then tells which port the system chose for port 0.
        socklen_t len = sizeof(a);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(m_listen, 1);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this, bytes, announce] {
            const int c = ::accept(m_listen, nullptr, nullptr);
            // Also the way out when no client ever came: the destructor's shutdown of the
            // listening socket makes accept fail.
            if (c < 0)
                return;
            char request[4096];
            (void)::recv(c, request, sizeof(request), 0);
            // Without a Content-Length the client can't know the size beforehand and has to count
            // what arrives. With one it could refuse on the header alone.
            const std::string head = std::string("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n") +
                                     (announce ? "Content-Length: " + std::to_string(bytes) + "\r\n" : std::string()) +
                                     "\r\n";
            ::send(c, head.data(), head.size(), MSG_NOSIGNAL);
            // The server runs in the process whose memory is measured, so its own share is kept to
            // this one 64 KiB block, sent over and over.
            const std::string chunk(64 * 1024, 'x');
            for (qint64 sent = 0; sent < bytes && !m_stop;) {
                // The last piece is cut to what is left of the body. send blocks while the socket
                // buffers are full, so the count grows only as fast as the other side takes the
                // data.
                const ssize_t n = ::send(c, chunk.data(), size_t(std::min<qint64>(bytes - sent, qint64(chunk.size()))),
                                         MSG_NOSIGNAL);
                // A client that hangs up ends the flood here: MSG_NOSIGNAL turns what would be a
                // SIGPIPE, fatal to the whole test process, into an error return.
                if (n <= 0)
                    break;
                sent += n;
                m_sent = sent;
            }
            ::close(c);
        });
    }
    ~CFloodServer()
    {
        // The order matters: the flag stops a running send loop, the shutdown wakes a thread still
        // in accept, and only then is join sure not to wait for a client. The thread uses the
        // members, so it must be gone before they are.
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/versions.ini").arg(m_port); }
    qint64 sent() const { return m_sent; }

private:
    int m_listen = -1;
    int m_port = 0;
    // Started in the constructor's body, when the two atomics declared after it are already
    // initialised.
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
};

} // namespace

// A server that floods the reply: the memory of the download stays near its cap
// whether or not the length is announced, and nothing of it is kept after the
// failure. The reading thread is held busy for a while, as a start-up would be.
TEST(FileDownloaderTest, AFloodingReplyHoldsNoMoreThanTheCap)
{
    struct Case {
        const char* name;
        qint64 bytes;
        bool announce;
    };
    // The cast comes before the shift because 3 << 30 is 3221225472, more than a 32-bit int holds.
    const Case cases[] = {
        {"200 MB, no length announced", qint64(200) << 20, false},
        {"3 GB announced", qint64(3) << 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFloodServer server(c.bytes, c.announce);
        // Taken with the server already built and the downloader not yet, so the rise shows what
        // the download adds.
        const long base = peak::Reset();
        QElapsedTimer timer;
        timer.start();
        // Declared after the server and so destroyed before it. The client's end of the connection
        // is gone by the time the server's destructor joins its thread.
        FileDownloader d{QUrl(server.address())};
        // The GUI thread is busy (a start-up, a long load) and serves its events
        // only now and then; the network thread keeps receiving.
        QElapsedTimer busy;
        busy.start();
        // Each pass gives events at most 5 ms and then sleeps 100 ms, so in two seconds this
        // thread looks at its events only about twenty times.
        while (busy.elapsed() < 2000 && !d.finished()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(100);
        }
        ASSERT_TRUE(waitFor(d, 20000));
        const qint64 ms = timer.elapsed();
        const long rise = peak::RiseSince(base);
        // The current figure, not the peak: a buffer that was dropped on failure lowers this one,
        // while the rise keeps its highest value.
        const long held = peak::StatusKilobytes("VmRSS:") - base;
        std::printf("%s: %lld ms, %lld bytes sent, peak +%ld KB, +%ld KB held after the failure\n", c.name,
                    qlonglong(ms), qlonglong(server.sent()), rise, held);
        EXPECT_TRUE(d.failed());
        EXPECT_TRUE(d.downloadedData().isEmpty());
        EXPECT_LT(rise, tk_tests::PacedKilobytes(24 * 1024));
        EXPECT_LT(held, tk_tests::PacedKilobytes(16 * 1024));
    }
}

// The %20 in the keys is the ini format's escape for a space, so "Tavrin%20Kelvanis%203_major" is
// read as the prefix followed by "_major".
TEST(VersionFile, NumbersNewsAndTheUpdateMessage)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/versiondownload.ini";
    const QString prefix = "Tavrin Kelvanis 3";
    ASSERT_TRUE(WebCheck::storeVersionsFile(
        ini, "[General]\nTavrin%20Kelvanis%203_major=3\nTavrin%20Kelvanis%203_minor=21\n"
             "Tavrin%20Kelvanis%203_build=2376\nTavrin%20Kelvanis%203_win_url=https://example.org/get\n"
             "Tavrin%20Kelvanis%203_de_DE=Neu: <b>fett</b>\nTavrin%20Kelvanis%203_en_GB=\"New, better\"\n"));
    const WebCheck::SVersionInfo de = WebCheck::readVersionsFile(ini, prefix, "de_DE");
    // The number is major * 100000000 + minor * 100000 + build: 300000000 + 2100000 + 2376.
    EXPECT_EQ(de.number(), 302102376);
    EXPECT_EQ(de.news, "Neu: <b>fett</b>");
    // The file has no it_IT or en_US text, so both fall back to the en_GB one; fr_FR below gets no
    // fallback and stays empty. The quotes in the file keep the comma inside one value.
    for (const char* locale : {"it_IT", "en_US", "en_GB"})
        EXPECT_EQ(WebCheck::readVersionsFile(ini, prefix, locale).news, "New, better") << locale;
    EXPECT_EQ(WebCheck::readVersionsFile(ini, prefix, "fr_FR").news, "");
    const QString message = WebCheck::updateMessage(prefix, de, "Neu", "Klick");
    EXPECT_TRUE(message.contains("Tavrin Kelvanis 3 V3.21.02376")) << message.toStdString();
    EXPECT_TRUE(message.contains("<a href=\"https://example.org/get\">https://example.org/get</a>"));
    EXPECT_TRUE(message.startsWith("<center><p><font size=\"5\" color=\"#001f00\"><b>Neu</b><br/>"));

    // Build 2375 gives no message while 2376 above gave one, so the message depends on the number
    // being higher than the program's own.
    WebCheck::SVersionInfo same;
    same.major = 3;
    same.minor = 21;
    same.build = 2375;
    EXPECT_TRUE(WebCheck::updateMessage(prefix, same, "Neu", "Klick").isEmpty());
    // The parts are compared as one number: 300000000 + 2000000 + 200000 is more than 302102376,
    // so the big build outweighs the lower minor and the message appears.
    same.minor = 20;
    same.build = 200000;
    EXPECT_EQ(same.number(), 302200000);
    EXPECT_FALSE(WebCheck::updateMessage(prefix, same, "Neu", "Klick").isEmpty());

    // Bad numbers read as 0; a download address that is no web address is dropped.
    writeText(ini, "[General]\nTavrin%20Kelvanis%203_major=drei\nTavrin%20Kelvanis%203_build=9\n"
                   "Tavrin%20Kelvanis%203_win_url=javascript:alert(1)\n");
    // "drei" is no number and the minor is missing, so both count as 0 and only the build of 9
    // remains.
    const WebCheck::SVersionInfo bad = WebCheck::readVersionsFile(ini, prefix, "de_DE");
    EXPECT_EQ(bad.number(), 9);
    EXPECT_TRUE(bad.downloadUrl.isEmpty());

    // The MD5 of the text in lower-case hex. The page address below shows the placeholder being
    // matched in either case and replaced by the base, with the "de/" behind it kept.
    EXPECT_EQ(WebCheck::welcomeHash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(WebCheck::pageUrl("code_homepageurlde/", "CODE_HOMEPAGEURL", "https://h/"), "https://h/de/");
}

// The user's webserver.ini goes before the one in the program's settings folder, and with neither
// there is no address. The address gets a closing slash when it lacks one, since the paths are
// appended to it.
TEST(VersionFile, TheServerAddressIsASettingAndOnlyAWebAddress)
{
    QTemporaryDir user, program;
    ASSERT_TRUE(QDir(program.path()).mkpath("settings"));
    const QString userFolder = user.path() + "/";
    EXPECT_TRUE(WebCheck::serverAddress(userFolder, program.path()).isEmpty());
    writeText(program.path() + "/settings/webserver.ini", "[General]\nServerAddress=https://maker.example/base\n");
    EXPECT_EQ(WebCheck::serverAddress(userFolder, program.path()).toString(), "https://maker.example/base/");
    writeText(userFolder + "webserver.ini", "[General]\nServerAddress=http://127.0.0.1:8080/\n");
    const QUrl server = WebCheck::serverAddress(userFolder, program.path());
    EXPECT_EQ(WebCheck::versionsUrl(server).toString(), "http://127.0.0.1:8080/kelvanis/int/versions.ini");
    EXPECT_EQ(WebCheck::welcomeUrl(server, "de_DE").toString(),
              "http://127.0.0.1:8080/kelvanis/int/welcome_tavrin_de_DE.html");
    // Dots and slashes are dropped from the locale, so "../x/../de" becomes "xde" and cannot lead
    // out of the folder.
    EXPECT_EQ(WebCheck::welcomeUrl(server, "../x/../de").toString(),
              "http://127.0.0.1:8080/kelvanis/int/welcome_tavrin_xde.html");
    // The program's file still holds a valid address here, yet the result is empty: a refused user
    // setting does not fall back to it.
    writeText(userFolder + "webserver.ini", "[General]\nServerAddress=file:///etc/\n");
    EXPECT_TRUE(WebCheck::serverAddress(userFolder, program.path()).isEmpty());
}

TEST(VersionFile, HostileFilesReadAsNothingOrAsNumbersInRange)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/versiondownload.ini";
    const QString prefix = "Tavrin Kelvanis 3";
    struct Case {
        const char* name;
        QByteArray text;
        // 64 bits wide because the largest int as major gives 2147483647 * 100000000 =
        // 214748364700000000. A value that does not fit an int, or has text behind its digits,
        // reads as 0. The oversized file starts with a valid build of 7 and still gives 0, so it
        // is refused as a whole.
        qint64 number;
    } cases[] = {
        {"empty", "", 0},
        {"binary", QByteArray("\x00\xff\xfe[General\x00]=\n\x01", 12), 0},
        {"no section", "Tavrin%20Kelvanis%203_build=5\n", 5},
        {"negative", "[General]\nTavrin%20Kelvanis%203_major=-3\n", -300000000},
        {"too large for int", "[General]\nTavrin%20Kelvanis%203_major=99999999999\n", 0},
        {"largest int", "[General]\nTavrin%20Kelvanis%203_major=2147483647\n", 214748364700000000},
        {"text", "[General]\nTavrin%20Kelvanis%203_minor=21abc\n", 0},
        {"oversized", "[General]\nTavrin%20Kelvanis%203_build=7\n" + QByteArray(2 * 1024 * 1024, '#'), 0},
    };
    for (const Case& c : cases) {
        writeText(ini, c.text);
        const WebCheck::SVersionInfo info = WebCheck::readVersionsFile(ini, prefix, "de_DE");
        EXPECT_EQ(info.number(), c.number) << c.name;
        EXPECT_TRUE(info.downloadUrl.isEmpty()) << c.name;
    }
}
