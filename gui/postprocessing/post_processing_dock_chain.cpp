// What chain processing reads of the dock. The catalogue answers which operators
// exist; the film type, colour tones and optimizer panels answer in their own files.
// The HSL blend panel and the colour-space display button are not part of the dock
// yet; until they are, the dock answers as those panels do at rest: nothing chosen,
// nothing switched on.

#include "gui/postprocessing/post_processing_dock.h"

float HDRPostProcessingDockWidget::getHSLBlendAmount() const { return 0.0f; }

int HDRPostProcessingDockWidget::getHSLBlendType() const { return 0; }

bool HDRPostProcessingDockWidget::isLuminanceViewOn() const { return false; }

