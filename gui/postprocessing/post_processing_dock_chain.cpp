// What chain processing reads of the dock. The catalogue answers which operators
// exist; the film type, colour tones, optimizer, luminance blending and colour space
// panels answer in their own files.

#include "gui/postprocessing/post_processing_dock.h"
