// What chain processing reads of the dock. The catalogue answers which operators
// exist; the luminance blending and colour space panels answer in their own files.
// The other assistant panels (film type, colour tones and the optimizer) are not part
// of the dock yet; until they are,
// the dock answers as those panels do at rest: nothing chosen, nothing switched on,
// so a run applies exactly the chain's entries.

#include "gui/postprocessing/post_processing_dock.h"

int HDRPostProcessingDockWidget::getFilmTypeId() const { return 0; }

float HDRPostProcessingDockWidget::getFilmIntensity() const { return 0.0f; }

float HDRPostProcessingDockWidget::getFilmGrain() const { return 0.0f; }

bool HDRPostProcessingDockWidget::getFilmTypeRecord(int id, Chain::SFilmTypeRecord* record) const
{
    (void)id;
    (void)record;
    return false;
}

int HDRPostProcessingDockWidget::getColorTonesType() const { return 0; }

float HDRPostProcessingDockWidget::getColorTonesOpacity() const { return 0.0f; }

float HDRPostProcessingDockWidget::getColorTonesSaturation() const { return 0.0f; }

void HDRPostProcessingDockWidget::getColorTonesColors(float* r1, float* g1, float* b1, float* r2, float* g2,
                                                       float* b2) const
{
    for (float* v : {r1, g1, b1, r2, g2, b2})
        if (v)
            *v = 0.0f;
}

bool HDRPostProcessingDockWidget::isOptimizerOn(Chain::EOptimizerTool tool) const
{
    (void)tool;
    return false;
}

float HDRPostProcessingDockWidget::getOptimizerTrend(Chain::EOptimizerTool tool) const
{
    (void)tool;
    return 0.0f;
}

int HDRPostProcessingDockWidget::getOptimizationType() const { return 0; }

void HDRPostProcessingDockWidget::setOptimizerOptimum(Chain::EOptimizerTool tool, float optimum)
{
    (void)tool;
    (void)optimum;
}
