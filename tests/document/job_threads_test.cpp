// Job threads: waves of at most the limit, the parallel switch and the 32 cap, jobs
// without their routine, the engine lock around engine steps, and side files.
#include "document/job_threads.h"

#include "doc_test_util.h"
#include "fake_hdr.h"
#include "document/exposure.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Side files kept in memory.
class FakeFiles : public Document::ISeriesServices {
public:
    FakeFiles() { Document::SetSeriesServices(this); }
    ~FakeFiles() override { Document::SetSeriesServices(nullptr); }
    void saveProject(CExposureSeries*, QSettings*, const QString&) override {}
    void loadProject(CExposureSeries*, QSettings*, const QString&) override {}
    bool writeBufferFile(const void* data, qint64 size, const QString& path, QString* reason) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (path.isEmpty()) {
            if (reason)
                *reason = QStringLiteral("(no name): refused");
            return true;
        }
        files[path] = QByteArray(static_cast<const char*>(data), int(size));
        return false;
    }
    bool readBufferFile(void* buffer, qint64 size, const QString& path) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = files.find(path);
        if (it == files.end() || it->second.size() < size)
            return false;
        std::memcpy(buffer, it->second.constData(), size_t(size));
        return true;
    }
    int saveMode() const override { return 8; }
    std::mutex mutex;
    std::map<QString, QByteArray> files;
};

std::unique_ptr<CExposure> SmallExposure(uint16_t base)
{
    auto e = std::make_unique<CExposure>();
    e->m_iWidth = 4;
    e->m_iHeight = 2;
    e->m_iWidthPrev = 2;
    e->m_iHeightPrev = 1;
    EXPECT_TRUE(e->AllocateBuffers());
    for (int i = 0; i < 8; ++i) {
        e->m_pImage[i] = RGB48{uint16_t(base + i), uint16_t(base + 2 * i), uint16_t(base + 3 * i)};
        e->m_pManualWeightMap[i] = int16_t(-i);
    }
    return e;
}

} // namespace

TEST(JobPool, LimitFollowsTheParallelSwitchAndTheCap)
{
    MP_UI_SetParallelExposures(1);
    EXPECT_EQ(CAlignmentThreadPool(40).m_iLimit, 32);
    EXPECT_EQ(CAlignmentThreadPool(5).m_iLimit, 5);
    MP_UI_SetParallelExposures(0);
    EXPECT_EQ(CAlignmentThreadPool(40).m_iLimit, 1);
    MP_UI_SetParallelExposures(1);
}

TEST(JobPool, RequestFollowsTheMemoryEstimate)
{
    EXPECT_EQ(CAlignmentThreadPool::JobsForPicture(4000, 3000, 6), 1); // no estimate: one at a time
    FakeHdr hdr;
    hdr.jobs = 7;
    EXPECT_EQ(CAlignmentThreadPool::JobsForPicture(4000, 3000, 6), 7);
    hdr.jobs = 40;
    EXPECT_EQ(CAlignmentThreadPool(CAlignmentThreadPool::JobsForPicture(10, 10, 6)).m_iLimit, 32);
}

TEST(JobPool, RunsInWaves)
{
    FakeHdr hdr;
    hdr.wave = 2;
    hdr.bands = 5;
    CAlignmentThreadPool pool(2);
    for (int i = 0; i < 5; ++i)
        pool.AddJob(eJOB_FUSION_ROWS)->m_iFirstRow = i;
    pool.Run();
    ASSERT_EQ(hdr.starts.size(), 5u);
    EXPECT_EQ(hdr.maxRunning.load(), 2);
    // Wave {0, 1}, then {2, 3}, then {4}: each wave starts after the previous ended.
    for (int later : {2, 3}) {
        EXPECT_GT(hdr.starts[later], hdr.ends[0]);
        EXPECT_GT(hdr.starts[later], hdr.ends[1]);
    }
    EXPECT_GT(hdr.starts[4], hdr.ends[2]);
    EXPECT_GT(hdr.starts[4], hdr.ends[3]);
    for (CAlignmentThread* t : pool.m_vecThreads)
        EXPECT_TRUE(t->isFinished());
}

TEST(JobPool, ThirtyTwoAtOnceAtMost)
{
    FakeHdr hdr;
    CAlignmentThreadPool pool(100);
    for (int i = 0; i < 40; ++i)
        pool.AddJob(eJOB_FUSION_ROWS)->m_iFirstRow = i;
    pool.Run();
    EXPECT_EQ(hdr.starts.size(), 40u);
    EXPECT_LE(hdr.maxRunning.load(), 32);
    EXPECT_GT(hdr.maxRunning.load(), 2);
}

TEST(JobPool, UnknownCodesAndMissingRoutines)
{
    {
        CAlignmentThreadPool pool(4);
        CAlignmentThread* zero = pool.AddJob(static_cast<EAlignmentJob>(0));
        CAlignmentThread* beyond = pool.AddJob(static_cast<EAlignmentJob>(32));
        CAlignmentThread* none = pool.AddJob(eJOB_NONE);
        // Without the HDR operators an alignment reports that it is not available.
        CAlignmentThread* align = pool.AddJob(eJOB_ALIGN_SCROLL);
        align->m_iWidth = 10;
        align->m_iHeight = 8;
        CAlignmentThread* save = pool.AddJob(eJOB_SAVE_SIDE_FILES);
        pool.Run();
        EXPECT_EQ(zero->m_iResult, 0);
        EXPECT_EQ(beyond->m_iResult, 0);
        EXPECT_EQ(none->m_iResult, 0);
        EXPECT_EQ(align->m_iResult, Document::JOB_NOT_AVAILABLE);
        EXPECT_EQ(align->m_iRight, 10); // the rectangle is reset before the call
        EXPECT_EQ(align->m_iBottom, 8);
        EXPECT_NE(save->m_iResult, 0);
    }
    {
        FakeHdr hdr;
        CAlignmentThreadPool pool(4);
        CAlignmentThread* all = pool.AddJob(eJOB_ALIGN_SCROLL_ROTATE_ZOOM);
        pool.Run();
        EXPECT_EQ(all->m_iResult, MP_SUCCESS); // the zoom search's result stays
        EXPECT_EQ(all->m_iLeft, 3);
        EXPECT_FLOAT_EQ(all->m_fImprovement2, 0.9f);
    }
}

TEST(JobPool, GeometryJobsChangeTheirExposure)
{
    TestHost host;
    auto a = SmallExposure(0);
    auto b = SmallExposure(100);
    CAlignmentThreadPool pool(2);
    pool.AddJob(eJOB_ROTATE_LEFT)->m_pExposure = a.get();
    CAlignmentThread* crop = pool.AddJob(eJOB_CROP);
    crop->m_pExposure = b.get();
    crop->m_iLeft = 1;
    crop->m_iTop = 0;
    crop->m_iRight = 3;
    crop->m_iBottom = 2;
    pool.Run();
    EXPECT_EQ(a->m_iWidth, 2);
    EXPECT_EQ(a->m_iHeight, 4);
    EXPECT_EQ(b->m_iWidth, 2);
    EXPECT_EQ(b->m_pImage[0].r, 101);
}

TEST(JobPool, EngineStepsOnJobThreadsWaitForTheGuiThreadsStep)
{
    TestHost host;
    FakeHdr hdr;
    std::vector<int16_t> maps(8 * 64, 0);
    std::vector<int16_t> brushMap(64, 0);
    std::atomic<bool> poolDone{false};
    std::atomic<bool> paintedDuringStep{false};

    // The GUI thread's engine step: a threaded resample under the engine lock.
    std::vector<RGB48> source(size_t(1500) * 1000), target(size_t(750) * 500);
    std::thread caller;
    {
        MP_EngineLock lock;
        g_engineStepRunning = true;
        caller = std::thread([&] {
            CAlignmentThreadPool pool(8);
            // A brush job (no engine step) starts in the first wave beside seven blurs;
            // it reports through the operators' own flag, which the test may read
            // while the job runs.
            CAlignmentThread* brush = pool.AddJob(eJOB_PAINT_BRUSH);
            brush->m_pMap = brushMap.data();
            brush->m_iWidth = 8;
            brush->m_iHeight = 8;
            for (int i = 0; i < 8; ++i) {
                CAlignmentThread* t = pool.AddJob(eJOB_DEGHOST_BLUR);
                t->m_pMap = maps.data() + 64 * i;
                t->m_iWidth = 8;
                t->m_iHeight = 8;
            }
            pool.Run();
            poolDone = true;
        });
        QElapsedTimer timer;
        timer.start();
        // Jobs without an engine step go on meanwhile.
        while (timer.elapsed() < 2000 && !hdr.painted.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        paintedDuringStep = hdr.painted.load();
        for (int k = 0; k < 5; ++k)
            MP_UI_zoomPreviewPictureMT(750, 500, 750, 1500, 1000, 0, 0, 1500, 1000,
                                       reinterpret_cast<const uint16_t*>(source.data()),
                                       reinterpret_cast<uint16_t*>(target.data()));
        EXPECT_FALSE(poolDone.load()); // the blurs wait for the step
        g_engineStepRunning = false;
    }
    caller.join();
    EXPECT_TRUE(poolDone.load());
    EXPECT_TRUE(paintedDuringStep.load());
    EXPECT_EQ(hdr.overlaps.load(), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(maps[64 * i], 1);
}

TEST(JobPool, SideFilesEncodeACopyAndRoundTrip)
{
    TestHost host;
    FakeHdr hdr;
    FakeFiles files;
    MP_UI_SetCompression(1);
    auto e = SmallExposure(1000);
    auto synthetic = SmallExposure(2000);
    synthetic->m_bSynthetic = true;
    const std::vector<RGB48> before(e->m_pImage, e->m_pImage + 8);
    {
        CAlignmentThreadPool pool(2);
        CAlignmentThread* a = pool.AddJob(eJOB_SAVE_SIDE_FILES);
        a->m_pExposure = e.get();
        a->m_strImageFile = "CMap0000.dat";
        a->m_strWeightFile = "MWMap0000.dat";
        CAlignmentThread* s = pool.AddJob(eJOB_SAVE_SIDE_FILES);
        s->m_pExposure = synthetic.get();
        s->m_strImageFile = "CMap0001.dat";
        s->m_strWeightFile = "MWMap0001.dat";
        CAlignmentThread* failing = pool.AddJob(eJOB_SAVE_SIDE_FILES);
        failing->m_pExposure = synthetic.get();
        pool.Run();
        EXPECT_EQ(a->m_iResult, 0);
        EXPECT_EQ(s->m_iResult, 0);
        EXPECT_EQ(failing->m_iResult, 1); // a failed write is ORed into the result
        EXPECT_EQ(failing->m_strError, QStringLiteral("(no name): refused")); // and its reason kept
        EXPECT_EQ(a->m_strError, QString());
    }
    // The live picture is untouched; the file holds the encoded copy.
    EXPECT_EQ(std::memcmp(before.data(), e->m_pImage, 8 * 6), 0);
    ASSERT_TRUE(files.files.count("CMap0000.dat"));
    const auto* stored = reinterpret_cast<const uint16_t*>(files.files["CMap0000.dat"].constData());
    EXPECT_EQ(stored[0], uint16_t(1000 ^ 0xFF));
    EXPECT_FALSE(files.files.count("CMap0001.dat")); // a synthetic exposure writes only its map
    EXPECT_TRUE(files.files.count("MWMap0001.dat"));

    // Loading decodes into a fresh exposure.
    auto loaded = SmallExposure(0);
    CAlignmentThreadPool pool(1);
    CAlignmentThread* l = pool.AddJob(eJOB_LOAD_SIDE_FILES);
    l->m_pExposure = loaded.get();
    l->m_strImageFile = "CMap0000.dat";
    l->m_strWeightFile = "MWMap0000.dat";
    CAlignmentThread* missing = pool.AddJob(eJOB_LOAD_SIDE_FILES);
    auto other = SmallExposure(7);
    missing->m_pExposure = other.get();
    missing->m_strImageFile = "nothing.dat";
    missing->m_strWeightFile = "nothing2.dat";
    pool.Run();
    EXPECT_EQ(l->m_iResult, 0);
    EXPECT_EQ(std::memcmp(before.data(), loaded->m_pImage, 8 * 6), 0);
    EXPECT_EQ(loaded->m_pManualWeightMap[7], -7);
    EXPECT_NE(missing->m_iResult, 0);
    EXPECT_EQ(other->m_pImage[0].r, 7); // a missing file leaves the picture as it was

    // A codec that cannot run fails the job: nothing unencoded is written as if it
    // were encoded, and a load reports the side file it could not decode.
    hdr.failCodec = true;
    CAlignmentThreadPool failing(1);
    CAlignmentThread* save = failing.AddJob(eJOB_SAVE_SIDE_FILES);
    save->m_pExposure = e.get();
    save->m_strImageFile = "CMap0009.dat";
    save->m_strWeightFile = "MWMap0009.dat";
    CAlignmentThread* load = failing.AddJob(eJOB_LOAD_SIDE_FILES);
    auto again = SmallExposure(0);
    load->m_pExposure = again.get();
    load->m_strImageFile = "CMap0000.dat";
    load->m_strWeightFile = "MWMap0000.dat";
    failing.Run();
    EXPECT_EQ(save->m_iResult, 1);
    EXPECT_FALSE(files.files.count("CMap0009.dat"));
    EXPECT_EQ(load->m_iResult, 1);
}
