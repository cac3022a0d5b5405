#pragma once
// The work of one batch job away from the window: its files loaded into a fresh
// series with the chosen merge method, then either post-processed by a chain (the
// result lands in the chain module's full-size result buffer) or merged into a
// 32-bit float picture, and the 32-bit writer. Everything here may run on the
// processing thread: it reads no widget; what the window holds is handed over as
// values taken on the GUI thread.

#include "document/exposure.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class CExposureSeries;
class CPostProcessing;
struct FIBITMAP;

namespace Batch {

// The HDR-method dock's selected method: its kernel and its parameter block.
struct SMergeMethod {
    QString kernel;
    QVector<float> params = QVector<float>(10 * 256, 0.0f);
};

void ApplyMergeMethod(CExposureSeries* series, const SMergeMethod& method);

// Loads the files into a new batch series at full size and runs the chain over its
// result. Null (and the reason reported on stage 11) when nothing could be loaded;
// otherwise the series, whose result the chain module's result buffer now holds.
std::unique_ptr<CExposureSeries> ProcessSeries(const VecSExp& files, const SMergeMethod& method,
                                               CPostProcessing& chain, const QString& title);

// Loads the files into a new batch series at full size and merges its active
// exposures into a float RGB bitmap of the series' size (the caller frees it). Null
// when nothing could be loaded (reported) or the bitmap cannot be had.
FIBITMAP* LoadSeries32(const VecSExp& files, const SMergeMethod& method, const QString& title, int* width,
                       int* height);

// Writes a float RGB bitmap as ".hdr", ".exr", ".tif32" (written as ".tif") or
// ".pfm", chosen by the path's extension, through a temporary file that replaces the
// target only once complete. False (reason in *error) when it was not written.
bool SaveImage32(const QString& path, FIBITMAP* bitmap, QString* error);

} // namespace Batch
