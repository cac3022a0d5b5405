#pragma once
// The 24-megapixel photo the program tests and benchmarks open through the program's
// own commands: a sample photograph scaled to 6000 x 4000 and written as a camera
// writes it, a JPEG of quality 90. Needs TK_SAMPLE_PHOTOS (tk_run_paths).

#include <FreeImage.h>
#include <QFile>
#include <QString>

inline QString MakeCameraJpeg24MP(const QString& folder, FREE_IMAGE_FILTER filter = FILTER_CATMULLROM)
{
    FIBITMAP* source =
        FreeImage_Load(FIF_PNG, QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/astronaut.png").constData(), 0);
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(source);
    FIBITMAP* big = FreeImage_Rescale(rgb, 6000, 4000, filter);
    const QString path = folder + "/photo 24mp.jpg";
    FreeImage_Save(FIF_JPEG, big, QFile::encodeName(path).constData(), 90);
    FreeImage_Unload(big);
    FreeImage_Unload(rgb);
    FreeImage_Unload(source);
    return path;
}
