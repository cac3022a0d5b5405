#include "io/exposure_series_export.h"

#include "document/image_loader.h"
#include "io/safe_save.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>

namespace Exports {


SSeriesChoice seriesChoice(int button)
{
    switch (button) {
    case 0: return {3, 4.0f, 0.25f};
    case 1: return {5, 4.0f, 0.5f};
    case 2: return {9, 16.0f, 0.5f};
    default: return {};
    }
}

float seriesExponent(const SSeriesChoice& choice, int k)
{
    float e = choice.firstExponent;
    for (int n = 1; n < k; ++n)
        e *= choice.factor;
    return e;
}

std::vector<uint16_t> seriesToneTable(float exponent)
{
    std::vector<uint16_t> table(65536);
    for (int j = 0; j < 65536; ++j) {
        const float v = float(j * 1.5259021893143654e-05);
        const float p = float(std::pow(double(v), double(exponent)));
        // The product is taken in double: then exponent 1 gives the intended
        // one-step losses, and 65535 stays 65535.
        const double scaled = std::clamp(double(p) * 65535.0, 0.0, 65535.0);
        table[size_t(j)] = uint16_t(scaled);
    }
    return table;
}

QString seriesFileName(const QString& chosen, int k)
{
    const int dot = chosen.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? chosen : chosen.left(dot);
    const QString extension = dot < 0 ? chosen : chosen.mid(dot + 1);
    return QStringLiteral("%1_%2.%3").arg(base).arg(k, 2, 10, QLatin1Char('0')).arg(extension);
}

QStringList writeSyntheticSeries(const uint16_t* picture, int w, int h, const SSeriesChoice& choice,
                                 const QString& chosenName, const SResultFormatOptions& options,
                                 const ResultReportFn& report, const std::function<void(float)>& progress)
{
    QStringList written;
    if (!picture || w <= 0 || h <= 0 || choice.count <= 0)
        return written;
    const size_t values = size_t(w) * size_t(h) * 3;
    std::unique_ptr<uint16_t[]> copy(new (std::nothrow) uint16_t[values]);
    if (!copy) {
        // Writing the unchanged picture under every name would give a series that
        // is no series; the user is told instead.
        if (report)
            report(QCoreApplication::translate("HDRMainWindow", "Nicht genug Arbeitsspeicher zum Speichern verfügbar."), 1.0f, 2);
        return written;
    }
    float exponent = choice.firstExponent;
    for (int k = 1; k <= choice.count; ++k) {
        const std::vector<uint16_t> table = seriesToneTable(exponent);
        for (size_t i = 0; i < values; ++i)
            copy[i] = table[picture[i]];
        const QString name = seriesFileName(chosenName, k);
        SResultWrite request;
        request.strPath = name;
        request.pBuffer = copy.get();
        request.iWidth = w;
        request.iHeight = h;
        request.iJpegQuality = 100;
        request.options = options;
        request.report = report;
        saveImageBuffer(request);
        std::printf("Exportiere %s\n", name.toLocal8Bit().constData());
        std::fflush(stdout);
        if (progress)
            progress(float(k) / float(choice.count));
        written << QDir::toNativeSeparators(name);
        exponent *= choice.factor;
    }
    return written;
}

bool saveExposureWithWeight(const QString& path, const uint16_t* picture, const uint16_t* weightMap,
                            const int16_t* manualWeightMap, int w, int h, int exposureIndex,
                            const QString& masterFile, const ResultReportFn& report)
{
    auto say = [&](const QString& text, float fraction, int severity) {
        if (report)
            report(text, fraction, severity);
    };
    if (!picture || w <= 0 || h <= 0)
        return false;
    const bool sixteen = path.endsWith(QStringLiteral(".tiff"), Qt::CaseInsensitive);
    FIBITMAP* master = nullptr;
    if (!masterFile.isEmpty()) {
        const QByteArray name = QFile::encodeName(masterFile);
        FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
        if (fif == FIF_UNKNOWN)
            fif = FreeImage_GetFIFFromFilename(name.constData());
        if (fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif)) {
            master = LoadImageFileChecked(fif, name, fif == FIF_RAW ? RAW_PREVIEW : 0);
            if (master)
                std::cout << "Load Master to CloneMetaData: " << name.constData() << std::endl;
        }
    }
    FIBITMAP* bmp = sixteen ? FreeImage_AllocateT(FIT_RGBA16, w, h) : FreeImage_Allocate(w, h, 32);
    bool ok = false;
    if (!bmp) {
        say(QCoreApplication::translate("HDRMainWindow", "Nicht genug Arbeitsspeicher zum Speichern verfügbar."), 1.0f, 2);
    } else {
        auto weight = [&](size_t i) -> int {
            if (exposureIndex == 0 || !weightMap || !manualWeightMap)
                return 65535;
            return std::clamp(int(weightMap[i]) + int(manualWeightMap[i]), 0, 65535);
        };
        for (int j = 0; j < h; ++j) {
            const size_t row = size_t(h - 1 - j) * size_t(w);
            const uint16_t* s = picture + row * 3;
            if (sixteen) {
                auto* d = reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(bmp, j));
                for (int x = 0; x < w; ++x) {
                    d[x].red = s[x * 3];
                    d[x].green = s[x * 3 + 1];
                    d[x].blue = s[x * 3 + 2];
                    d[x].alpha = uint16_t(weight(row + size_t(x)));
                }
            } else {
                BYTE* d = FreeImage_GetScanLine(bmp, j);
                for (int x = 0; x < w; ++x, d += 4) {
                    d[FI_RGBA_RED] = BYTE(s[x * 3] >> 8);
                    d[FI_RGBA_GREEN] = BYTE(s[x * 3 + 1] >> 8);
                    d[FI_RGBA_BLUE] = BYTE(s[x * 3 + 2] >> 8);
                    d[FI_RGBA_ALPHA] = BYTE(weight(row + size_t(x)) >> 8);
                }
            }
        }
        if (master) {
            FreeImage_CloneMetadata(bmp, master);
            if (sixteen) {
                FreeImage_SetDotsPerMeterX(bmp, 11811);
                FreeImage_SetDotsPerMeterY(bmp, 11811);
            } else {
                setBitmapDpi(bmp, 300);
            }
            writeProgramMetadata(bmp);
        }
        ok = replaceFileSafely(path, [&](const QString& temp) { return saveBitmapChecked(FIF_TIFF, bmp, temp, TIFF_NONE); });
        if (!ok)
            say(QCoreApplication::translate("HDRMainWindow", "Dateifehler:") + QStringLiteral(" ") + path + QStringLiteral(" ") +
                    QCoreApplication::translate("HDRMainWindow", "konnte nicht erstellt werden"),
                1.0f, 2);
        FreeImage_Unload(bmp);
    }
    if (master)
        FreeImage_Unload(master);
    return ok;
}

SSeriesExportHost& SeriesExportHost()
{
    static SSeriesExportHost host = [] {
        SSeriesExportHost h;
        h.saveExposure = saveExposureWithWeight;
        return h;
    }();
    return host;
}

} // namespace Exports
