// Chain processing: the optimizer, the film type, every active entry with the
// extra passes its switches ask for, the HSL blend, the colour tones, the stencil
// and the luminance-weight view, over the picture of a result buffer, in place.

#include "chain/chain_host.h"
#include "chain/post_processing.h"

#include "document/document_log.h"
#include "document/engine_bridge.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/mp_color_contrast.h"
#include "gui/kit/progress.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kLocalContrast = "MP_calcPixelLocalContrast";
constexpr const char* kBWPoint = "MP_calcPixelbwpoint";

// The scratch picture comes from malloc, so it must go back through free, not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using PictureCopy = std::unique_ptr<RGB48, FreeDeleter>;

// Shared by all bands of one copy; it lives on the stack of copyPicture, and width counts pixels,
// not bytes.
struct SCopyJob {
    const RGB48* source;
    RGB48* destination;
    size_t width;
};

void copyRows(TaskFuncParams t)
{
    // The job's address travels as an integer in the task's words. The band covers rows y0 up to
    // but not including y1, so neighbouring bands never write the same row.
    const auto* job = reinterpret_cast<const SCopyJob*>(t.w[MP_TW_JOB]);
    const size_t y0 = size_t(t.w[MP_TW_BEGIN]), y1 = size_t(t.w[MP_TW_END]);
    std::memcpy(job->destination + y0 * job->width, job->source + y0 * job->width,
                (y1 - y0) * job->width * sizeof(RGB48));
}

// The whole picture copied in row bands on the engine's pool (a picture of 24
// megapixels is 144 MB: one thread alone cannot move it at memory speed).
void copyPicture(const RGB48* source, RGB48* destination, int w, int h)
{
    // Held until the bands have finished. The wait at the end is also what keeps the stack-held
    // job alive while the tasks read it.
    MP_EngineLock lock;
    SCopyJob job{source, destination, size_t(w)};
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    MP_StartBands(copyRows, t, h, MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
}

bool forced(const char* kernel) { return MP_isKernelForceCPU(kernel) == 1; }

// A row outside the record is ignored. A parameter the entry does not have clears the row, so
// values of an earlier pass cannot leak into this one.
void copyRow(MP_Params& params, int row, const SPPOperator& entry, int parameter)
{
    if (row < 0 || row >= MP_PARAM_ROWS)
        return;
    if (parameter >= 0 && parameter < entry.vParameters.size())
        std::memcpy(params.p[row], entry.vParameters[parameter].pfValues, sizeof(params.p[row]));
    else
        std::memset(params.p[row], 0, sizeof(params.p[row]));
}

// The saved values back in the rows: parameter k into row k, rows without a
// parameter zero.
void loadEntryRows(MP_Params& params, const SPPOperator& entry)
{
    for (int k = 0; k < MP_PARAM_ROWS; ++k)
        copyRow(params, k, entry, k);
}

// Flushed at once so the headers appear in step with the run even when stdout is a pipe or a file.
void header(bool on, const char* text)
{
    if (!on)
        return;
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// The program's sans face at a point size (the Windows original named Arial).
QFont sansFont(int pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

} // namespace

// Clears the whole record first, parameter rows included, so the rows must be loaded after this
// call. The scale factor relates the full picture to the size being processed, w by h.
void CPostProcessing::FillBaseParams(MP_Params* params, int fullWidth, int fullHeight, int w, int h)
{
    std::memset(params, 0, sizeof(*params));
    params->previewscalingfactor = MP_UI_GetScaleFactor(float(fullWidth), float(fullHeight), float(w), float(h));
    MP_UI_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    params->kernel_exponent = MP_UI_GetKernelExponent();
    params->loopstep = MP_UI_GetLoopstep();
}

// Without a separate source the kernel reads and writes the same picture. The result always lands
// in the picture; only the blend with the unprocessed copy passes another source.
int CPostProcessing::RunKernel(const char* kernel, RGB48* picture, int w, int h, MP_Params* params, int stage,
                               float offset, float span, bool upload, bool download, const RGB48* source)
{
    return Chain::KernelExecutor()->executeKernel(kernel, w, h, source ? source : picture, picture, 6, 6, params,
                                                  stage, offset, span, upload, download);
}

// Runs the chain in place over the preview or the full-size result buffer. The unprocessed copy is
// taken first, then come the denoise optimizer, the entries in list order, the tone and detail
// optimizer, the HSL blend, colour tones, stencil and luminance view, with the film type before or
// after the entries. Only a full-size run uses the optimizers, reports progress, honours the stop
// overlay and clears m_bNeedsRecalc.
void CPostProcessing::Process(int fullWidth, int fullHeight, bool preview)
{
    // Cleared before the early return, so the list never shows entries of an earlier run.
    m_lstUnchanged.clear();
    RGB48* picture = preview ? GetPreviewResultBuffer() : GetResultBuffer();
    const QSize size = preview ? GetPreviewResultSize() : GetResultSize();
    const int w = size.width(), h = size.height();
    // A buffer InitBuffer has not prepared is never processed.
    if (!picture || w <= 0 || h <= 0)
        return;
    const bool main = !preview;
    // Progress reports pump events: timer work (thumbnails, the single-instance
    // poll) must not start another run or replace the series in the middle of this one.
    HDRBusyGuard busy;
    // Both may be null; each use below checks for that.
    Chain::IPostProcessingDock* dock = Chain::PostProcessingDock();
    Chain::IChainHost* host = Chain::ChainHost();

    // 1-2. Run flags and the main window's bookkeeping.
    MP_UI_SetPostProcessingRun(main ? 1 : 0);
    // Headers are printed only for full-size runs, and not in animation mode 1.
    const bool logHeaders = main && MP_UI_GetAnimMode() != 1;
    if (main) {
        header(logHeaders, "BEGIN");
        MP_UI_FreeTempBuffer();
        MP_UI_SetCalculating(1);
        // A stop request left from before must not end this run as aborted.
        MP_UI_SetAbort(0);
        if (host)
            host->mainRunStarted();
    }
    // 3. The film type of the dock.
    if (dock) {
        // Without a dock the film type members keep the values they already had.
        m_iFilmType = dock->getFilmTypeId();
        m_fFilmIntensity = dock->getFilmIntensity();
        m_fFilmGrain = dock->getFilmGrain();
    }
    // 4. Panorama mode off for small pictures.
    const int panorama = MP_UI_GetPanoramaMode();
    // One side below 500 is enough. The mode is global, so the value saved above is put back near
    // the end of the run.
    if (w < 500 || h < 500)
        MP_UI_SetPanoramaMode(0);
    const double start = MP_GetTicks();

    // 5. The unprocessed copy (missing when memory is short).
    const size_t bytes = size_t(w) * size_t(h) * sizeof(RGB48);
    // Must be filled before any step changes the picture. When it is null, an original-blend entry
    // is reported as out of memory and the HSL blend is skipped; the other steps still run.
    RGB48* copy = UnprocessedCopyBuffer(bytes);
    if (copy)
        copyPicture(picture, copy, w, h);

    // 6. Luminance weights.
    if (Document::LuminanceAuto())
        Document::MeasureLuminanceWeights(picture, w, h, true);
    else
        Document::ApplyLuminanceWeights();

    // 7-8. Denoise optimizer and the film type before the chain.
    if (main && !m_bShowStructure) {
        // Works on the picture before the film type and the entries see it; left out for previews
        // and while the structure is shown.
        OptimizeDeNoise(fullWidth, fullHeight, preview, picture, w, h);
        HDRProgressThread::setProgress(12, 1.0f);
    }
    // Zero applies the film type here, any other value after the entries.
    if (MP_UI_GetFilmTypPrePost() == 0) {
        header(logHeaders, "Prcoess Filmtype (Pre) --------------------------------------------");
        ProcessFilmType(fullWidth, fullHeight, preview, picture, w, h);
    }

    // 9-10. The entries.
    header(logHeaders, "Post-Processing ---------------------------------------------------");
    int activeCount = 0;
    for (const SPPOperator& e : m_vOperators)
        if (e.bActive)
            ++activeCount;
    if (activeCount < 1)
        activeCount = 1;
    // Every active entry owns an equal share of the progress bar. With 4 active entries the third
    // (counter 2) starts at 0.5 and covers 0.25.
    const float active = float(activeCount);
    int counter = 0;

    // One record serves all entries; FillBaseParams clears it at the start of each.
    MP_Params params;
    for (int i = 0; i < m_vOperators.size(); ++i) {
        const SPPOperator& entry = m_vOperators[i];
        if (!entry.bActive)
            continue;
        // Holds the characters that the kernel pointer refers to, so it must live as long as the
        // loop body.
        const QByteArray kernelName = entry.strKernel.toLatin1();
        const char* kernel = kernelName.constData();

        // a-b. Geometry row and the record's base.
        const int g = MP_GetKernelGeometryRow(kernel);
        FillBaseParams(&params, fullWidth, fullHeight, w, h);
        // Measured on the picture as the earlier entries left it, not on the unprocessed copy.
        if (entry.bReadBWPoint)
            MP_UI_GetMinMaxLuminance(float(w), float(h), reinterpret_cast<const uint16_t*>(picture),
                                     &params.lummin, &params.lummax);
        if (m_pExposureSeries && m_pExposureSeries->m_pDepthMap && m_pExposureSeries->m_iDepthMapWidth > 0 &&
            m_pExposureSeries->m_iDepthMapHeight > 0) {
            params.depthmapwidth = m_pExposureSeries->m_iDepthMapWidth;
            params.depthmapheight = m_pExposureSeries->m_iDepthMapHeight;
        } else {
            // Without a usable depth map the size is 1 by 1 instead of the 0 that the clearing
            // left.
            params.depthmapwidth = 1;
            params.depthmapheight = 1;
        }
        const bool hasEffect = OperatorHasEffect(entry);
        const bool smooth = entry.iprecalcSmooth > 0;

        // c. Pre-smoothing.
        float done = 0.0f;
        if (smooth) {
            // The picture is uploaded when the step before ran on the CPU, and downloaded when the
            // step after will. That next step is the operator if it has an effect, else the black
            // and white point if asked for, else the next entry.
            const bool up = PreviousStepOnCPU(i);
            const bool down = hasEffect ? forced(kernel) : (entry.bCalcBW ? forced(kBWPoint) : NextStepOnCPU(i));
            // The local contrast kernel needs its own rows here; the entry's values are loaded
            // again after this pass.
            std::memset(params.p, 0, sizeof(params.p));
            params.p[0][0] = 0.4f;
            params.p[1][0] = 0.0f;
            const float curve[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 0.8f, 1.0f, 1.0f};
            std::memcpy(params.p[2], curve, sizeof(curve));
            params.p[3][0] = 0.0f;
            params.p[3][1] = 100.0f;
            // The second value of the parameter just before the geometry row replaces the default
            // 100. With g = 4 that is parameter 3, and parameter 4 goes into row 4; with g = 0 the
            // 100 stays and parameter 0 goes into row 4.
            if (g >= 1 && g - 1 < entry.vParameters.size())
                params.p[3][1] = entry.vParameters[g - 1].pfValues[1];
            if (g >= 0)
                copyRow(params, 4, entry, g);
            // Takes the first half of the entry's progress share. A preview passes stage -1 and
            // zero shares, as it reports no progress.
            RunKernel(kLocalContrast, picture, w, h, &params, main ? 5 : -1, main ? counter / active : 0.0f,
                      main ? 0.5f / active : 0.0f, up, down);
            // Leaves the second half of the share to the operator.
            done = 0.5f;
        }

        // d. The entry's own values.
        loadEntryRows(params, entry);
        if (main)
            HDRProgressThread::report(5, entry.strName, 0, (counter + done) / active);

        // e. Transfer flags of the operator.
        const bool up = smooth ? forced(kLocalContrast) : PreviousStepOnCPU(i);
        // If the black and white point follows, its place of execution decides the download,
        // otherwise that of the next entry.
        const bool down = entry.bCalcBW ? forced(kBWPoint) : NextStepOnCPU(i);

        // f. The operator passes.
        const float startAt = main ? (counter + done) / active : 0.0f;
        // After pre-smoothing with 4 active entries and counter 1, the operator starts at (1 +
        // 0.5) / 4 = 0.375 and covers 0.5 / 4 = 0.125.
        const float span = main ? (1.0f - done) / active : 0.0f;
        const int stage = main ? 5 : -1;
        int result = MP_SUCCESS;
        // A tone mapper runs once with the entry's values, then M more times with changed ones,
        // then T rounds of sharpening and denoising closed by one more sharpening. Only the first
        // run sets the result: if a later pass fails, the picture has still changed.
        if (MP_isToneMappingKernel(kernel)) {
            const int T = MP_UI_GetTM3d();
            const int M = MP_UI_GetTonemappingMultipleMode();
            // Progress shares: 20 for the mapper with its repeats, 2 for each round and 1 for the
            // closing sharpening. T = 3 gives 27.
            const int K = 2 * T + 21;
            const float sub = main ? (1.0f - done) / (active * float(K)) : 0.0f;
            // Taken now because the repeats set both rows to 0; the sharpening and denoising
            // rounds use it as their first value.
            const float m = std::max(params.p[3][0], params.p[4][0]);
            // Lowers the value when repeats will follow: 0.5 becomes about 0.076 + 0.25 = 0.326,
            // while 0 and 1 stay as they are.
            if (M > 0) {
                const float x = params.p[1][0];
                params.p[1][0] = x * std::pow(x, 2.71f) + (1.0f - x) * x;
            }
            // The repeats take their M shares out of these 20: with M = 3 the first run gets 17.
            // It downloads only when no repeat or round comes after it.
            result = RunKernel(kernel, picture, w, h, &params, stage, startAt, float(20 - M) * sub, up,
                               (T == 0 && M == 0) ? down : false);
            const int flags = MP_UI_GetLuminancePerPixel();
            const bool P = flags != 0;
            // The per-pixel mode is off only during the repeats and is put back right after them;
            // P remembers whether it was on.
            MP_UI_SetLuminancePerPixel(0);
            for (int j = 0; j < M; ++j) {
                params.p[0][0] = 0.0f;
                // Each repeat moves the value halfway towards 0.5: 0.9 becomes 0.7, then 0.6, then
                // 0.55.
                params.p[1][0] = params.p[1][0] * 0.5f + 0.25f;
                params.p[3][0] = 0.0f;
                params.p[4][0] = 0.0f;
                copyRow(params, 7, entry, 7);
                // When P is false the picture stays with the back end between repeats, and only
                // the last one downloads it, provided no round follows and the next step wants it.
                RunKernel(kernel, picture, w, h, &params, stage, main ? startAt + sub * float(20 - M + j) : 0.0f,
                          sub, P, P || (j == M - 1 && T == 0 && down));
            }
            MP_UI_SetLuminancePerPixel(flags);
            if (T > 0) {
                // Sets how fast the second value grows over the rounds. T = 2 gives q = 3.4, so
                // the rounds use about 0.29 and 0.59; T = 20 gives q = 14 and ends at about 1.43.
                const float q = (1.7f - float(T - 2) / 18.0f) * float(T);
                for (int k = 1; k <= T; ++k) {
                    const int n = 20 + 2 * (k - 1);
                    params.p[0][0] = m;
                    params.p[1][0] = float(k) / q;
                    // These kernels get in row 2 the parameter that the mapper has in row 7.
                    copyRow(params, 2, entry, 7);
                    RunKernel("MP_calcPixelSubSharpen", picture, w, h, &params, stage,
                              main ? startAt + sub * float(n) : 0.0f, sub, P, P);
                    copyRow(params, 2, entry, 7);
                    RunKernel("MP_calcPixelSubDeNoiseAverage", picture, w, h, &params, stage,
                              main ? startAt + sub * float(n + 1) : 0.0f, sub, P, P);
                }
                copyRow(params, 2, entry, 7);
                RunKernel("MP_calcPixelSubSharpen", picture, w, h, &params, stage,
                          main ? startAt + sub * float(K) : 0.0f, sub, P, P || down);
            }
        } else if (MP_isOriginalBlendKernel(kernel)) {
            // Reads the unprocessed copy as source and writes into the picture. Without a copy the
            // entry cannot run and ends up in the list of unchanged ones.
            if (copy)
                result = RunKernel(kernel, picture, w, h, &params, stage, startAt, span, up, down, copy);
            else
                result = MP_OUTOFMEMORY;
        } else if (main && (entry.strKernel == QLatin1String("MP_calcPixelDeNoiseLumHD") ||
                            entry.strKernel == QLatin1String("MP_calcPixelDeNoiseLumClassHD") ||
                            entry.strKernel == QLatin1String("MP_calcPixelDeNoiseLumUHD"))) {
            // In a full-size run these denoisers work in two passes; a preview takes the plain
            // single run at the end. The first pass replaces the entry's range in row 3 by 0 to
            // 100, and the second gets the entry's own values back from this copy.
            const MP_Params kept = params;
            params.p[3][0] = 0.0f;
            params.p[3][1] = 100.0f;
            result = RunKernel(kernel, picture, w, h, &params, stage, startAt, 0.75f * span, up, false);
            params = kept;
            // The second pass is weaker: a first value of 0.9 becomes about 0.3.
            params.p[0][0] *= 0.33333f;
            const char* second = kernel;
            if (entry.strKernel == QLatin1String("MP_calcPixelDeNoiseLumUHD")) {
                // The UHD kernel is followed by the HD one with a raised second value, 0.4 to
                // 0.55; the other two repeat themselves with half of it, 0.4 to 0.2.
                params.p[1][0] = params.p[1][0] * 0.75f + 0.25f;
                second = "MP_calcPixelDeNoiseLumHD";
            } else {
                params.p[1][0] *= 0.5f;
            }
            // No upload here and no download in the first pass: the picture stays with the back
            // end between the two.
            const int r2 = RunKernel(second, picture, w, h, &params, stage, startAt + 0.75f * span, 0.25f * span,
                                     false, down);
            // Keeps the first failure instead of overwriting it.
            if (result == MP_SUCCESS)
                result = r2;
        } else if (main && entry.strKernel == QLatin1String("MP_calcPixelDeNoiseLumIterHD")) {
            const MP_Params kept = params;
            const float strength = kept.p[0][0];
            const float quality = kept.p[1][0];
            // Row 2 maps 0 to 1 and 1 to 200 iterations; 0.5 gives 100.5, cut to 100. The clamp
            // covers values outside 0 to 1.
            float iterations = 1.0f + 199.0f * kept.p[2][0];
            iterations = iterations < 1.0f ? 1.0f : (iterations > 200.0f ? 200.0f : iterations);
            const int n = int(iterations);
            // The strength of iteration k stays in single precision from step to step.
            int L = 1;
            float s = strength;
            // Finds the last iteration whose strength is still above 0.001, as later ones would
            // add next to nothing. A strength of 0.1 stops at 133 even when 200 are asked for; a
            // strength of 0 still runs once. L must be known beforehand, since the last iteration
            // is treated differently.
            for (int k = 1; k <= n; ++k) {
                if (s > 0.001f)
                    L = k;
                s *= 0.9659f;
            }
            float sk = strength, qk = quality;
            for (int k = 1; k <= L; ++k) {
                params = kept;
                params.p[0][0] = sk;
                params.p[1][0] = qk;
                // Only the last iteration uses the entry's own range in row 4; those before it
                // work with 0 to 100.
                if (k < L) {
                    params.p[4][0] = 0.0f;
                    params.p[4][1] = 100.0f;
                }
                // Only the first iteration uploads and only the last downloads. With L = 3 they
                // start at 1/4, 2/4 and 3/4 of the span, so the last one ends exactly at its end.
                const int r = RunKernel(kernel, picture, w, h, &params, stage,
                                        startAt + float(k) * span / float(L + 1), span / float(L + 1),
                                        k == 1 && up, k == L && down);
                if (result == MP_SUCCESS)
                    result = r;
                HDRProgressThread::setProgress(5, done);
                // Must match the factor used to find L above. The second value falls much faster,
                // by half each time.
                sk *= 0.9659f;
                qk *= 0.5f;
            }
        } else {
            result = RunKernel(kernel, picture, w, h, &params, stage, startAt, span, up, down);
        }
        if (result != MP_SUCCESS) {
            // Nothing of this entry reached the picture: say so and go on with the rest.
            m_lstUnchanged.append(entry.strKernel);
            std::printf("Post-Processing: %s left the picture unchanged (%s)\n", kernel,
                        result == MP_UNKNOWNKERNEL ? "no operator built" : "run failed");
            std::fflush(stdout);
        }

        // g. Black and white point.
        if (entry.bCalcBW) {
            // The step before is the operator if it has an effect, else the pre-smoothing, else
            // the previous entry.
            const bool bwUp = hasEffect ? forced(kernel) : (smooth ? forced(kLocalContrast) : PreviousStepOnCPU(i));
            const bool bwDown = NextStepOnCPU(i);
            std::memset(params.p, 0, sizeof(params.p));
            // Measured again because the operator has changed the picture since the entry began.
            MP_UI_GetMinMaxLuminance(float(w), float(h), reinterpret_cast<const uint16_t*>(picture), &params.lummin,
                                     &params.lummax);
            // Stage -1 keeps this pass out of the progress display, and its result does not mark
            // the entry as unchanged.
            RunKernel(kBWPoint, picture, w, h, &params, -1, 0.0f, 0.0f, bwUp, bwDown);
        }

        // h. Progress.
        if (main)
            HDRProgressThread::setProgress(5, float(counter + 1) / active);
        // Counts active entries only, so it can lag behind i; the progress shares depend on that.
        ++counter;
    }

    // 11-12. Tone and detail optimizer, film type after the chain.
    if (main) {
        HDRProgressThread::setProgress(5, 1.0f);
        if (!m_bShowStructure) {
            OptimizeToneAndDetail(fullWidth, fullHeight, preview, picture, w, h);
            HDRProgressThread::setProgress(13, 1.0f);
        }
    }
    if (MP_UI_GetFilmTypPrePost() != 0) {
        header(logHeaders, "Prcoess Filmtype (Post) -------------------------------------------");
        ProcessFilmType(fullWidth, fullHeight, preview, picture, w, h);
    }

    // 13. HSL blend with the unprocessed copy.
    if (copy) {
        const double t = MP_GetTicks();
        if (dock) {
            const float amount = dock->getHSLBlendAmount();
            // The copy dates from before the film type and the denoise optimizer, so the blend
            // refers to the picture as the run received it.
            if (amount > 0.0f)
                MP_UI_calcHSLBlend(w, h, amount, reinterpret_cast<const uint16_t*>(copy),
                                   reinterpret_cast<uint16_t*>(picture), dock->getHSLBlendType());
        }
        Document::LogTiming(MP_GetElapsedMs(t), QStringLiteral("HSL-Blend"));
    }

    // 14. Colour tones.
    if (dock) {
        const int type = dock->getColorTonesType();
        if (type > 0)
            ProcessColorTones(fullWidth, fullHeight, preview, picture, w, h, type, dock->getColorTonesOpacity(),
                              dock->getColorTonesSaturation());
    }

    // 15. Stencil retouching.
    if (MP_UI_GetStencilActive()) {
        const double t = MP_GetTicks();
        Chain::SStencilStrokes strokes;
        const Chain::StencilPaintFn paint = Chain::StencilPaint();
        if (host && paint && host->getStencilStrokes(&strokes) && strokes.count > 0)
            paint(strokes.count, strokes.targetX, strokes.targetY, strokes.radius, strokes.sourceX, strokes.sourceY,
                  w, h, picture, picture);
        Document::LogTiming(MP_GetElapsedMs(t), QStringLiteral("Stencil-Paint()"));
    }
    // Nothing is freed here: the memory belongs to UnprocessedCopyBuffer. The steps below no
    // longer use it.
    copy = nullptr;

    // 16. Luminance-weight view.
    if (dock && dock->isLuminanceViewOn()) {
        // If the memory is missing, the view is skipped and the processed picture stays.
        PictureCopy scratch(static_cast<RGB48*>(std::malloc(bytes)));
        if (scratch) {
            const size_t pixels = size_t(w) * size_t(h);
            // Per-pixel weights are shown as a picture of their own at double brightness: 30000
            // becomes 60000, and 40000 is capped at 65535.
            if (MP_UI_GetLuminancePerPixel() != 0) {
                MP_calcColorContrastPrePass(1.0f, reinterpret_cast<const uint16_t*>(picture),
                                            reinterpret_cast<uint16_t*>(scratch.get()), w, h, 6, 6);
                for (size_t k = 0; k < pixels; ++k) {
                    picture[k].r = uint16_t(std::min(65535, 2 * scratch.get()[k].r));
                    picture[k].g = uint16_t(std::min(65535, 2 * scratch.get()[k].g));
                    picture[k].b = uint16_t(std::min(65535, 2 * scratch.get()[k].b));
                }
            } else {
                float r = 0.0f, g = 0.0f, b = 0.0f;
                MP_UI_GetLuminanceWeights(&r, &g, &b);
                // Turns a weight into a 16-bit level, 0.25 into 16383. The negated comparison also
                // sends NaN to 0, which a plain test for x <= 0 would let through to the cast.
                auto level = [](float v) {
                    const float x = v * 65535.0f;
                    return uint16_t(!(x > 0.0f) ? 0.0f : (x > 65535.0f ? 65535.0f : x));
                };
                const RGB48 fill{level(r), level(g), level(b)};
                // The weights hold for the whole picture, so the view is one flat colour.
                for (size_t k = 0; k < pixels; ++k)
                    picture[k] = fill;
            }
        }
    }
    if (main)
        m_bNeedsRecalc = false;
    MP_UI_SetPanoramaMode(panorama);
    header(logHeaders, "END");
    const double ms = MP_GetElapsedMs(start);
    Document::LogTiming(ms, QStringLiteral("Process()"));
    if (host)
        host->addStatisticValue("m_iHighestPPCalcTime", int(ms));

    // 17-18. End of a main run; the stop overlay when a stop was requested.
    if (main) {
        MP_UI_SetCalculating(0);
        // Must be tested before the flag is cleared below. The byte fill gives every channel
        // 0x2E2E = 11822, a dark grey that replaces the half-finished result.
        if (MP_UI_GetAbort() == 1) {
            MP_UI_FreeTempBuffer();
            std::memset(static_cast<void*>(picture), 0x2E, bytes);
            DrawAbortOverlay(picture, w, h);
            if (host)
                host->setRefreshPending();
        }
        MP_UI_SetAbort(0);
    }
    MP_UI_SetPostProcessingRun(0);
}

// Draws the stop icon and a line of text over the grey picture. Black serves as the transparent
// colour of both, and whatever falls outside a small picture is clipped pixel by pixel.
void CPostProcessing::DrawAbortOverlay(RGB48* picture, int w, int h)
{
    if (!picture || w <= 0 || h <= 0)
        return;
    // If the resource cannot be loaded the image is null with height 0, and the loop draws
    // nothing.
    const QImage icon = QImage(QStringLiteral(":/images/Stop-256.png")).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < icon.height(); ++y) {
        // Centred, then raised by 64 rows to leave room for the text: in a picture 1000 rows high,
        // a 256-row icon starts at row 308.
        const int py = h / 2 + y - icon.height() / 2 - 64;
        if (py < 0 || py >= h)
            continue;
        const QRgb* row = reinterpret_cast<const QRgb*>(icon.constScanLine(y));
        for (int x = 0; x < icon.width(); ++x) {
            const int px = w / 2 + x - icon.width() / 2;
            const QRgb c = row[x];
            if (px < 0 || px >= w || (qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0))
                continue;
            RGB48& p = picture[size_t(py) * w + px];
            // Averages the picture with the channel scaled to 16 bits: over 11822, a channel of
            // 255 gives (11822 + 65280) / 2 = 38551.
            p.r = uint16_t((p.r + qRed(c) * 256) >> 1);
            p.g = uint16_t((p.g + qGreen(c) * 256) >> 1);
            p.b = uint16_t((p.b + qBlue(c) * 256) >> 1);
        }
    }
    // A command-line run with a plain QCoreApplication ends here and shows the icon alone.
    if (!QCoreApplication::instance() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return; // text needs the font system of a GUI application
    QImage text(w, 100, QImage::Format_RGB32);
    text.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter painter(&text);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setPen(Qt::white);
        painter.setFont(sansFont(28));
        painter.drawText(text.rect(), Qt::AlignCenter,
                         QCoreApplication::translate("postprocessing", "Berechnung abgebrochen"));
    }
    for (int y = 0; y < text.height(); ++y) {
        // The text strip starts 14 rows below the middle: rows 514 to 613 of a picture 1000 rows
        // high.
        const int py = h / 2 + 14 + y;
        if (py < 0 || py >= h)
            continue;
        const QRgb* row = reinterpret_cast<const QRgb*>(text.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x];
            if (qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0)
                continue;
            RGB48& p = picture[size_t(py) * w + x];
            // Uses the channel as its own opacity, so the smoothed edges of the letters fade into
            // the grey. Over 11822, a channel of 255 gives 65071, nearly white.
            auto mix = [](int old, int ch) { return uint16_t(((256 - ch) * old + ch * 256 * ch) / 256); };
            p.r = mix(p.r, qRed(c));
            p.g = mix(p.g, qGreen(c));
            p.b = mix(p.b, qBlue(c));
        }
    }
}
