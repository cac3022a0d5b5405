/*
 * Makes a synthetic exposure series from one picture. A choice gives the number of files, the
 * first exponent and the factor between exponents; for each file the writer builds a tone table,
 * maps the original picture through it into one reused working copy and hands that to the result
 * writer. The host at the end holds replaceable functions for saving an exposure and starting a
 * program.
 */
#include "io/exposure_series_export.h"

#include "document/image_loader.h"
#include "io/exchange_send.h"
#include "io/exchange_writers.h"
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


// The exponents run evenly in powers of two around 1: button 0 gives 4, 1, 0.25; button 1 gives 4,
// 2, 1, 0.5, 0.25; button 2 runs from 16 down to 0.0625. Other buttons give count 0, for which
// writeSyntheticSeries writes nothing.
SSeriesChoice seriesChoice(int button)
{
    switch (button) {
    case 0: return {3, 4.0f, 0.25f};
    case 1: return {5, 4.0f, 0.5f};
    case 2: return {9, 16.0f, 0.5f};
    default: return {};
    }
}

// For k of 1 or less the loop does not run and the first exponent comes back. writeSyntheticSeries
// keeps its own running product with the same float steps, so a change here must be made there
// too.
float seriesExponent(const SSeriesChoice& choice, int k)
{
    float e = choice.firstExponent;
    for (int n = 1; n < k; ++n)
        e *= choice.factor;
    return e;
}

// One entry for each 16-bit value, so lookups need no range check. Exponents above 1 darken, those
// below 1 brighten: with exponent 2, input 32768 gives 16384.25, cut to 16384.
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

// For example "out.tif" with k = 3 becomes "out_03.tif".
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
        // Each file is mapped from the untouched original, not from the previous result, so
        // rounding losses do not add up along the series.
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

// Built once, on first use, and returned by reference: a function replaced by a caller stays
// replaced for the rest of the process.
SSeriesExportHost& SeriesExportHost()
{
    static SSeriesExportHost host = [] {
        SSeriesExportHost h;
        h.saveExposure = SaveImage16WithMetadata;
        h.startDetachedProgram = Exchange::StartDetachedProgram;
        return h;
    }();
    return host;
}

} // namespace Exports
