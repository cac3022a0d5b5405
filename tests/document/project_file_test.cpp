// Project files from outside and the replacing of a project as a whole: side files
// whose lengths or stated sizes lie, names that lead out of the project's folder,
// symbolic links and special files are refused before anything is read; a save is
// put in place only when complete, and every point where a save can be cut off
// leaves the last saved project.

#include "document/engine_services.h"
#include "document/exposure_series.h"
#include "document/project_file.h"
#include "document/project_save.h"
#include "document/side_file_deflate.h"
#include "tests/document/doc_test_util.h"
#include "tests/peak_memory.h"
#include "tests/support/folder_tree.h"
#include "tests/support/other_programs_save.h"
#include "tests/support/file_bytes.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>
#include <zlib.h>
#include <functional>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Document;

namespace {

using tk_tests::ReadAll;
using tk_tests::WriteAll;

class CompressionSwitch {
public:
    explicit CompressionSwitch(int on) : m_before(MP_UI_GetCompression()) { MP_UI_SetCompression(on); }
    ~CompressionSwitch() { MP_UI_SetCompression(m_before); }

private:
    int m_before;
};

} // namespace

TEST(ProjectFile, SideFilesThatDisagreeWithTheProjectAreRefusedBeforeTheyAreRead)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const qint64 size = 10 * 10 * 6;
    QByteArray content(int(size), '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 13);
    const QByteArray packed = qCompress(content, 1);
    QByteArray liar = packed;
    liar[0] = char(0x3B); // states about a gigabyte
    QByteArray damaged = packed;
    for (int i = 6; i < damaged.size(); ++i)
        damaged[i] = char(~damaged[i]);
    WriteAll(outside.path() + "/secret.dat", packed);

    struct Case {
        const char* name;
        int compressed;
        std::function<void(const QString& path)> make;
        bool accepted;
        // The check before reading looks at the length and the stated size only;
        // a damaged stream is found by the read.
        bool passesCheck = accepted;
    };
    const Case cases[] = {
        {"a valid compressed file", 1, [&](const QString& p) { WriteAll(p, packed); }, true},
        {"a valid plain file", 0, [&](const QString& p) { WriteAll(p, content); }, true},
        {"missing", 1, [](const QString&) {}, false},
        {"truncated compressed", 1, [&](const QString& p) { WriteAll(p, packed.left(packed.size() / 2)); }, false,
         true},
        {"truncated plain", 0, [&](const QString& p) { WriteAll(p, content.left(100)); }, false},
        {"longer plain", 0, [&](const QString& p) { WriteAll(p, content + content); }, false},
        {"states a size beyond the project's", 1, [&](const QString& p) { WriteAll(p, liar); }, false},
        {"stated size right, stream damaged", 1, [&](const QString& p) { WriteAll(p, damaged); }, false, true},
        {"only the length bytes", 1, [&](const QString& p) { WriteAll(p, packed.left(4)); }, false},
        {"a link to a valid file elsewhere", 1,
         [&](const QString& p) { QFile::link(outside.path() + "/secret.dat", p); }, false},
        {"a named pipe", 0, [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }, false},
        {"a folder", 1, [](const QString& p) { QDir().mkpath(p); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CompressionSwitch compression(c.compressed);
        const QString path = dir.path() + QStringLiteral("/CMap%1.dat").arg(n++);
        c.make(path);
        QByteArray buffer(int(size), char(0xAB));
        QString reason;
        EXPECT_EQ(CheckBufferFile(size, path).isEmpty(), c.passesCheck);
        EXPECT_EQ(ReadBufferFile(buffer.data(), size, path, &reason), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(buffer, content);
        } else {
            EXPECT_EQ(buffer, QByteArray(int(size), char(0xAB))) << "a refused file leaves the buffer alone";
            EXPECT_TRUE(reason.startsWith(path)) << reason.toStdString();
        }
    }
    EXPECT_EQ(ReadAll(outside.path() + "/secret.dat"), packed);
}

// A side file in the compressed form whose zlib stream gives `inflated` zero bytes
// while its first four bytes state `stated`: deflated a slice at a time, so making
// it costs no more memory than reading it should.
QByteArray InflatingSideFile(quint32 stated, qint64 inflated)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(stated, out.data());
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    std::vector<unsigned char> zeros(1 << 20, 0), chunk(1 << 16);
    qint64 left = inflated;
    int flush = Z_NO_FLUSH;
    do {
        const qint64 n = std::min<qint64>(left, qint64(zeros.size()));
        left -= n;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = zeros.data();
        z.avail_in = uInt(n);
        do {
            z.next_out = chunk.data();
            z.avail_out = uInt(chunk.size());
            deflate(&z, flush);
            out.append(reinterpret_cast<const char*>(chunk.data()), qsizetype(chunk.size() - z.avail_out));
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return out;
}

// A stream that inflates far beyond the size the project states is cut off at that
// size: the read is refused at the first byte beyond it, without the memory or the
// time of the whole stream.
TEST(ProjectFile, ASideFileThatInflatesBeyondItsSizeIsRefusedAtThatSize)
{
    QTemporaryDir dir;
    const CompressionSwitch compression(1);
    const qint64 size = 256 * 1024;
    struct Case {
        const char* name;
        qint64 inflated;
        bool accepted;
    };
    const Case cases[] = {
        {"exactly the stated size", size, true},
        {"one byte more", size + 1, false},
        {"one byte less", size - 1, false},
        {"a thousandfold", size * 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + "/CMap0000.dat";
        const QByteArray bytes = InflatingSideFile(quint32(size), c.inflated);
        WriteAll(path, bytes);
        ASSERT_TRUE(CheckBufferFile(size, path).isEmpty()) << "the stream passes the checks of its length";
        QByteArray buffer(size, char(0x5A));
        const long base = peak::Reset();
        QElapsedTimer timer;
        timer.start();
        QString reason;
        EXPECT_EQ(ReadBufferFile(buffer.data(), size, path, &reason), c.accepted) << reason.toStdString();
        const qint64 ms = timer.elapsed();
        const long rise = peak::RiseSince(base);
        std::printf("side file of %lld bytes inflating to %lld: %lld ms, peak +%ld KB\n", qlonglong(bytes.size()),
                    qlonglong(c.inflated), qlonglong(ms), rise);
        EXPECT_LT(ms, 1000);
        EXPECT_LT(rise, 16 * 1024) << "the read holds no more than the stated size and a slice of the file";
        EXPECT_EQ(buffer, c.accepted ? QByteArray(size, '\0') : QByteArray(size, char(0x5A)));
    }
}

TEST(ProjectFile, WrittenSideFilesReadBackInBothForms)
{
    QTemporaryDir dir;
    QByteArray content(6000, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 7 + (i >> 5));
    for (int compressed : {0, 1}) {
        const CompressionSwitch compression(compressed);
        const QString path = dir.path() + QStringLiteral("/MWMap%1.dat").arg(compressed);
        EXPECT_FALSE(WriteBufferFile(content.constData(), content.size(), path));
        EXPECT_EQ(QFileInfo(path).size() == content.size(), compressed == 0);
        QByteArray back(content.size(), '\0');
        EXPECT_TRUE(ReadBufferFile(back.data(), back.size(), path));
        EXPECT_EQ(back, content);
    }
    // A file that cannot be made is reported, never claimed written.
    EXPECT_TRUE(WriteBufferFile(content.constData(), content.size(), dir.path() + "/missing/folder/x.dat"));
}

// A side file that cannot be written says which file and why, in the system's words
// where the system refused; a file that was there stays as it was.
TEST(ProjectFile, ASideFileThatCannotBeWrittenSaysWhichAndWhy)
{
    QTemporaryDir dir;
    // Noise: it does not deflate below the size limit of the case that sets one.
    QByteArray noise(64 * 1024, '\0');
    uint32_t state = 7;
    for (char& c : noise) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    const QString missing = dir.path() + QStringLiteral("/missing/folder/x.dat");
    const QString kept = dir.path() + QStringLiteral("/kept.dat");
    const QByteArray old("the side file before");
    const auto keptContent = [&] {
        QFile f(kept);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        const char* what;
        QString path;
        const void* data;
        rlim_t sizeLimit;
        QString why;
    } cases[] = {
        {"a folder that is not there", missing, noise.constData(), RLIM_INFINITY,
         QString::fromLocal8Bit(std::strerror(ENOENT))},
        {"a file larger than the system lets it grow", kept, noise.constData(), 16 * 1024,
         QString::fromLocal8Bit(std::strerror(EFBIG))},
        {"no data", kept, nullptr, RLIM_INFINITY, QStringLiteral("Es liegen keine Daten vor.")},
    };
    for (int compressed : {0, 1}) {
        const CompressionSwitch compression(compressed);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (compressed ? ", compressed" : ""));
            {
                QFile f(kept);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
            }
            rlimit before{};
            getrlimit(RLIMIT_FSIZE, &before);
            rlimit limited = before;
            limited.rlim_cur = std::min(c.sizeLimit, before.rlim_max);
            auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &limited);
            QString reason;
            const bool failed = WriteBufferFile(c.data, noise.size(), c.path, &reason);
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, oldHandler);
            EXPECT_TRUE(failed);
            EXPECT_EQ(reason.toStdString(), (c.path + QStringLiteral(": ") + c.why).toStdString());
            EXPECT_EQ(keptContent(), old);
        }
    }
}

// The side files are deflated in slices on several threads: whatever the size and
// the level, the bytes are one zlib stream in qCompress's form that any reader takes
// back, no longer than the reader's bound allows.
TEST(ProjectFile, SlicedDeflateReadsBackAsOneStream)
{
    uint32_t state = 99;
    auto noise = [&state] {
        state = state * 1664525u + 1013904223u;
        return char(state >> 24);
    };
    const qint64 slice = qint64(4) << 20;
    for (qint64 size : {qint64(1), qint64(70000), slice, slice + 1, 2 * slice + 12345}) {
        QByteArray smooth(size, '\0'), random(size, '\0');
        for (qint64 i = 0; i < size; ++i) {
            smooth[i] = char((i / 3) ^ (i >> 12));
            random[i] = noise();
        }
        for (int level : {0, 1, 6, 9}) {
            for (const QByteArray* content : {&smooth, &random}) {
                SCOPED_TRACE(testing::Message() << size << " bytes, level " << level);
                const QByteArray packed = Document::DeflateSideFile(content->constData(), size, level);
                ASSERT_FALSE(packed.isEmpty());
                EXPECT_LE(packed.size(), size + size / 1000 + 4096);
                EXPECT_EQ(qUncompress(packed), *content);
            }
        }
    }
    EXPECT_TRUE(Document::DeflateSideFile(nullptr, 10, 6).isEmpty());
}

TEST(ProjectFile, NamesFromAProjectStayInsideItsFolder)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString folder = dir.path() + "/p.tavrindata";
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    QFile::link(outside.path(), folder + "/out");
    WriteAll(outside.path() + "/x.ini", "x");
    QFile::link(outside.path() + "/x.ini", folder + "/linked.ini");
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"preset.ini", true},
        {"sub/preset.ini", true},
        {"new/preset.ini", true},
        {"../preset.ini", false},
        {"sub/../../preset.ini", false},
        {"./preset.ini", false},
        {"/etc/passwd", false},
        {"C:/Windows/win.ini", false},
        {"sub\\preset.ini", false},
        {"sub//preset.ini", false},
        {"", false},
        {"out/x.ini", false},
        {"linked.ini", false},
    };
    for (const Case& c : cases) {
        QString reason;
        const QString path = ResolveInsideFolder(folder, QString::fromUtf8(c.name), &reason);
        EXPECT_EQ(!path.isEmpty(), c.accepted) << c.name;
        EXPECT_EQ(reason.isEmpty(), c.accepted) << c.name;
        if (c.accepted)
            EXPECT_EQ(path, folder + "/" + c.name);
    }
}

TEST(ProjectFile, AProjectFromOutsideIsCheckedBeforeItIsRead)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    WriteAll(outside.path() + "/real.tavrinProject", "[General]\nVersion=200\n");
    QDir().mkpath(outside.path() + "/real.tavrindata");
    struct Case {
        const char* name;
        std::function<void(const QString& project, const QString& data)> make;
        bool accepted;
    };
    const Case cases[] = {
        {"ordinary", [](const QString& p, const QString& d) { WriteAll(p, "[General]\n"); QDir().mkpath(d); }, true},
        {"project is a link",
         [&](const QString& p, const QString& d) {
             QFile::link(outside.path() + "/real.tavrinProject", p);
             QDir().mkpath(d);
         },
         false},
        {"data folder is a link",
         [&](const QString& p, const QString& d) {
             WriteAll(p, "[General]\n");
             QFile::link(outside.path() + "/real.tavrindata", d);
         },
         false},
        {"no data folder", [](const QString& p, const QString&) { WriteAll(p, "[General]\n"); }, false},
        {"project is a folder", [](const QString& p, const QString& d) { QDir().mkpath(p); QDir().mkpath(d); }, false},
        {"project larger than any project file",
         [](const QString& p, const QString& d) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.resize(PROJECT_FILE_MAX_BYTES + 1); // sparse: costs no disk
             QDir().mkpath(d);
         },
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString project = dir.path() + QStringLiteral("/p%1.tavrinProject").arg(n);
        const QString data = dir.path() + QStringLiteral("/p%1.tavrindata").arg(n++);
        c.make(project, data);
        EXPECT_EQ(CheckProjectForReading(project).isEmpty(), c.accepted) << c.name;
    }
}

TEST(ProjectFile, FolderRoutinesCopyAndDeleteTreesWithoutFollowingLinks)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    WriteAll(outside.path() + "/keep.txt", "keep");
    const QString source = dir.path() + "/src";
    ASSERT_TRUE(QDir().mkpath(source + "/a/.hidden"));
    WriteAll(source + "/top.dat", "1");
    WriteAll(source + "/.dot", "2");
    WriteAll(source + "/a/.hidden/deep.dat", "3");
    QFile::link(outside.path(), source + "/a/outlink");
    QFile::link(outside.path() + "/keep.txt", source + "/filelink");

    EXPECT_TRUE(CopyDir(source, dir.path() + "/copy/nested", true));
    EXPECT_EQ(ReadAll(dir.path() + "/copy/nested/top.dat"), "1");
    EXPECT_EQ(ReadAll(dir.path() + "/copy/nested/.dot"), "2");
    EXPECT_EQ(ReadAll(dir.path() + "/copy/nested/a/.hidden/deep.dat"), "3");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/copy/nested/a/outlink"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/copy/nested/filelink"));
    // Overwriting replaces an existing target file.
    WriteAll(source + "/top.dat", "one");
    EXPECT_TRUE(CopyDir(source, dir.path() + "/copy/nested", true));
    EXPECT_EQ(ReadAll(dir.path() + "/copy/nested/top.dat"), "one");

    EXPECT_TRUE(RemoveDir(source));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(ReadAll(outside.path() + "/keep.txt"), "keep") << "a link inside is removed, never followed";
    // A link in a folder's place goes alone.
    QFile::link(outside.path(), dir.path() + "/placelink");
    EXPECT_TRUE(RemoveDir(dir.path() + "/placelink"));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/keep.txt"));

    EXPECT_TRUE(RemoveDir(dir.path() + "/never-was"));
    SCopyFailure failure;
    EXPECT_FALSE(CopyDir(dir.path() + "/never-was", dir.path() + "/x", true, &failure));
    EXPECT_TRUE(failure.reading);
    EXPECT_EQ(failure.path, dir.path() + "/never-was");
    EXPECT_EQ(failure.reason, QStringLiteral("Der Ordner fehlt oder ist kein gewöhnlicher Ordner."));
}

namespace {

// A side file as the project writer leaves it: content of whole pixels (the name
// padded with spaces) in the compressed form.
QByteArray sideFileOf(const QByteArray& name)
{
    const QByteArray pixels = name.leftJustified(int((name.size() + 5) / 6 * 6), ' ');
    return DeflateSideFile(pixels.constData(), pixels.size(), 1);
}

// A project of one generation: its file and a side file in its data folder name it.
void writeGeneration(const QString& project, const QString& data, const char* generation)
{
    WriteAll(project, QByteArray("[General]\nVersion=200\nSaveMode=8\nGeneration=") + generation + "\n");
    QDir().mkpath(data);
    WriteAll(data + "/CMap0000.dat", sideFileOf(generation));
}

QByteArray generationOf(const QString& project, const QString& data)
{
    const QByteArray file = ReadAll(project);
    const QByteArray side = qUncompress(ReadAll(data + "/CMap0000.dat")).trimmed();
    return file.contains("Generation=" + side + "\n") ? side : QByteArray("mixed:" + file + "|" + side);
}

// Runs cut in a child process, which ends it by _Exit(0) where the kill is, tidying
// nothing; true when the child got there (cut returns false where it could not).
bool killedAfter(const std::function<bool()>& cut)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        std::_Exit(cut() ? 0 : 1);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A save of project begun and staged with generation, then stopped after `renames`
// of the commit's renames (the data folder aside, the staged one in, the project
// file in), in a child process that is then gone.
bool saveKilledAfter(const QString& project, const char* generation, int renames,
                     const std::function<void(const QString& staged)>& fill = {})
{
    return killedAfter([&] {
        CProjectSave save(project);
        if (!save.begin(nullptr))
            return false;
        const QString data = save.dataFolder();
        const QString stagedFile = save.stagedProjectFile();
        if (fill)
            fill(save.stagedDataFolder());
        writeGeneration(save.draftProjectFile(), save.stagedDataFolder(), generation);
        // The commit's first act: the staging made whole and its project file named.
        if (renames >= 1 && !save.makeStagingWhole())
            return false;
        const auto move = [](const QString& from, const QString& to) {
            return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        };
        if (renames >= 1 && QFileInfo::exists(data) && !move(data, save.asideDataFolder()))
            return false;
        if (renames >= 2 && !move(save.stagedDataFolder(), data))
            return false;
        if (renames >= 3 && !move(data + "/" + QFileInfo(stagedFile).fileName(), project))
            return false;
        std::_Exit(0); // killed here: nothing of the save tidies after it
    });
}

} // namespace

TEST(ProjectFile, ASaveIsPutInPlaceOnlyWhenCompleteAndEveryCutOffKeepsTheLastProject)
{
    QTemporaryDir dir;
    const QString project = dir.path() + "/p.tavrinProject";
    const QString data = dir.path() + "/p.tavrindata";
    writeGeneration(project, data, "old");

    {
        CProjectSave save(project);
        ASSERT_TRUE(save.begin(nullptr));
        writeGeneration(save.draftProjectFile(), save.stagedDataFolder(), "new");
        // No commit: a failed save.
    }
    EXPECT_EQ(generationOf(project, data), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);
    {
        CProjectSave save(project);
        ASSERT_TRUE(save.begin(nullptr));
        writeGeneration(save.draftProjectFile(), save.stagedDataFolder(), "new");
        EXPECT_TRUE(save.commit());
    }
    EXPECT_EQ(generationOf(project, data), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);

    // What a save killed at each of its steps leaves behind, and what is read then.
    const QString oldData = data + ".old";
    const struct {
        const char* step;
        int renames;
        std::function<void(const QString& staged)> fill;
        const char* read;
    } cuts[] = {
        // The side files are written under a temporary name and renamed when whole:
        // the picture's is in place, the weights' not yet.
        {"while the side files are written", 0,
         [](const QString& staged) { WriteAll(staged + "/MWMap0000.dat.XXXXXX", "half"); }, "new"},
        {"when everything is staged", 0, {}, "new"},
        {"after the old data folder moved aside", 1, {}, "new"},
        {"after the new data folder moved in", 2, {}, "new"},
        {"after the project file moved in", 3, {}, "newer"},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.step);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        writeGeneration(project, data, "new");
        ASSERT_TRUE(saveKilledAfter(project, "newer", cut.renames, cut.fill));
        RecoverInterruptedSave(project);
        EXPECT_EQ(generationOf(project, data), cut.read);
        QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        left.sort();
        EXPECT_EQ(left, (QStringList{"p.tavrinProject", "p.tavrindata"}));
    }
}

// Leftovers that only carry the staging names are not the program's: recovery
// leaves them and the saved project as they are. Only a staged project file of
// its own with a data folder of its own, each whole, is rolled back.
TEST(ProjectFile, RecoveryTouchesOnlyLeftoversOfItsOwnThatAreComplete)
{
    QTemporaryDir dir;
    const QString project = dir.path() + "/p.tavrinProject";
    const QString data = dir.path() + "/p.tavrindata";
    const QString staged = project + ".saving";
    const QString old = data + ".old";
    const auto userFolder = [](const QString& folder) {
        QDir().mkpath(folder);
        WriteAll(folder + "/holiday.jpg", "the only copy");
        WriteAll(folder + "/CMap0000.dat", "user");
    };
    const auto ownFolder = [](const QString& folder, const char* generation) {
        QDir().mkpath(folder);
        WriteAll(folder + "/CMap0000.dat", sideFileOf(generation));
    };
    QTemporaryDir elsewhere;
    writeGeneration(elsewhere.path() + "/q.tavrinProject", elsewhere.path() + "/q.tavrindata", "elsewhere");
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a text file and a folder of the user's",
         [&] {
             WriteAll(staged, "notes of mine\n");
             userFolder(old);
         }},
        {"a text file and a data folder",
         [&] {
             WriteAll(staged, "notes of mine\n");
             ownFolder(old, "older");
         }},
        {"a project file and a folder of the user's",
         [&] {
             writeGeneration(staged, dir.path() + "/unused", "staged");
             userFolder(old);
         }},
        {"a link to a project elsewhere and a data folder",
         [&] {
             QFile::link(elsewhere.path() + "/q.tavrinProject", staged);
             ownFolder(old, "older");
         }},
        {"only a folder of the user's under the old name", [&] { userFolder(old); }},
        {"a folder of the user's under the staging name", [&] { userFolder(data + ".saving"); }},
        {"an old data folder whose project is gone",
         [&] {
             writeGeneration(staged, dir.path() + "/unused", "staged");
             QDir().mkpath(old);
             WriteAll(old + "/timeline.ini", "[General]\nundolevel=-1\n");
             WriteAll(project, "[General]\nVersion=200\nSaveMode=8\nExposureSeries/Size=1\n"
                               "ExposureSeries/Width=4\nExposureSeries/Height=4\nExposureSeries/WidthPrev=4\n"
                               "ExposureSeries/HeightPrev=4\n");
         }},
    };
    const auto snapshotOf = [&] { return tk_tests::FolderTree(dir.path()); };
    const auto holds = [](const QString& entry, const char* bytes) {
        return entry.endsWith(" = " + QString::fromLatin1(QByteArray(bytes).toBase64()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        writeGeneration(project, data, "saved");
        c.make();
        const QStringList before = snapshotOf();
        RecoverInterruptedSave(project);
        EXPECT_EQ(snapshotOf(), before);
        // A save does not delete them either: it fails and names what is in its way.
        CProjectSave save(project);
        QString error;
        if (!save.begin(&error)) {
            EXPECT_FALSE(error.isEmpty());
        } else {
            writeGeneration(save.draftProjectFile(), save.stagedDataFolder(), "next");
            EXPECT_TRUE(save.commit());
            EXPECT_EQ(generationOf(project, data), "next");
        }
        const QStringList after = snapshotOf();
        for (const QString& entry : before)
            if (holds(entry, "the only copy") || holds(entry, "notes of mine\n") || holds(entry, "user") ||
                entry.contains(" = link to "))
                EXPECT_TRUE(after.contains(entry)) << entry.toStdString();
    }
}

namespace {

void writeIni(const QString& path, const QList<QPair<QString, QVariant>>& values)
{
    QSettings ini(path, QSettings::IniFormat);
    for (const auto& [key, value] : values)
        ini.setValue(key, value);
}

// A tile's preset as the preset writer stores it: the header, then one entry.
void writePreset(const QString& path)
{
    writeIni(path, {{"TimeStamp", 1700000000u},
                    {"DisplayName", "Natur"},
                    {"Category", "Natur"},
                    {"SearchTag", ""},
                    {"VersionMajor", 3},
                    {"VersionMinor", 21},
                    {"VersionBuild", 2375},
                    {"VersionFamily", 6},
                    {"Operator_000000/Kernel", "Contrast"},
                    {"Operator_000000/eType", 1},
                    {"Operator_000000/bActive", true},
                    {"Operator_000000/Parameter_0/eType", 0},
                    {"Operator_000000/Parameter_0/pfValues/size", 1},
                    {"Operator_000000/Parameter_0/pfValues/1/uiValue", 500u}});
}

// The two side files of a picture of w x h pixels in the writer's compressed form.
void writeSideFiles(const QString& folder, int w, int h)
{
    QByteArray picture(w * h * 6, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 31 + (i >> 7));
    const QByteArray weights(w * h * 2, char(0x11));
    WriteAll(folder + "/CMap0000.dat", DeflateSideFile(picture.constData(), picture.size(), 1));
    WriteAll(folder + "/MWMap0000.dat", DeflateSideFile(weights.constData(), weights.size(), 1));
}

// Everything a project writer puts into a data folder: the side files, a changed
// tile's preset, two undo points (each its project with its own data folder, the
// hover picture, the thumbnail and the time) and the undo points' list.
void writeOwnDataFolder(const QString& folder)
{
    QDir().mkpath(folder);
    writeSideFiles(folder, 12, 8);
    writePreset(folder + "/tavrinpp_v2_Natur.ini");
    for (int n : {0, 1}) {
        const QString point = folder + QStringLiteral("/temp%1").arg(n);
        QDir().mkpath(point + "/undo.tavrindata");
        writeIni(point + "/undo.tavrinProject", {{"Version", 200},
                                                 {"PostProcessing", true},
                                                 {"SaveMode", 8},
                                                 {"ExposureSeries/Size", 1},
                                                 {"ExposureSeries/Width", 12},
                                                 {"ExposureSeries/Height", 8}});
        writeSideFiles(point + "/undo.tavrindata", 12, 8);
        writePreset(point + "/undo.tavrindata/tavrinpp_v2_Natur.ini");
        QImage hover(40, 30, QImage::Format_RGB888);
        hover.fill(Qt::darkGray);
        ASSERT_TRUE(hover.save(point + "/undo.png", "PNG"));
        WriteAll(point + "/undo.dat", QByteArray(160 * 120 * 6, char(0x40)));
        writeIni(point + "/datetime.ini", {{"datetime", "Mi. Dez. 16 2026 - 02:30:00"}});
    }
    writeIni(folder + "/timeline.ini", {{"undolevel", 1}});
}

} // namespace

// A folder under a project's data-folder name, or under the staging names of a save
// beside it, is the program's own only when an interrupted save of the program's
// marked it, whatever it holds: recovery then undoes that save and the next save
// goes through. Without the mark it is the user's, even when it holds nothing but
// what the project writer makes: a save stops, names it and leaves everything as it
// was. The cases are folders as the writer leaves them and changed in every way.
TEST(ProjectFile, OnlyAFolderAnInterruptedSaveMarkedIsReplacedWhateverItHolds)
{
    QTemporaryDir outside;
    WriteAll(outside.path() + "/map.dat", sideFileOf("elsewhere"));
    const auto replace = [](const QString& path, const QByteArray& bytes) { WriteAll(path, bytes); };
    const struct {
        const char* what;
        std::function<void(const QString& folder)> change;
    } cases[] = {
        {"as the writer leaves it", [](const QString&) {}},
        {"with nothing in it", [](const QString& f) { QDir(f).removeRecursively(); QDir().mkpath(f); }},
        {"with a note of the user's", [&](const QString& f) { replace(f + "/notes.txt", "mine"); }},
        {"with only the user's photos",
         [](const QString& f) {
             QDir(f).removeRecursively();
             QDir().mkpath(f + "/holiday");
             WriteAll(f + "/holiday/beach.jpg", "the only copy");
             WriteAll(f + "/list.txt", "what to print");
         }},
        {"with a side file of another number",
         [](const QString& f) { QFile::copy(f + "/CMap0000.dat", f + "/CMap0001.dat"); }},
        {"with a side file that is no compressed stream",
         [&](const QString& f) { replace(f + "/CMap0000.dat", "a scanned map of the coast"); }},
        {"with a side file whose stream ends before its stated length",
         [&](const QString& f) { replace(f + "/CMap0000.dat", InflatingSideFile(6000, 5994)); }},
        {"with a side file whose stream goes on beyond its stated length",
         [&](const QString& f) { replace(f + "/MWMap0000.dat", InflatingSideFile(6000, 6002)); }},
        {"with a side file of no whole number of pixels",
         [&](const QString& f) { replace(f + "/CMap0000.dat", InflatingSideFile(6002, 6002)); }},
        {"with a damaged stream",
         [&](const QString& f) {
             QByteArray bytes = ReadAll(f + "/CMap0000.dat");
             for (qsizetype i = 20; i < bytes.size() - 8; ++i)
                 bytes[i] = char(bytes[i] ^ 0x5A);
             replace(f + "/CMap0000.dat", bytes);
         }},
        {"with a side file that is a link",
         [&](const QString& f) {
             QFile::remove(f + "/CMap0000.dat");
             QFile::link(outside.path() + "/map.dat", f + "/CMap0000.dat");
         }},
        {"with a side file that is a pipe",
         [](const QString& f) {
             QFile::remove(f + "/MWMap0000.dat");
             ::mkfifo(QFile::encodeName(f + "/MWMap0000.dat").constData(), 0600);
         }},
        {"with an INI of the user's",
         [&](const QString& f) { replace(f + "/printer settings.ini", "[Printer]\nDuplex=true\n"); }},
        {"with a preset without one of its header keys",
         [&](const QString& f) {
             QSettings(f + "/tavrinpp_v2_Natur.ini", QSettings::IniFormat).remove("SearchTag");
         }},
        {"with a preset holding a group of the user's",
         [&](const QString& f) {
             QSettings(f + "/tavrinpp_v2_Natur.ini", QSettings::IniFormat).setValue("Printer/Duplex", true);
         }},
        {"with a preset holding a stored object",
         [&](const QString& f) {
             replace(f + "/tavrinpp_v2_Natur.ini",
                     ReadAll(f + "/tavrinpp_v2_Natur.ini").replace("DisplayName=Natur", "DisplayName=@Rect(0 0 1 1)"));
         }},
        {"with the undo points' list holding a key of the user's",
         [](const QString& f) { QSettings(f + "/timeline.ini", QSettings::IniFormat).setValue("owner", "Anna"); }},
        {"with the undo points' list naming no number",
         [&](const QString& f) { replace(f + "/timeline.ini", "[General]\nundolevel=many\n"); }},
        {"with a photo in a numbered folder",
         [](const QString& f) {
             QDir().mkpath(f + "/temp2/holiday");
             WriteAll(f + "/temp2/holiday/beach.jpg", "the only copy");
         }},
        {"with a numbered folder in another form", [](const QString& f) { QDir().mkpath(f + "/temp01"); }},
        {"with an undo point holding a note",
         [&](const QString& f) { replace(f + "/temp1/notes.txt", "mine"); }},
        {"with an undo point's thumbnail of another size",
         [&](const QString& f) { replace(f + "/temp1/undo.dat", QByteArray(1000, 'x')); }},
        {"with an undo point's picture that is no PNG",
         [&](const QString& f) { replace(f + "/temp0/undo.png", "GIF89a and more"); }},
        {"with an undo point's project that is no project",
         [&](const QString& f) { replace(f + "/temp0/undo.tavrinProject", "[General]\nname=Anna\n"); }},
        {"with an undo point's time holding a key of the user's",
         [](const QString& f) {
             QSettings(f + "/temp0/datetime.ini", QSettings::IniFormat).setValue("place", "Lisboa");
         }},
        {"with an undo point's side file that is no compressed stream",
         [&](const QString& f) { replace(f + "/temp1/undo.tavrindata/MWMap0000.dat", "weights?"); }},
        {"with undo points inside an undo point's data folder",
         [](const QString& f) { CopyDir(f + "/temp0", f + "/temp1/undo.tavrindata/temp0", false); }},
        {"with the undo points' list inside an undo point's data folder",
         [](const QString& f) { QFile::copy(f + "/timeline.ini", f + "/temp0/undo.tavrindata/timeline.ini"); }},
        {"with an undo point's picture at the top",
         [](const QString& f) { QFile::copy(f + "/temp0/undo.png", f + "/undo.png"); }},
    };
    for (const char* role : {"", ".saving", ".old"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string("p.tavrindata") + role + " " + c.what);
            {
                // Without the mark: the user's. The data folder's name is needed by
                // a first save, which stops; the names a user picks beside it never
                // are, and the save goes through without touching them.
                QTemporaryDir dir;
                const QString project = dir.path() + "/p.tavrinProject";
                const QString folder = dir.path() + "/p.tavrindata" + role;
                writeOwnDataFolder(folder);
                c.change(folder);
                const QStringList before = tk_tests::FolderTree(dir.path());
                EXPECT_TRUE(RecoverInterruptedSave(project));
                CProjectSave save(project);
                QString error;
                ESaveRefusal refusal = ESaveRefusal::None;
                if (!*role) {
                    EXPECT_FALSE(save.begin(&error, &refusal));
                    EXPECT_EQ(refusal, ESaveRefusal::Taken);
                    EXPECT_EQ(error, folder);
                    EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
                } else {
                    const QStringList mine = tk_tests::FolderTree(folder);
                    ASSERT_TRUE(save.begin(&error, &refusal)) << error.toStdString();
                    writeGeneration(save.draftProjectFile(), save.stagedDataFolder(), "first");
                    ASSERT_TRUE(save.commit());
                    EXPECT_EQ(tk_tests::FolderTree(folder), mine);
                }
            }
            // With the mark: what an interrupted save left, holding the same.
            QTemporaryDir dir;
            const QString project = dir.path() + "/p.tavrinProject";
            const QString data = dir.path() + "/p.tavrindata";
            const auto fill = [&](const QString& folder) {
                writeOwnDataFolder(folder);
                c.change(folder);
            };
            QStringList kept;
            if (QByteArray(role) == ".old") {
                // The project being overwritten: its data folder went aside.
                WriteAll(project, "[General]\nVersion=200\nSaveMode=8\nGeneration=saved\n");
                fill(data);
                kept = tk_tests::FolderTree(data);
                ASSERT_TRUE(saveKilledAfter(project, "next", 1));
            } else {
                ASSERT_TRUE(saveKilledAfter(project, "next", *role ? 0 : 2, fill));
            }
            const QStringList marked =
                QDir(dir.path()).entryList({QStringLiteral("p.tavrindata") + role + QStringLiteral("-*")},
                                           QDir::AllEntries | QDir::Hidden);
            // The interrupted save left its own entry under the role: a token-named
            // staging or moved-aside folder, or (a first save) the data folder itself.
            ASSERT_EQ(marked.size(), *role ? 1 : 0) << tk_tests::FolderTree(dir.path()).join("\n").toStdString();
            ASSERT_TRUE(*role || QFileInfo::exists(data));
            EXPECT_TRUE(RecoverInterruptedSave(project));
            EXPECT_EQ(tk_tests::FolderTree(data), kept) << "the old data folder came back as it was";
            CProjectSave save(project);
            QString error;
            ASSERT_TRUE(save.begin(&error)) << error.toStdString();
            writeGeneration(save.draftProjectFile(), save.stagedDataFolder(), "first");
            ASSERT_TRUE(save.commit());
            EXPECT_EQ(generationOf(project, data), "first");
            QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            left.sort();
            EXPECT_EQ(left, (QStringList{"p.tavrinProject", "p.tavrindata"}));
        }
    }
}

// A folder under a name a save needs is judged by the save's mark alone, never by
// reading what it holds: a data folder of a large picture costs no memory of the
// picture's size, and a staging folder whose eight undo points all hold one side
// file claiming gigabytes (linked, not copied) costs no time.
TEST(ProjectFile, AFolderUnderANameASaveNeedsIsJudgedWithoutReadingIt)
{
    QTemporaryDir dir;
    const QString project = dir.path() + "/p.tavrinProject";
    const QString data = dir.path() + "/p.tavrindata";
    writeOwnDataFolder(data);
    // A picture of 6000 x 4000 pixels: 144 MB of pixels, 48 MB of weights.
    WriteAll(data + "/CMap0000.dat", InflatingSideFile(6000u * 4000u * 6u, qint64(6000) * 4000 * 6));
    WriteAll(data + "/MWMap0000.dat", InflatingSideFile(6000u * 4000u * 2u, qint64(6000) * 4000 * 2));
    // Beside it, a staging folder of eight undo points, each with a side file of a
    // picture of 600 megabytes, all one file.
    const QString staged = data + ".saving";
    writeOwnDataFolder(staged);
    const qint64 claimed = qint64(100000000) * 6;
    WriteAll(dir.path() + "/big.dat", InflatingSideFile(quint32(claimed), claimed));
    for (int n = 0; n < 8; ++n) {
        const QString point = staged + QStringLiteral("/temp%1").arg(n);
        if (n > 1)
            CopyDir(staged + "/temp0", point, false);
        QFile::remove(point + "/undo.tavrindata/CMap0000.dat");
        ASSERT_EQ(::link(QFile::encodeName(dir.path() + "/big.dat").constData(),
                         QFile::encodeName(point + "/undo.tavrindata/CMap0000.dat").constData()),
                  0);
        writeIni(point + "/undo.tavrinProject", {{"Version", 200}, {"SaveMode", 8}, {"ExposureSeries/Size", 1},
                                                 {"ExposureSeries/Width", 10000}, {"ExposureSeries/Height", 10000}});
    }
    writeIni(staged + "/timeline.ini", {{"undolevel", 7}});
    QFile::remove(dir.path() + "/big.dat");
    const QStringList before = tk_tests::FolderTree(dir.path());
    const long base = peak::Reset();
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(RecoverInterruptedSave(project));
    CProjectSave save(project);
    QString error;
    ESaveRefusal refusal = ESaveRefusal::None;
    EXPECT_FALSE(save.begin(&error, &refusal));
    const qint64 ms = timer.elapsed();
    const long rise = peak::RiseSince(base);
    std::printf("judging a data folder of a 6000 x 4000 picture and a staging folder of 8 undo points: %lld ms, "
                "peak +%ld KB\n",
                qlonglong(ms), rise);
    EXPECT_EQ(refusal, ESaveRefusal::Taken);
    EXPECT_EQ(error, data);
    EXPECT_LT(ms, 1000);
    EXPECT_LT(rise, 16 * 1024);
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
}

TEST(ProjectFile, SeriesGroupsWithImpossibleSizesOrFilesAreRefusedWithAMessage)
{
    InstallEngineServices();
    QTemporaryDir dir;
    const QString data = dir.path() + "/p.tavrindata";
    QDir().mkpath(data);
    const CompressionSwitch compression(1);
    // Side files of a 600 x 500 picture.
    const QByteArray picture(600 * 500 * 6, char(0x40));
    const QByteArray weights(600 * 500 * 2, '\0');
    auto sideFiles = [&](const QByteArray& image) {
        WriteAll(data + "/CMap0000.dat", qCompress(image, 1));
        WriteAll(data + "/MWMap0000.dat", qCompress(weights, 1));
    };
    struct Case {
        const char* name;
        int w, h, wp, hp;
        bool synthetic;
        QByteArray image;
    };
    const Case cases[] = {
        {"zero width", 0, 500, 100, 80, false, picture},
        {"negative height", 600, -5, 100, 80, false, picture},
        {"beyond the picture limit", 20000, 20000, 100, 100, false, picture},
        {"preview larger than the picture", 600, 500, 700, 80, false, picture},
        {"side file of another size", 600, 500, 120, 100, false, picture.left(picture.size() - 6)},
        {"a synthetic exposure without a master", 600, 500, 120, 100, true, picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sideFiles(c.image);
        const QString iniPath = dir.path() + "/p.tavrinProject";
        QFile::remove(iniPath);
        {
            QSettings ini(iniPath, QSettings::IniFormat);
            ini.setValue("ExposureSeries/Size", 1);
            ini.setValue("ExposureSeries/Width", c.w);
            ini.setValue("ExposureSeries/Height", c.h);
            ini.setValue("ExposureSeries/WidthPrev", c.wp);
            ini.setValue("ExposureSeries/HeightPrev", c.hp);
            ini.setValue("Exposure0000/Master", true);
            ini.setValue("Exposure0000/Active", true);
            ini.setValue("Exposure0000/Synthetic", c.synthetic);
        }
        QSettings ini(iniPath, QSettings::IniFormat);
        CExposureSeries series(true);
        MessageRecorder recorder;
        SeriesServices()->loadProject(&series, &ini, data);
        EXPECT_EQ(series.GetExposureCount(), 0);
        EXPECT_EQ(series.m_pMaster, nullptr);
        EXPECT_EQ(recorder.withSeverity(2).size(), 1u);
    }
    // The same group with matching files loads.
    sideFiles(picture);
    QSettings ini(dir.path() + "/p.tavrinProject", QSettings::IniFormat);
    ini.setValue("Exposure0000/Synthetic", false);
    ini.setValue("ExposureSeries/Width", 600);
    ini.setValue("ExposureSeries/Height", 500);
    ini.setValue("ExposureSeries/WidthPrev", 120);
    ini.setValue("ExposureSeries/HeightPrev", 100);
    CExposureSeries series(true);
    MessageRecorder recorder;
    SetSaveMode(8);
    SeriesServices()->loadProject(&series, &ini, data);
    ASSERT_EQ(series.GetExposureCount(), 1);
    EXPECT_EQ(series.m_pMaster, series.m_vecExposures[0]);
    EXPECT_TRUE(recorder.withSeverity(2).empty());
}

// ---------------------------------------------------------------- the journal and the lock

namespace {

QStringList entriesIn(const QString& folder)
{
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    left.sort();
    return left;
}

// Another program's save of project, staging generation.
tk_tests::COtherProgramsSave savingIn(const QString& project, const char* generation)
{
    return tk_tests::COtherProgramsSave(project, [generation](CProjectSave& save) {
        writeGeneration(save.draftProjectFile(), save.stagedDataFolder(), generation);
        return true;
    });
}

} // namespace

// While another program saves a project, a save or recovery of it here touches
// nothing and says the project is busy; the other save then commits whole. A save
// killed while it holds the lock frees it, and the recovery gives the last save back.
// Within one process the lock is shared.
TEST(ProjectFile, OneSaveOrRecoveryOfAProjectRunsAtATime)
{
    QTemporaryDir dir;
    const QString project = dir.path() + "/p.tavrinProject";
    const QString data = dir.path() + "/p.tavrindata";
    writeGeneration(project, data, "saved");

    tk_tests::COtherProgramsSave other = savingIn(project, "other");
    ASSERT_TRUE(other.begun());
    const QStringList during = tk_tests::FolderTree(dir.path());
    {
        CProjectSave save(project);
        QString error;
        ESaveRefusal refusal = ESaveRefusal::None;
        EXPECT_FALSE(save.begin(&error, &refusal));
        EXPECT_EQ(refusal, ESaveRefusal::Busy);
        EXPECT_EQ(error, project);
        EProjectAccess access = EProjectAccess::Free;
        EXPECT_FALSE(RecoverInterruptedSave(project, &access));
        EXPECT_EQ(access, EProjectAccess::Busy);
        EXPECT_EQ(ProjectSaveRunning(project), EProjectAccess::Busy);
        const CProjectRead read(project);
        EXPECT_EQ(read.access(), EProjectAccess::Busy);
    }
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), during) << "nothing of the running save was touched";
    ASSERT_TRUE(other.commit());
    EXPECT_EQ(generationOf(project, data), "other");
    EXPECT_EQ(entriesIn(dir.path()), (QStringList{"p.tavrinProject", "p.tavrindata"}));

    tk_tests::COtherProgramsSave killed = savingIn(project, "killed");
    ASSERT_TRUE(killed.begun());
    killed.kill();
    EXPECT_EQ(ProjectSaveRunning(project), EProjectAccess::Free) << "a save whose program is gone is not running";
    EProjectAccess access = EProjectAccess::Busy;
    EXPECT_TRUE(RecoverInterruptedSave(project, &access));
    EXPECT_EQ(access, EProjectAccess::Free);
    EXPECT_EQ(generationOf(project, data), "other");
    EXPECT_EQ(entriesIn(dir.path()), (QStringList{"p.tavrinProject", "p.tavrindata"}));

    // One process: its own running save is never taken for an ended one.
    CProjectSave save(project);
    ASSERT_TRUE(save.begin(nullptr));
    writeGeneration(save.draftProjectFile(), save.stagedDataFolder(), "mine");
    const QStringList staged = tk_tests::FolderTree(dir.path());
    EXPECT_FALSE(RecoverInterruptedSave(project));
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), staged);
    EXPECT_TRUE(save.commit());
    EXPECT_EQ(generationOf(project, data), "mine");
}

// A journal is the program's only for the project whose entries it names: copied
// beside another project it names nothing there, and that project's entries stay.
// A file that merely carries a staged project file's plain name inside a data folder
// never makes it a staging folder. The journal's temporary files, named by a token,
// go with the next recovery; look-alikes stay.
TEST(ProjectFile, AJournalNamesOnlyItsOwnProjectsEntries)
{
    QTemporaryDir dir;
    const QString p = dir.path() + "/p.tavrinProject";
    const QString q = dir.path() + "/q.tavrinProject";
    writeGeneration(p, dir.path() + "/p.tavrindata", "p");
    writeGeneration(q, dir.path() + "/q.tavrindata", "q");
    ASSERT_TRUE(saveKilledAfter(p, "p2", 1));
    // The journal of p's cut-off save copied beside q, whose user made folders under
    // the plain staging names.
    ASSERT_TRUE(QFile::copy(p + ".journal", q + ".journal"));
    QDir().mkpath(dir.path() + "/q.tavrindata.saving");
    WriteAll(dir.path() + "/q.tavrindata.saving/notes.txt", "mine");
    QDir().mkpath(dir.path() + "/q.tavrindata.old");
    const QStringList before = tk_tests::FolderTree(dir.path());
    EXPECT_FALSE(RecoverInterruptedSave(q));
    {
        CProjectSave save(q);
        QString error;
        ESaveRefusal refusal = ESaveRefusal::None;
        EXPECT_FALSE(save.begin(&error, &refusal));
        EXPECT_EQ(refusal, ESaveRefusal::Taken);
        EXPECT_EQ(error, q + ".journal");
    }
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
    // p's own recovery still works from its journal.
    EXPECT_TRUE(RecoverInterruptedSave(p));
    EXPECT_EQ(generationOf(p, dir.path() + "/p.tavrindata"), "p");

    // A first save of r cut off once everything was staged, its staging then gone by
    // hand and a data folder of the user's made holding a file under the staged
    // project file's plain name: recovery takes nothing of it.
    QFile::remove(q + ".journal");
    const QString r = dir.path() + "/r.tavrinProject";
    ASSERT_TRUE(killedAfter([&] {
        CProjectSave save(r);
        if (!save.begin(nullptr))
            return false;
        std::_Exit(0);
    }));
    for (const QString& staged : QDir(dir.path()).entryList({"r.tavrindata.saving-*"}, QDir::Dirs))
        QDir(dir.path() + "/" + staged).removeRecursively();
    QDir().mkpath(dir.path() + "/r.tavrindata");
    WriteAll(dir.path() + "/r.tavrindata/r.tavrinProject.saving", "the user's own");
    EXPECT_TRUE(RecoverInterruptedSave(r));
    EXPECT_EQ(ReadAll(dir.path() + "/r.tavrindata/r.tavrinProject.saving"), "the user's own");
    EXPECT_FALSE(QFileInfo::exists(r + ".journal"));

    // The journal's temporary files.
    WriteAll(p + ".journal.0123456789abcdef", "half a jou");
    WriteAll(p + ".journal.fedcba9876543210", "");
    WriteAll(p + ".journal.backup", "mine");
    WriteAll(p + ".journal.0123456789ABCDEF", "mine");
    WriteAll(p + ".journal.0123456789abcdef0", "mine");
    EXPECT_TRUE(RecoverInterruptedSave(p));
    EXPECT_FALSE(QFileInfo::exists(p + ".journal.0123456789abcdef"));
    EXPECT_FALSE(QFileInfo::exists(p + ".journal.fedcba9876543210"));
    for (const char* kept : {".journal.backup", ".journal.0123456789ABCDEF", ".journal.0123456789abcdef0"})
        EXPECT_TRUE(QFileInfo::exists(p + kept)) << kept;
}
