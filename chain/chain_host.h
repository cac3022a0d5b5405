#pragma once
// What chain processing reads of the post-processing dock and tells the main
// window, behind small interfaces that those windows implement and register while
// they live. Without a registered dock, processing skips every step that reads the
// dock (film-type refresh, optimizer, HSL blend, colour tones, luminance view) and
// preset reading knows no catalogue; without a main window the main-run bookkeeping
// is left out.

#include "engine/core/mp_types.h"

#include <QString>

namespace Document {
class IKernelExecutor;
}

namespace Chain {

// The seventeen values of one film type, in the order of its definition.
struct SFilmTypeRecord {
    float gradation = 0.0f;
    float brightness = 0.5f;
    float contrast = 0.5f;
    float denoisesharp = 0.0f;
    float saturation = 0.5f;
    float temperature = 0.36f;
    float grainstrength = 0.0f;
    float grainsize = 0.0f;
    float pal_red = 0.5f;
    float pal_ora = 0.5f;
    float pal_yel = 0.5f;
    float pal_grn = 0.5f;
    float pal_cya = 0.5f;
    float pal_blu = 0.5f;
    float pal_pur = 0.5f;
    float pal_mag = 0.5f;
    float infrared = 0.0f;
};

// The optimizer's tools, in the order of the panel.
enum EOptimizerTool : int {
    eOPT_DENOISE = 0,
    eOPT_GAMMA = 1,
    eOPT_CONTRAST = 2,
    eOPT_COLOR = 3,
    eOPT_SHARPEN = 4,
    eOPT_TOOLS = 5,
};

class IPostProcessingDock {
public:
    virtual ~IPostProcessingDock() = default;

    // True when an operator definition with that kernel name is in the catalogue.
    virtual bool isKernelAvailable(const QString& kernel) const = 0;

    // Film type: the selected id (0 none), the intensity and grain sliders (0..1)
    // and the record of an id (false when there is none).
    virtual int getFilmTypeId() const = 0;
    virtual float getFilmIntensity() const = 0;
    virtual float getFilmGrain() const = 0;
    virtual bool getFilmTypeRecord(int id, SFilmTypeRecord* record) const = 0;

    // HSL blend: amount (relative slider value) and blend type (combo index).
    virtual float getHSLBlendAmount() const = 0;
    virtual int getHSLBlendType() const = 0;

    // Colour tones: the checked button 1..8 (0 none), the sliders and the colours of
    // the tone hue and of the opposite hue.
    virtual int getColorTonesType() const = 0;
    virtual float getColorTonesOpacity() const = 0;
    virtual float getColorTonesSaturation() const = 0;
    virtual void getColorTonesColors(float* r1, float* g1, float* b1, float* r2, float* g2, float* b2) const = 0;

    // The colour-space display button (luminance-weight view).
    virtual bool isLuminanceViewOn() const = 0;

    // Optimizer panel: the switch and trend of a tool, the optimisation type 0..7,
    // and the optimum found for a tool.
    virtual bool isOptimizerOn(EOptimizerTool tool) const = 0;
    virtual float getOptimizerTrend(EOptimizerTool tool) const = 0;
    virtual int getOptimizationType() const = 0;
    virtual void setOptimizerOptimum(EOptimizerTool tool, float optimum) = 0;
};

// Stencil retouching strokes: count, then columns of target x, target y, source x,
// source y and radius.
struct SStencilStrokes {
    int count = 0;
    const float* targetX = nullptr;
    const float* targetY = nullptr;
    const float* sourceX = nullptr;
    const float* sourceY = nullptr;
    const float* radius = nullptr;
};

class IChainHost {
public:
    virtual ~IChainHost() = default;
    // A main run starts: refresh the preview once, mark the project changed (save
    // action, change counter, timeline selection, window title).
    virtual void mainRunStarted() = 0;
    // The stencil painter's strokes (false when there are none).
    virtual bool getStencilStrokes(SStencilStrokes* strokes) const = 0;
    // A usage counter that keeps its maximum.
    virtual void addStatisticValue(const char* key, int value) = 0;
    // A stopped main run: the preview's refresh button stays pending.
    virtual void setRefreshPending() = 0;
};

// The stencil paint of the painting effects: strokes applied from source to
// destination (the same picture here).
using StencilPaintFn = void (*)(int count, const float* targetX, const float* targetY, const float* radius,
                                const float* sourceX, const float* sourceY, int width, int height,
                                const RGB48* source, RGB48* destination);

void SetPostProcessingDock(IPostProcessingDock* dock);
IPostProcessingDock* PostProcessingDock();
void SetChainHost(IChainHost* host);
IChainHost* ChainHost();
void SetStencilPaint(StencilPaintFn paint);
StencilPaintFn StencilPaint();

// Every kernel run of the chain goes through this executor; by default the
// compute back end's executeKernel. Tests put a recording one in front of it.
void SetKernelExecutor(Document::IKernelExecutor* executor); // null: the default
Document::IKernelExecutor* KernelExecutor();

// The colour-tone saturation: each channel raised to saturation + 0.01, then the
// colour scaled to unit length (divided by the larger of its length and 0.001).
// A null output skips its value.
void SaturateToneColor(float r, float g, float b, float saturation, float* outR, float* outG, float* outB);

} // namespace Chain
