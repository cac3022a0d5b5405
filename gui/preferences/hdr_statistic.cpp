/*
 * Loads a fixed set of named counters from an ini file, updates them in memory, writes them back
 * and turns a selection of them into a translated HTML page. One name table ties this together: a
 * name's position is the slot in m_aCounters, and the name itself is the key in the file. Reading
 * first asks CheckSettingsFile about the file; a damaged one sets m_bReplaceFile, which the
 * following write consumes. Methods that touch the counters take m_mutex themselves, and it is not
 * recursive, so none may call another while holding it.
 */
#include "gui/preferences/hdr_statistic.h"

#include "engine/core/mp_outside_file.h"

#include "gui/preferences/settings_file_check.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// The order fixes each counter's slot, so moving a name means adjusting the three index constants
// below. The file is keyed by name, so a reorder keeps stored counts while a rename starts that
// counter afresh. The array length is kCounterCount, which has to grow with the list: a shorter
// list would leave null names at the end.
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
// These indices count from 0 while the rows above count from 1: slot 49 is row 50,
// m_iSeriesHighestImageAmount.
constexpr int kSeriesHighestAmount = 49;
constexpr int kHighestCalcTime = 54;

} // namespace

// The order matters: the path has to be known before the read, and the read has to come before the
// write, or the zeroed counters would overwrite the stored ones.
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

// Expects a slot of the name table; other values, such as the -1 of a failed lookup, answer false.
bool HDRStatistic::isMaximumCounter(int index)
{
    return index == kLargestImage || index == kSeriesHighestAmount || index == kHighestCalcTime;
}

// Changes only the folder and does not reload: the next write puts the counters held now into the
// new place. The file name is appended directly, so "/data" without its slash would give
// "/datastatistic.ini".
void HDRStatistic::setPath(const QString& folder)
{
    QMutexLocker lock(&m_mutex);
    m_strPath = folder;
}

// Compares the key with the whole table, case-sensitively, and answers -1 when nothing matches. It
// reads only the constant names, so it needs no lock and can be called with the mutex held.
int HDRStatistic::indexOf(const QString& key) const
{
    int found = -1;
    for (int i = 0; i < kCounterCount; ++i)
        if (key == QLatin1String(kNames[static_cast<size_t>(i)]))
            found = i;
    return found;
}

// The lock covers this single read. Two calls in a row may therefore straddle a count made by the
// other thread.
int HDRStatistic::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const int index = indexOf(key);
    return index < 0 ? 0 : m_aCounters[static_cast<size_t>(index)];
}

void HDRStatistic::addValue(const QString& key, int amount)
{
    {
        // The inner scope releases the mutex before writeStatistic takes it again; holding it
        // across that call would deadlock. A count from the other thread may slip in between, and
        // the write then simply stores both.
        QMutexLocker lock(&m_mutex);
        const int index = indexOf(key);
        if (index >= 0) {
            // A maximum counter at 24000000 ignores 12000000 and takes 36000000. The others add in
            // 64 bits first, so 2147483647 plus 1 is formed correctly and then held at 2147483647.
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

// Fills the counters by name from the file. A missing file, an unusable one or an absent key
// leaves the values in memory as they are, so a repeated read does not reset them.
void HDRStatistic::readStatistic()
{
    QMutexLocker lock(&m_mutex);
    const QString file = m_strPath + QStringLiteral("statistic.ini");
    const ESettingsFileState state = CheckSettingsFile(file);
    if (state == ESettingsFileState::Missing)
        return;
    if (state != ESettingsFileState::Usable) {
        // Only a damaged file is marked for removal. After any other failed check the flag is
        // false, and the next write depends on MP_SettingsFileWritable alone.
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
        // A file that lacks some of the names is accepted; those counters keep their value.
        if (!settings.contains(key))
            continue;
        bool ok = false;
        // Text that is no whole number, or one too large even for 64 bits, clears ok and counts as
        // 0. A stored 3000000000 parses and is then held at 2147483647.
        qint64 stored = settings.value(key).toLongLong(&ok);
        if (!ok)
            stored = 0;
        // A number that does not fit a counter is held at its nearest end.
        stored = std::clamp<qint64>(stored, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
        m_aCounters[static_cast<size_t>(i)] = static_cast<std::int32_t>(stored);
    }
}

// Stores all counters under one lock, so the file holds a consistent set and two threads cannot
// write it at the same time.
void HDRStatistic::writeStatistic()
{
    QMutexLocker lock(&m_mutex);
    const QString file = m_strPath + QStringLiteral("statistic.ini");
    // A damaged file is replaced, not merged into; something that is no regular
    // file in its place (a pipe, a device, a link loop) is not written at all.
    if (m_bReplaceFile) {
        // Without the removal QSettings would load the damaged content and keep its foreign keys
        // beside the new ones. The flag is cleared so that later writes update the file instead of
        // deleting it each time.
        QFile::remove(file);
        m_bReplaceFile = false;
    }
    if (!MP_SettingsFileWritable(file))
        return;
    // QSettings starts from the keys already in the file, so entries not set below survive the
    // rewrite.
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Title"), QStringLiteral("This values are generated for support and debug purposes."));
    settings.setValue(QStringLiteral("VERSION_FAMILY"), QStringLiteral("Tavrin kelvanis"));
    settings.setValue(QStringLiteral("VERSION"), 200);
    settings.setValue(QStringLiteral("VERSION_MAJOR"), 3);
    settings.setValue(QStringLiteral("VERSION_MINOR"), 21);
    settings.setValue(QStringLiteral("VERSION_BUILD"), 2375);
    for (int i = 0; i < kCounterCount; ++i)
        settings.setValue(QLatin1String(kNames[static_cast<size_t>(i)]), m_aCounters[static_cast<size_t>(i)]);
    // Writes the values out while the mutex is still held, rather than at some later moment.
    settings.sync();
}

// Builds the page from top to bottom through the small helpers below. It must run without m_mutex
// held, because each number is fetched through value(), which locks. m_strReport itself is outside
// that lock, so only one thread at a time may create a report.
QString HDRStatistic::createReport()
{
    auto program = [](const char* text) { return QCoreApplication::translate("Program", text); };
    // The German source strings double as translation keys in the context "Statistic";
    // QT_TRANSLATE_NOOP at the calls only marks them for extraction, and the lookup happens here
    // at run time.
    auto text = [](const char* source) { return QCoreApplication::translate("Statistic", source); };
    QString page;
    // Adds one "label: number" line. The key has to match the name table exactly, since a mistyped
    // one shows 0 without any other sign.
    auto row = [&](const char* label, const char* key) {
        page += text(label) + QStringLiteral(": %1").arg(value(QLatin1String(key))) + QStringLiteral("<br/>");
    };
    auto title = [&](const char* label) { page += QStringLiteral("<b>") + text(label) + QStringLiteral("</b><br/>"); };
    const QString B = QStringLiteral("<br/>");
    page += QStringLiteral("<center><font size=\"5\">");
    page += program("VERSION_NAME TAVRIN") + QLatin1Char(' ') + program("TAVRIN VERSION_NORMAL") +
            QStringLiteral(" - V3.21.02375 - ") + text(QT_TRANSLATE_NOOP("Statistic", "Statistik")) +
            QStringLiteral("<br/><br/>");
    page += QStringLiteral("</font><font size=\"4\">");
    row(QT_TRANSLATE_NOOP("Statistic", "Programmstarts"), "m_iProgramStarted");
    page += B;
    title(QT_TRANSLATE_NOOP("Statistic", "Laden & Speichern"));
    page += B;
    row(QT_TRANSLATE_NOOP("Statistic", "Einzelbilder eingeladen"), "m_iSingleImagesLoaded");
    row(QT_TRANSLATE_NOOP("Statistic", "Ergebnisbilder gespeichert"), "m_iImagesSaved");
    page += B;
    row(QT_TRANSLATE_NOOP("Statistic", "Bestehende Projekte eingeladen"), "m_iProjectsLoaded");
    row(QT_TRANSLATE_NOOP("Statistic", "Neue Projekte angelegt"), "m_iProjectsSaved");
    page += B;
    // Shown with two decimals after division by a million, padded to six characters: a stored
    // 24000000 prints as " 24.00".
    page += text(QT_TRANSLATE_NOOP("Statistic", "Größte geladene Bilddatei (in Megapixel)")) +
            QString::asprintf(": %6.2f", double(value(QStringLiteral("m_iLargestImageLoaded"))) / 1000000.0) +
            QStringLiteral("<br/>");
    page += B;
    row(QT_TRANSLATE_NOOP("Statistic", "An Externe Programme übertragene Bilddateien"), "m_iImagesExported");
    row(QT_TRANSLATE_NOOP("Statistic", "Vom Plugin importierte Bilddateien"), "m_iImagesFromPlugin");
    page += B;
    row(QT_TRANSLATE_NOOP("Statistic", "Gesicherte Wiederherstellungspunkte"), "m_iUndoSaved");
    row(QT_TRANSLATE_NOOP("Statistic", "Geladene Wiederherstellungspunkte"), "m_iUndoLoaded");
    page += B;
    row(QT_TRANSLATE_NOOP("Statistic", "Einzelbilder per Drag & Drop geladen"), "m_iDragDropLoadImage");
    row(QT_TRANSLATE_NOOP("Statistic", "Projekte per Drag & Drop geladen"), "m_iDragDropLoadProject");
    row(QT_TRANSLATE_NOOP("Statistic", "Ordner per Drag & Drop geladen"), "m_iDragDropLoadFolder");
    page += B + B;
    title(QT_TRANSLATE_NOOP("Statistic", "Post-Processing & Voreinstellungen"));
    page += B;
    // The counter is divided by 1000 to give seconds, so a stored 1534 prints as 1.53.
    page += text(QT_TRANSLATE_NOOP("Statistic", "Aufwendigste Berechnung (in Sekunden)")) +
            QString::asprintf(": %.2f", double(value(QStringLiteral("m_iHighestPPCalcTime"))) / 1000.0) +
            QStringLiteral("<br/>");
    row(QT_TRANSLATE_NOOP("Statistic", "Echtzeit Animationsmodus"), "m_iAnimModeUsed");
    page += B;
    row(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen erzeugt"), "m_iPresetCreated");
    row(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen gelöscht"), "m_iPresetDeleted");
    row(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen importiert"), "m_iPresetsImported");
    row(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen exportiert"), "m_iPresetsExported");
    row(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen umbenannt"), "m_iPresetRenamed");
    page += B;
    row(QT_TRANSLATE_NOOP("Statistic", "Preset-Combiner"), "m_iPresetCombinerOpened");
    page += B + B;
    title(QT_TRANSLATE_NOOP("Statistic", "Modulnutzung"));
    page += B;
    row(QT_TRANSLATE_NOOP("Statistic", "Bilddaten-Browser geöffnet"), "m_iImageBrowserOpened");
    row(QT_TRANSLATE_NOOP("Statistic", "Stapelverarbeitung geöffnet"), "m_iBatchProcessingOpened");
    row(QT_TRANSLATE_NOOP("Statistic", "EXIF-Informationen geöffnet"), "m_iExifViewed");
    row(QT_TRANSLATE_NOOP("Statistic", "RAW-Entwicklung geöffnet"), "m_iRawWindowOpened");
    row(QT_TRANSLATE_NOOP("Statistic", "Kratzer & Sensorfehlerkorrektur geöffnet"), "m_iStencilWindowOpened");
    page += B + B;
    row(QT_TRANSLATE_NOOP("Statistic", "Einstellungen geöffnet"), "m_iOptionsOpened");
    row(QT_TRANSLATE_NOOP("Statistic", "Hilfe geöffnet"), "m_iHelpOpened");
    row(QT_TRANSLATE_NOOP("Statistic", "Homepage aufgerufen"), "m_iHomepageOpened");
    row(QT_TRANSLATE_NOOP("Statistic", "Updatepage aufgerufen"), "m_iUpdatepageOpened");
    row(QT_TRANSLATE_NOOP("Statistic", "About Fenster angezeigt"), "m_iAboutOpened");
    page += B;
    row(QT_TRANSLATE_NOOP("Statistic", "Fenster zurückgesetzt"), "m_iWindowsResetted");
    page += B + B;
    title(QT_TRANSLATE_NOOP("Statistic", "Zusatzfunktionen"));
    page += B;
    row(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe horizontal gespiegelt"), "m_iHMirrorClicked");
    row(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe vertikal gespiegelt"), "m_iVMirrorClicked");
    row(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach links rotiert"), "m_iRotateLeftClicked");
    row(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach rechts rotiert"), "m_iRotateRightClicked");
    page += QStringLiteral("</font></center>");
    m_strReport = page;
    return m_strReport;
}
