// The image library's calls that keep static state (the format by a file's name, a
// tag as text) are made under one lock: many threads asking at once get the answers
// one thread gets, and a call waits while another thread holds the lock.

#include "document/image_library.h"
#include "document/image_loader.h"

#include "doc_test_util.h"

#include <FreeImage.h>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

// Files whose content no format recognises, so every answer comes from the name.
std::vector<QByteArray> UnrecognisedFiles(const QTemporaryDir& dir)
{
    std::vector<QByteArray> paths;
    for (const char* name : {"a.png", "b.jpeg", "c.tif", "d.exr", "e.webp", "f.hdr", "g.pfm", "h.j2k", "i.nef",
                             "j.dng", "k.xyz", "l.bmp", "m", "n.psd", "o.tga", "p.jxr"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture at all, only text in a file with a picture's name\n");
        paths.push_back(QFile::encodeName(path));
    }
    return paths;
}

} // namespace

TEST(ImageLibrary, ManyThreadsFallingBackToTheNameGetOneThreadsAnswers)
{
    QTemporaryDir dir;
    const std::vector<QByteArray> paths = UnrecognisedFiles(dir);
    std::vector<int> expected;
    for (const QByteArray& p : paths)
        expected.push_back(FreeImage_GetFIFFromFilename(p.constData()));
    EXPECT_EQ(expected[0], FIF_PNG);
    EXPECT_EQ(expected[10], FIF_UNKNOWN);

    // Every thread walks the list from its own start, so different names are split
    // by the library at the same moment; a thread checker sees any call made
    // without the lock.
    constexpr int kThreads = 12;
    constexpr int kRounds = 400;
    std::atomic<int> wrong{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            for (int r = 0; r < kRounds; ++r) {
                const size_t i = size_t(t + r) % paths.size();
                if (ImageFileFormat(paths[i]) != expected[i])
                    ++wrong;
            }
        });
    }
    go = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
}

TEST(ImageLibrary, TheNameFallbackWaitsWhileAnotherThreadHoldsTheLock)
{
    QTemporaryDir dir;
    const std::vector<QByteArray> paths = UnrecognisedFiles(dir);
    std::unique_lock<std::mutex> held(ImageLibraryMutex());
    auto answer = std::async(std::launch::async, [&] { return ImageFileFormat(paths[0]); });
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "the name was looked up without the lock";
    held.unlock();
    EXPECT_EQ(answer.get(), FIF_PNG);

    // A tag as text is copied out under the same lock.
    FITAG* tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, "Make");
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagLength(tag, 6);
    FreeImage_SetTagCount(tag, 6);
    FreeImage_SetTagValue(tag, "Maker");
    held.lock();
    auto text = std::async(std::launch::async, [&] { return ImageTagText(FIMD_EXIF_MAIN, tag); });
    EXPECT_EQ(text.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    held.unlock();
    EXPECT_EQ(text.get(), QByteArray("Maker"));
    FreeImage_DeleteTag(tag);
}
