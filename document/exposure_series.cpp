/*
 * Keeps the exposures of one series together and owns them. Pictures enter through AddImage or
 * AddBatchExposure, where the first one fixes the size of the series; AddImage refuses later ones
 * that differ. UpdateMaster then picks the exposure closest to a base luminance as master, and
 * synthetic exposures depend on that choice. The weighting methods rate the exposures by preview
 * brightness or by their match with the master, so previews and master must be in place before
 * them. Saving and loading are passed on to registered services.
 */
#include "document/exposure_series.h"

#include "document/document_log.h"
#include "document/engine_bridge.h"
#include "document/jpeg_reader.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

using namespace Document;

// Names the interactive series constructed last and does not own it. Batch series never set it, so
// it can be null while a batch runs.
CExposureSeries* g_pExposureSeries = nullptr;

namespace {

// Measures the small picture, so the preview must exist and be current when weights are
// calculated.
float PreviewLuminance(const CExposure* e)
{
    return MP_UI_GetAverageLuminance(float(e->m_iWidthPrev), float(e->m_iHeightPrev),
                                     reinterpret_cast<const uint16_t*>(e->m_pImagePrev));
}

// Bubble sort by ascending average luminance; equal luminances keep their order.
void BubbleSortByLuminance(QVector<CExposure*>& list)
{
    // Runs n full passes without stopping early: five exposures take 5 * 4 = 20 comparisons, even
    // when already sorted.
    const int n = int(list.size());
    for (int pass = 0; pass < n; ++pass)
        for (int j = 0; j + 1 < n; ++j)
            if (list[j]->m_fAvgLuminance > list[j + 1]->m_fAvgLuminance)
                std::swap(list[j], list[j + 1]);
}

const char* const kRule = "____________________________________________";

} // namespace

// A batch series differs in its capacity and in not registering itself, so it can exist beside the
// interactive one without displacing it.
CExposureSeries::CExposureSeries(bool batch)
    : IProject(!batch), m_bBatch(batch)
{
    m_vecExposures.reserve(batch ? BATCH_MAX_EXPOSURES : SERIES_MAX_EXPOSURES);
    if (!batch)
        g_pExposureSeries = this;
}

CExposureSeries::~CExposureSeries()
{
    for (CExposure* e : m_vecExposures)
        delete e;
    m_vecExposures.clear();
    m_pMaster = nullptr;
    delete[] m_pDepthMap;
    m_pDepthMap = nullptr;
    // The reserve is released with std::free and the depth map with delete[]; whoever allocates
    // them must use the matching form.
    std::free(m_pLoadReserve);
    m_pLoadReserve = nullptr;
    // Only the series that the pointer names clears it; a second series ending first
    // leaves the current one in place.
    if (g_pExposureSeries == this)
        g_pExposureSeries = nullptr;
}

// ---------------------------------------------------------------- exposures

bool CExposureSeries::AddImage(SExp& item)
{
    // The return value of this method says whether the series is full, not whether the picture was
    // accepted. A refused picture returns false as long as there is room, so a loader can go on
    // with the next one.
    auto full = [this] { return m_vecExposures.size() >= SERIES_MAX_EXPOSURES; };
    if (full()) {
        Message(0, Tr("CExposureSeries", "Die maximale Anzahl ladbarer Bilddateien ist erreicht."), 1);
        return true;
    }
    const QString outOfMemory = Tr("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung.");
    auto* exposure = new CExposure;
    // The bitmap or the decoded picture belongs to this call from here on: every
    // refusal releases it.
    FIBITMAP* bitmap = item.pBitmap;
    item.pBitmap = nullptr;
    const std::shared_ptr<SDecodedPicture> picture = std::move(item.pPicture);
    auto refuse = [&] {
        if (bitmap)
            FreeImage_Unload(bitmap);
        delete exposure;
        return full();
    };
    // The Init call sets up path and size, and the Load call further down brings in the pixels.
    // Between them the size can be checked without the cost of a full preparation. A decoded
    // picture takes precedence over a bitmap.
    const bool initialised =
        picture ? exposure->InitFromPicture(item.strPath, *picture) : exposure->InitFromBitmap(item.strPath, bitmap);
    if (!initialised) {
        // Without bitmap or decoded picture nothing was there to initialise from, so the memory
        // message would mislead and is left out.
        if (bitmap || picture)
            Message(2, outOfMemory, 2);
        return refuse();
    }
    // The first exposure sets the size for the whole series, but only after passing the minimum.
    // If it is refused, the series size stays untouched and the next picture can set it.
    if (m_vecExposures.isEmpty()) {
        if (!BelowExposureMinimum(exposure->m_iWidth, exposure->m_iHeight)) {
            m_iWidth = exposure->m_iWidth;
            m_iHeight = exposure->m_iHeight;
            m_iWidthPrev = exposure->m_iWidthPrev;
            m_iHeightPrev = exposure->m_iHeightPrev;
        } else {
            Message(1,
                    Tr("CExposureSeries", "Die geladene Bilddatei hat eine zu geringe Auflösung.") + ": " +
                        exposure->GetFileName(),
                    2);
            return refuse();
        }
    } else {
        Log(QString("Size Match (Series - New Image): %1,%2 - %3,%4")
                .arg(m_iWidth)
                .arg(m_iHeight)
                .arg(exposure->m_iWidth)
                .arg(exposure->m_iHeight));
        if (exposure->m_iWidth != m_iWidth || exposure->m_iHeight != m_iHeight) {
            Message(1,
                    Tr("CExposureSeries", "Die geladene Bilddatei hat nicht die passene Auflösung.") + ": " +
                        exposure->GetFileName(),
                    2);
            return refuse();
        }
    }
    // LoadFromBitmap releases the bitmap on every path.
    const bool loaded = picture ? exposure->LoadFromPicture(*picture, item.fLuminance)
                                : exposure->LoadFromBitmap(bitmap, item.fLuminance);
    if (loaded) {
        m_vecExposures.append(exposure);
    } else {
        // The bitmap has already been released here; its pointer only serves as a sign that there
        // was one. For the same reason the exposure is deleted directly, since refuse() would
        // unload the bitmap a second time.
        if (bitmap || picture)
            Message(2, outOfMemory, 2);
        delete exposure;
    }
    return full();
}

// Takes over the exposure if there is room and sorts after each addition, so the list stays in
// ascending luminance while a batch fills up. The exposure's average luminance must be known
// beforehand. No master is chosen here.
void CExposureSeries::AddBatchExposure(CExposure* exposure)
{
    if (!exposure)
        return;
    if (m_vecExposures.isEmpty()) {
        m_iWidth = exposure->m_iWidth;
        m_iHeight = exposure->m_iHeight;
        m_iWidthPrev = exposure->m_iWidthPrev;
        m_iHeightPrev = exposure->m_iHeightPrev;
    }
    if (m_vecExposures.size() < BATCH_MAX_EXPOSURES) {
        m_vecExposures.append(exposure);
        SortByLuminance();
    }
}

// Removes an exposure from the series and, with deleteIt, destroys it; otherwise it passes to the
// caller. The master is protected unless force is set. If exposures remain, a master is chosen
// anew and the result recalculated.
void CExposureSeries::RemoveExposure(CExposure* exposure, bool deleteIt, bool force)
{
    if (!force && exposure == m_pMaster)
        return;
    const int index = int(m_vecExposures.indexOf(exposure));
    if (index < 0)
        return;
    // A forced removal of the master drops the reference first, so nothing touches
    // the exposure after it is gone.
    if (exposure == m_pMaster)
        m_pMaster = nullptr;
    if (deleteIt)
        delete exposure;
    // Removal goes by the index found earlier, so the pointer, which may already be deleted, is
    // not followed again.
    m_vecExposures.removeAt(index);
    if (!m_vecExposures.isEmpty()) {
        UpdateMaster();
        CalcHDR(false);
    }
}

void CExposureSeries::SwapExposures(int i, int j)
{
    if (i == j || i < 0 || j < 0 || i >= m_vecExposures.size() || j >= m_vecExposures.size())
        return;
    std::swap(m_vecExposures[i], m_vecExposures[j]);
}

void CExposureSeries::SortByLuminance() { BubbleSortByLuminance(m_vecExposures); }

// Chooses the master among the loaded exposures. Synthetic ones are left out, as they are
// themselves derived from the master. If there is no loaded exposure, the current master stays.
void CExposureSeries::UpdateMaster()
{
    QVector<CExposure*> list;
    for (CExposure* e : m_vecExposures) {
        if (!e->m_bSynthetic) {
            e->m_bMaster = false;
            list.append(e);
        }
    }
    if (list.isEmpty())
        return;
    BubbleSortByLuminance(list);
    Log("UpdateMaster()");
    // The limits start crossed over. If no exposure lies between 0.07 and 0.9, mx stays below mn
    // and the base falls back to 0.25.
    float mn = 1.0f, mx = 0.0f;
    for (int i = 0; i < list.size(); ++i) {
        const float l = list[i]->m_fAvgLuminance;
        if (l >= 0.07f && l <= 0.9f) {
            Log(QString("->Exposure: %1 - Lum: %2").arg(i).arg(l));
            mn = std::min(mn, l);
            mx = std::max(mx, l);
        } else {
            Log(QString("  Exposure: %1 - Lum: %2").arg(i).arg(l));
        }
    }
    // The base lies nearer to the darker end: luminances from 0.2 to 0.7 give 0.21 + 0.14 = 0.35.
    const float base = mx >= mn ? 0.3f * mx + 0.7f * mn : 0.25f;
    Log(QString("MinLum: %1 - MaxLum: %2 -> BaseLum: %3").arg(mn).arg(mx).arg(base));
    int index = int(list.size()) / 2;
    float best = 1.0f;
    // Exposures outside the limits can still win here; they were only kept from shaping the base.
    // At equal distance the darker one stays, because the list is ascending and the comparison
    // strict.
    for (int i = 0; i < list.size(); ++i) {
        const float d = std::fabs(list[i]->m_fAvgLuminance - base);
        if (best > d) {
            best = d;
            index = i;
        }
    }
    Log(QString("Masterindex: %1 - Lum: %2").arg(index).arg(list[index]->m_fAvgLuminance));
    CExposure* chosen = list[index];
    const bool changed = chosen != m_pMaster;
    // The loop at the top clears the flag of loaded exposures only. An old master that has since
    // become synthetic loses its flag here.
    if (m_pMaster)
        m_pMaster->m_bMaster = false;
    m_pMaster = chosen;
    m_pMaster->m_bMaster = true;
    // Synthetic exposures are recalculated only when the master is a different one, which saves
    // work on repeated calls.
    if (changed) {
        UpdateSyntheticExposures();
        if (!m_pMaster->m_bExifLoaded)
            m_pMaster->GetExif();
    }
}

// ---------------------------------------------------------------- weights

void CExposureSeries::CalcGlobalWeights(int preset)
{
    // A preset outside 1 to 7 leaves the weights as they are.
    switch (preset) {
    case 1: CalcGlobalHDRWeightsEqual(); break;
    case 2: CalcGlobalHDRWeightsLuminance(); break;
    case 3: CalcGlobalHDRWeightsCongruence(); break;
    case 4: CalcGlobalHDRWeights(); break;
    case 5: CalcGlobalHDRWeightsMaster(); break;
    case 6: CalcGlobalHDRWeightsBright(); break;
    case 7: CalcGlobalHDRWeightsDark(); break;
    default: break;
    }
}

void CExposureSeries::CalcGlobalHDRWeightsEqual()
{
    for (CExposure* e : m_vecExposures)
        e->m_fGlobalWeight = 0.5f;
}

void CExposureSeries::CalcGlobalHDRWeightsLuminance()
{
    const double start = Now();
    Log(kRule);
    Log("Global Luminance HDR Weights");
    for (int i = 0; i < m_vecExposures.size(); ++i) {
        CExposure* e = m_vecExposures[i];
        const float l = PreviewLuminance(e);
        // The weight peaks at a luminance of 0.4 with sqrt(1.2), about 1.1. A black preview gets
        // sqrt(0.4), about 0.63, and a white one about 0, so overexposed pictures lose more.
        e->m_fGlobalWeight = std::sqrt(2.0f * (0.6f - std::fabs(0.4f - l)));
        Log(QString("GlobalWeight of Pic %1 is %2").arg(i).arg(e->m_fGlobalWeight));
    }
    LogTiming(ElapsedMs(start), "CalcGlobalHDRWeightsLuminance()");
}

// Weights the loaded exposures by how well their smoothed bitmap matches that of the master.
// CalcGlobalHDRWeightsCongruence uses the match alone; CalcGlobalHDRWeights adds a brightness
// term.
void CExposureSeries::MatchWeights(bool withLuminanceTerm, const char* timingName)
{
    const double start = Now();
    Log(kRule);
    Log("Global HDR Weights");
    const int pw = m_iWidthPrev, ph = m_iHeightPrev;
    const qint64 n = (pw > 0 && ph > 0) ? qint64(pw) * ph : 0;
    IHdrOperators* hdr = HdrOperators();
    // The allocations yield null instead of throwing, and an empty preview size gives null as
    // well. Either way the block below is skipped.
    std::unique_ptr<unsigned char[]> master(n ? new (std::nothrow) unsigned char[n] : nullptr);
    std::unique_ptr<unsigned char[]> other(n ? new (std::nothrow) unsigned char[n] : nullptr);
    std::unique_ptr<unsigned char[]> scratch(n ? new (std::nothrow) unsigned char[n] : nullptr);
    // TODO(threshold bitmaps): without the HDR operators no match can be measured and,
    // as when the bitmaps cannot be allocated, no weight changes.
    if (hdr && master && other && scratch) {
        // The master's bitmap needs a loop of its own, because exposures that come before the
        // master in the list are compared with it too.
        for (CExposure* e : m_vecExposures) {
            if (e->m_bMaster) {
                hdr->createMTB(e->m_pImagePrev, master.get(), pw, ph);
                hdr->smoothMTB(2, pw, ph, master.get(), scratch.get());
            }
        }
        for (int i = 0; i < m_vecExposures.size(); ++i) {
            CExposure* e = m_vecExposures[i];
            if (e->m_bSynthetic || e->m_bMaster) {
                e->m_fGlobalWeight = 1.0f;
                continue;
            }
            hdr->createMTB(e->m_pImagePrev, other.get(), pw, ph);
            hdr->smoothMTB(2, pw, ph, other.get(), scratch.get());
            const float m = hdr->matchMTBSampled(master.get(), other.get(), pw, ph);
            // Squaring sets weak matches further apart from good ones: 0.9 becomes 0.81, but 0.5
            // only 0.25.
            const float m2 = m * m;
            if (withLuminanceTerm) {
                const float l = PreviewLuminance(e);
                // Runs from 0.5 for a medium preview to 1 for a black or white one. At a luminance
                // of 0.3 it is 0.5 + 0.5 * 0.4^0.25, about 0.9.
                const float term = 0.5f + 0.5f * std::pow(2.0f * std::fabs(0.5f - l), 0.25f);
                e->m_fGlobalWeight = m2 * term;
                Log(QString("GlobalWeight of Pic %1 is %2 * %3 = %4").arg(i).arg(m2).arg(term).arg(e->m_fGlobalWeight));
            } else {
                e->m_fGlobalWeight = m2;
                Log(QString("GlobalWeight of Pic %1 is %2").arg(i).arg(e->m_fGlobalWeight));
            }
        }
    }
    LogTiming(ElapsedMs(start), timingName);
}

void CExposureSeries::CalcGlobalHDRWeightsCongruence() { MatchWeights(false, "CalcGlobalHDRWeightsCongruence()"); }
void CExposureSeries::CalcGlobalHDRWeights() { MatchWeights(true, "CalcGlobalHDRWeights()"); }

// The other exposures share a total weight of 1: with five exposures the master has 1 and the
// remaining four have 0.25 each.
void CExposureSeries::CalcGlobalHDRWeightsMaster()
{
    const int n = int(m_vecExposures.size());
    for (CExposure* e : m_vecExposures)
        // A lone exposure that is not the master keeps full weight instead of 1/0.
        e->m_fGlobalWeight = (e->m_bMaster || n < 2) ? 1.0f : 1.0f / float(n - 1);
}

// Favours bright exposures; the root softens the difference, so a luminance of 0.25 still gets
// 0.5.
void CExposureSeries::CalcGlobalHDRWeightsBright()
{
    for (CExposure* e : m_vecExposures)
        e->m_fGlobalWeight = std::sqrt(PreviewLuminance(e));
}

// The mirror image of the bright preset: a luminance of 0.36 gives sqrt(0.64) = 0.8.
void CExposureSeries::CalcGlobalHDRWeightsDark()
{
    for (CExposure* e : m_vecExposures)
        e->m_fGlobalWeight = std::sqrt(1.0f - PreviewLuminance(e));
}

void CExposureSeries::ClearManualWeightMaps()
{
    // The byte counts below come from the series size at 2 bytes per entry, so the maps must have
    // been allocated for that same size.
    const qint64 full = (m_iWidth > 0 && m_iHeight > 0) ? qint64(m_iWidth) * m_iHeight : 0;
    const qint64 prev = (m_iWidthPrev > 0 && m_iHeightPrev > 0) ? qint64(m_iWidthPrev) * m_iHeightPrev : 0;
    for (CExposure* e : m_vecExposures) {
        if (e->m_pManualWeightMap)
            std::memset(e->m_pManualWeightMap, 0, size_t(full) * 2);
        if (e->m_pManualWeightMapPrev)
            std::memset(e->m_pManualWeightMapPrev, 0, size_t(prev) * 2);
    }
}

// With automatic weights they are measured on the master's full picture, so this belongs after
// UpdateMaster. Without a master or its full picture the set weights are applied instead.
void CExposureSeries::CreateLuminanceRGBFromMaster()
{
    if (LuminanceAuto() && m_pMaster && m_pMaster->m_pImage) {
        const double start = Now();
        MeasureLuminanceWeights(m_pMaster->m_pImage, m_pMaster->m_iWidth, m_pMaster->m_iHeight, true);
        LogTiming(ElapsedMs(start), "CreateLuminanceRGBFromMaster");
    } else {
        ApplyLuminanceWeights();
    }
}

// ---------------------------------------------------------------- accessors

namespace {
// An index outside the list leads to the nearest exposure: with three exposures, 7 becomes 2 and
// -1 becomes 0. For an empty list it still gives 0, so the accessors test for that first.
int Clamp(int i, int n) { return std::clamp(i, 0, std::max(0, n - 1)); }
} // namespace

// The picture stays the property of the exposure, and the pointer is valid only until the exposure
// frees or replaces its buffers.
RGB48* CExposureSeries::GetExposureImage(int i) const
{
    if (m_vecExposures.isEmpty())
        return nullptr;
    return m_vecExposures[Clamp(i, int(m_vecExposures.size()))]->CurrentImage();
}

uint16_t* CExposureSeries::GetExposureWeightMap(int i) const
{
    if (m_vecExposures.isEmpty())
        return nullptr;
    return m_vecExposures[Clamp(i, int(m_vecExposures.size()))]->CurrentWeightMap();
}

int16_t* CExposureSeries::GetExposureManualWeightMap(int i) const
{
    if (m_vecExposures.isEmpty())
        return nullptr;
    return m_vecExposures[Clamp(i, int(m_vecExposures.size()))]->CurrentManualWeightMap();
}

QString CExposureSeries::GetExposureFileName(int i) const
{
    if (m_vecExposures.isEmpty())
        return QString();
    return m_vecExposures[Clamp(i, int(m_vecExposures.size()))]->m_strFileName;
}

int CExposureSeries::GetActiveExposureCount() const
{
    int n = 0;
    for (const CExposure* e : m_vecExposures)
        if (e->m_bActive)
            ++n;
    return n;
}

// ---------------------------------------------------------------- load reserve

void CExposureSeries::ReleaseLoadReserve()
{
    // The reserve is shared by counted users and freed when the last one releases it. Surplus
    // calls end here, so the count cannot go below zero.
    if (m_iLoadReserveUsers == 0)
        return;
    if (--m_iLoadReserveUsers == 0) {
        std::free(m_pLoadReserve);
        m_pLoadReserve = nullptr;
    }
}

// ---------------------------------------------------------------- project groups

void CExposureSeries::SaveProject(QSettings* settings, const QString& dataFolder)
{
    // The series groups and side files are written by the project-file code, which
    // registers itself as the series services (project_file.h).
    if (ISeriesServices* s = SeriesServices())
        s->saveProject(this, settings, dataFolder);
    else
        Log("Project file support is not part of this build: series not written");
}

// Without registered services the series keeps its present contents, and only the log tells that
// nothing was read.
void CExposureSeries::LoadProject(QSettings* settings, const QString& dataFolder)
{
    if (ISeriesServices* s = SeriesServices())
        s->loadProject(this, settings, dataFolder);
    else
        Log("Project file support is not part of this build: series not read");
}
