// Chain processing: entry by entry over the series result at full and preview
// size, the extra passes of each entry and of the run, transfer flags, progress
// ranges and the engine state a run leaves.

#include "chain_test_util.h"

#include "document/engine_bridge.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "engine/core/mp_kernels.h"
#include "engine/operators/mp_color_contrast.h"
#include "engine/operators/paint/mp_stencil.h"
#include "gui/kit/progress.h"
#include "tests/engine/opencl/test_fronts.h"

#include <FreeImage.h>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Puts a picture into the main or preview result buffer at its own size.
void prepare(const std::vector<RGB48>& picture, int w, int h, bool preview)
{
    // A fatal assertion inside a helper returns from the helper only, so after a failed InitBuffer
    // the calling test still goes on. Tests call this again before each Process, because a run
    // leaves its result in the same buffer it reads.
    ASSERT_TRUE(CPostProcessing::InitBuffer(picture.data(), QSize(w, h), QSize(w, h), preview));
}

// Engine switches a test changes, put back afterwards.
struct EngineSwitches {
    // The values are read when the object is constructed, so a test declares it before it changes
    // a switch. Declared first, it is also destroyed last, after the fakes and the recorder have
    // gone.
    int tm3d = MP_UI_GetTM3d();
    int multiple = MP_UI_GetTonemappingMultipleMode();
    int filmOrder = MP_UI_GetFilmTypPrePost();
    int perPixel = MP_UI_GetLuminancePerPixel();
    int panorama = MP_UI_GetPanoramaMode();
    int anim = MP_UI_GetAnimMode();
    int batch = MP_UI_GetBatchMode();
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~EngineSwitches()
    {
        MP_UI_SetTM3d(tm3d);
        MP_UI_SetTonemappingMultipleMode(multiple);
        MP_UI_SetFilmTypPrePost(filmOrder);
        MP_UI_SetLuminancePerPixel(perPixel);
        MP_UI_SetPanoramaMode(panorama);
        // Abort has no saved value: it is a request, not a setting, and is cleared so that no
        // later test starts with one pending.
        MP_UI_SetAbort(0);
        MP_UI_SetAnimMode(anim);
        MP_UI_SetBatchMode(batch);
    }
};

// A single-photo series made from a sample photograph: full picture and a preview
// at a quarter of the area.
struct PhotoSeries {
    CExposureSeries series;
    PhotoSeries()
    {
        // The checks here are EXPECT because gtest's ASSERT macros return from the function and
        // cannot be used in a constructor. If loading fails, the constructor returns before
        // allocating, and the test itself has to check the picture pointer.
        FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, (std::string(TK_SAMPLE_PHOTOS) + "/astronaut.png").c_str(), 0);
        EXPECT_NE(bitmap, nullptr);
        if (!bitmap)
            return;
        series.m_iWidth = int(FreeImage_GetWidth(bitmap));
        series.m_iHeight = int(FreeImage_GetHeight(bitmap));
        // Half of each side, by integer division. This ratio is where the scale of 0.5 expected
        // from the preview run comes from.
        series.m_iWidthPrev = series.m_iWidth / 2;
        series.m_iHeightPrev = series.m_iHeight / 2;
        // The four sizes have to be set by now, since AllocateBuffers takes no arguments, and both
        // the conversion and the zoom below write into the buffers it creates.
        EXPECT_TRUE(series.AllocateBuffers());
        EXPECT_TRUE(FiBitmapToRGB48(bitmap, series.m_pImage, true));
        FreeImage_Unload(bitmap);
        Document::ZoomPictureMT(series.m_iWidthPrev, series.m_iHeightPrev, series.m_iWidth, series.m_iHeight,
                                series.m_pImage, series.m_pImagePrev);
    }
};

} // namespace

// Builds one chain in code, writes it to a preset, reads it back into a second object and runs
// both over the same source. Any value lost on the way through the file shows up as a difference
// in pixels.
TEST(ChainProcess, CodeChainAndItsPresetGiveTheSameFinishedPicture)
{
    QTemporaryDir dir;
    CPostProcessing built;
    built.m_vOperators.append(toneMapper("MP_calcPixelTMmeanlin", 0.01f, 0.6f));
    built.m_vOperators.append(toneMapper("MP_calcPixelTMsigmoid", 0.006f, 0.4f, 0.3f));
    built.m_vOperators.last().vParameters[6].pfValues[1] = 60.0f; // 60 % opacity
    built.m_vOperators.append(toneMapper("MP_calcPixelTMmeandiff", 0.004f, 0.8f));
    // An inactive entry is part of the round trip too: if the flag were lost in the preset, the
    // loaded chain would run a third tone mapper and its picture would differ.
    built.m_vOperators.last().bActive = false;
    ASSERT_TRUE(built.SaveAs(dir.filePath("chain.ini"), false));
    CPostProcessing read;
    read.SetFilePath(dir.filePath("chain.ini"));
    ASSERT_TRUE(read.Load());

    const std::vector<RGB48> source = makePicture(160, 120);
    for (bool preview : {false, true}) {
        prepare(source, 160, 120, preview);
        // The size passed is twice that of the 160 x 120 buffer, so the comparison also covers
        // runs whose nominal size is not the buffer's size.
        built.Process(320, 240, preview);
        const std::vector<RGB48> a = resultPicture(preview);
        // The first chain has overwritten the buffer, so the second one needs the source again.
        // Without this it would process an already tone-mapped picture.
        prepare(source, 160, 120, preview);
        read.Process(320, 240, preview);
        const std::vector<RGB48> b = resultPicture(preview);
        EXPECT_TRUE(samePicture(a, b)) << "preview " << preview;
        // Guards the comparison above, which would also hold if neither chain had done anything.
        EXPECT_FALSE(samePicture(a, source)) << "the tone mappers changed nothing";
        EXPECT_TRUE(built.GetUnchangedEntries().isEmpty());
    }
}

// Forwarding stays on in the recorder, because this test checks the pictures as well as the
// recorded arguments. The same chain first runs on the full picture and then on the preview, and
// the second run must not disturb the first one's result.
TEST(ChainProcess, RunsEntryByEntryOverTheSeriesResultAtFullAndPreviewSize)
{
    PhotoSeries photo;
    CExposureSeries& s = photo.series;
    ASSERT_NE(s.m_pImage, nullptr);
    CPostProcessing chain;
    chain.SetExposureSeries(&s);
    chain.m_vOperators.append(toneMapper("MP_calcPixelTMmeanlin", 0.01f, 0.6f));
    chain.m_vOperators.append(toneMapper("MP_calcPixelTMintense", 0.01f, 0.5f));
    // The inactive entry sits in the middle so that the test can tell whether it takes a share of
    // the progress. It must not: the second recorded run starts at 1/2, not at 2/3.
    chain.m_vOperators.last().bActive = false;
    chain.m_vOperators.append(toneMapper("MP_calcPixelTMsigmoid", 0.01f, 0.5f));
    chain.m_bNeedsRecalc = true;

    RecordingExecutor rec;
    // Main run at full size.
    ASSERT_TRUE(CPostProcessing::InitBuffer(s.m_pImage, QSize(s.m_iWidth, s.m_iHeight), QSize(), false));
    chain.Process(s.m_iWidth, s.m_iHeight, false);
    ASSERT_EQ(rec.kernels(), (std::vector<std::string>{"MP_calcPixelTMmeanlin", "MP_calcPixelTMsigmoid"}));
    const SRun& first = rec.runs[0];
    const SRun& second = rec.runs[1];
    EXPECT_EQ(first.stage, 5);
    EXPECT_FLOAT_EQ(first.offset, 0.0f);
    // With no repeats M is 0, and sub is the entry's half divided by 21, or 1/42. The span is
    // therefore 20/42, about 0.476, which ends just short of the next entry's offset of 0.5.
    EXPECT_FLOAT_EQ(first.span, 20.0f / 2.0f / 21.0f); // (20 - M) x sub with K = 21
    EXPECT_FLOAT_EQ(second.offset, 0.5f);
    EXPECT_FLOAT_EQ(first.scale, 1.0f);
    // The ends of the chain count as the processor: upload before the first,
    // download after the last; the tone mappers run on the processor.
    EXPECT_TRUE(first.upload);
    EXPECT_TRUE(second.download);
    EXPECT_FLOAT_EQ(first.row(0), 0.01f);
    EXPECT_FLOAT_EQ(first.row(6, 1), 100.0f);
    EXPECT_FALSE(chain.m_bNeedsRecalc);
    EXPECT_EQ(MP_UI_GetCalculating(), 0);
    const std::vector<RGB48> full = resultPicture(false);
    EXPECT_NE(pictureSum(full), uint64_t(0));

    // Preview run from the preview picture: no stage, scale from the full size.
    rec.runs.clear();
    // The main run has cleared the flag, so it is set again to show that a preview run leaves it
    // alone.
    chain.m_bNeedsRecalc = true;
    ASSERT_TRUE(CPostProcessing::InitBuffer(s.m_pImagePrev, QSize(s.m_iWidthPrev, s.m_iHeightPrev), QSize(), true));
    const std::vector<RGB48> before = resultPicture(true);
    // The size passed is still that of the full picture; the chain works out the scale from it and
    // the smaller preview buffer.
    chain.Process(s.m_iWidth, s.m_iHeight, true);
    ASSERT_EQ(rec.runs.size(), 2u);
    for (const SRun& r : rec.runs) {
        EXPECT_EQ(r.stage, -1);
        EXPECT_EQ(r.offset, 0.0f);
        EXPECT_EQ(r.span, 0.0f);
        EXPECT_FLOAT_EQ(r.scale, 0.5f);
    }
    EXPECT_TRUE(chain.m_bNeedsRecalc); // only main runs clear it
    EXPECT_FALSE(samePicture(before, resultPicture(true)));
    // The main result is untouched by a preview run.
    EXPECT_TRUE(samePicture(full, resultPicture(false)));
}

TEST(ChainProcess, PlaceholderEntriesAreReportedAndTheRestStillRuns)
{
    // Two operators whose fronts are not built, around a built tone mapper. Once
    // (nearly) every front is built, built operators stand in for them: their fronts
    // are taken out for this test and put back after it.
    auto eligible = [](const char* name) {
        // These kinds are left out because the chain treats them specially, with repeats, split
        // runs or a separate source picture. A plain operator keeps this test to one question: is
        // an entry without a front skipped and reported?
        return !MP_isToneMappingKernel(name) && !MP_isOriginalBlendKernel(name) &&
               !QByteArray(name).contains("DeNoiseLum");
    };
    QStringList placeholders;
    // The first pass collects real placeholders and the second one fills up to two. With one
    // placeholder found here, for example, the loop below takes out exactly one front.
    for (int i = 0; i < MP_KernelNameCount() && placeholders.size() < 2; ++i) {
        const char* name = MP_KernelNameAt(i);
        if (MP_isKernelPlaceholder(name) && eligible(name))
            placeholders << QString::fromLatin1(name);
    }
    // Puts the fronts back from its destructor, so the registry is restored even when the size
    // check below ends the test. The names are held as QByteArray copies, which keeps them valid
    // until then.
    struct TakenOut {
        std::vector<std::pair<QByteArray, MP_KernelFront>> fronts;
        ~TakenOut()
        {
            for (const auto& f : fronts)
                MP_RegisterKernelFront(f.first.constData(), f.second);
        }
    } takenOut;
    for (int i = 0; i < MP_KernelNameCount() && placeholders.size() < 2; ++i) {
        const char* name = MP_KernelNameAt(i);
        const MP_KernelFront front = MP_FindKernelFront(name);
        // The front was read before this line, because registering nullptr replaces it. The
        // registration comes last in the condition, so it happens only for an eligible kernel that
        // has a front, and only a successful removal is recorded for restoring.
        if (!MP_isKernelPlaceholder(name) && eligible(name) && MP_RegisterKernelFront(name, nullptr)) {
            takenOut.fronts.emplace_back(QByteArray(name), front);
            placeholders << QString::fromLatin1(name);
        }
    }
    ASSERT_EQ(placeholders.size(), 2);
    CPostProcessing chain;
    // The temporary QByteArray lives until the end of the whole statement, so the pointer stays
    // valid while entry() uses it.
    chain.m_vOperators.append(entry(placeholders[0].toLatin1().constData(), {0.5f, 0.5f}));
    chain.m_vOperators.append(toneMapper("MP_calcPixelTMmeanlin", 0.01f, 0.6f));
    chain.m_vOperators.append(entry(placeholders[1].toLatin1().constData(), {0.7f}));
    const std::vector<RGB48> source = makePicture(64, 48);
    prepare(source, 64, 48, false);
    chain.Process(64, 48, false);
    // The list comparison includes the order: entries 0 and 2 have to be reported in chain order,
    // and the tone mapper between them not at all.
    EXPECT_EQ(chain.GetUnchangedEntries(), placeholders);
    // The tone mapper alone changed the picture.
    const std::vector<RGB48> chained = resultPicture(false);
    CPostProcessing alone;
    // Running a copy of the middle entry by itself gives the reference picture. Equality means
    // that the two skipped entries left no trace in the pixels.
    alone.m_vOperators.append(chain.m_vOperators[1]);
    prepare(source, 64, 48, false);
    alone.Process(64, 48, false);
    EXPECT_TRUE(alone.GetUnchangedEntries().isEmpty());
    EXPECT_TRUE(samePicture(resultPicture(false), chained));
    EXPECT_FALSE(samePicture(chained, source));
}

// Follows one entry through its extra passes: smoothing before the operator, then the operator,
// then the black and white point. The plain entry ahead of it and the neutral one after it show
// how upload, download and progress are shared with the neighbours.
TEST(ChainProcess, PreSmoothingBlackWhitePointAndTransferFlags)
{
    RecordingExecutor rec;
    rec.forward = false;
    CPostProcessing chain;
    // Colour intensity: row 0 strength, 1 masking curve, 2 blend, 3 geometry.
    SPPOperator colour = entry("MP_calcPixelColorIntensity", {0.8f});
    // Inserting the curve as row 1 moves the blend to row 2 and the geometry to row 3. The
    // assertion that follows checks this layout against the kernel's own geometry row, on which
    // the later indices depend.
    colour.vParameters.insert(colour.vParameters.begin() + 1, param(eSPLINE, {0, 1, 1, 1}));
    ASSERT_EQ(MP_GetKernelGeometryRow("MP_calcPixelColorIntensity"), 3);
    colour.iprecalcSmooth = 1;
    colour.bCalcBW = true;
    colour.vParameters[2].pfValues[1] = 40.0f; // the entry's opacity
    colour.vParameters[3].pfValues[0] = 1.0f;  // a geometry set
    colour.vParameters[3].pfValues[6] = 0.3f;
    // All strengths are zero, yet the entry still appears in the recorded runs, followed by its
    // black and white point.
    SPPOperator neutral = entry("MP_calcPixelSharpen", {0.0f, 0.0f, 0.0f});
    neutral.bCalcBW = true;
    chain.m_vOperators = {entry("MP_calcPixelSepia", {0.5f}), colour, neutral};
    const std::vector<RGB48> source = makePicture(40, 30);
    prepare(source, 40, 30, false);
    chain.Process(40, 30, false);

    ASSERT_EQ(rec.kernels(),
              (std::vector<std::string>{"MP_calcPixelSepia", "MP_calcPixelLocalContrast", "MP_calcPixelColorIntensity",
                                        "MP_calcPixelbwpoint", "MP_calcPixelSharpen", "MP_calcPixelbwpoint"}));
    // The smoothing pass has its own row layout: the entry's blend arrives in row 3 instead of 2
    // and its geometry in row 4 instead of 3. Opacity 40 and the geometry values are carried over,
    // so the smoothing covers the same area as the operator.
    const SRun& smooth = rec.runs[1];
    EXPECT_FLOAT_EQ(smooth.row(0), 0.4f);
    EXPECT_FLOAT_EQ(smooth.row(1), 0.0f);
    // Six points as x, y pairs: the curve stays at 1 except at x = 0.8, where it drops to 0.8.
    const float curve[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 0.8f, 1, 1};
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(smooth.row(2, i), curve[i]) << i;
    EXPECT_FLOAT_EQ(smooth.row(3, 0), 0.0f);
    EXPECT_FLOAT_EQ(smooth.row(3, 1), 40.0f);
    EXPECT_FLOAT_EQ(smooth.row(4, 0), 1.0f);
    EXPECT_FLOAT_EQ(smooth.row(4, 6), 0.3f);
    // Three entries give each a third of the progress. The smoothing takes the first half of the
    // second third, from 1/3 to 1/2, and the operator the rest, from 1/2 to 2/3.
    EXPECT_FLOAT_EQ(smooth.offset, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(smooth.span, 0.5f / 3.0f);
    // The operator starts half way through its entry and gets its own rows back.
    const SRun& op = rec.runs[2];
    EXPECT_FLOAT_EQ(op.offset, 1.5f / 3.0f);
    EXPECT_FLOAT_EQ(op.span, 0.5f / 3.0f);
    EXPECT_FLOAT_EQ(op.row(0), 0.8f);
    EXPECT_FLOAT_EQ(op.row(2, 1), 40.0f);
    EXPECT_FLOAT_EQ(op.row(3, 0), 1.0f);
    // The black and white point always runs on the processor: the operator
    // downloads before it; it runs without a stage with its rows cleared and the
    // picture's luminance range measured.
    EXPECT_TRUE(op.download);
    const SRun& bw = rec.runs[3];
    EXPECT_EQ(bw.stage, -1);
    EXPECT_FLOAT_EQ(bw.row(0), 0.0f);
    EXPECT_LT(bw.lummin, bw.lummax);
    // An entry without effect still runs its black and white point; its upload
    // comes from the steps before the entry (the previous black and white point).
    EXPECT_TRUE(rec.runs[5].upload);
}

// Mode 2 adds two repeats of the tone mapper, and the 3D setting of 2 adds alternating sharpen and
// denoise passes after them. All eight runs belong to one entry and share its progress range.
TEST(ChainProcess, ToneMappingRepeatsAndDetailPasses)
{
    EngineSwitches restore;
    RecordingExecutor rec;
    rec.forward = false;
    MP_UI_SetTonemappingMultipleMode(2);
    MP_UI_SetTM3d(2);
    CPostProcessing chain;
    chain.m_vOperators = {toneMapper("MP_calcPixelTMmeanlin", 0.02f, 0.5f)};
    // Row 7 is the tone mapper's geometry. The value is set so that the test can follow it into
    // the repeats and the detail passes.
    chain.m_vOperators[0].vParameters[7].pfValues[0] = 1.0f;
    const std::vector<RGB48> source = makePicture(40, 30);
    prepare(source, 40, 30, false);
    chain.Process(40, 30, false);
    ASSERT_EQ(rec.kernels(),
              (std::vector<std::string>{"MP_calcPixelTMmeanlin", "MP_calcPixelTMmeanlin", "MP_calcPixelTMmeanlin",
                                        "MP_calcPixelSubSharpen", "MP_calcPixelSubDeNoiseAverage",
                                        "MP_calcPixelSubSharpen", "MP_calcPixelSubDeNoiseAverage",
                                        "MP_calcPixelSubSharpen"}));
    // T is 2 here, so K is 25. The first run takes 20 - 2 = 18 parts and each repeat one, so the
    // repeats start at 18 and 19 and the detail passes at 20.
    const float sub = 1.0f / 25.0f; // K = 2 T + 21
    // With these numbers x0 is about 0.326.
    const float x0 = 0.5f * std::pow(0.5f, 2.71f) + 0.5f * 0.5f;
    EXPECT_FLOAT_EQ(rec.runs[0].row(1), x0);
    EXPECT_FLOAT_EQ(rec.runs[0].span, 18.0f * sub);
    EXPECT_FALSE(rec.runs[0].download);
    // Each repeat halves the distance to 0.5: about 0.326 becomes 0.413 and then 0.457.
    const float x1 = x0 * 0.5f + 0.25f, x2 = x1 * 0.5f + 0.25f;
    EXPECT_FLOAT_EQ(rec.runs[1].row(1), x1);
    EXPECT_FLOAT_EQ(rec.runs[2].row(1), x2);
    // The repeats clear rows 0 and 3 but keep the geometry, so they act on the same area as the
    // first run.
    EXPECT_FLOAT_EQ(rec.runs[1].row(0), 0.0f);
    EXPECT_FLOAT_EQ(rec.runs[1].row(3), 0.0f);
    EXPECT_FLOAT_EQ(rec.runs[1].row(7), 1.0f);
    EXPECT_FLOAT_EQ(rec.runs[1].offset, 18.0f * sub);
    EXPECT_FLOAT_EQ(rec.runs[2].offset, 19.0f * sub);
    // 3D detail: q = (1.7 - 0 / 18) x 2; strength the larger detail slider.
    const float q = 1.7f * 2.0f;
    EXPECT_FLOAT_EQ(rec.runs[3].row(0), 0.6f);
    EXPECT_FLOAT_EQ(rec.runs[3].row(1), 1.0f / q);
    EXPECT_FLOAT_EQ(rec.runs[3].row(2), 1.0f); // the geometry in row 2
    EXPECT_FLOAT_EQ(rec.runs[3].offset, 20.0f * sub);
    EXPECT_FLOAT_EQ(rec.runs[4].offset, 21.0f * sub);
    EXPECT_FLOAT_EQ(rec.runs[5].row(1), 2.0f / q);
    EXPECT_FLOAT_EQ(rec.runs[5].offset, 22.0f * sub);
    EXPECT_FLOAT_EQ(rec.runs[7].row(1), 2.0f / q);
    // The last pass starts at 25 / 25 = 1.0, the very end of the entry's range.
    EXPECT_FLOAT_EQ(rec.runs[7].offset, 25.0f * sub);
    EXPECT_TRUE(rec.runs[7].download);
}

// Covers the three ways a denoise entry becomes runs: split in two at full size, a single run for
// a preview, and a number of iterations that depends on the sliders.
TEST(ChainProcess, SplitAndIterativeDenoise)
{
    RecordingExecutor rec;
    rec.forward = false;
    const std::vector<RGB48> source = makePicture(40, 30);
    auto denoise = [](const char* kernel, float strength, float quality) {
        SPPOperator e = entry(kernel, {strength, quality});
        // The curve goes in after the two sliders, which puts the blend in row 3.
        e.vParameters.insert(e.vParameters.begin() + 2, param(eSPLINE, {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1}));
        e.vParameters[3].pfValues[0] = 5.0f; // blend mode 5, opacity 70
        e.vParameters[3].pfValues[1] = 70.0f;
        return e;
    };
    CPostProcessing chain;
    chain.m_vOperators = {denoise("MP_calcPixelDeNoiseLumUHD", 0.6f, 0.4f)};
    prepare(source, 40, 30, false);
    chain.Process(40, 30, false);
    ASSERT_EQ(rec.kernels(), (std::vector<std::string>{"MP_calcPixelDeNoiseLumUHD", "MP_calcPixelDeNoiseLumHD"}));
    EXPECT_FLOAT_EQ(rec.runs[0].span, 0.75f);
    // The first half runs with blend mode 0 at full opacity and only the second half uses the
    // entry's own blend. Otherwise the entry's opacity of 70 would be applied twice.
    EXPECT_FLOAT_EQ(rec.runs[0].row(3, 0), 0.0f);
    EXPECT_FLOAT_EQ(rec.runs[0].row(3, 1), 100.0f);
    EXPECT_FALSE(rec.runs[0].download);
    EXPECT_FLOAT_EQ(rec.runs[1].offset, 0.75f);
    EXPECT_FLOAT_EQ(rec.runs[1].span, 0.25f);
    // The second half works with a third of the strength, about 0.2, and a quality raised towards
    // 1: 0.4 becomes 0.3 + 0.25 = 0.55, while 1.0 would stay 1.0.
    EXPECT_FLOAT_EQ(rec.runs[1].row(0), 0.6f * 0.33333f);
    EXPECT_FLOAT_EQ(rec.runs[1].row(1), 0.4f * 0.75f + 0.25f);
    EXPECT_FLOAT_EQ(rec.runs[1].row(3, 0), 5.0f);
    // Together with the missing download of the first half, this shows that the picture is not
    // transferred between the two runs.
    EXPECT_FALSE(rec.runs[1].upload);

    // A preview run runs the kernel once with the entry's own values.
    rec.runs.clear();
    chain.m_vOperators = {denoise("MP_calcPixelDeNoiseLumHD", 0.6f, 0.4f)};
    prepare(source, 40, 30, true);
    chain.Process(40, 30, true);
    ASSERT_EQ(rec.runs.size(), 1u);
    EXPECT_FLOAT_EQ(rec.runs[0].row(0), 0.6f);
    EXPECT_FLOAT_EQ(rec.runs[0].row(3, 0), 5.0f);

    // Iterations: strength 0.0005 once with its own blend; strength 1.0 and the
    // iteration slider at 1.0 200 times; strength 0.5, 180 times.
    struct Case {
        float strength, iterations;
        size_t runs;
    } cases[] = {{0.0005f, 1.0f, 1}, {1.0f, 1.0f, 200}, {0.5f, 1.0f, 180}, {0.5f, 0.0f, 1}};
    for (const Case& c : cases) {
        rec.runs.clear();
        SPPOperator e = entry("MP_calcPixelDeNoiseLumIterHD", {c.strength, 0.8f, c.iterations});
        // This kernel has three sliders, so the curve becomes row 3 and the blend row 4.
        e.vParameters.insert(e.vParameters.begin() + 3, param(eSPLINE, {0, 1, 1, 1}));
        e.vParameters[4].pfValues[0] = 7.0f;
        e.vParameters[4].pfValues[1] = 55.0f;
        chain.m_vOperators = {e};
        prepare(source, 40, 30, false);
        chain.Process(40, 30, false);
        // Fatal on purpose: the checks below index the runs and would read past the end if there
        // were too few.
        ASSERT_EQ(rec.runs.size(), c.runs) << c.strength;
        const SRun& last = rec.runs.back();
        EXPECT_FLOAT_EQ(last.row(4, 0), 7.0f);
        EXPECT_FLOAT_EQ(last.row(4, 1), 55.0f);
        EXPECT_TRUE(last.download);
        EXPECT_TRUE(rec.runs.front().upload);
        // Progress starts one step in, with one step more than there are runs: a single run starts
        // at 1/2, 200 runs at 1/201.
        EXPECT_FLOAT_EQ(rec.runs.front().offset, 1.0f / float(c.runs + 1));
        // With a single run the first is also the last and carries the entry's own blend, so the
        // neutral blend can be expected only when there are more.
        if (c.runs > 1) {
            EXPECT_FLOAT_EQ(rec.runs.front().row(4, 0), 0.0f);
            EXPECT_FLOAT_EQ(rec.runs.front().row(4, 1), 100.0f);
            EXPECT_FALSE(rec.runs.front().download);
            EXPECT_FALSE(rec.runs[1].upload);
            // The second run gets a slightly lower strength, for example 0.5 x 0.9659 = 0.483, and
            // half the quality, 0.8 becoming 0.4.
            EXPECT_FLOAT_EQ(rec.runs[1].row(0), c.strength * 0.9659f);
            EXPECT_FLOAT_EQ(rec.runs[1].row(1), 0.8f * 0.5f);
        }
    }
}

// The blend needs the picture as it was before the film type as well as before the tone mapper.
// Both therefore run ahead of it here, with forwarding left on so that they really change the
// picture.
TEST(ChainProcess, SourceBlendSeesThePictureBeforeEverything)
{
    EngineSwitches restore;
    MP_UI_SetFilmTypPrePost(0); // the film type before the chain
    RecordingExecutor rec;
    FakeDock dock;
    dock.filmType = 1;
    dock.filmIntensity = 1.0f;
    Chain::SFilmTypeRecord film;
    // Gives the film type something to do; its run is then looked for at the front of the recorded
    // list.
    film.brightness = 0.9f;
    dock.records[1] = film;
    CPostProcessing chain;
    chain.m_vOperators = {toneMapper("MP_calcPixelTMmeanlin", 0.01f, 0.6f), entry("MP_calcPixelOriginalBlend", {0.5f})};
    const std::vector<RGB48> source = makePicture(40, 30);
    prepare(source, 40, 30, true);
    chain.Process(40, 30, true);
    const SRun* blend = nullptr;
    for (const SRun& r : rec.runs)
        if (r.kernel == "MP_calcPixelOriginalBlend")
            blend = &r;
    ASSERT_NE(blend, nullptr);
    EXPECT_FALSE(blend->sourceIsPicture);
    // The recorder keeps a sum rather than the pixels, so the source is identified by its sum.
    EXPECT_EQ(blend->sourceSum, pictureSum(source));
    EXPECT_EQ(rec.runs.front().kernel, "MP_calcPixelBasicTools"); // the film type ran first
}

// 400 x 600 has 240,000 pixels and counts as small, while 500 x 500 with 250,000 does not. The
// longer side alone does not decide it, since the small picture has the longer one.
TEST(ChainProcess, SmallPicturesRunWithoutPanoramaModeAndGetItBack)
{
    EngineSwitches restore;
    RecordingExecutor rec;
    rec.forward = false;
    int seen = -1;
    // The mode has to be sampled during a run, because by the time Process returns it has been put
    // back. The initial -1 would reveal that no run took place.
    rec.beforeRun = [&](const SRun&) { seen = MP_UI_GetPanoramaMode(); };
    MP_UI_SetPanoramaMode(1);
    CPostProcessing chain;
    chain.m_vOperators = {entry("MP_calcPixelSepia", {0.5f})};
    const std::vector<RGB48> small = makePicture(400, 600);
    prepare(small, 400, 600, true);
    chain.Process(400, 600, true);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    const std::vector<RGB48> large = makePicture(500, 500);
    prepare(large, 500, 500, true);
    chain.Process(500, 500, true);
    EXPECT_EQ(seen, 1);
}

TEST(ChainProcess, LuminanceWeightViewShowsTheWeights)
{
    EngineSwitches restore;
    FakeDock dock;
    dock.luminanceView = true;
    float r, g, b;
    // The weights are not among the values EngineSwitches keeps, so they are saved here and
    // written back at the end of the test.
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    MP_UI_SetLuminanceWeights(1.0f, 0.0f, 0.0f);
    CPostProcessing chain;
    const std::vector<RGB48> source = makePicture(20, 10);
    prepare(source, 20, 10, true);
    chain.Process(20, 10, true);
    for (const RGB48& p : resultPicture(true)) {
        // The chain is empty, so the view alone makes the picture: weights of 1, 0, 0 give full
        // red at every pixel, whatever the source holds.
        ASSERT_EQ(p.r, 65535);
        ASSERT_EQ(p.g, 0);
        ASSERT_EQ(p.b, 0);
    }
    // With per-pixel luminance the view shows twice the per-pixel weights, whose
    // channels sum to 32767.
    MP_UI_SetLuminancePerPixel(0x100);
    std::vector<RGB48> weights(source.size());
    // Computes the expected weights directly from the source with the engine's own pre-pass, for
    // comparison with the view.
    MP_calcColorContrastPrePass(1.0f, reinterpret_cast<const uint16_t*>(source.data()),
                                reinterpret_cast<uint16_t*>(weights.data()), 20, 10, 6, 6);
    prepare(source, 20, 10, true);
    chain.Process(20, 10, true);
    const std::vector<RGB48> view = resultPicture(true);
    for (size_t k = 0; k < view.size(); ++k) {
        // Doubling cannot overflow 16 bits: a channel is at most 32767, which gives 65534.
        ASSERT_EQ(view[k].r, 2 * weights[k].r);
        ASSERT_EQ(view[k].g, 2 * weights[k].g);
        ASSERT_EQ(view[k].b, 2 * weights[k].b);
    }
    MP_UI_SetLuminanceWeights(r, g, b);
}

TEST(ChainProcess, StopRequestDuringAMainRunDrawsTheOverlay)
{
    EngineSwitches restore;
    RecordingExecutor rec;
    // The request comes from inside the run, after the start has cleared any earlier one, and so
    // is the one that stops it.
    rec.beforeRun = [](const SRun&) { MP_UI_SetAbort(1); };
    CPostProcessing chain;
    chain.m_vOperators = {toneMapper("MP_calcPixelTMmeanlin", 0.01f, 0.6f)};
    const std::vector<RGB48> source = makePicture(600, 400);
    prepare(source, 600, 400, false);
    MP_UI_SetAbort(1); // cleared by the run's start
    chain.Process(600, 400, false);
    // The request is used up by the run that it stopped, so it cannot stop the next one.
    EXPECT_EQ(MP_UI_GetAbort(), 0);
    EXPECT_EQ(MP_UI_GetCalculating(), 0);
    const std::vector<RGB48> out = resultPicture(false);
    // The first and last pixels are opposite corners; equal values there show that the overlay's
    // background reaches across the picture.
    EXPECT_EQ(out.front().r, 11822);
    EXPECT_EQ(out.back().b, 11822);
    // The text band below the middle holds brighter pixels.
    int bright = 0;
    for (int y = 214; y < 314; ++y)
        for (int x = 0; x < 600; ++x)
            bright += out[size_t(y) * 600 + x].g > 11822;
    // A lower bound out of the 60,000 pixels in the band, so the exact shape of the letters does
    // not matter.
    EXPECT_GT(bright, 100);
}

namespace {
// Stands in for the main window and counts the calls it gets. It registers itself when constructed
// and unregisters when destroyed, so it has to live for as long as a chain may run in the test.
struct FakeHost : public Chain::IChainHost {
    FakeHost() { Chain::SetChainHost(this); }
    ~FakeHost() override { Chain::SetChainHost(nullptr); }
    void mainRunStarted() override { ++started; }
    bool getStencilStrokes(Chain::SStencilStrokes* s) const override
    {
        s->count = 2;
        // Hands out pointers to this object's own arrays, not copies, so they are valid only while
        // the host exists.
        s->targetX = tx, s->targetY = ty, s->sourceX = sx, s->sourceY = sy, s->radius = r;
        return true;
    }
    void addStatisticValue(const char* key, int value) override
    {
        lastKey = key;
        lastValue = value;
    }
    void setRefreshPending() override { ++pending; }
    int started = 0, pending = 0, lastValue = -1;
    std::string lastKey;
    // All ten values differ, so a swapped array or index shows up in the recorded arguments.
    float tx[2] = {1, 2}, ty[2] = {3, 4}, sx[2] = {5, 6}, sy[2] = {7, 8}, r[2] = {9, 10};
};

// Global because the paint hook is a plain function and has nowhere else to keep what it saw.
std::vector<float> g_stencilArgs;
void recordStencil(int count, const float* tx, const float* ty, const float* r, const float* sx, const float* sy,
                   int w, int h, const RGB48* source, RGB48* destination)
{
    // Takes element 1 of each array to show that the second stroke arrives as well. The last value
    // is 1 when source and destination are the same buffer, meaning painting in place.
    g_stencilArgs = {float(count), tx[1], ty[1], r[1], sx[1], sy[1], float(w), float(h),
                     float(source == destination)};
}
} // namespace

TEST(ChainProcess, MainWindowStencilAndHSLBlendSteps)
{
    EngineSwitches restore;
    FakeHost host;
    FakeDock dock;
    Chain::SetStencilPaint(&recordStencil);
    MP_UI_SetStencilActive(1);
    CPostProcessing chain;
    const std::vector<RGB48> source = makePicture(40, 30);
    prepare(source, 40, 30, true);
    chain.Process(40, 30, true);
    EXPECT_EQ(host.started, 0); // preview runs leave the main window alone
    // Count 2, then the second stroke's target (2, 4), radius 10 and source (6, 8), the size 40 x
    // 30, and 1 for in place. The radius comes before the source, following the hook's parameter
    // order.
    EXPECT_EQ(g_stencilArgs, (std::vector<float>{2, 2, 4, 10, 6, 8, 40, 30, 1}));
    EXPECT_EQ(host.lastKey, "m_iHighestPPCalcTime");
    // The recording paint only notes its arguments, so the picture stays as it was even though the
    // stencil step ran.
    EXPECT_TRUE(samePicture(resultPicture(true), source)); // an empty chain, no blend
    MP_UI_SetStencilActive(0);
    Chain::SetStencilPaint(nullptr);
    // Emptied so that the check after the next run can show that the stencil step stays out when
    // it is switched off.
    g_stencilArgs.clear();

    // The HSL blend mixes the unprocessed colours back: a chain that turns the
    // picture into its negative keeps more of the original colour with the blend.
    InstallTestFronts(); // a negative front while the colour family is not built
    chain.m_vOperators = {entry("MP_calcPixelNegative", {})};
    prepare(source, 40, 30, false);
    chain.Process(40, 30, false);
    EXPECT_EQ(host.started, 1);
    EXPECT_TRUE(g_stencilArgs.empty());
    const std::vector<RGB48> plain = resultPicture(false);
    // Only the blend settings change between the two runs; chain and source are the same, so a
    // difference in the result comes from the blend.
    dock.hslAmount = 1.0f;
    dock.hslType = 1;
    prepare(source, 40, 30, false);
    chain.Process(40, 30, false);
    EXPECT_FALSE(samePicture(resultPicture(false), plain));
}

TEST(ChainProcess, StencilStepPaintsThroughTheEngineByDefault)
{
    // With no paint registered the chain hands the painter's strokes to the engine's
    // stencil paint, on its result in place.
    EngineSwitches restore;
    FakeHost host;
    FakeDock dock;
    // Only the first stroke is moved inside the picture; the second keeps its other default values
    // and is ruled out by its target alone.
    host.tx[0] = 0.3f, host.ty[0] = 0.5f, host.sx[0] = 0.7f, host.sy[0] = 0.5f, host.r[0] = 0.2f;
    host.tx[1] = 2.0f; // outside: skipped
    Chain::SetStencilPaint(nullptr);
    MP_UI_SetStencilActive(1);
    CPostProcessing chain;
    std::vector<RGB48> source = makePicture(40, 30);
    prepare(source, 40, 30, true);
    chain.Process(40, 30, true);
    MP_UI_SetStencilActive(0);
    // Paints the same strokes straight onto the test's own copy to get the expected picture. This
    // has to come after prepare(), which must be given the unpainted source.
    MP_StencilPaint(2, host.tx, host.ty, host.r, host.sx, host.sy, 40, 30, source.data(), source.data());
    EXPECT_TRUE(samePicture(resultPicture(true), source));
    // The source has been painted by now, so the comparison needs a newly made picture, which
    // relies on makePicture giving the same pixels for the same size.
    EXPECT_FALSE(samePicture(resultPicture(true), makePicture(40, 30)));
}

TEST(ChainProcess, ARunCountsAsBusyForTimerWork)
{
    RecordingExecutor rec;
    rec.forward = false;
    bool busy = false;
    // Sampled from inside the run; the checks before and after Process show that the busy state
    // begins and ends with it.
    rec.beforeRun = [&](const SRun&) { busy = HDRBusyGuard::isBusy(); };
    CPostProcessing chain;
    chain.m_vOperators = {entry("MP_calcPixelSepia", {0.5f})};
    const std::vector<RGB48> source = makePicture(20, 10);
    prepare(source, 20, 10, true);
    ASSERT_FALSE(HDRBusyGuard::isBusy());
    chain.Process(20, 10, true);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(HDRBusyGuard::isBusy());
}

TEST(ChainProcess, StructureViewSkipsBothOptimizersAndReportsNeitherStage)
{
    // The optimizers' stages (12 and 13) reach 1.0 only when the optimizers ran; with
    // the structure view on, neither runs and neither stage moves.
    EngineSwitches restore;
    RecordingExecutor rec;
    rec.forward = false;
    const std::vector<RGB48> picture = makePicture(64, 48);
    for (bool structure : {false, true}) {
        // Declared outside the inner block so that the recorded values outlive the progress
        // object, which is gone by the time they are examined.
        std::vector<std::pair<int, float>> fractions;
        {
            HDRProgressThread scope(3, 100000);
            for (int stage : {5, 12, 13})
                HDRProgressThread::registerStage(stage, false);
            // A direct connection calls the lambda at once in the emitting thread. No event loop
            // runs here, so queued messages would not be delivered in time for the checks.
            QObject::connect(
                &scope, &HDRProgressThread::sendMessage, &scope,
                [&](SMessage m, f32) {
                    // Messages with a negative fraction carry no progress and are left out.
                    if (m.fProgress >= 0.0f)
                        fractions.emplace_back(m.iStage, m.fProgress);
                },
                Qt::DirectConnection);
            CPostProcessing chain;
            chain.m_vOperators = {entry("MP_calcPixelSepia", {0.5f})};
            chain.m_bShowStructure = structure;
            prepare(picture, 64, 48, false);
            chain.Process(64, 48, false);
            scope.finish();
        }
        auto reached = [&](int stage) {
            for (const auto& [s, f] : fractions)
                if (s == stage && f == 1.0f)
                    return true;
            return false;
        };
        // Stage 5 has to finish in both cases. This shows that progress was being reported, so
        // silence from 12 and 13 means that the optimizers did not run.
        EXPECT_TRUE(reached(5)) << structure;
        EXPECT_EQ(reached(12), !structure);
        EXPECT_EQ(reached(13), !structure);
    }
}
