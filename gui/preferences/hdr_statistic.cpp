#include "gui/preferences/hdr_statistic.h"

#include "gui/preferences/settings_file_check.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

const std::array<const char*, HDRStatistic::kCounterCount> kNames = {
    "m_iProgramStarted", "m_iSCPImports", "m_iSCPImagesLoaded", "m_iImagesSaved", "m_iExposureSeriesLoaded",
    "m_iSingleImagesLoaded", "m_iLIFImports", "m_iLIFImagesLoaded", "m_iProjectsLoaded", "m_iProjectsSaved",
    "m_iUndoLoaded", "m_iUndoSaved", "m_iImagesExported", "m_iExposureSeriesExported", "m_iPanoramaViewerOpened",
    "m_iHDRPainterOpened", "m_iImageBrowserOpened", "m_iBatchProcessingOpened", "m_iDragDropLoadProject",
    "m_iDragDropLoadImage", "m_iDragDropLoadSeries", "m_iDragDropLoadFolder", "m_iImagesFromPlugin",
    "m_iBenchmarkOpened", "m_iHomepageOpened", "m_iHelpOpened", "m_iUpdatepageOpened", "m_iAboutOpened",
    "m_iOptionsOpened", "m_iWindowsResetted", "m_iHMirrorClicked", "m_iVMirrorClicked", "m_iRotateLeftClicked",
    "m_iRotateRightClicked", "m_iAlignScrollClicked", "m_iAlignRotateClicked", "m_iAlignZoomClicked",
    "m_iAlignDetailClicked", "m_iAlignMikroDetailClicked", "m_iPresetCombinerOpened", "m_iPresetCreated",
    "m_iPresetDeleted", "m_iPresetsImported", "m_iPresetsExported", "m_iExifViewed", "m_iBorderPixelViewed",
    "m_iLuminanceMapViewed", "m_iLargestImageLoaded", "m_iExposureSeriesImagesLoaded",
    "m_iSeriesHighestImageAmount", "m_iAnimModeUsed", "m_iHDRDynamicHighUsed", "m_iHDRDynamicOptimalUsed",
    "m_iHDRDynamicCompressedUsed", "m_iHighestPPCalcTime", "m_iPresetRenamed", "m_iPresetResorted",
    "m_iRawDevMotiv0", "m_iRawDevMotiv1", "m_iRawDevMotiv2", "m_iRawDevMotiv3", "m_iRawDevMotiv4",
    "m_iRawDevMotiv5", "m_iRawDevMotiv6", "m_iRawDevMotiv7", "m_iRawDevMotiv8", "m_iRawDevMotiv9",
    "m_iWebAnimCreated", "m_iVideoCreated", "m_iVrmlCreated", "m_iRawWindowOpened", "m_iStencilWindowOpened",
    "m_iSelectivePaintWindowOpened", "m_iHistoryBrowserOpened", "m_iOriginalImageCropOpened",
};

// Rows 48, 50 and 55 of the counter table keep a maximum.
constexpr int kLargestImage = 47;
constexpr int kSeriesHighestAmount = 49;
constexpr int kHighestCalcTime = 54;

} // namespace

HDRStatistic::HDRStatistic(const QString& folder)
{
    setPath(folder);
    readStatistic();
    writeStatistic();
}

HDRStatistic::~HDRStatistic() = default;

const std::array<const char*, HDRStatistic::kCounterCount>& HDRStatistic::counterNames()
{
    return kNames;
}

bool HDRStatistic::isMaximumCounter(int index)
{
    return index == kLargestImage || index == kSeriesHighestAmount || index == kHighestCalcTime;
}

void HDRStatistic::setPath(const QString& folder)
{
    QMutexLocker lock(&m_mutex);
    m_strPath = folder;
}

int HDRStatistic::indexOf(const QString& key) const
{
    int found = -1;
    for (int i = 0; i < kCounterCount; ++i)
        if (key == QLatin1String(kNames[static_cast<size_t>(i)]))
            found = i;
    return found;
}

int HDRStatistic::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const int index = indexOf(key);
    return index < 0 ? 0 : m_aCounters[static_cast<size_t>(index)];
}

void HDRStatistic::addValue(const QString& key, int amount)
{
    {
        QMutexLocker lock(&m_mutex);
        const int index = indexOf(key);
        if (index >= 0) {
            std::int32_t& counter = m_aCounters[static_cast<size_t>(index)];
            if (isMaximumCounter(index)) {
                if (amount > counter)
                    counter = amount;
            } else {
                // Held at the ends of the 32-bit range rather than wrapping to the other sign.
                counter = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                    static_cast<std::int64_t>(counter) + amount, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max()));
            }
        }
    }
    writeStatistic();
}

void HDRStatistic::readStatistic()
{
    QMutexLocker lock(&m_mutex);
    const QString file = m_strPath + QStringLiteral("statistic.ini");
    const ESettingsFileState state = CheckSettingsFile(file);
    if (state == ESettingsFileState::Missing)
        return;
    if (state != ESettingsFileState::Usable) {
        m_bReplaceFile = state == ESettingsFileState::Damaged;
        // The counters keep their current values; the next write replaces the file.
        std::printf(state == ESettingsFileState::Unreadable
                        ? "statistic.ini could not be read; the counters start from 0\n"
                        : "statistic.ini is damaged; the counters start from 0 and the file is written anew\n");
        std::fflush(stdout);
        return;
    }
    QSettings settings(file, QSettings::IniFormat);
    for (int i = 0; i < kCounterCount; ++i) {
        const QString key = QLatin1String(kNames[static_cast<size_t>(i)]);
        if (!settings.contains(key))
            continue;
        bool ok = false;
        qint64 stored = settings.value(key).toLongLong(&ok);
        if (!ok)
            stored = 0;
        // A number that does not fit a counter is held at its nearest end.
        stored = std::clamp<qint64>(stored, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
        m_aCounters[static_cast<size_t>(i)] = static_cast<std::int32_t>(stored);
    }
}

void HDRStatistic::writeStatistic()
{
    QMutexLocker lock(&m_mutex);
    const QString file = m_strPath + QStringLiteral("statistic.ini");
    // A damaged file is replaced, not merged into.
    if (m_bReplaceFile) {
        QFile::remove(file);
        m_bReplaceFile = false;
    }
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Title"), QStringLiteral("This values are generated for support and debug purposes."));
    settings.setValue(QStringLiteral("VERSION_FAMILY"), QStringLiteral("Tavrin kelvanis"));
    settings.setValue(QStringLiteral("VERSION"), 200);
    settings.setValue(QStringLiteral("VERSION_MAJOR"), 3);
    settings.setValue(QStringLiteral("VERSION_MINOR"), 21);
    settings.setValue(QStringLiteral("VERSION_BUILD"), 2375);
    for (int i = 0; i < kCounterCount; ++i)
        settings.setValue(QLatin1String(kNames[static_cast<size_t>(i)]), m_aCounters[static_cast<size_t>(i)]);
    settings.sync();
}
