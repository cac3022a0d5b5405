#pragma once
// Basic types shared by the engine, the compute back end and every operator:
// result codes, calculation modes, the operator parameter record and the task words.

#include <cstddef>
#include <cstdint>

// Result of engine functions.
enum MP_Result : int32_t {
    MP_SUCCESS = 0,
    MP_OUTOFMEMORY = -1,
    MP_ZEROPOINTER = -2,
    MP_NOINFORMATION = -3,
    MP_NOALIGNMENTNEEDED = -4,
    MP_NOIMPROVEMENT = -5,
    MP_OPENCLERROR = -6,
    MP_NORESOLUTION = -7,
    MP_NOPATH = -8,
    // A step that ended early on the engine's stop request.
    MP_STOPPED = -9,
    // A kernel name that names no operator front (or one not built).
    MP_UNKNOWNKERNEL = -10,
};

// Calculation modes; the value also indexes the allocation-limit table.
enum MP_CalcMode : int32_t {
    MP_CALCMODE_NONE = 0,
    MP_CALCMODE_CPU = 1,
    MP_CALCMODE_OPENCL_CPU = 2,
    MP_CALCMODE_OPENCL_GPU = 3,
};

// Log word of a calculation mode ("none", "CPU", "OCL_CPU", "OCL_GPU"); "?" for others.
const char* MP_CalcModeName(int mode);

// Working pixel: three interleaved unsigned 16-bit channels, 6 bytes a pixel.
struct RGB48 {
    uint16_t r, g, b;
};
static_assert(sizeof(RGB48) == 6);

// Display pixel: one 32-bit word 0xAARRGGBB (bytes B, G, R, A in memory).
using ARGB32 = uint32_t;

constexpr int MP_PARAM_ROWS = 10;
constexpr int MP_PARAM_ROW_LENGTH = 256;
constexpr int MP_GEOMETRY_SETS = 32;
constexpr int MP_KERNEL_WIDTH_CENTRE = 500;

// The operator parameter record. It is copied byte for byte into a device buffer
// whose kernel-side declaration has the same layout, so every offset is fixed.
struct MP_Params {
    int32_t loopstep;
    float lumr;
    float lumg;
    float lumb;
    float lummin;
    float lummax;
    float previewscalingfactor;
    float kernel_exponent;
    float anim_count;
    float gpu_loopstep_mulitplier;
    float cpu_loopstep_mulitplier;
    float unit_kernel_multiplier;
    float tmedgeprotectexp;
    float tmedgeprotectmul;
    int32_t panoramamode;
    int32_t geometry_needed;
    int32_t geometry_addidx[MP_GEOMETRY_SETS];
    int32_t geometry_addam;
    int32_t geometry_subidx[MP_GEOMETRY_SETS];
    int32_t geometry_subam;
    int32_t width;
    int32_t height;
    int32_t y_offset;
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
    float p[MP_PARAM_ROWS][MP_PARAM_ROW_LENGTH];
    int16_t lx[1001];
    int16_t pad_;
    int32_t depthmapwidth;
    int32_t depthmapheight;
    uint32_t depthmap; // a 4-byte reference that nothing reads; never a pointer
};

static_assert(sizeof(MP_Params) == 12736, "MP_Params must stay 12,736 bytes");
static_assert(offsetof(MP_Params, loopstep) == 0);
static_assert(offsetof(MP_Params, lumr) == 4);
static_assert(offsetof(MP_Params, lumg) == 8);
static_assert(offsetof(MP_Params, lumb) == 12);
static_assert(offsetof(MP_Params, lummin) == 16);
static_assert(offsetof(MP_Params, lummax) == 20);
static_assert(offsetof(MP_Params, previewscalingfactor) == 24);
static_assert(offsetof(MP_Params, kernel_exponent) == 28);
static_assert(offsetof(MP_Params, anim_count) == 32);
static_assert(offsetof(MP_Params, gpu_loopstep_mulitplier) == 36);
static_assert(offsetof(MP_Params, cpu_loopstep_mulitplier) == 40);
static_assert(offsetof(MP_Params, unit_kernel_multiplier) == 44);
static_assert(offsetof(MP_Params, tmedgeprotectexp) == 48);
static_assert(offsetof(MP_Params, tmedgeprotectmul) == 52);
static_assert(offsetof(MP_Params, panoramamode) == 56);
static_assert(offsetof(MP_Params, geometry_needed) == 60);
static_assert(offsetof(MP_Params, geometry_addidx) == 64);
static_assert(offsetof(MP_Params, geometry_addam) == 192);
static_assert(offsetof(MP_Params, geometry_subidx) == 196);
static_assert(offsetof(MP_Params, geometry_subam) == 324);
static_assert(offsetof(MP_Params, width) == 328);
static_assert(offsetof(MP_Params, height) == 332);
static_assert(offsetof(MP_Params, y_offset) == 336);
static_assert(offsetof(MP_Params, a) == 340);
static_assert(offsetof(MP_Params, b) == 368);
static_assert(offsetof(MP_Params, c) == 396);
static_assert(offsetof(MP_Params, d) == 424);
static_assert(offsetof(MP_Params, xp) == 452);
static_assert(offsetof(MP_Params, p) == 480);
static_assert(offsetof(MP_Params, lx) == 10720);
static_assert(offsetof(MP_Params, pad_) == 12722);
static_assert(offsetof(MP_Params, depthmapwidth) == 12724);
static_assert(offsetof(MP_Params, depthmapheight) == 12728);
static_assert(offsetof(MP_Params, depthmap) == 12732);

// The ten words one engine task receives by value. Words 8 and 9 carry addresses,
// so every word is pointer-sized.
struct TaskFuncParams {
    intptr_t w[10];
};
using MP_TaskFunc = void (*)(TaskFuncParams);

// Geometry row layout: set i occupies p[row][8i .. 8i+7].
enum MP_GeometryEntry : int {
    MP_GEO_DIRECTION = 0,
    MP_GEO_SIZEX = 1,
    MP_GEO_SIZEY = 2,
    MP_GEO_SOFTNESS = 3,
    MP_GEO_SHAPE = 4,
    MP_GEO_OPACITY = 5,
    MP_GEO_CENTREX = 6,
    MP_GEO_CENTREY = 7,
};

// Number of geometry sets to evaluate: one more than the last set whose direction
// is not 0 (a row whose only active set is 5 gives 6); 0 when no set is active.
int MP_calcGeometryNeeded(const MP_Params& params, int row);

// Superquadric kernel half-widths lx[500 + dy] for dy = -r..r, from the record's
// kernel_exponent; nothing is written for r > 500 or r < 0.
void MP_calcKernelWidths(int radius, MP_Params* params);

// Spline segment value of the record's coefficients (Horner form), clamped to 0..1.
float MP_evalSplineCoefficients(const MP_Params& params, float x);
