// Parameter rows at and beyond their ends, on pictures down to one pixel: every
// front returns success, reads nothing outside the picture or its tables (run this
// under AddressSanitizer) and writes a picture that depends only on the bounded rows.

#include "prep_test_util.h"

#include <cmath>
#include <string>

using namespace preptest;

namespace {

const char* const kKernels[] = {
    "MP_calcPixelCombinedPrePass",  "MP_calcPixelRAWGeometry",     "MP_calcPixelReExposePicture",
    "MP_calcPixelSyntheticExposePicture", "MP_calcPixelColorExchange", "MP_calcPixelColorSpaceConversion",
    "MP_calcPixelDeNoiseMedian",    "MP_calcPixelDeNoiseLumHD",    "MP_calcPixelDeNoiseLumIterHD",
    "MP_calcPixelDeNoiseLumUHD",    "MP_calcPixelDeNoiseHD",       "MP_calcPixelHDSharpen",
    "MP_calcPixelHDLumSharpen",     "MP_calcPixelUHDLumSharpen",   "MP_calcPixelSharpen",
    "MP_calcPixelSubSharpen",
};

MP_Params rowsAt(float v)
{
    MP_Params p = baseParams();
    for (int k = 0; k < MP_PARAM_ROWS; ++k)
        for (int i = 0; i < 12; ++i)
            p.p[k][i] = v;
    return p;
}

TEST(PrepBounds, RowsAtAndBeyondTheirEndsOnTinyAndSmallPictures)
{
    const float values[] = {-1e9f, -3.0f, 0.0f, 1.0f, 1.1f, 7.0f, 1e9f, NAN, INFINITY};
    const int sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {13, 9}, {45, 44}};
    for (const char* kernel : kKernels)
        for (const auto& size : sizes)
            for (float v : values) {
                SCOPED_TRACE(testing::Message() << kernel << " " << size[0] << "x" << size[1] << " rows " << v);
                const Picture src = randomPicture(size[0], size[1], 41);
                MP_Params p = rowsAt(v);
                Picture dst(src.size(), 7);
                ASSERT_EQ(MP_calcKernelCPU(kernel, size[0], size[1], src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                          MP_SUCCESS);
            }
}

TEST(PrepBounds, SlidersBeyondTheirEndsActAsTheirEnds)
{
    const int w = 17, h = 13;
    const Picture src = randomPicture(w, h, 43, 5000, 60000);
    struct Case {
        const char* kernel;
        int row;
        float beyond, end;
    } cases[] = {
        {"MP_calcPixelDeNoiseMedian", 0, 4.0f, 1.0f},     {"MP_calcPixelDeNoiseMedian", 0, -4.0f, 0.0f},
        {"MP_calcPixelSharpen", 0, 9.0f, 1.0f},           {"MP_calcPixelSubSharpen", 1, 3.0f, 1.0f},
        {"MP_calcPixelSyntheticExposePicture", 0, 2.0f, 1.0f}, {"MP_calcPixelSyntheticExposePicture", 0, -2.0f, 0.0f},
        {"MP_calcPixelReExposePicture", 1, 5.0f, 1.0f},  {"MP_calcPixelColorExchange", 0, 3.0f, 1.0f},
        {"MP_calcPixelRAWGeometry", 3, 40.0f, 1.0f},      {"MP_calcPixelCombinedPrePass", 1, 6.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kernel << " row " << c.row << " = " << c.beyond);
        MP_Params p = baseParams();
        p.p[0][0] = p.p[1][0] = 0.5f;
        for (int k = 2; k < MP_PARAM_ROWS; ++k)
            p.p[k][0] = 0.5f;
        p.p[2][1] = p.p[3][1] = 100.0f;
        if (std::string(c.kernel) == "MP_calcPixelCombinedPrePass")
            for (int i = 0; i < 9; i += 4)
                p.p[3][i] = p.p[4][i] = 1.0f;
        MP_Params a = p, b = p;
        a.p[c.row][0] = c.beyond;
        b.p[c.row][0] = c.end;
        EXPECT_EQ(run(c.kernel, w, h, src, a), run(c.kernel, w, h, src, b));
    }
}

} // namespace

namespace {

// A picture too large for any scratch request: the fronts that need scratch or a
// heap picture refuse before they read the source or write the destination (the
// pictures here are a few pixels; the size alone makes the request fail).
TEST(PrepBounds, RefusedScratchReturnsOutOfMemoryAndWritesNothing)
{
    const int huge = 2147483647;
    const char* const kernels[] = {
        "MP_calcPixelCombinedPrePass", "MP_calcPixelRAWGeometry",   "MP_calcPixelDeNoiseMedian",
        "MP_calcPixelDeNoiseLumHD",    "MP_calcPixelDeNoiseLumIterHD", "MP_calcPixelDeNoiseLumUHD",
        "MP_calcPixelDeNoiseHD",       "MP_calcPixelHDSharpen",     "MP_calcPixelHDLumSharpen",
        "MP_calcPixelUHDLumSharpen",   "MP_calcPixelSharpen",
    };
    for (const char* kernel : kernels) {
        SCOPED_TRACE(kernel);
        const Picture src(12, 100);
        Picture dst(12, 4321);
        MP_Params p = rowsAt(0.5f);
        EXPECT_EQ(MP_calcKernelCPU(kernel, huge, huge, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_OUTOFMEMORY);
        EXPECT_EQ(dst, Picture(12, 4321));
    }
}

} // namespace
