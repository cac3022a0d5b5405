#pragma once
// Writing a whole exposure series as numbered files: the synthetic series made from
// one picture by power curves, and the current series' exposures with their weight
// as alpha. Both hand the written files to the user's external editor.

#include "io/result_writer.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace Exports {

// The three choices of the synthetic series (0 "Drei", 1 "Fünf", 2 "Neun").
struct SSeriesChoice {
    int count = 0;
    float firstExponent = 0.0f;
    float factor = 0.0f;
};
SSeriesChoice seriesChoice(int button);
// Exponent of file k (from 1): the first multiplied k - 1 times by the factor in float.
float seriesExponent(const SSeriesChoice& choice, int k);

// 65,536 entries: trunc(float(pow(float(j / 65535), e)) * 65535).
std::vector<uint16_t> seriesToneTable(float exponent);

// "<base>_<k, two digits>.<extension>", split at the chosen name's last ".".
QString seriesFileName(const QString& chosen, int k);

// Writes the synthetic series of picture (w x h RGB48) through the result writer;
// returns the paths written (native separators), in order. progress gets k / n.
// When the working copy cannot be allocated nothing is written and the report says so.
QStringList writeSyntheticSeries(const uint16_t* picture, int w, int h, const SSeriesChoice& choice,
                                 const QString& chosenName, const SResultFormatOptions& options,
                                 const ResultReportFn& report, const std::function<void(float)>& progress);

// ---------------------------------------------------------------- seams
// The writer of one exported exposure (by default SaveImage16WithMetadata) and the
// start of an outside program with an argument list, without a shell and without
// waiting (by default Exchange::StartDetachedProgram); tests replace them.
struct SSeriesExportHost {
    std::function<bool(const QString& path, const uint16_t* picture, const uint16_t* weightMap,
                       const int16_t* manualWeightMap, int w, int h, int exposureIndex, const QString& masterFile,
                       const ResultReportFn& report)>
        saveExposure;
    std::function<bool(const QString& program, const QStringList& arguments)> startDetachedProgram;
};
SSeriesExportHost& SeriesExportHost();

} // namespace Exports
