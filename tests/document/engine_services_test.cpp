// The engine's document services installed as in the program: the alignment, side-file,
// weight-map and exposure jobs run the engine's routines, the job estimate and the
// kernel runs come from the engine.
#include "document/engine_services.h"
#include "document/exposure.h"
#include "document/job_threads.h"

#include "doc_test_util.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/hdr/mp_codec.h"
#include "engine/operators/hdr/mp_deghost.h"
#include "engine/operators/hdr/mp_matching.h"
#include "engine/operators/hdr/mp_weightmaps.h"
#include "engine/operators/mp_operators.h"
#include "engine/operators/weights/mp_weights.h"
#include "tests/engine/operators/hdr/align_test_util.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

using namespace Document;

namespace {

// Side files kept in memory, with the transform mode the test sets.
class MemoryFiles : public ISeriesServices {
public:
    // Registered for the object's lifetime, so a test declares it before the jobs that save or
    // load through it.
    MemoryFiles() { SetSeriesServices(this); }
    ~MemoryFiles() override { SetSeriesServices(nullptr); }
    void saveProject(CExposureSeries*, QSettings*, const QString&) override {}
    void loadProject(CExposureSeries*, QSettings*, const QString&) override {}
    // False means the write went well, the opposite of readBufferFile, where true is success.
    bool writeBufferFile(const void* data, qint64 size, const QString& path, QString*) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // QByteArray copies the bytes, so the stored file stays as written when the job's buffer
        // is changed or freed.
        files[path] = QByteArray(static_cast<const char*>(data), int(size));
        return false;
    }
    bool readBufferFile(void* buffer, qint64 size, const QString& path) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = files.find(path);
        // A file of another size counts as not readable, which keeps the copy below within both
        // buffers.
        if (it == files.end() || it->second.size() != size)
            return false;
        std::memcpy(buffer, it->second.constData(), size_t(size));
        return true;
    }
    int saveMode() const override { return mode; }
    int mode = MP_CODEC_DEFAULT_MODE;
    std::mutex mutex;
    std::map<QString, QByteArray> files;
};

// Each test gets the engine's adapters afresh and leaves none behind. The services are global, so
// a test elsewhere in the same program would otherwise run real engine routines where it expects
// its own double or nothing.
class EngineServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MP_RegisterOperators();
        InstallEngineServices();
        MP_UI_SetParallelExposures(1);
    }
    // The other document tests expect no engine services.
    void TearDown() override
    {
        SetHdrOperators(nullptr);
        SetKernelExecutor(nullptr);
        // These settings are global too. Resetting them here also covers a test that a failed
        // ASSERT ended early.
        MP_UI_SetCompression(0);
        MP_UI_SetDeGhostPanorama(0);
    }
    // Runs one job through a pool and returns it (owned by the pool).
    static CAlignmentThread* RunJob(CAlignmentThreadPool& pool, EAlignmentJob code,
                                    const std::function<void(CAlignmentThread*)>& fill)
    {
        // The inputs must be set between AddJob and Run, since Run starts the work. Callers read
        // the results right after Run, and only while the pool lives.
        CAlignmentThread* t = pool.AddJob(code);
        fill(t);
        pool.Run();
        return t;
    }
};

// The picture's interleaved 16-bit samples are viewed as RGB48 without a copy, so a job that
// writes through this pointer changes the picture itself.
RGB48* Pixels(align_test::Picture& p) { return reinterpret_cast<RGB48*>(p.data()); }

std::unique_ptr<CExposure> TexturedExposure(int w, int h)
{
    // The four sizes are set before AllocateBuffers, which takes no arguments and has to find them
    // in the exposure.
    auto e = std::make_unique<CExposure>();
    e->m_iWidth = w;
    e->m_iHeight = h;
    e->m_iWidthPrev = w / 2;
    e->m_iHeightPrev = h / 2;
    EXPECT_TRUE(e->AllocateBuffers());
    const align_test::Picture m = align_test::master(w, h);
    std::memcpy(e->m_pImage, m.data(), m.pixels() * 6);
    // A ramp with both signs that does not wrap: for 32 x 24 pixels it runs from -9000 to 767 * 37
    // - 9000 = 19379. Neighbours differ, so a shifted or partly loaded map would show.
    for (int i = 0; i < w * h; ++i)
        e->m_pManualWeightMap[i] = int16_t(i * 37 - 9000);
    return e;
}

} // namespace

TEST_F(EngineServicesTest, InstallRegistersBothAdapters)
{
    // Compares addresses: the getters must hand out the engine's own adapter objects, not just
    // something that is not null.
    EXPECT_EQ(HdrOperators(), EngineHdrOperators());
    EXPECT_EQ(KernelExecutor(), EngineKernelExecutor());
}

TEST_F(EngineServicesTest, TranslationJobMovesAShiftedPictureOntoTheMaster)
{
    MP_UI_SetAlignQuality(1);
    align_test::Picture master = align_test::master(240, 180);
    // Content 3 pixels right of and 2 pixels above where the master has it.
    align_test::Picture shifted = align_test::render(master.w, master.h, [](double x, double y, double& u, double& v) {
        // Each pixel takes its content from 3 to the left and 2 below: (10, 10) shows what the
        // master pattern has at (7, 12).
        u = x - 3;
        v = y + 2;
    });
    // The reference bitmap as the series builds it: the master's bitmap smoothed at radius 2.
    const int w = master.w, h = master.h;
    std::vector<unsigned char> reference(size_t(w) * h), scratch(size_t(w) * h);
    HdrOperators()->createMTB(Pixels(master), reference.data(), w, h);
    HdrOperators()->smoothMTB(2, w, h, reference.data(), scratch.data());
    // The work area is 8 bytes per pixel and belongs to the test. The job holds plain pointers, so
    // this, the pictures and the reference bitmap must stay alive until Run returns.
    std::vector<uint8_t> work(8 * master.pixels());

    CAlignmentThreadPool pool(1);
    CAlignmentThread* t = RunJob(pool, eJOB_ALIGN_SCROLL, [&](CAlignmentThread* j) {
        j->m_pWork = work.data();
        j->m_pImage1 = Pixels(master);
        j->m_pImage2 = Pixels(shifted);
        j->m_iWidth = w;
        j->m_iHeight = h;
        j->m_fSearch1 = 0.0f;
        j->m_fSearch2 = 1.0f;
        j->m_pReferenceBitmap = reference.data();
    });
    ASSERT_EQ(t->m_iResult, MP_SUCCESS);
    EXPECT_GT(t->m_fImprovement2, t->m_fImprovement + 0.001f);
    // The rectangle is the whole frame moved by the offset that was found, here 3 left and 2 down:
    // for 240 x 180 it is left -3, right 237, top 2, bottom 182.
    EXPECT_EQ(t->m_iLeft, -3);
    EXPECT_EQ(t->m_iTop, 2);
    EXPECT_EQ(t->m_iRight, w - 3);
    EXPECT_EQ(t->m_iBottom, h + 2);
    // Where the shift has a source the picture is the master again.
    for (int y = 2; y < h; ++y)
        for (int x = 0; x < w - 3; ++x)
            for (int c = 0; c < 3; ++c) {
                // The move leaves the last 3 columns and the first 2 rows without a source, so the
                // loops skip them. Everywhere else the match is exact, as a shift by whole pixels
                // needs no interpolation.
                const size_t i = (size_t(y) * w + x) * 3 + c;
                ASSERT_EQ(shifted.px[i], master.px[i]) << x << "," << y;
            }
}

TEST_F(EngineServicesTest, ThresholdBitmapsTellPicturesApart)
{
    align_test::Picture a = align_test::master(64, 48);
    align_test::Picture b = align_test::render(64, 48, [](double x, double y, double& u, double& v) {
        // The offset is more than half of the picture in both directions (40 of 64, 25 of 48), so
        // the structures of the two bitmaps do not line up.
        u = x + 40;
        v = y - 25;
    });
    std::vector<unsigned char> ba(64 * 48), bb(64 * 48), scratch(64 * 48);
    HdrOperators()->createMTB(Pixels(a), ba.data(), 64, 48);
    HdrOperators()->createMTB(Pixels(b), bb.data(), 64, 48);
    HdrOperators()->smoothMTB(2, 64, 48, ba.data(), scratch.data());
    HdrOperators()->smoothMTB(2, 64, 48, bb.data(), scratch.data());
    // A bitmap compared with itself gives the top score, which fixes the scale for the limit of
    // 0.9 below.
    EXPECT_FLOAT_EQ(HdrOperators()->matchMTBSampled(ba.data(), ba.data(), 64, 48), 1.0f);
    EXPECT_LT(HdrOperators()->matchMTBSampled(ba.data(), bb.data(), 64, 48), 0.9f);
}

TEST_F(EngineServicesTest, SideFilesRoundTripThroughTheEngineCodec)
{
    // The strings given to the jobs as file names are only keys into this map; nothing reaches the
    // disk.
    MemoryFiles files;
    MP_UI_SetCompression(1);
    struct Case {
        int mode;
        int tolerance; // largest channel difference after the round trip
    };
    // Byte planes with deltas drop the lowest bit of all but a row's first sample;
    // the cosine transforms are lossy.
    const Case cases[] = {{MP_CODEC_BYTEPLANES, 0}, {MP_CODEC_LEGACY_MODE, 1}, {MP_CODEC_DEFAULT_MODE, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        files.mode = c.mode;
        // Without this a save that wrote nothing could pass on the file of the previous mode.
        files.files.clear();
        auto e = TexturedExposure(32, 24);
        const int pixels = 32 * 24;
        // Both copies are taken before the save, so they can show that saving leaves the live
        // buffers alone and serve as the yardstick after loading.
        const std::vector<uint16_t> original(reinterpret_cast<uint16_t*>(e->m_pImage),
                                             reinterpret_cast<uint16_t*>(e->m_pImage) + pixels * 3);
        const std::vector<int16_t> weights(e->m_pManualWeightMap, e->m_pManualWeightMap + pixels);
        {
            CAlignmentThreadPool pool(1);
            CAlignmentThread* t = RunJob(pool, eJOB_SAVE_SIDE_FILES, [&](CAlignmentThread* j) {
                j->m_pExposure = e.get();
                j->m_strImageFile = "image";
                j->m_strWeightFile = "weights";
            });
            EXPECT_EQ(t->m_iResult, 0);
        }
        // The file holds the engine's encoding; the live picture is untouched.
        std::vector<uint16_t> encoded(size_t(pixels) * 3);
        // The capacity is given in bytes: 768 pixels are 2304 samples or 4608 bytes. The file must
        // have that size too, as the encoding takes as much room as the picture.
        ASSERT_EQ(MP_EncodeExposureBuffer(original.data(), 32, 24, c.mode, encoded.data(), encoded.size() * 2),
                  MP_SUCCESS);
        ASSERT_EQ(files.files["image"].size(), pixels * 6);
        EXPECT_EQ(std::memcmp(files.files["image"].constData(), encoded.data(), pixels * 6), 0);
        // Even the mode with tolerance 0 has to change the bytes. Otherwise a codec that merely
        // copied the picture would pass.
        EXPECT_NE(encoded, original);
        EXPECT_EQ(std::memcmp(e->m_pImage, original.data(), pixels * 6), 0);

        // Both buffers are cleared so that a load that does nothing cannot pass on the data still
        // in memory.
        std::memset(e->m_pImage, 0, pixels * 6);
        std::memset(e->m_pManualWeightMap, 0, pixels * 2);
        {
            CAlignmentThreadPool pool(1);
            CAlignmentThread* t = RunJob(pool, eJOB_LOAD_SIDE_FILES, [&](CAlignmentThread* j) {
                j->m_pExposure = e.get();
                j->m_strImageFile = "image";
                j->m_strWeightFile = "weights";
            });
            EXPECT_EQ(t->m_iResult, 0);
        }
        const uint16_t* loaded = reinterpret_cast<const uint16_t*>(e->m_pImage);
        int worst = 0;
        for (int i = 0; i < pixels * 3; ++i)
            worst = std::max(worst, std::abs(int(loaded[i]) - int(original[i])));
        EXPECT_LE(worst, c.tolerance);
        // The weights must come back bit for bit in every mode, also where the picture itself is
        // stored with loss.
        EXPECT_EQ(std::memcmp(e->m_pManualWeightMap, weights.data(), pixels * 2), 0);
    }
}

TEST_F(EngineServicesTest, JobEstimateComesFromTheEngine)
{
    // One pixel, an ordinary picture, one of 1.6 billion pixels and an empty one.
    const int sizes[][3] = {{1, 1, 6}, {6000, 4000, 6}, {40000, 40000, 6}, {0, 0, 6}};
    for (const auto& s : sizes) {
        // The pool's figure is the engine's estimate held between 1 and JOB_POOL_MAX_THREADS, so
        // an estimate of 0 still leaves one job to do the work.
        const int expected = std::clamp(MP_calcMaxParallelJobs(s[0], s[1], s[2]), 1, JOB_POOL_MAX_THREADS);
        EXPECT_EQ(CAlignmentThreadPool::JobsForPicture(s[0], s[1], s[2]), expected) << s[0] << "x" << s[1];
    }
    // A tiny job fits many times: not the single job of a build without the estimate.
    EXPECT_GT(CAlignmentThreadPool::JobsForPicture(1, 1, 6), 1);
}

TEST_F(EngineServicesTest, WeightMapJobsRunTheEngineRoutines)
{
    const int w = 40, h = 30;
    // Paint brush: a disc adds strength * 32767 at its centre and nothing far away.
    std::vector<int16_t> map(size_t(w) * h, 0);
    {
        CAlignmentThreadPool pool(1);
        CAlignmentThread* t = RunJob(pool, eJOB_PAINT_BRUSH, [&](CAlignmentThread* j) {
            j->m_iWidth = w;
            j->m_iHeight = h;
            j->m_pMap = map.data();
            j->m_fBrushX = 20.0f;
            j->m_fBrushY = 15.0f;
            j->m_fBrushRadius = 6.0f;
            j->m_fBrushStrength = 0.5f;
        });
        EXPECT_EQ(t->m_iResult, 0);
    }
    // The centre is index 15 * 40 + 20 = 620, and 0.5 * 32767 is about 16383. The margin of 200
    // leaves room for the brush's falloff and rounding.
    EXPECT_NEAR(map[15 * w + 20], 16383, 200);
    // The corner lies 25 pixels from the centre (20 across, 15 down), far outside the radius of 6.
    EXPECT_EQ(map[0], 0);

    // De-ghost blur: the painted disc spreads over its neighbourhood, in place.
    const std::vector<int16_t> painted = map;
    MP_Params params;
    // The whole block is cleared first, so that entries the test does not set have a defined value
    // for the job and for the direct call.
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = 8.0f;
    params.p[1][0] = 2.0f;
    {
        CAlignmentThreadPool pool(1);
        CAlignmentThread* t = RunJob(pool, eJOB_DEGHOST_BLUR, [&](CAlignmentThread* j) {
            j->m_iWidth = w;
            j->m_iHeight = h;
            j->m_pMap = map.data();
            j->m_pParams = &params;
        });
        EXPECT_EQ(t->m_iResult, 0);
    }
    // The job blurs in place, as every caller of the engine's blur does.
    std::vector<int16_t> expected = painted;
    // Source and destination are the same buffer, as in the job. The job was given no values for
    // the two arguments 2, 2, so they must equal what it passes itself; if that changes, this call
    // has to follow.
    ASSERT_EQ(MP_calcBoxBlur16s(w, h, expected.data(), expected.data(), 2, 2, &params), MP_SUCCESS);
    EXPECT_EQ(map, expected);
    // Equal results alone would also come from two blurs that did nothing.
    EXPECT_NE(map, painted);
}

TEST_F(EngineServicesTest, LinearWeightBlurRunsByKernelName)
{
    const int w = 33, h = 21;
    std::vector<uint16_t> source(size_t(w) * h, 1000), destination(size_t(w) * h, 0);
    // A single bright point in the middle of a flat field makes the spread of the blur easy to
    // check.
    source[10 * w + 16] = 60000;
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = 6.0f;
    params.p[1][0] = 2.0f;
    CAlignmentThreadPool pool(1);
    CAlignmentThread* t = RunJob(pool, eJOB_BLUR_WEIGHTS, [&](CAlignmentThread* j) {
        j->m_iWidth = w;
        j->m_iHeight = h;
        // These maps have one 16-bit sample per pixel and only borrow the RGB48 pointer type. The
        // buffers hold w * h samples, so a kernel that took them for three channels would run past
        // their end.
        j->m_pImage1 = reinterpret_cast<RGB48*>(source.data());
        j->m_pImage2 = reinterpret_cast<RGB48*>(destination.data());
        j->m_pParams = &params;
    });
    ASSERT_EQ(t->m_iResult, MP_SUCCESS);
    std::vector<uint16_t> expected(size_t(w) * h, 0);
    // Filled afresh instead of copied after the run, because the job had write access to its own
    // block and might have altered it.
    MP_Params copy;
    std::memset(&copy, 0, sizeof(copy));
    copy.p[0][0] = 6.0f;
    copy.p[1][0] = 2.0f;
    ASSERT_EQ(MP_calcPixelHDRlinBlurHorVer(w, h, source.data(), expected.data(), 2, 2, &copy), MP_SUCCESS);
    EXPECT_EQ(destination, expected);
    // The peak must end between the background of 1000 and its old 60000. The destination started
    // at 0, so the lower limit also proves that it was written.
    EXPECT_GT(destination[10 * w + 16], 1000);
    EXPECT_LT(destination[10 * w + 16], 60000);
}

TEST_F(EngineServicesTest, ExposureMatchingJobBrightensTowardsTheTarget)
{
    const int w = 64, h = 48, pw = 32, ph = 24;
    // Coordinates pass through unchanged, so this is the plain pattern without a shift.
    align_test::Picture picture = align_test::render(w, h, [](double x, double y, double& u, double& v) {
        u = x;
        v = y;
    });
    // Darken both pictures to about a quarter.
    for (uint16_t& s : picture.px)
        s = uint16_t(s / 4);
    align_test::Picture preview = align_test::master(pw, ph);
    for (uint16_t& s : preview.px)
        s = uint16_t(s / 4);
    // Measured after the darkening, since the job is told this value as the picture's present
    // luminance, with 0.5 as the target.
    const float before = MP_UI_GetAverageLuminance(float(w), float(h), picture.data());
    CAlignmentThreadPool pool(1);
    CAlignmentThread* t = RunJob(pool, eJOB_ADJUST_EXPOSURE, [&](CAlignmentThread* j) {
        j->m_iWidth = w;
        j->m_iHeight = h;
        j->m_iWidth2 = pw;
        j->m_iHeight2 = ph;
        j->m_fLuminance1 = before;
        j->m_fLuminance2 = 0.5f;
        // The same picture is source and destination, so the job works in place: images 1 and 2
        // are the full size, 3 and 4 the preview.
        j->m_pImage1 = Pixels(picture);
        j->m_pImage2 = Pixels(picture);
        j->m_pImage3 = Pixels(preview);
        j->m_pImage4 = Pixels(preview);
    });
    ASSERT_EQ(t->m_iResult, MP_SUCCESS);
    const float after = MP_UI_GetAverageLuminance(float(w), float(h), picture.data());
    // Only the direction and a clear step are checked, not that the target of 0.5 is reached.
    EXPECT_GT(after, before + 0.05f);
}

TEST_F(EngineServicesTest, KernelRunsGoThroughTheEngine)
{
    const int w = 25, h = 17;
    std::vector<uint16_t> source(size_t(w) * h, 2000), destination(size_t(w) * h, 0), expected(size_t(w) * h, 0);
    source[8 * w + 12] = 50000;
    MP_Params params, copy;
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = 4.0f;
    params.p[1][0] = 1.0f;
    // Copied before the run, so the direct call starts from the same values even if the executor's
    // run writes to its block.
    copy = params;
    ASSERT_EQ(KernelExecutor()->executeKernel("MP_calcPixelHDRlinBlurHorVer", w, h,
                                              reinterpret_cast<const RGB48*>(source.data()),
                                              reinterpret_cast<RGB48*>(destination.data()), 2, 2, &params, -1, 0.0f,
                                              0.0f, true, true),
              MP_SUCCESS);
    // The direct call with the same sizes and parameters is the yardstick: the lookup by name must
    // reach this very routine and pass its arguments on unchanged.
    ASSERT_EQ(MP_calcPixelHDRlinBlurHorVer(w, h, source.data(), expected.data(), 2, 2, &copy), MP_SUCCESS);
    EXPECT_EQ(destination, expected);
    // A name the engine does not know is refused, not taken for a run.
    EXPECT_EQ(KernelExecutor()->executeKernel("MP_calcPixelNoSuchKernel", w, h,
                                              reinterpret_cast<const RGB48*>(source.data()),
                                              reinterpret_cast<RGB48*>(destination.data()), 2, 2, &params, -1, 0.0f,
                                              0.0f, true, true),
              MP_UNKNOWNKERNEL);
}

TEST_F(EngineServicesTest, DeGhostJobPaintsBothManualMaps)
{
    // The job works on the preview picture and bitmap and paints the preview map and,
    // at twice the coordinates, the full-size map.
    const int auto_ = MP_UI_GetDeGhostAuto();
    const float factor = MP_UI_GetPreviewScalingFactor();
    MP_UI_SetDeGhostAuto(0);
    // Must agree with the sizes below: 160 x 120 is half of 320 x 240. The factor leads from a
    // preview position to its place in the full-size map.
    MP_UI_SetPreviewScalingFactor(0.5f);
    const int pw = 160, ph = 120, w = 320, h = 240, size = 16, bx = 100, by = 70;
    align_test::Picture reference = align_test::master(pw, ph);
    // The exposure equals the reference except for one bright 16 x 16 block, covering x 100 to 115
    // and y 70 to 85. Only there is something to find as a ghost.
    align_test::Picture exposure = reference;
    for (int y = by; y < by + size; ++y)
        for (int x = bx; x < bx + size; ++x)
            for (int c = 0; c < 3; ++c)
                exposure.px[(size_t(y) * pw + x) * 3 + c] = 64000;
    std::vector<unsigned char> bitmap(size_t(pw) * ph);
    // Made from the reference, not from the exposure, so the block shows up as a difference.
    MP_calcDeGhostMTB(reference.data(), bitmap.data(), pw, ph, nullptr, nullptr);
    std::vector<int16_t> previewMap(size_t(pw) * ph, 0), fullMap(size_t(w) * h, 0);

    CAlignmentThreadPool pool(1);
    CAlignmentThread* t = RunJob(pool, eJOB_DEGHOST_WEIGHTS, [&](CAlignmentThread* j) {
        j->m_iWidth = w;
        j->m_iHeight = h;
        j->m_iWidth2 = pw;
        j->m_iHeight2 = ph;
        j->m_pImage2 = Pixels(exposure);
        j->m_pReferenceBitmap = bitmap.data();
        j->m_pMap = fullMap.data();
        j->m_pMap2 = previewMap.data();
        j->m_fMapFactor = 1.0f;
    });
    // Restored before the first ASSERT, which would leave the function on failure and pass the
    // changed settings on to later tests.
    MP_UI_SetDeGhostAuto(auto_);
    MP_UI_SetPreviewScalingFactor(factor);
    // This job is expected to report 1, where the side-file and brush jobs report 0.
    ASSERT_EQ(t->m_iResult, 1);
    // The middle of the block is (108, 78) in the preview, which is (216, 156) in the full-size
    // map.
    const int cx = bx + size / 2, cy = by + size / 2;
    EXPECT_LT(previewMap[size_t(cy) * pw + cx], -20000);
    EXPECT_LT(fullMap[size_t(2 * cy) * w + 2 * cx], -20000);
    // The first pixel of one map and the last of the other lie far from the block and must stay
    // untouched.
    EXPECT_EQ(previewMap[0], 0);
    EXPECT_EQ(fullMap[size_t(h - 1) * w + w - 1], 0);
}

TEST_F(EngineServicesTest, LuminanceMapJobWritesOnlyItsBand)
{
    const int w = 8, h = 4;
    // The destination starts at 1234, a value that is neither the red nor the blue expected below,
    // so rows the job must not touch can be told from written ones.
    std::vector<uint16_t> white(size_t(w) * h * 3, 65535), destination(size_t(w) * h * 3, 1234);
    const uint16_t* pictures[] = {white.data()};
    MP_WeightRowsJob record;
    record.width = w;
    record.count = 1;
    record.pictures = pictures;
    // Points to the start of the whole map, not of the band; the row numbers in the job select the
    // part to write.
    record.destination = destination.data();
    CAlignmentThreadPool pool(1);
    CAlignmentThread* t = RunJob(pool, eJOB_LUMINANCE_MAP_ROWS, [&](CAlignmentThread* j) {
        j->m_pRowJob = &record;
        // The last row is exclusive: 1 and 3 mean rows 1 and 2, while rows 0 and 3 keep their old
        // content. Bands that meet at a row number therefore do not overlap.
        j->m_iFirstRow = 1;
        j->m_iLastRow = 3;
    });
    EXPECT_EQ(t->m_iResult, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* p = destination.data() + (size_t(y) * w + x) * 3;
            if (y == 1 || y == 2) {
                // White is shown red.
                EXPECT_GT(p[0], 60000) << x << "," << y;
                EXPECT_LT(p[2], 5000) << x << "," << y;
            } else {
                EXPECT_EQ(p[0], 1234) << x << "," << y;
            }
        }
}
