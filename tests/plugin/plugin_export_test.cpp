// The export plug-in driven end to end by the test host: every supported mode
// and depth written byte-exact and read back by FreeImage, the chunking, the
// selectors and every failure the host can see.
#include "tests/plugin/plugin_fixture.h"

#include <FreeImage.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <cstdlib>
#include <cstring>

#ifndef TK_PLUGIN_PATH
#error "TK_PLUGIN_PATH must name the plug-in"
#endif

namespace {

// Adds a loaded host, m_host, to the folders and settings of the base fixture. Tests that run
// several cases make a host for each one, because the host's records of requests, progress and
// handles add up over its calls.
class PluginExportTest : public PluginFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        // Made after the base has set up its surroundings. If the plug-in can't be loaded, the
        // fatal failure here keeps the test body from running on a useless host.
        m_host = std::make_unique<CTestHost>(TK_PLUGIN_PATH);
        ASSERT_TRUE(m_host->IsLoaded()) << "cannot load " << TK_PLUGIN_PATH;
    }
    void TearDown() override
    {
        // The reverse of SetUp: the host goes while the fixture's surroundings still stand.
        m_host.reset();
        PluginFixture::TearDown();
    }

    // The name decides the export's file name: the default "picture.psd" is exported as
    // picture.ppm, or as picture.pfm at 32 bits.
    static SHostDocument Document(std::int16_t iMode, std::int16_t iDepth, std::int16_t iPlanes, int iWidth,
                                  int iHeight, const std::string& strName = "picture.psd")
    {
        SHostDocument d = SHostDocument::Make(iMode, iDepth, iPlanes, iWidth, iHeight);
        d.strName = strName;
        return d;
    }

    // The listing itself holds a descriptor on the folder and counts it, so the figure is one too
    // high. Only the difference between two calls means something.
    static std::size_t OpenDescriptorCount()
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    }

    // An all-zero rectangle tells the host that no more data is wanted. Tests ask for it after
    // failures too, where a rectangle left over would look like an open request.
    bool RectIsEmpty() const
    {
        const SHostRect32& r = m_host->m_record.sRect32;
        return r.iTop == 0 && r.iLeft == 0 && r.iBottom == 0 && r.iRight == 0;
    }

    std::unique_ptr<CTestHost> m_host;
};

// One document layout and how it should be fetched: the host's row padding goes in, the widest
// expected request is checked against what the host recorded.
struct SExportCase
{
    const char* pszName;
    std::int16_t iMode;
    std::int16_t iDepth;
    std::int16_t iPlanes;
    int iWidth;
    int iHeight;
    int iRowPadding;
    // A request covers at most 30,000 samples and at most 10,000 pixels: 30,000 / 4 planes gives
    // 7,500 and 30,000 / 5 gives 6,000, while one to three planes stay at 10,000. The depth plays
    // no part.
    unsigned iPixelsPerChunk;
};

// RGB and grey, with and without extra planes, in every depth, with widths
// around the chunk sizes (10,000 for up to three planes, 7,500 for four, 6,000 for five).
const SExportCase kExportCases[] = {
    { "rgb8_single_pixel", eHOST_MODE_RGB, 8, 3, 1, 1, 0, 10000 },
    { "rgb8_two_chunks", eHOST_MODE_RGB, 8, 3, 10001, 2, 0, 10000 },
    { "rgba8_alpha_dropped", eHOST_MODE_RGB, 8, 4, 7501, 2, 3, 7500 },
    { "rgb8_five_planes", eHOST_MODE_RGB, 8, 5, 6001, 2, 0, 6000 },
    { "rgb16", eHOST_MODE_RGB48, 16, 3, 37, 5, 0, 10000 },
    { "rgba16_padded_rows", eHOST_MODE_RGB48, 16, 4, 7501, 2, 6, 7500 },
    { "rgb32", eHOST_MODE_RGB96, 32, 3, 10001, 2, 0, 10000 },
    { "rgba32", eHOST_MODE_RGB96, 32, 4, 17, 3, 0, 7500 },
    { "grey8", eHOST_MODE_GREYSCALE, 8, 1, 13, 4, 0, 10000 },
    { "grey8_alpha", eHOST_MODE_GREYSCALE, 8, 2, 20001, 2, 1, 10000 },
    { "grey16", eHOST_MODE_GREY16, 16, 1, 10001, 2, 0, 10000 },
    { "grey16_alpha", eHOST_MODE_GREY16, 16, 2, 9, 3, 0, 10000 },
    { "grey32", eHOST_MODE_GREY32, 32, 1, 23, 3, 0, 10000 },
    { "grey32_alpha", eHOST_MODE_GREY32, 32, 2, 10001, 2, 4, 10000 },
};

// Reads the export with FreeImage and compares each pixel with the value expected from the
// document. This checks the file independently of ExpectedExportBytes, which compares only raw
// bytes.
void CheckReadBack(const fs::path& path, const SHostDocument& d)
{
    FREE_IMAGE_FORMAT eFormat = FreeImage_GetFileType(path.c_str(), 0);
    // FreeImage names every binary portable-map file by its first PNM reader.
    if (d.iDepth == 32)
        ASSERT_EQ(eFormat, FIF_PFM);
    else
        ASSERT_TRUE(eFormat == FIF_PBM || eFormat == FIF_PPM || eFormat == FIF_PPMRAW) << eFormat;
    FIBITMAP* pBitmap = FreeImage_Load(eFormat, path.c_str(), 0);
    ASSERT_NE(pBitmap, nullptr);
    ASSERT_EQ(static_cast<int>(FreeImage_GetWidth(pBitmap)), d.iWidth);
    ASSERT_EQ(static_cast<int>(FreeImage_GetHeight(pBitmap)), d.iHeight);
    // Only two types can come out, whatever went in: grey is written as three equal channels and
    // 8-bit samples are widened to 16 bits.
    ASSERT_EQ(FreeImage_GetImageType(pBitmap), d.iDepth == 32 ? FIT_RGBF : FIT_RGB16);
    // Counted and checked once at the end, so a wrong conversion gives one failure and not one for
    // every sample.
    int iMismatches = 0;
    for (int y = 0; y < d.iHeight; ++y)
    {
        // FreeImage keeps its bottom line first. It takes the rows of a PPM from
        // the top; a PFM's rows it takes in file order as from the top as well,
        // so the document's bottom row, written first, becomes its top line.
        BYTE* pLine = FreeImage_GetScanLine(pBitmap, d.iDepth == 32 ? y : d.iHeight - 1 - y);
        for (int x = 0; x < d.iWidth; ++x)
        {
            if (d.iDepth == 32)
            {
                float a[3];
                ExpectedPixelFloat(d, x, y, a);
                const FIRGBF& p = reinterpret_cast<FIRGBF*>(pLine)[x];
                iMismatches += (p.red != a[0]) + (p.green != a[1]) + (p.blue != a[2]);
            }
            else
            {
                std::uint16_t a[3];
                ExpectedPixel16(d, x, y, a);
                const FIRGB16& p = reinterpret_cast<FIRGB16*>(pLine)[x];
                iMismatches += (p.red != a[0]) + (p.green != a[1]) + (p.blue != a[2]);
            }
        }
    }
    EXPECT_EQ(iMismatches, 0);
    FreeImage_Unload(pBitmap);
}

TEST_F(PluginExportTest, EveryModeAndDepthIsWrittenByteExactAndReadsBack)
{
    for (const SExportCase& c : kExportCases)
    {
        SCOPED_TRACE(c.pszName);
        // A fresh host for each row: the handle, request and progress checks below count from
        // zero.
        CTestHost host(TK_PLUGIN_PATH);
        host.m_iRowPadding = c.iRowPadding;
        SHostDocument d = Document(c.iMode, c.iDepth, c.iPlanes, c.iWidth, c.iHeight, std::string(c.pszName) + ".psd");
        SExportCalls calls = host.Export(d);
        EXPECT_EQ(calls.iPrepare, 0);
        EXPECT_EQ(calls.iStart, 0);
        EXPECT_EQ(calls.iContinues, 0) << "Start must leave the request rectangle empty";
        EXPECT_EQ(calls.iFinish, 0);
        EXPECT_FALSE(host.m_bBadRequest);
        // Every lock of the state block was matched by an unlock, and the single handle below
        // shows that all selectors of the export shared one block.
        EXPECT_EQ(host.m_iLockDepth, 0);
        EXPECT_EQ(host.m_iHandlesCreated, 1);

        const fs::path file = ImportFolder() / (std::string(c.pszName) + (c.iDepth == 32 ? ".pfm" : ".ppm"));
        ASSERT_TRUE(fs::exists(file));
        const std::string strExpected = ExpectedExportBytes(d);
        const std::string strActual = ReadWholeFile(file);
        // The sizes are compared first, and the contents as a plain truth value, so a failure does
        // not print two whole binary files.
        ASSERT_EQ(strActual.size(), strExpected.size());
        EXPECT_TRUE(strActual == strExpected);

        // Chunks of at most the converter's size, rows in file order.
        const unsigned iChunks = (c.iWidth + c.iPixelsPerChunk - 1) / c.iPixelsPerChunk;
        ASSERT_EQ(host.m_requests.size(), iChunks * c.iHeight);
        for (std::size_t i = 0; i < host.m_requests.size(); ++i)
        {
            const SHostRect32& r = host.m_requests[i];
            // With two chunks a row, request 3 is chunk 1 of file row 1. In a PFM two rows high
            // that is document row 0, as the bottom row comes first there.
            int iFileRow = static_cast<int>(i / iChunks);
            int iChunk = static_cast<int>(i % iChunks);
            EXPECT_EQ(r.iTop, c.iDepth == 32 ? c.iHeight - 1 - iFileRow : iFileRow);
            EXPECT_EQ(r.iBottom, r.iTop + 1);
            EXPECT_EQ(r.iLeft, iChunk * static_cast<int>(c.iPixelsPerChunk));
            // The last chunk ends at the picture's edge: for a width of 10001 it covers only 10000
            // to 10001.
            EXPECT_EQ(r.iRight, std::min(r.iLeft + static_cast<int>(c.iPixelsPerChunk), c.iWidth));
        }
        // One report a row, however many chunks it took, counted from 0, so the last one is height
        // - 1 and never the full height.
        ASSERT_EQ(host.m_progress.size(), static_cast<std::size_t>(c.iHeight));
        for (int k = 0; k < c.iHeight; ++k)
            EXPECT_EQ(host.m_progress[k], std::make_pair(k, c.iHeight));

        CheckReadBack(file, d);
        // Only this export's file is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(ImportFolder()), fs::directory_iterator()), 1);
    }
}

// The worked bytes of single pixels.
TEST_F(PluginExportTest, SinglePixelsGiveTheDocumentedBytes)
{
    struct SCase
    {
        std::int16_t iMode, iDepth, iPlanes;
        // A double holds 8-bit, 16-bit and float samples exactly, so one field serves all depths;
        // the loop below casts it back.
        std::vector<double> samples;
        std::string strExpected;
    };
    // 8-bit samples are multiplied by 257, so 128 gives 0x8080. 16-bit samples run to 32768 and
    // are scaled by 65535 / 32768 and cut off: 16384 gives 32767 (7F FF), 1 gives 1, and 65535,
    // which is above the range, is held at FF FF. PPM samples have the high byte first, while the
    // negative scale of the PFM announces low byte first. Strings with zero bytes need their
    // length given, or they would end at the first one.
    const SCase cases[] = {
        { eHOST_MODE_RGB, 8, 3, { 0, 128, 255 }, std::string("P6\n1\n1\n65535\n") + std::string("\x00\x00\x80\x80\xFF\xFF", 6) },
        { eHOST_MODE_RGB48, 16, 3, { 32768, 16384, 0 }, std::string("P6\n1\n1\n65535\n") + std::string("\xFF\xFF\x7F\xFF\x00\x00", 6) },
        { eHOST_MODE_GREYSCALE, 8, 1, { 10 }, std::string("P6\n1\n1\n65535\n") + std::string(6, '\x0A') },
        { eHOST_MODE_GREY16, 16, 1, { 1 }, std::string("P6\n1\n1\n65535\n") + std::string("\x00\x01\x00\x01\x00\x01", 6) },
        { eHOST_MODE_GREY16, 16, 1, { 65535 }, std::string("P6\n1\n1\n65535\n") + std::string(6, '\xFF') },
        { eHOST_MODE_GREY32, 32, 1, { 0.5 }, std::string("PF\n1\n1\n-1.0000\n") + std::string("\x00\x00\x00\x3F\x00\x00\x00\x3F\x00\x00\x00\x3F", 12) },
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.strExpected.substr(0, 2) + " depth " + std::to_string(c.iDepth));
        CTestHost host(TK_PLUGIN_PATH);
        SHostDocument d = SHostDocument::Make(c.iMode, c.iDepth, c.iPlanes, 1, 1);
        for (int p = 0; p < c.iPlanes; ++p)
        {
            if (c.iDepth == 8)
                d.Set8(0, 0, p, static_cast<std::uint8_t>(c.samples[p]));
            else if (c.iDepth == 16)
                d.Set16(0, 0, p, static_cast<std::uint16_t>(c.samples[p]));
            else
                d.Set32(0, 0, p, static_cast<float>(c.samples[p]));
        }
        d.strName = "pixel";
        EXPECT_EQ(host.Export(d).iStart, 0);
        EXPECT_TRUE(ReadWholeFile(ImportFolder() / (c.iDepth == 32 ? "pixel.pfm" : "pixel.ppm")) == c.strExpected);
    }
}

TEST_F(PluginExportTest, WideRowsAreRequestedInChunksOfTenThousand)
{
    // 25000 pixels in one row make requests of 10000, 10000 and 5000.
    SHostDocument d = Document(eHOST_MODE_RGB, 8, 3, 25000, 1);
    EXPECT_EQ(m_host->Export(d).iStart, 0);
    ASSERT_EQ(m_host->m_requests.size(), 3u);
    EXPECT_EQ(m_host->m_requests[0].iRight - m_host->m_requests[0].iLeft, 10000);
    EXPECT_EQ(m_host->m_requests[1].iRight - m_host->m_requests[1].iLeft, 10000);
    EXPECT_EQ(m_host->m_requests[2].iRight - m_host->m_requests[2].iLeft, 5000);
}

TEST_F(PluginExportTest, ExportStartsTheApplicationOnTheFileDetached)
{
    // Only the part behind the last backslash counts. Its extension goes, and the space and the
    // remaining dot become underscores.
    SHostDocument d = Document(eHOST_MODE_RGB, 8, 3, 4, 2, "D:\\Bilder\\Urlaub 2014.final.psd");
    const std::size_t iDescriptors = OpenDescriptorCount();
    EXPECT_EQ(m_host->Export(d).iStart, 0);
    const fs::path file = ImportFolder() / "Urlaub_2014_final.ppm";
    EXPECT_TRUE(fs::exists(file));

    // The application runs detached and writes its record in its own time, so the test has to wait
    // for it; Export returns without doing so.
    auto record = WaitForLaunchRecord();
    ASSERT_FALSE(record.empty()) << "the application was not started";
    EXPECT_EQ(record["argc"], "2");
    EXPECT_EQ(record["arg0"], (m_appFolder / kApplicationFileName).string());
    EXPECT_EQ(record["arg1"], file.string());
    // Just the three standard streams: neither the export file nor a descriptor of the host may
    // stay open in the application.
    EXPECT_EQ(record["fds"], "0,1,2") << "descriptors of the host leaked into the application";
    // A session of its own, and not a child of the host.
    EXPECT_NE(record["sid"], std::to_string(getsid(0)));
    EXPECT_NE(record["ppid"], std::to_string(getpid()));
    // Nothing left for the host to reap, nothing left open.
    errno = 0;
    // With ECHILD the system says that this process has no children at all, not merely none that
    // ended. Any helper process used for the start has therefore been reaped already. errno is
    // cleared first because waitpid sets it only on failure.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(OpenDescriptorCount(), iDescriptors);
}

TEST_F(PluginExportTest, ExportFolderIsPrivateAndEmptiedWithoutFollowingLinks)
{
    // An old export, a sub-folder, and a link to a file elsewhere.
    fs::create_directories(ImportFolder() / "keep");
    // Wider than allowed on purpose, so the 0700 checked below must come from the export
    // tightening an existing folder, not from creating it.
    chmod(ImportFolder().c_str(), 0755);
    WriteWholeFile(ImportFolder() / "old.ppm", "old");
    const fs::path outside = m_root / "outside.txt";
    WriteWholeFile(outside, "precious");
    fs::create_symlink(outside, ImportFolder() / "link.ppm");

    EXPECT_EQ(m_host->Export(Document(eHOST_MODE_RGB, 8, 3, 2, 2, "new")).iStart, 0);
    EXPECT_FALSE(fs::exists(ImportFolder() / "old.ppm"));
    // is_symlink looks at the link itself; exists would follow it to the file outside, which is
    // meant to survive.
    EXPECT_FALSE(fs::is_symlink(ImportFolder() / "link.ppm"));
    // Emptying takes files and links but leaves sub-folders alone.
    EXPECT_TRUE(fs::is_directory(ImportFolder() / "keep"));
    EXPECT_TRUE(fs::exists(ImportFolder() / "new.ppm"));
    EXPECT_EQ(ReadWholeFile(outside), "precious");

    struct stat st;
    // lstat again, so that the modes checked are those of the folder and the file themselves and
    // not of something a link points to.
    ASSERT_EQ(lstat(ImportFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(lstat((ImportFolder() / "new.ppm").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PluginExportTest, ExportFolderThatIsALinkIsRefused)
{
    const fs::path victim = m_root / "victim";
    fs::create_directories(victim);
    // Bears the very name the export would use, so following the link would show as a deleted or
    // overwritten file.
    WriteWholeFile(victim / "document.ppm", "precious");
    fs::create_directory_symlink(victim, ImportFolder());

    SExportCalls calls = m_host->Export(Document(eHOST_MODE_RGB, 8, 3, 2, 2, "document"));
    // Refused in Start before any pixel is asked for, and the application is not started.
    EXPECT_EQ(calls.iStart, eHOST_ERR_PARAM);
    EXPECT_TRUE(m_host->m_requests.empty());
    EXPECT_EQ(ReadWholeFile(victim / "document.ppm"), "precious");
    EXPECT_FALSE(LaunchRecordExists());
}

TEST_F(PluginExportTest, ExportFolderOfAnotherUserIsRefused)
{
    // Only root may give a folder away with chown. Root could also write into the folder
    // afterwards, so the refusal must come from a check of the owner and not from a failed write.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder to another user";
    fs::create_directories(ImportFolder());
    WriteWholeFile(ImportFolder() / "theirs.ppm", "theirs");
    ASSERT_EQ(chown(ImportFolder().c_str(), 65534, 65534), 0);

    EXPECT_EQ(m_host->Export(Document(eHOST_MODE_RGB, 8, 3, 2, 2)).iStart, eHOST_ERR_PARAM);
    EXPECT_TRUE(fs::exists(ImportFolder() / "theirs.ppm"));
    EXPECT_TRUE(m_host->m_requests.empty());
}

TEST_F(PluginExportTest, FolderThatCannotBeCreatedFailsStart)
{
    // The temporary folder is a plain file, or does not exist: no export folder can be made.
    const fs::path plainFile = m_root / "not a folder";
    WriteWholeFile(plainFile, "x");
    for (const fs::path& temp : { plainFile, m_root / "missing" / "deeper" })
    {
        SCOPED_TRACE(temp.string());
        // Set before the host is made and the export runs, since the export folder lies below the
        // temporary folder.
        setenv("TMPDIR", temp.c_str(), 1);
        CTestHost host(TK_PLUGIN_PATH);
        SExportCalls calls = host.Export(Document(eHOST_MODE_RGB, 8, 3, 2, 2));
        EXPECT_EQ(calls.iStart, eHOST_ERR_PARAM);
        EXPECT_TRUE(host.m_requests.empty());
        EXPECT_EQ(host.m_record.sRect32.iRight, 0);
    }
    // A temporary folder the user may not write to (root writes anywhere).
    if (geteuid() != 0)
    {
        const fs::path readOnly = m_root / "read only";
        fs::create_directories(readOnly);
        // Read and enter but not write, so creating the export folder inside it fails.
        chmod(readOnly.c_str(), 0500);
        setenv("TMPDIR", readOnly.c_str(), 1);
        CTestHost host(TK_PLUGIN_PATH);
        EXPECT_EQ(host.Export(Document(eHOST_MODE_RGB, 8, 3, 2, 2)).iStart, eHOST_ERR_PARAM);
        EXPECT_TRUE(host.m_requests.empty());
    }
    EXPECT_FALSE(LaunchRecordExists());
}

TEST_F(PluginExportTest, FileThatCannotBeOpenedFailsStartWithoutData)
{
    // A folder where the export file would go survives the emptying and blocks the file.
    fs::create_directories(ImportFolder() / "blocked.ppm");
    SExportCalls calls = m_host->Export(Document(eHOST_MODE_RGB, 8, 3, 2, 2, "blocked"));
    // A file that can't be opened has its own error code, unlike the parameter error for a folder
    // that can't be used. No data has been requested by then, and the state block is unlocked
    // again.
    EXPECT_EQ(calls.iStart, eHOST_ERR_OPEN);
    EXPECT_TRUE(m_host->m_requests.empty());
    EXPECT_TRUE(RectIsEmpty());
    EXPECT_EQ(m_host->m_iLockDepth, 0);
    EXPECT_FALSE(LaunchRecordExists());
}

// Each case breaks one link in the chain from plugin.ini to the application. The start comes after
// the writing, so the export itself has to be complete every time.
TEST_F(PluginExportTest, SettingsAndApplicationFailuresGiveTheLaunchError)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(PluginExportTest&)> prepare;
    };
    const SCase cases[] = {
        { "no plugin.ini", [](PluginExportTest& t) { fs::remove(t.m_home / "Tavrin Kelvanis 3" / "plugin.ini"); } },
        { "no ApplicationPath", [](PluginExportTest& t) { t.WriteSettings({ "[General]", "MaxImages=1" }); } },
        { "key before the section", [](PluginExportTest& t) {
              // The same key and value that work below [General] do not count above it.
              t.WriteSettings({ "ApplicationPath=" + t.m_appFolder.string(), "[General]" });
          } },
        { "application missing", [](PluginExportTest& t) { fs::remove(t.m_appFolder / kApplicationFileName); } },
        { "application not executable", [](PluginExportTest& t) {
              fs::permissions(t.m_appFolder / kApplicationFileName, fs::perms::owner_read | fs::perms::owner_write);
          } },
        { "application is a folder", [](PluginExportTest& t) {
              // A folder normally has its execute bits set, so a test for those alone would accept
              // it; the application must be a file.
              fs::remove(t.m_appFolder / kApplicationFileName);
              fs::create_directories(t.m_appFolder / kApplicationFileName);
          } },
        { "settings of 1023 bytes", [](PluginExportTest& t) {
              std::string strLine = "ApplicationPath=" + t.m_appFolder.string();
              // The other parts are "[General]" with its line end, 11 bytes, the path line with 2
              // more, and the 2 that end the padding; the padding fills up to 1023. The path line
              // itself is valid, so only the length of the file can make the start fail.
              std::string strPad(1023 - (strLine.size() + 2) - 11 - 2, 'x');
              WriteWholeFile(t.m_home / "Tavrin Kelvanis 3" / "plugin.ini",
                             "[General]\r\n" + strLine + "\r\n" + strPad + "\r\n");
              ASSERT_EQ(fs::file_size(t.m_home / "Tavrin Kelvanis 3" / "plugin.ini"), 1023u);
          } },
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Repairs what the previous case broke. The new host and the next damage come after it, or
        // they would be wiped out again.
        ResetWorld();
        m_host = std::make_unique<CTestHost>(TK_PLUGIN_PATH);
        c.prepare(*this);
        SExportCalls calls = m_host->Export(Document(eHOST_MODE_RGB, 8, 3, 3, 2, "launch"));
        EXPECT_EQ(calls.iStart, eHOST_ERR_LAUNCH);
        // The file is complete; only the start failed.
        EXPECT_EQ(ReadWholeFile(ImportFolder() / "launch.ppm"), ExpectedExportBytes(Document(eHOST_MODE_RGB, 8, 3, 3, 2)));
        EXPECT_TRUE(RectIsEmpty());
        EXPECT_FALSE(LaunchRecordExists());
    }
}

TEST_F(PluginExportTest, SettingsWithLfOrCrLfLineEndsBothLaunch)
{
    for (const char* pszEnd : { "\n", "\r\n" })
    {
        SCOPED_TRACE(pszEnd[0] == '\n' ? "LF" : "CR LF");
        ResetWorld();
        // A carriage return left at the end of the path would name a folder that doesn't exist, so
        // the launch shows that both line ends are stripped.
        WriteDefaultSettings(pszEnd);
        CTestHost host(TK_PLUGIN_PATH);
        EXPECT_EQ(host.Export(Document(eHOST_MODE_GREYSCALE, 8, 1, 2, 2)).iStart, 0);
        EXPECT_FALSE(WaitForLaunchRecord().empty());
    }
}

TEST_F(PluginExportTest, HostAbortStopsAfterTheChunk)
{
    // The count starts at 0: the host reports the abort after the very first chunk.
    m_host->m_iAbortAfterChunks = 0;
    SHostDocument d = Document(eHOST_MODE_RGB48, 16, 3, 4, 3, "aborted");
    SExportCalls calls = m_host->Export(d);
    EXPECT_EQ(calls.iStart, eHOST_ERR_USER_CANCELED);
    EXPECT_EQ(m_host->m_requests.size(), 1u);
    ASSERT_EQ(m_host->m_progress.size(), 1u);
    EXPECT_EQ(m_host->m_progress[0], std::make_pair(0, 3));
    EXPECT_TRUE(RectIsEmpty());
    // The partial file stays until the next export; nothing is started.
    const std::string strHeader = "P6\n4\n3\n65535\n";
    // The row fetched before the abort is still written: 13 bytes of header and 4 pixels of 6
    // bytes, 37 in all.
    EXPECT_EQ(ReadWholeFile(ImportFolder() / "aborted.ppm"), ExpectedExportBytes(d).substr(0, strHeader.size() + 4 * 6));
    EXPECT_FALSE(LaunchRecordExists());
}

TEST_F(PluginExportTest, HostRefusalIsPassedOn)
{
    // Counted from 0, so the third request fails. A width of 5 needs one chunk a row, which makes
    // it row 2 and leaves three requests and three progress reports.
    m_host->m_iFailAtRequest = 2;
    m_host->m_iFailCode = -9876;
    SExportCalls calls = m_host->Export(Document(eHOST_MODE_RGB, 8, 3, 5, 4));
    // The host's own code comes back unchanged, not replaced by one of the plug-in's.
    EXPECT_EQ(calls.iStart, -9876);
    EXPECT_EQ(m_host->m_requests.size(), 3u);
    EXPECT_EQ(m_host->m_progress.size(), 3u) << "the progress of the failed row is reported too";
    EXPECT_TRUE(RectIsEmpty());
    EXPECT_FALSE(LaunchRecordExists());
}

TEST_F(PluginExportTest, FailedCheckInTheMiddleOfARowCleansUp)
{
    // The host "succeeds" without data in the middle of a row.
    m_host->m_iNullDataAtRequest = 1;
    const std::size_t iDescriptors = OpenDescriptorCount();
    // A width of 10001 takes two chunks a row, so request 1 is the second half of row 0: the file
    // is open and partly written when the check fails.
    SExportCalls calls = m_host->Export(Document(eHOST_MODE_RGB, 8, 3, 10001, 2, "broken"));
    EXPECT_EQ(calls.iStart, -1715) << "a failed internal check";
    EXPECT_TRUE(RectIsEmpty());
    // The failure leaves from deep inside the writing, and still has to unlock the state and close
    // the file on its way out.
    EXPECT_EQ(m_host->m_iLockDepth, 0);
    EXPECT_EQ(OpenDescriptorCount(), iDescriptors) << "the export file was left open";
    EXPECT_FALSE(LaunchRecordExists());
    // The state survives: the next export on the same host works.
    m_host->m_iNullDataAtRequest = -1;
    m_host->m_requests.clear();
    EXPECT_EQ(m_host->Export(Document(eHOST_MODE_RGB, 8, 3, 3, 1, "next")).iStart, 0);
    // Still the one block from the first export: a failure neither discards the state nor makes a
    // second one.
    EXPECT_EQ(m_host->m_iHandlesCreated, 1);
}

TEST_F(PluginExportTest, UnsupportedDocumentsAreRefusedAtPrepare)
{
    struct SCase
    {
        std::int16_t iMode, iDepth, iPlanes;
    };
    const SCase cases[] = {
        { eHOST_MODE_BITMAP, 1, 1 }, { eHOST_MODE_INDEXED, 8, 1 }, { eHOST_MODE_CMYK, 8, 4 },
        { eHOST_MODE_LAB, 8, 3 },    { eHOST_MODE_RGB, 8, 2 },     { eHOST_MODE_GREYSCALE, 8, 0 },
        { eHOST_MODE_RGB, 12, 3 },   { eHOST_MODE_GREY16, 1, 1 },
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.iMode) + " depth " + std::to_string(c.iDepth) + " planes "
                     + std::to_string(c.iPlanes));
        // Starts from a valid document and changes only the three described values, so a refusal
        // can come only from them.
        SHostDocument d = Document(eHOST_MODE_RGB, 8, 3, 2, 2);
        d.iMode = c.iMode;
        d.iDepth = c.iDepth;
        d.iPlanes = c.iPlanes;
        m_host->SetDocument(d);
        EXPECT_EQ(m_host->Call(eHOST_SELECTOR_PREPARE), eHOST_ERR_UNSUPPORTED_MODE);
        // The host's limit is untouched: the data size is lowered only once the document has been
        // accepted.
        EXPECT_EQ(m_host->m_record.iMaxData, 2000000);
        // A host that starts anyway gets a parameter error and no file.
        EXPECT_EQ(m_host->Call(eHOST_SELECTOR_START), eHOST_ERR_PARAM);
        EXPECT_TRUE(m_host->m_requests.empty());
    }
    EXPECT_FALSE(fs::exists(ImportFolder() / "picture.ppm"));
}

TEST_F(PluginExportTest, PrepareChecksTheHostAndLimitsTheDataSize)
{
    m_host->SetDocument(Document(eHOST_MODE_RGB, 8, 3, 2, 2));
    // A host without 32-bit coordinates is turned away before anything in its record is changed.
    m_host->m_record.iHostSupports32BitCoordinates = 0;
    EXPECT_EQ(m_host->Call(eHOST_SELECTOR_PREPARE), eHOST_ERR_PARAM);
    EXPECT_EQ(m_host->m_record.iMaxData, 2000000);
    EXPECT_EQ(m_host->m_record.iPluginUsing32BitCoordinates, 0);

    m_host->m_record.iHostSupports32BitCoordinates = 1;
    EXPECT_EQ(m_host->Call(eHOST_SELECTOR_PREPARE), 0);
    // The plug-in caps the size at 524288 bytes, but takes the smaller of the two: the 100000 set
    // below stays as it is.
    EXPECT_EQ(m_host->m_record.iMaxData, 524288);
    EXPECT_EQ(m_host->m_record.iPluginUsing32BitCoordinates, 1);

    m_host->m_record.iMaxData = 100000;
    EXPECT_EQ(m_host->Call(eHOST_SELECTOR_PREPARE), 0);
    EXPECT_EQ(m_host->m_record.iMaxData, 100000);
}

TEST_F(PluginExportTest, ContinueUnknownSelectorsAndNullArguments)
{
    m_host->SetDocument(Document(eHOST_MODE_RGB, 8, 3, 2, 2));
    // Filled in so that the clearing can be seen. Start does the whole export, so a Continue is
    // never due; it is answered with an error and an empty rectangle, which keeps the host from
    // calling again.
    m_host->m_record.sRect32 = SHostRect32{ 0, 0, 1, 2 };
    EXPECT_EQ(m_host->Call(eHOST_SELECTOR_CONTINUE), eHOST_ERR_PARAM);
    EXPECT_TRUE(RectIsEmpty());

    // An unknown selector is no error, and still passes through the state block: locked once,
    // never nested, and unlocked.
    EXPECT_EQ(m_host->Call(7), 0);
    EXPECT_EQ(m_host->m_iLockDepth, 0);
    EXPECT_EQ(m_host->m_iMaxLockDepth, 1);
    EXPECT_EQ(m_host->m_iHandlesCreated, 1);
    const intptr_t iSlot = m_host->m_iSlot;
    EXPECT_NE(iSlot, 0);
    EXPECT_EQ(m_host->Call(eHOST_SELECTOR_FINISH), 0);
    // Finish keeps the block, so later calls find the same state in the slot.
    EXPECT_EQ(m_host->m_iSlot, iSlot);

    // A marker value: when one of the needed pointers is null, the call must return without
    // writing a result, so the marker has to be there afterwards. The slot staying 0 shows that no
    // state was made either.
    std::int16_t iResult = 0x5555;
    intptr_t iEmptySlot = 0;
    m_host->CallRaw(eHOST_SELECTOR_PREPARE, nullptr, &iEmptySlot, &iResult);
    m_host->CallRaw(eHOST_SELECTOR_PREPARE, &m_host->m_record, nullptr, &iResult);
    m_host->CallRaw(eHOST_SELECTOR_ABOUT, &m_host->m_record, nullptr, &iResult);
    m_host->CallRaw(eHOST_SELECTOR_PREPARE, &m_host->m_record, &iEmptySlot, nullptr);
    EXPECT_EQ(iResult, 0x5555);
    EXPECT_EQ(iEmptySlot, 0);
    EXPECT_EQ(m_host->m_iHandlesCreated, 1);
}

TEST_F(PluginExportTest, AboutShowsItsTextOnlyWithPlatformData)
{
    EXPECT_EQ(m_host->About(false), eHOST_ERR_PARAM);
    EXPECT_TRUE(m_host->m_dialogs.empty());
    EXPECT_EQ(m_host->About(true), 0);
    ASSERT_EQ(m_host->m_dialogs.size(), 1u);
    EXPECT_EQ(m_host->m_dialogs[0].first, "About...");
    EXPECT_NE(m_host->m_dialogs[0].second.find("TAVRIN kelvanis 3"), std::string::npos);
    EXPECT_LE(m_host->m_dialogs[0].second.size(), 500u);
    // About needs no state block.
    EXPECT_EQ(m_host->m_iHandlesCreated, 0);
    EXPECT_EQ(m_host->m_iSlot, 0);
}

TEST_F(PluginExportTest, HostWithoutAdvanceStateGetsTheWarning)
{
    m_host->m_bProvideAdvanceState = false;
    ::testing::internal::CaptureStderr();
    SExportCalls calls = m_host->Export(Document(eHOST_MODE_RGB, 8, 3, 2, 2));
    // Fetching the text also ends the capture, so it comes before the checks, whose own messages
    // would otherwise be swallowed.
    std::string strMessage = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls.iStart, eHOST_ERR_PARAM);
    EXPECT_NE(strMessage.find("This plug-in requires Adobe Photoshop\xC2\xAE 3.0 or later functionality."),
              std::string::npos)
        << strMessage;
    EXPECT_TRUE(RectIsEmpty());
    EXPECT_FALSE(LaunchRecordExists());
}

TEST_F(PluginExportTest, HostWithoutMemoryServicesStillExports)
{
    // Without the host's handle functions the plug-in allocates its state itself. The slot is then
    // filled although the host created no handle.
    m_host->m_bUseHandleProcs = false;
    SHostDocument d = Document(eHOST_MODE_GREY32, 32, 1, 3, 2, "own memory");
    EXPECT_EQ(m_host->Export(d).iStart, 0);
    EXPECT_EQ(m_host->m_iHandlesCreated, 0);
    EXPECT_NE(m_host->m_iSlot, 0);
    EXPECT_EQ(ReadWholeFile(ImportFolder() / "own_memory.pfm"), ExpectedExportBytes(d));
    // Such a block lives as long as the process, like a host block; it comes
    // from the C heap, so the test gives it back for the leak checker.
    std::free(reinterpret_cast<void*>(m_host->m_iSlot));
}

TEST_F(PluginExportTest, DocumentNamesBecomeSafeFileNames)
{
    struct SCase
    {
        std::string strDocument;
        std::int16_t iDepth;
        const char* pszFile;  // null: Start fails with -50 and writes nothing
    };
    // Only backslashes separate folders; a forward slash becomes an underscore. What follows the
    // last dot is cut, and each byte outside the plain characters gives one underscore, so the two
    // umlaut letters give four. In "../../escape" the last dot is the fifth character, which
    // leaves "../." and so "____". Nothing is left of ".psd", and an empty name is refused.
    const SCase cases[] = {
        { "D:\\Bilder\\Urlaub 2014.final.psd", 8, "Urlaub_2014_final.ppm" },
        { "D:\\Bilder\\Urlaub 2014.final.psd", 32, "Urlaub_2014_final.pfm" },
        { "a/b.c/d.tif", 16, "a_b_c_d.ppm" },
        { "Gr\xC3\xBC\xC3\x9F" "e", 8, "Gr____e.ppm" },
        { "..\\..\\etc\\passwd", 8, "passwd.ppm" },
        { "../../escape", 8, "____.ppm" },
        { ".psd", 8, nullptr },
        { "", 8, nullptr },
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.strDocument);
        CTestHost host(TK_PLUGIN_PATH);
        SHostDocument d = Document(c.iDepth == 8 ? eHOST_MODE_RGB : c.iDepth == 16 ? eHOST_MODE_RGB48 : eHOST_MODE_RGB96,
                                   c.iDepth, 3, 1, 1, c.strDocument);
        std::int16_t iStart = host.Export(d).iStart;
        if (c.pszFile)
        {
            EXPECT_EQ(iStart, 0);
            EXPECT_TRUE(fs::exists(ImportFolder() / c.pszFile));
            EXPECT_EQ(std::distance(fs::directory_iterator(ImportFolder()), fs::directory_iterator()), 1);
        }
        else
        {
            EXPECT_EQ(iStart, eHOST_ERR_PARAM);
            EXPECT_TRUE(host.m_requests.empty());
            // The case before left its file here, so an empty folder shows that the emptying
            // happens before the name is refused.
            EXPECT_EQ(std::distance(fs::directory_iterator(ImportFolder()), fs::directory_iterator()), 0);
        }
    }
}

TEST_F(PluginExportTest, PropertyDescriptorIsInTheModule)
{
    // Built here byte by byte: version 1, 0, six properties; codes reversed;
    // data padded to four bytes.
    std::string strExpected;
    // Low byte first, as is u32 below, whatever the byte order of the machine running the test.
    auto u16 = [&](std::uint16_t v) { strExpected += std::string{ char(v & 0xFF), char(v >> 8) }; };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            strExpected += char((v >> (8 * i)) & 0xFF);
    };
    auto property = [&](const char* pszKeyReversed, const std::string& strData) {
        strExpected += "MIB8";
        strExpected += pszKeyReversed;
        u32(0);
        // The length given is that of the data alone; the zeros added behind it are not counted.
        u32(static_cast<std::uint32_t>(strData.size()));
        strExpected += strData;
        while (strExpected.size() % 4)
            strExpected += '\0';
    };
    u16(1);
    u32(0);
    u32(6);
    property("dnik", "MEB8");
    // The name has its length in front: 0x14 is 20, the number of characters that follow.
    property("eman", std::string("\x14") + "TAVRIN kelvanis 3...");
    property("srev", std::string("\x00\x00\x04\x00", 4));
    // Ten letters and the closing zero, which belongs to the data and is counted in its length.
    property("68xw", std::string("PluginMain", 11));
    property("edom", std::string("\x50\x00\x00\x00", 4));
    property("lbne", std::string("in (PSHOP_ImageMode,GrayScaleMode,Gray16Mode,Gray32Mode,RGBMode,RGB48Mode,RGB96Mode)")
                         + std::string(1, '\0'));
    // Searched as one unbroken run of bytes, so the order, the lengths and the padding of the
    // properties all have to match, wherever in the module they lie.
    const std::string strModule = ReadWholeFile(TK_PLUGIN_PATH);
    EXPECT_NE(strModule.find(strExpected), std::string::npos);
}

} // namespace
