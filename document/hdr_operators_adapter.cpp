// The HDR merge operators of the documents, forwarded to the engine. The documents'
// pictures are RGB48, which the engine reads as three packed uint16_t a pixel; the
// adapter only bridges the shapes of the calls (in-place codec, row-job records,
// the weight-map blur run by kernel name).
#include "document/engine_services.h"
#include "document/services.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/hdr/mp_align.h"
#include "engine/operators/hdr/mp_codec.h"
#include "engine/operators/hdr/mp_deghost.h"
#include "engine/operators/hdr/mp_matching.h"
#include "engine/operators/hdr/mp_weightmaps.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

static_assert(sizeof(RGB48) == 3 * sizeof(uint16_t), "RGB48 must be three packed 16-bit channels");

namespace Document {

namespace {

constexpr const char* kLinBlurKernel = "MP_calcPixelHDRlinBlurHorVer";

const uint16_t* Samples(const RGB48* p) { return reinterpret_cast<const uint16_t*>(p); }
uint16_t* Samples(RGB48* p) { return reinterpret_cast<uint16_t*>(p); }
MP_AlignWorkspace* Workspace(void* work) { return static_cast<MP_AlignWorkspace*>(work); }

class EngineHdrOperatorsAdapter final : public IHdrOperators {
public:
    int alignScroll(void* work, const RGB48* reference, RGB48* picture, int w, int h, float precision, float radius,
                    float* before, float* after, int* left, int* top, int* right, int* bottom,
                    const unsigned char* referenceBitmap) override
    {
        return MP_AlignScroll(Workspace(work), Samples(reference), Samples(picture), w, h, precision, radius, before,
                              after, left, top, right, bottom, referenceBitmap);
    }
    int alignDetail(void* work, const RGB48* reference, RGB48* picture, int w, int h, int setting, float precision,
                    float radius, int grid, float threshold, float* before, float* after,
                    const unsigned char* referenceBitmap) override
    {
        return MP_AlignDetail(Workspace(work), Samples(reference), Samples(picture), w, h, setting, precision, radius,
                              grid, threshold, before, after, referenceBitmap);
    }
    int alignMikro(void* work, const RGB48* reference, RGB48* picture, int w, int h, int setting, float* before,
                   float* after, const unsigned char* referenceBitmap) override
    {
        return MP_AlignMikro(Workspace(work), Samples(reference), Samples(picture), w, h, setting, before, after,
                             referenceBitmap);
    }
    int alignRotate(int setting2, void* work, const RGB48* reference, RGB48* picture, int w, int h, int setting,
                    float precision, float step, float threshold, float* before, float* after, int* left, int* top,
                    int* right, int* bottom, const unsigned char* referenceBitmap) override
    {
        return MP_AlignRotate(setting2, Workspace(work), Samples(reference), Samples(picture), w, h, setting,
                              precision, step, threshold, before, after, left, top, right, bottom, referenceBitmap);
    }
    int alignZoom(int setting2, void* work, const RGB48* reference, RGB48* picture, int w, int h, int setting,
                  float precision, float step, float threshold, float* before, float* after, int* left, int* top,
                  int* right, int* bottom, const unsigned char* referenceBitmap) override
    {
        return MP_AlignZoom(setting2, Workspace(work), Samples(reference), Samples(picture), w, h, setting, precision,
                            step, threshold, before, after, left, top, right, bottom, referenceBitmap);
    }

    int linBlurHorVer(int w, int h, const uint16_t* source, uint16_t* destination, MP_Params* params) override
    {
        // Run by name so that the weight-map family's own front is used; while only the
        // placeholder stands for the name the job reports the routine as missing.
        if (MP_isKernelPlaceholder(kLinBlurKernel))
            return JOB_NOT_AVAILABLE;
        return MP_calcKernelCPU(kLinBlurKernel, w, h, source, destination, 2, 2, params, -1, 0.0f, 0.0f);
    }

    int boxBlur16s(int w, int h, int16_t* source, int16_t* destination, MP_Params* params, bool wrap) override
    {
        return wrap ? MP_calcBoxBlur16sWrap(w, h, source, destination, 2, 2, params)
                    : MP_calcBoxBlur16s(w, h, source, destination, 2, 2, params);
    }

    int deGhostWeightMap(int previewWidth, int previewHeight, int w, int h, const RGB48* picture,
                         const unsigned char* referenceBitmap, int16_t* previewManualMap, int16_t* manualMap,
                         float strength) override
    {
        // The job's fields go through in the job's order.
        return MP_calcDeGhostWeightMap(previewWidth, previewHeight, w, h, Samples(picture), referenceBitmap,
                                       previewManualMap, manualMap, strength);
    }

    int adjustExposureToLuminance(int w, int h, int previewWidth, int previewHeight, float luminance1,
                                  float luminance2, RGB48* picture, RGB48* unused, RGB48* preview, RGB48*) override
    {
        return MP_AdjustExposureToLuminance(w, h, previewWidth, previewHeight, luminance1, luminance2,
                                            Samples(picture), Samples(unused), Samples(preview));
    }

    void smoothWeightBrush(int w, int h, float x, float y, int16_t* map, float radius) override
    {
        MP_SmoothWeightBrush(w, h, x, y, map, radius);
    }
    void paintWeightBrush(int w, int h, float x, float y, int16_t* map, float radius, float strength) override
    {
        MP_PaintWeightBrush(w, h, x, y, map, radius, strength);
    }
    void resizeWeightMap(float targetWidth, float targetHeight, float targetRowLength, float sourceWidth,
                         float sourceHeight, float x0, float y0, float x1, float y1, const int16_t* source,
                         int16_t* target) override
    {
        MP_ResizeWeightMap(targetWidth, targetHeight, targetRowLength, sourceWidth, sourceHeight, x0, y0, x1, y1,
                           source, target);
    }

    // The row-band jobs share an MP_WeightRowsJob record; rows [firstRow, lastRow).
    void weightedFusionRows(void* rowJob, int firstRow, int lastRow) override
    {
        if (rowJob)
            MP_calcWeightedFusionRows(static_cast<const MP_WeightRowsJob*>(rowJob), firstRow, lastRow);
    }
    // The engine has no weight-combining rows: the band is left as it is. No caller
    // creates this job.
    void weightCombineRows(void*, int, int, int) override {}
    void luminanceMapRows(void* rowJob, int firstRow, int lastRow) override
    {
        if (rowJob)
            MP_calcLuminanceMapRows(static_cast<const MP_WeightRowsJob*>(rowJob), firstRow, lastRow);
    }

    // The side-file jobs encode a copy they own and decode the buffer the side file was
    // read into, both in place. The engine encodes in place into an owned copy itself;
    // decoding reads and writes different buffers, so the file content is copied first.
    // The side file was read to exactly w * h * 6 bytes, which is the length passed on.
    int encodeExposureBuffer(uint16_t* pixels, int w, int h, int mode) override
    {
        return MP_EncodeExposureBuffer(pixels, w, h, mode, pixels, MP_ExposureBufferBytes(w, h));
    }
    int decodeExposureBuffer(uint16_t* pixels, int w, int h, int mode) override
    {
        const size_t bytes = MP_ExposureBufferBytes(w, h);
        if (!pixels || bytes == 0)
            return MP_ZEROPOINTER;
        std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[bytes]);
        if (!data)
            return MP_OUTOFMEMORY;
        std::memcpy(data.get(), pixels, bytes);
        return MP_DecodeExposureBuffer(data.get(), bytes, w, h, mode, pixels);
    }

    int maxParallelJobs(int w, int h, int bytesPerPixel) override
    {
        return MP_calcMaxParallelJobs(w, h, bytesPerPixel);
    }

    void createMTB(const RGB48* picture, unsigned char* bitmap, int w, int h) override
    {
        MP_CreateMTB(Samples(picture), bitmap, w, h, nullptr, nullptr, nullptr);
    }
    void smoothMTB(int radius, int w, int h, unsigned char* bitmap, unsigned char* scratch) override
    {
        MP_SmoothMTB(radius, w, h, bitmap, scratch);
    }
    float matchMTBSampled(const unsigned char* a, const unsigned char* b, int w, int h) override
    {
        return MP_calcMTBMatchSampled(a, b, w, h);
    }
    void createDeGhostMTB(const RGB48* picture, unsigned char* bitmap, int w, int h, bool local) override
    {
        if (local)
            MP_calcDeGhostMTBLocal(Samples(picture), bitmap, w, h, nullptr, nullptr);
        else
            MP_calcDeGhostMTB(Samples(picture), bitmap, w, h, nullptr, nullptr);
    }
    float compareMTB(const unsigned char* reference, unsigned char* scratch, unsigned char* bitmap,
                     const RGB48* picture, int w, int h) override
    {
        return MP_CompareMTB(reference, scratch, bitmap, Samples(picture), w, h);
    }
};

} // namespace

IHdrOperators* EngineHdrOperators()
{
    static EngineHdrOperatorsAdapter adapter;
    return &adapter;
}

} // namespace Document
