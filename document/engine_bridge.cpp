#include "document/engine_bridge.h"

#include "engine/core/mp_lock.h"

#include "engine/core/mp_freeimage.h"
#include "engine/core/mp_picture.h"

namespace Document {

namespace {
// Passes one picture pointer to an engine call whether it names pictures as RGB48
// or as 16-bit samples.
struct Pixels {
    void* p;
    template <typename T>
    operator T*() const { return static_cast<T*>(p); }
};
struct ConstPixels {
    const void* p;
    template <typename T>
    operator const T*() const { return static_cast<const T*>(p); }
};
} // namespace

void ZoomPicture(int tw, int th, int sw, int sh, const RGB48* source, RGB48* target)
{
    MP_UI_zoomPreviewPicture(float(tw), float(th), float(tw), float(sw), float(sh), 0.0f, 0.0f, float(sw), float(sh),
                             ConstPixels{source}, Pixels{target});
}

void ZoomPictureMT(int tw, int th, int sw, int sh, const RGB48* source, RGB48* target)
{
    MP_EngineLock lock;
    MP_UI_zoomPreviewPictureMT(float(tw), float(th), float(tw), float(sw), float(sh), 0.0f, 0.0f, float(sw),
                               float(sh), ConstPixels{source}, Pixels{target});
}

void ConvertBitmapToRGB48(int width, int height, FIBITMAP* bitmap, int pitch, RGB48* destination)
{
    MP_EngineLock lock;
    MP_UI_ConvertBitmapToRGB48(width, height, bitmap, pitch, Pixels{destination});
}

void CopyRGB16FromFreeImage(int width, int height, FIBITMAP* bitmap, int pitch, RGB48* destination)
{
    MP_EngineLock lock;
    MP_UI_CopyRGB16FromFreeImage(width, height, bitmap, pitch, Pixels{destination});
}

void ConvertRGBFToRGB48(int width, int height, FIBITMAP* bitmap, int pitch, RGB48* destination)
{
    MP_EngineLock lock;
    MP_UI_ConvertRGBFToRGB48(width, height, bitmap, pitch, Pixels{destination});
}

} // namespace Document
