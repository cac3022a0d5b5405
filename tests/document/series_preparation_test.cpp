// The pre-processing of a series: the order and settings of alignment, exposure
// optimisation and deghosting, the synthetic exposures; and the series' naming and
// similarity answers.
#include "document/exposure_series.h"

#include "doc_test_util.h"
#include "fake_hdr.h"
#include "recording_executor.h"

#include <cmath>
#include <memory>

using namespace Document;

namespace {

// Fills picture and preview with one grey, the preview at half size. The level must lie in 0 to 1
// to fit 16 bits: 0.4 becomes 26214. The caller gets a raw pointer and either adds it to a series
// or wraps it in a unique_ptr.
CExposure* Grey(int w, int h, float level, const QString& name = "x.jpg")
{
    auto* e = new CExposure;
    e->m_iWidth = w;
    e->m_iHeight = h;
    e->m_iWidthPrev = w / 2;
    e->m_iHeightPrev = h / 2;
    EXPECT_TRUE(e->AllocateBuffers());
    const uint16_t v = uint16_t(level * 65535.0f);
    for (int i = 0; i < w * h; ++i)
        e->m_pImage[i] = RGB48{v, v, v};
    for (int i = 0; i < (w / 2) * (h / 2); ++i)
        e->m_pImagePrev[i] = RGB48{v, v, v};
    // Measured from the filled pixels instead of copied from level, so the expected values rest on
    // the engine's own luminance.
    e->m_fAvgLuminance = MP_UI_GetAverageLuminance(float(w), float(h), reinterpret_cast<const uint16_t*>(e->m_pImage));
    e->SetFilePath("/shots/" + name);
    e->m_bExifLoaded = true;
    return e;
}

// The host, the fake and the executor are members, so they are in place before a test body builds
// its series and are destroyed only after the body's locals and TearDown.
class SeriesPreparationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // These settings outlive the fixture; left changed, they would carry over into the next
        // test.
        SetRawDevelopmentSettings(SRawDevelopmentSettings());
        MP_UI_SetLogOutput(0);
    }
    TestHost m_host;
    FakeHdr m_hdr;
    RecordingExecutor m_exec;
};

} // namespace

TEST_F(SeriesPreparationTest, OptimizeLatitudeSpreadsTheLuminances)
{
    MessageRecorder rec;
    CExposureSeries s(true);
    for (float l : {0.40f, 0.45f, 0.48f})
        s.AddBatchExposure(Grey(600, 500, l));
    s.OptimizeLatitude();
    ASSERT_EQ(m_hdr.adjusts.size(), 3u);
    // Sorting by the first value, the measured luminance, puts the darkest at index 0 and the
    // brightest at 2, whatever order the adjustments arrived in.
    std::sort(m_hdr.adjusts.begin(), m_hdr.adjusts.end());
    // The range under 0.1 is widened to min^(5/3) and max^0.6; the targets follow the
    // engine's latitude exponent from the darkest to the brightest.
    const float e = MP_UI_GetLatitudeExponent();
    // The measured range is 0.48 - 0.40 = 0.08, below 0.1, so it is widened: 0.40^(5/3) is about
    // 0.217 and 0.48^0.6 about 0.644.
    const float mn = std::pow(m_hdr.adjusts[0].first, 1.6666666f), mx = std::pow(m_hdr.adjusts[2].first, 0.6f);
    EXPECT_NEAR(mn, 0.217f, 0.002f);
    EXPECT_NEAR(mx, 0.644f, 0.002f);
    EXPECT_FLOAT_EQ(m_hdr.adjusts[0].second, mn);
    // The 0.5 is the middle exposure's rank among three, not its place in the luminance range,
    // which would be (0.45 - 0.40) / 0.08 = 0.625.
    EXPECT_FLOAT_EQ(m_hdr.adjusts[1].second, mn + (mx - mn) * std::pow(0.5f, e));
    EXPECT_FLOAT_EQ(m_hdr.adjusts[2].second, mx);
    // The fixed number holds only for an exponent of 1.7: 0.5^1.7 is about 0.308, and 0.217 +
    // 0.427 x 0.308 gives about 0.349.
    if (std::fabs(e - 1.7f) < 1e-6f) {
        EXPECT_NEAR(m_hdr.adjusts[1].second, 0.349f, 0.002f);
    }
    EXPECT_TRUE(rec.contains("Belichtungsreihen Optimierung abgeschlossen"));
    // Two exposures: measured, but no job.
    CExposureSeries two(true);
    two.AddBatchExposure(Grey(600, 500, 0.3f));
    two.AddBatchExposure(Grey(600, 500, 0.6f));
    // Drops the three adjustments of the first series, which would otherwise fail the empty check.
    m_hdr.adjusts.clear();
    two.OptimizeLatitude();
    EXPECT_TRUE(m_hdr.adjusts.empty());
}

TEST_F(SeriesPreparationTest, PreProcessRunsInItsOrderWithRemappedSliders)
{
    MessageRecorder rec;
    struct Case {
        float radius, precision;
        float expectRadius, expectPrecision;
    };
    // The first case has both sliders below 0.5, and its expected values fit 0.2 + 0.6x: 0.1 gives
    // 0.26 and 0.25 gives 0.35. The second case has values from 0.5 up, which arrive unchanged.
    for (const Case c : {Case{0.1f, 0.25f, 0.26f, 0.35f}, Case{0.7f, 0.5f, 0.7f, 0.5f}}) {
        CExposureSeries s(true);
        s.AddBatchExposure(Grey(600, 500, 0.2f, "a.jpg"));
        s.AddBatchExposure(Grey(600, 500, 0.5f, "b.jpg"));
        s.UpdateMaster();
        SRawDevelopmentSettings set;
        set.bAlignment = true;
        set.bAlignDisplacement = true;
        set.fAlignSearchRadius = c.radius;
        set.fAlignPrecision = c.precision;
        set.bDeGhost = true;
        set.fDeGhost = 0.0f;
        SetRawDevelopmentSettings(set);
        // The fake is shared by both rounds, so its lists are emptied here; the size checks below
        // would otherwise count the earlier round too.
        m_hdr.scrolls.clear();
        m_hdr.deghostStrengths.clear();
        m_hdr.blurRadii.clear();
        m_hdr.deghostResult = 1;
        s.PreProcess(nullptr);
        ASSERT_EQ(m_hdr.scrolls.size(), 1u);
        // The recorded pair holds the precision first and the radius second, the reverse of the
        // order in Case.
        EXPECT_FLOAT_EQ(m_hdr.scrolls[0].first, c.expectPrecision);
        EXPECT_FLOAT_EQ(m_hdr.scrolls[0].second, c.expectRadius);
        // Deghosting ran after the alignment with the strength 0: blur radius
        // 0.24 x the longer side - 1 at each size.
        ASSERT_EQ(m_hdr.deghostStrengths.size(), 1u);
        ASSERT_EQ(m_hdr.blurRadii.size(), 2u);
        // Once sorted, the preview's radius comes first and the full picture's second: 300 x 0.24
        // - 1 = 71 and 600 x 0.24 - 1 = 143.
        std::sort(m_hdr.blurRadii.begin(), m_hdr.blurRadii.end());
        EXPECT_FLOAT_EQ(m_hdr.blurRadii[1], 600.0f * 0.5f * 0.48f - 1.0f);
        EXPECT_FLOAT_EQ(m_hdr.blurRadii[0], 300.0f * 0.5f * 0.48f - 1.0f);
        // With an exposure given nothing is deghosted.
        m_hdr.deghostStrengths.clear();
        s.PreProcess(s.m_vecExposures[0]);
        EXPECT_TRUE(m_hdr.deghostStrengths.empty());
        EXPECT_TRUE(rec.contains("b.jpg erreichte keine Verbesserung") ||
                    rec.contains("a.jpg erreichte keine Verbesserung"));
    }
    // Strength 1: 0.02 x 0.48 x side - 1.
    CExposureSeries s(true);
    s.AddBatchExposure(Grey(600, 500, 0.2f));
    s.AddBatchExposure(Grey(600, 500, 0.5f));
    s.UpdateMaster();
    m_hdr.blurRadii.clear();
    s.AutoDeGhost(1.0f);
    ASSERT_EQ(m_hdr.blurRadii.size(), 2u);
    // The larger radius belongs to the full picture: 600 x 0.0096 - 1 = 4.76, against 143 at
    // strength 0, so a higher strength means a smaller blur. The tolerance absorbs float rounding.
    EXPECT_NEAR(std::max(m_hdr.blurRadii[0], m_hdr.blurRadii[1]), 600.0f * 0.02f * 0.48f - 1.0f, 1e-4f);
}

TEST_F(SeriesPreparationTest, LoneMasterIsReExposedAndRestoredExactly)
{
    MessageRecorder rec;
    CExposureSeries s(true);
    CExposure* e = Grey(600, 500, 0.3f);
    // One pixel that differs from the grey and does not divide evenly by three. Undoing the
    // re-exposure by arithmetic would turn green 23456 into 7818 and then 23454, so only a
    // restored copy passes the check below.
    e->m_pImage[77] = RGB48{12345, 23456, 34567};
    s.AddBatchExposure(e);
    s.UpdateMaster();
    // A re-exposure that really changes the picture, so a lossy round trip would show.
    class Brighten : public RecordingExecutor {
    public:
        // Its base constructor replaces the fixture's executor, so the runs land in this object
        // and not in m_exec. The base call records the run, then every channel is divided by
        // three, whatever the kernel or its parameters.
        int executeKernel(const char* k, int w, int h, const RGB48* src, RGB48* dst, int a, int b, MP_Params* p,
                          int st, float o, float sp, bool u, bool d) override
        {
            RecordingExecutor::executeKernel(k, w, h, src, dst, a, b, p, st, o, sp, u, d);
            for (int i = 0; i < w * h; ++i)
                dst[i] = RGB48{uint16_t(src[i].r / 3), uint16_t(src[i].g / 3), uint16_t(src[i].b / 3)};
            return 0;
        }
    } exec;
    s.Align(2, true, false, false, false, false, 0.5f, 0.5f, false, 0, false, nullptr);
    ASSERT_EQ(exec.count("MP_calcPixelReExposePicture"), 1);
    EXPECT_FLOAT_EQ(exec.runs[0].params.p[0][0], 0.5f);
    // The target exposure is one minus the luminance, so a picture at 0.3 is re-exposed to about
    // 0.7.
    EXPECT_NEAR(exec.runs[0].params.p[1][0], 1.0f - e->m_fAvgLuminance, 0.02f);
    // A lone master has no second picture to be aligned with, so the fake sees no scroll.
    EXPECT_TRUE(m_hdr.scrolls.empty());
    EXPECT_EQ(e->m_pImage[77].g, 23456);
    EXPECT_EQ(e->m_pImage[78].g, uint16_t(0.3f * 65535.0f));
    EXPECT_TRUE(rec.contains("Masterbild wird wieder hergestellt"));
}

TEST_F(SeriesPreparationTest, SyntheticExposures)
{
    CExposureSeries s(true);
    CExposure* master = Grey(600, 500, 0.4f);
    s.AddBatchExposure(master);
    s.UpdateMaster();
    // The master cannot become synthetic; a full series takes no new one.
    EXPECT_TRUE(s.SetSyntheticExposure(master, 0.7f, true, false));
    // The call returns true even though nothing became synthetic, so the flag here and the count
    // below are what show the refusal.
    EXPECT_FALSE(master->m_bSynthetic);
    EXPECT_TRUE(s.SetSyntheticExposure(nullptr, 0.7f, true, false));
    EXPECT_EQ(s.GetExposureCount(), 1);
    // A copy of the master at an exposure value, rebuilt from the master by kernel.
    CExposure copy;
    // Emptied so that run 0 below is the first one started by SyntheticFromMaster.
    m_exec.runs.clear();
    // The copy starts out empty and takes its size from the master. The recording executor writes
    // no pixels, so the checks cover the flag, the size and the kernel parameters, not the
    // picture.
    ASSERT_TRUE(copy.SyntheticFromMaster(master, 0.8f));
    EXPECT_TRUE(copy.m_bSynthetic);
    EXPECT_FLOAT_EQ(copy.m_fExposureValue, 0.8f);
    EXPECT_EQ(copy.m_iWidth, 600);
    ASSERT_EQ(m_exec.count("MP_calcPixelReExposePicture"), 1);
    EXPECT_FLOAT_EQ(m_exec.runs[0].params.p[0][0], 0.5f);
    EXPECT_FLOAT_EQ(m_exec.runs[0].params.p[1][0], 0.8f);
    EXPECT_EQ(m_exec.runs[0].width, 600); // full pictures outside preview mode
    // Without a master and without a file it cannot turn back.
    CExposure fileless;
    EXPECT_FALSE(fileless.SyntheticFromMaster(nullptr, -1.0f));
}

TEST(SeriesNaming, DefaultOutputNames)
{
    TestHost host;
    struct Case {
        std::vector<QString> names;
        QString importApp;
        int maxLength;
        QString expected;
    };
    // The first name is kept whole and later ones add only what follows the common start, so
    // IMG_0002 adds 2. Names are put in order first, and Lightroom reverses that order. The
    // maximum length does not bound the whole result: IMG_0001_2 fills the 10 characters, and the
    // last part still follows after underscores. Only the last extension is dropped, hence
    // sunset.final.
    const Case cases[] = {
        {{"IMG_0001.CR2", "IMG_0002.CR2", "IMG_0003.CR2"}, "", 100, "IMG_0001_2_3"},
        {{"IMG_0003.CR2", "IMG_0001.CR2", "IMG_0002.CR2"}, "", 10, "IMG_0001_2___3"},
        {{"a.jpg", "b.jpg"}, "Lightroom", 100, "b_a"},
        {{"a.jpg", "b.jpg"}, "Bridge", 100, "a_b"},
        {{"sunset.final.tif"}, "", 100, "sunset.final"},
        {{"Abc.jpg", "abd.jpg"}, "", 100, "Abc_abd"}, // the common start is compared exactly
    };
    for (const Case& c : cases) {
        host.importApp = c.importApp;
        CExposureSeries s(true);
        for (const QString& n : c.names) {
            auto* e = new CExposure;
            // The folder has to be dropped from a path with backslashes too, whatever separator
            // the platform uses.
            e->SetFilePath("C:\\shots\\" + n);
            s.m_vecExposures.append(e);
        }
        EXPECT_EQ(s.GetDefaultOutputName(c.maxLength), c.expected) << c.expected.toStdString();
    }
    // A synthetic exposure gives no name; a series without a file exposure none at all.
    CExposureSeries none(true);
    auto* synthetic = new CExposure;
    synthetic->m_bSynthetic = true;
    synthetic->SetFilePath("/x/s.jpg");
    none.m_vecExposures.append(synthetic);
    EXPECT_EQ(none.GetDefaultOutputName(100), QString());
}

TEST(SeriesNaming, CameraNames)
{
    struct Case {
        QString make, model;
        int iso;
        bool filter;
        QString expected;
    };
    // The make is trimmed and recapitalised, loses words such as CORPORATION or MOBILE, and is not
    // repeated when the model already starts with it. The ISO is added only when positive, and not
    // to Unknown. With the filter on, the Greek letter becomes an underscore. The 25 characters
    // kept of the long model include the trailing space.
    const Case cases[] = {
        {"NIKON CORPORATION", "NIKON D800", 100, false, "Nikon D800 - ISO 100"},
        {"Canon", "Canon EOS 5D Mark III", -1, false, "Canon EOS 5D Mark III"},
        {"", "", 200, false, "Unknown"},
        {"  SONY ERICSSON MOBILE ", "K800i", 0, false, "Sony Ericsson K800i"},
        {"Leica", "M\u03B1 (Typ 240)", 400, true, "Leica M_ (Typ 240) - ISO 400"},
        {"OLYMPUS IMAGING CORP.", "E-M5 Mark II with a very long model name", 0, false,
         "Olympus E-M5 Mark II with a very "}, // the model cut to 25 characters
    };
    for (const Case& c : cases) {
        CExposureSeries s(true);
        auto* e = new CExposure;
        e->m_strMake = c.make;
        e->m_strModel = c.model;
        e->m_iISO = c.iso;
        // The name is taken from the master. The series below has make and model but no master,
        // and so answers Unknown.
        e->m_bMaster = true;
        s.m_vecExposures.append(e);
        EXPECT_EQ(s.GetCameraName(c.filter), c.expected) << c.expected.toStdString();
    }
    CExposureSeries noMaster(true);
    auto* e = new CExposure;
    e->m_strMake = "Canon";
    e->m_strModel = "EOS";
    noMaster.m_vecExposures.append(e);
    EXPECT_EQ(noMaster.GetCameraName(false), "Unknown");
}

TEST(SeriesNaming, Similarity)
{
    TestHost host;
    FakeHdr hdr;
    // The picture match is fixed at 0.8, so any other score below comes from the capture time, the
    // extension or the size.
    hdr.match = 0.8f;
    CExposureSeries s(true);
    for (int i = 0; i < 3; ++i) {
        CExposure* e = Grey(600, 500, 0.2f + 0.2f * i, "IMG.jpg");
        e->m_iTimeStamp = 10000 + 10 * i;
        s.AddBatchExposure(e);
    }
    // The candidate is compared but never added to a series, so the test keeps ownership of it.
    std::unique_ptr<CExposure> candidate(Grey(600, 500, 0.5f, "new.jpg"));
    candidate->m_iTimeStamp = 10020;
    // 10020 is the capture time of the last exposure, so time takes nothing off and the bare match
    // remains.
    EXPECT_FLOAT_EQ(s.CalcSimilarity(candidate.get()), 0.8f);
    candidate->m_iTimeStamp = 10000 - 600; // 600 s before the earliest: t = 0.5
    // The time factor enters as its square root: sqrt(0.5) x 0.8 is about 0.566.
    EXPECT_FLOAT_EQ(s.CalcSimilarity(candidate.get()), std::sqrt(0.5f) * 0.8f);
    candidate->m_iTimeStamp = 10020 + 5000; // long after: t = 0
    EXPECT_FLOAT_EQ(s.CalcSimilarity(candidate.get()), 0.0f);
    // The time is replaced before the extension is tested, because 15020 already scored 0 and
    // would hide the extension's effect.
    candidate->m_iTimeStamp = -1;
    candidate->SetFilePath("/x/new.JPG"); // another extension (case counts)
    EXPECT_FLOAT_EQ(s.CalcSimilarity(candidate.get()), 0.0f);
    // Width 640 against the series' 600, with the same height and extension: a different size
    // alone rules a picture out.
    std::unique_ptr<CExposure> other(Grey(640, 500, 0.5f, "o.jpg"));
    EXPECT_FLOAT_EQ(s.CalcSimilarity(other.get()), 0.0f);
    // A series of two ignores capture times.
    CExposureSeries two(true);
    two.AddBatchExposure(Grey(600, 500, 0.3f, "a.jpg"));
    two.AddBatchExposure(Grey(600, 500, 0.6f, "b.jpg"));
    // Back to the lower-case extension of a.jpg and b.jpg; the .JPG from above would score 0
    // again.
    candidate->SetFilePath("/x/c.jpg");
    candidate->m_iTimeStamp = 1;
    EXPECT_FLOAT_EQ(two.CalcSimilarity(candidate.get()), 0.8f);
}
