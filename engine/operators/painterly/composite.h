#pragma once
// The run of a chained look: a private copy of the caller's record and a private
// picture, the chained fronts called one after another with the rows each step
// needs, then the look blended over the source by the look's own layer rows.

#include "engine/core/mp_types.h"
#include "engine/operators/painterly/mp_painterly.h"

#include <cstdint>

namespace ptc {

using Front = MP_Result (*)(int, int, const uint16_t*, uint16_t*, int, int, MP_Params*);

// Sees each step of the outermost look just before its front runs, with the rows the
// front is given; the benchmark records a look's steps through it to run them alone.
// Null (the default) everywhere else.
using StepWatch = void (*)(Front front, const MP_Params& rows);
extern StepWatch g_StepWatch;

// Spline presets: six y values over the x positions 0, 0.2, 0.4, 0.6, 0.8, 1.
extern const float kFlatMask[6];
extern const float kMidtoneMask[6];
extern const float kHighlightMask[6];
extern const float kShadowMask[6];
extern const float kGlowMask[6];

// A picture of width x height x 3 16-bit values from the family's allocator; freed
// with freePicture.
uint16_t* allocPicture(int width, int height);
void freePicture(void* p);

class Composite {
public:
    // comboRow, geometryRow: the look's own layer rows, which its final pass uses.
    Composite(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp,
              MP_Params* caller, int comboRow, int geometryRow);
    ~Composite();
    Composite(const Composite&) = delete;
    Composite& operator=(const Composite&) = delete;

    // Allocates the private picture and copies the caller's record; false when the
    // picture cannot be had (nothing written). When the look's layer rows ask for no
    // blend, the final pass would only copy the private picture into the destination:
    // the steps then work on the destination itself and the private picture is never
    // touched (it is still taken, so that a look that cannot have it fails alike
    // whatever its layer rows).
    bool begin();
    // Divides the progress span over n steps (each step then reports within its
    // own n-th); 0 leaves the span alone.
    void splitProgress(int n);

    MP_Params& rows() { return priv_; }
    const MP_Params& caller() const { return *caller_; }
    float own(int row) const { return caller_->p[row][0]; }

    void slider(int row, float v) { priv_.p[row][0] = v; }
    void curve(int row, const float ys[6]);
    void combo(int row, float mode = 0.0f, float opacity = 100.0f);
    void cleared(int row);
    void colour(int row, float r, float g, float b);
    void ownColour(int row, int ownRow);   // the look's colour row copied
    void ownPosition(int row, int ownRow); // the look's position row copied
    void clearRows(int count);             // the first 'count' rows set to 0

    // One step: the front reads the source on the first step, the work picture
    // afterwards, and writes the work picture (the private picture, or the
    // destination when no blend follows). widthsRadius >= 0 refills the kernel
    // widths for that radius slider first. The front's result is not looked at.
    void step(Front front, float widthsRadius = -1.0f);
    // Advances the progress offset by one step's share (styles whose conditional
    // steps are skipped still move on).
    void advance();

    // Prepares the caller's geometry row, then blends the private picture over the
    // source into the destination; without a blend the steps have written the
    // destination already (a look whose steps all were skipped copies the source).
    MP_Result finish();

    // The picture the steps work on.
    uint16_t* picture() { return work_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    const uint16_t* src_;
    uint16_t* dst_;
    int srcBpp_, dstBpp_;
    MP_Params* caller_;
    int comboRow_, geometryRow_;
    MP_Params priv_{};
    uint16_t* pic_ = nullptr;
    uint16_t* work_ = nullptr;
    bool blend_ = true;
    bool started_ = false;
    bool counted_ = false;
    float share_ = 0.0f;

    void watch(Front front) const;
};

} // namespace ptc
