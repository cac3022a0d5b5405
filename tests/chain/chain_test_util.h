/*
 * Gives chain tests a running engine and doubles for the two interfaces the chain calls out to,
 * the kernel executor and the post-processing dock. Each double installs itself when built and
 * sets the global pointer back to null when destroyed, so a test should keep just one of each
 * alive, for as long as the chain runs. A test builds a picture and a list of entries, lets the
 * chain run, and then reads the recorded runs, the dock's fields or the result buffers. The
 * comparison helpers at the end work on exact bits, without tolerance.
 */
#pragma once
// Shared helpers of the chain tests: the engine started once with the operator
// fronts, a recording kernel executor in front of the compute back end, a dock
// double, and small pictures and chain entries.

#include "chain/chain_host.h"
#include "chain/post_processing.h"
#include "document/engine_services.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"

#include <FreeImage.h>
#include <QMap>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

// GoogleTest runs SetUp once before the first test and TearDown once after the last, so the tests
// share one engine and whatever state they leave in it.
class ChainEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        FreeImage_Initialise(FALSE);
        MP_RegisterOperators();
        MP_UI_Init("./textures/", 8);
    }
    void TearDown() override
    {
        // The result buffers are reached through static calls and outlive the single tests, so
        // they are released here, before the engine shuts down.
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
    }
};
// An inline variable is one object across all source files that include this header, so the
// environment is registered once. GoogleTest takes ownership of the pointer; it must not be
// deleted here.
inline ::testing::Environment* const g_chainEnvironment =
    ::testing::AddGlobalTestEnvironment(new ChainEnvironment);

// One kernel run as the chain asked for it.
struct SRun {
    std::string kernel;
    // Copied by value, so a record keeps the numbers of its own run even if the chain reuses the
    // parameter block for the next one.
    float rows[MP_PARAM_ROWS][16];
    float lummin, lummax, scale;
    int stage;
    float offset, span;
    bool upload, download;
    // True when source and destination are the same pointer, which means the kernel was asked to
    // work in place.
    bool sourceIsPicture;
    uint64_t sourceSum; // sum of the source's samples
    int result;
    float row(int r, int i = 0) const { return rows[r][i]; }
};

// Records every run and hands it on to the compute back end (unless told not to).
class RecordingExecutor : public Document::IKernelExecutor {
public:
    RecordingExecutor() { Chain::SetKernelExecutor(this); }
    ~RecordingExecutor() override { Chain::SetKernelExecutor(nullptr); }
    // Notes the arguments first, then calls the hook, then runs the kernel, and appends the record
    // last. Failed runs are recorded too, with their result code, and the caller gets that same
    // code.
    int executeKernel(const char* kernel, int width, int height, const RGB48* source, RGB48* destination,
                      int sourceBytes, int destinationBytes, MP_Params* params, int stage, float offset, float span,
                      bool upload, bool download) override
    {
        SRun r{};
        r.kernel = kernel;
        for (int k = 0; k < MP_PARAM_ROWS; ++k)
            std::memcpy(r.rows[k], params->p[k], sizeof(r.rows[k]));
        r.lummin = params->lummin;
        r.lummax = params->lummax;
        r.scale = params->previewscalingfactor;
        r.stage = stage;
        r.offset = offset;
        r.span = span;
        r.upload = upload;
        r.download = download;
        r.sourceIsPicture = source == destination;
        r.sourceSum = 0;
        // The sum has to be taken before the run, since a run in place overwrites its source. The
        // source must hold width times height pixels; the casts keep the count and the sum out of
        // int range limits.
        for (size_t k = 0; k < size_t(width) * height; ++k)
            r.sourceSum += uint64_t(source[k].r) + source[k].g + source[k].b;
        // At this point result is still 0 and the run is not yet in runs, so during the third run
        // the hook finds two earlier records there.
        if (beforeRun)
            beforeRun(r);
        // With forward off nothing is computed: the destination stays as it was and the chain is
        // told the run succeeded.
        r.result = forward ? Document::EngineKernelExecutor()->executeKernel(kernel, width, height, source,
                                                                               destination, sourceBytes,
                                                                               destinationBytes, params, stage,
                                                                               offset, span, upload, download)
                           : MP_SUCCESS;
        runs.push_back(r);
        return r.result;
    }
    // Kernel names in the order they were run, repeats included, ready to compare with an expected
    // list.
    std::vector<std::string> kernels() const
    {
        std::vector<std::string> k;
        for (const SRun& r : runs)
            k.push_back(r.kernel);
        return k;
    }
    bool forward = true;
    std::vector<SRun> runs;
    std::function<void(const SRun&)> beforeRun;
};

// The post-processing dock as the tests set it.
class FakeDock : public Chain::IPostProcessingDock {
public:
    FakeDock() { Chain::SetPostProcessingDock(this); }
    ~FakeDock() override { Chain::SetPostProcessingDock(nullptr); }
    // Kernels count as available unless a test lists them in unavailable.
    bool isKernelAvailable(const QString& kernel) const override { return !unavailable.contains(kernel); }
    int getFilmTypeId() const override { return filmType; }
    float getFilmIntensity() const override { return filmIntensity; }
    float getFilmGrain() const override { return filmGrain; }
    bool getFilmTypeRecord(int id, Chain::SFilmTypeRecord* record) const override
    {
        // QMap::value would hand back a default-built record for an unknown id, so the id is
        // checked first; on false the caller's record is left untouched.
        if (!records.contains(id))
            return false;
        *record = records.value(id);
        return true;
    }
    float getHSLBlendAmount() const override { return hslAmount; }
    int getHSLBlendType() const override { return hslType; }
    int getColorTonesType() const override { return toneType; }
    float getColorTonesOpacity() const override { return toneOpacity; }
    float getColorTonesSaturation() const override { return toneSaturation; }
    void getColorTonesColors(float* r1, float* g1, float* b1, float* r2, float* g2, float* b2) const override
    {
        *r1 = tone1[0], *g1 = tone1[1], *b1 = tone1[2];
        *r2 = tone2[0], *g2 = tone2[1], *b2 = tone2[2];
    }
    bool isLuminanceViewOn() const override { return luminanceView; }
    bool isOptimizerOn(Chain::EOptimizerTool tool) const override { return optimizerOn[tool]; }
    float getOptimizerTrend(Chain::EOptimizerTool tool) const override { return trend[tool]; }
    int getOptimizationType() const override { return optimizationType; }
    // Keeps the last optimum per tool and counts the calls, so a test can tell a repeated report
    // from a single one.
    void setOptimizerOptimum(Chain::EOptimizerTool tool, float optimum) override
    {
        optimum_[tool] = optimum;
        ++optimumCalls;
    }

    QStringList unavailable;
    int filmType = 0;
    float filmIntensity = 0.0f, filmGrain = 0.0f;
    QMap<int, Chain::SFilmTypeRecord> records;
    float hslAmount = 0.0f;
    int hslType = 0;
    int toneType = 0;
    float toneOpacity = 1.0f, toneSaturation = 1.0f;
    float tone1[3] = {1, 0, 0}, tone2[3] = {0, 0, 1};
    bool luminanceView = false;
    bool optimizerOn[Chain::eOPT_TOOLS] = {};
    float trend[Chain::eOPT_TOOLS] = {};
    int optimizationType = 0;
    // -1 shows that no optimum was reported for a tool. The list has five values; if eOPT_TOOLS
    // grew, further elements would start at 0 unless the list grew too.
    float optimum_[Chain::eOPT_TOOLS] = {-1, -1, -1, -1, -1};
    int optimumCalls = 0;
};

// A smooth colourful picture with texture.
inline std::vector<RGB48> makePicture(int w, int h)
{
    std::vector<RGB48> pic(size_t(w) * h);
    // The fixed start value makes the picture depend on w and h alone, so two calls with the same
    // size give identical pixels.
    uint32_t state = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            // Eleven bits give 0 to 2047, shifted to -1024 to 1023. The same noise goes into all
            // three channels of a pixel, and the clamp keeps the sum within 16 bits.
            const int noise = int((state >> 16) & 2047) - 1024;
            auto c = [&](int v) { return uint16_t(std::clamp(v + noise, 0, 65535)); };
            // Red rises from left to right up to 60000, green from top to bottom from 5000 to
            // 55000, and blue alternates in squares of 4 by 4 pixels. With w = 5, x = 2 gives red
            // 60000 * 2 / 4 = 30000 before noise. std::max avoids a division by zero for a single
            // row or column.
            pic[size_t(y) * w + x] = RGB48{c(60000 * x / std::max(1, w - 1)), c(50000 * y / std::max(1, h - 1) + 5000),
                                           c(((x / 4 + y / 4) % 2) ? 45000 : 15000)};
        }
    return pic;
}

// A parameter of one kind with its first values.
inline SPPParameter param(int kind, std::initializer_list<float> values = {})
{
    SPPParameter p;
    p.eType = kind;
    // Values fill the front of pfValues and the rest keep their defaults. The caller must not pass
    // more values than pfValues holds.
    int i = 0;
    for (float v : values)
        p.pfValues[i++] = v;
    return p;
}

// A tone-mapper entry: rows 0..4 sliders, 5 masking spline, 6 blend, 7 geometry.
inline SPPOperator toneMapper(const char* kernel, float radius, float strength, float compression = 0.5f)
{
    SPPOperator e;
    e.strKernel = kernel;
    // The id is derived from the kernel name, so the name has to be set first.
    e.uiId = PP_KernelId(e.strKernel);
    e.eType = eTYPE_TONEMAPPING;
    // The position in vParameters is the row number, so the order of these appends must not
    // change.
    e.vParameters.append(param(eSLIDER, {radius}));
    e.vParameters.append(param(eSLIDER, {strength}));
    e.vParameters.append(param(eSLIDER, {compression}));
    e.vParameters.append(param(eSLIDER, {0.3f}));
    e.vParameters.append(param(eSLIDER, {0.6f}));
    // Six pairs of x and y with y at 1 throughout, which makes a flat curve.
    e.vParameters.append(param(eSPLINE, {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1}));
    e.vParameters.append(param(eCOMBO, {0, 100}));
    e.vParameters.append(param(eGEO));
    return e;
}

// An entry of any kernel with sliders and the closing blend and geometry.
inline SPPOperator entry(const char* kernel, std::initializer_list<float> sliders)
{
    // eType keeps its default here, unlike in toneMapper. Blend and geometry follow the sliders,
    // so with two sliders they sit at 2 and 3.
    SPPOperator e;
    e.strKernel = kernel;
    e.uiId = PP_KernelId(e.strKernel);
    for (float v : sliders)
        e.vParameters.append(param(eSLIDER, {v}));
    e.vParameters.append(param(eCOMBO, {0, 100}));
    e.vParameters.append(param(eGEO));
    return e;
}

// The picture of a result buffer as a vector.
inline std::vector<RGB48> resultPicture(bool preview)
{
    const QSize s = preview ? CPostProcessing::GetPreviewResultSize() : CPostProcessing::GetResultSize();
    const RGB48* p = preview ? CPostProcessing::GetPreviewResultBuffer() : CPostProcessing::GetResultBuffer();
    // Returns a copy, so a result can still be compared after a later run has overwritten the
    // buffer.
    return std::vector<RGB48>(p, p + size_t(s.width()) * s.height());
}

// Adds up samples the same way as SRun::sourceSum, so the two can be compared directly. The order
// of pixels does not count. 64 bits are needed: a white pixel adds 196605, and 32 bits would
// overflow after 21845 of them.
inline uint64_t pictureSum(const std::vector<RGB48>& p)
{
    uint64_t s = 0;
    for (const RGB48& c : p)
        s += uint64_t(c.r) + c.g + c.b;
    return s;
}

// The size check comes first so that memcmp stays inside both vectors. Only the pixel count is
// compared, so 2 by 8 and 4 by 4 pass as the same size.
inline bool samePicture(const std::vector<RGB48>& a, const std::vector<RGB48>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(RGB48)) == 0;
}

// Where two chains first differ, for failure messages ("" when equal).
inline std::string firstDifference(const QVector<SPPOperator>& a, const QVector<SPPOperator>& b)
{
    // Equal counts are settled first, here and again for the parameters, so that one index is
    // valid in both chains.
    if (a.size() != b.size())
        return "entry count " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    for (int i = 0; i < a.size(); ++i) {
        const SPPOperator &x = a[i], &y = b[i];
        const std::string at = "entry " + std::to_string(i) + ": ";
        if (x.strKernel != y.strKernel || x.uiId != y.uiId || x.eType != y.eType || x.bActive != y.bActive ||
            x.iprecalcSmooth != y.iprecalcSmooth || x.bReadBWPoint != y.bReadBWPoint || x.bCalcBW != y.bCalcBW ||
            x.bCalcGradation != y.bCalcGradation || x.bPano != y.bPano || x.strName != y.strName)
            return at + "members";
        if (x.vParameters.size() != y.vParameters.size())
            return at + "parameter count " + std::to_string(x.vParameters.size()) + " vs " +
                   std::to_string(y.vParameters.size());
        for (int j = 0; j < x.vParameters.size(); ++j) {
            if (x.vParameters[j].eType != y.vParameters[j].eType)
                return at + "kind of parameter " + std::to_string(j);
            // Comparing bits makes 0.0 and -0.0 differ and lets identical NaNs match.
            // std::to_string prints six decimals, so two values that differ only slightly can look
            // the same in the message.
            for (int k = 0; k < PP_PARAMETER_VALUES; ++k)
                if (std::memcmp(&x.vParameters[j].pfValues[k], &y.vParameters[j].pfValues[k], sizeof(float)) != 0)
                    return at + "parameter " + std::to_string(j) + " value " + std::to_string(k) + ": " +
                           std::to_string(x.vParameters[j].pfValues[k]) + " vs " +
                           std::to_string(y.vParameters[j].pfValues[k]);
        }
    }
    return "";
}
