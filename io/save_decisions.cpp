/*
 * Links the save dialog's filter texts, file extensions and the stored format through one index
 * into two parallel tables. A saved name is turned into an index and kept in the INI file; read
 * back later, that index yields a filter text, from which the default suffix can be taken. The
 * remaining functions are small tests and fallbacks that keep no state.
 */
#include "io/save_decisions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {

// The position here must match kExtensions and is what the INI file stores, so reordering entries
// would change the meaning of saved settings.
const char* const kFilters[] = {
    "TIF 8-Bit (*.tif)",           "Jpeg 8-Bit (*.jpg)",  "TIFF 16-Bit (*.tiff)",
    "Radiance RGBE (*.hdr)",       "Open EXR (*.exr)",    "TIFF 32-Bit (*.tif32 *.tif)",
    "Portable Floatmap 32-Bit (*.pfm)", "PNG 16-Bit (*.png)", "Jpeg 16-Bit (*.jp2)",
};
const char* const kExtensions[] = {".tif", ".jpg", ".tiff", ".hdr", ".exr", ".tif32", ".pfm", ".png", ".jp2"};

} // namespace

QString resultSaveFilter()
{
    return QStringLiteral("TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png);;"
                          "Jpeg 16-Bit (*.jp2)");
}

QString saveFilterText(int index)
{
    return index >= 0 && index <= 8 ? QString::fromLatin1(kFilters[index]) : QString();
}

int saveFormatIndexFor(const QString& path)
{
    int index = -1;
    for (int i = 0; i < 9; ++i)
        if (path.endsWith(QLatin1String(kExtensions[i])))
            index = i;
    // The dot keeps similar endings apart: "a.tiff" does not end in ".tif" and matches index 2
    // only.
    return index;
}

int readLastSavedFormat(const QString& iniPath)
{
    if (!QFileInfo::exists(iniPath))
        return 1;
    QSettings ini(iniPath, QSettings::IniFormat);
    // The number is returned unchecked; saveFilterText answers an index outside 0..8 with an empty
    // text.
    return ini.value("lastSavedFormat", 0).toInt();
}

void recordLastSavedFormat(const QString& iniPath, const QString& savedPath)
{
    const int index = saveFormatIndexFor(savedPath);
    if (index < 0)
        return;
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.setValue("lastSavedFormat", index);
    ini.sync();
}

QString defaultSuffixForFilter(const QString& selectedFilter)
{
    // Only the first pattern is captured, so "(*.tif32 *.tif)" gives "tif32".
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)")).match(selectedFilter);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString saveStartPath(const QString& lastDialogPath, const QString& resultsFolder, const QString& defaultName,
                      const QString& fallbackFolder)
{
    QString folder = resultsFolder.isEmpty() ? lastDialogPath : resultsFolder;
    if (folder.isEmpty())
        folder = fallbackFolder;
    const QString name = defaultName.isEmpty() ? QCoreApplication::translate("HDRMainWindow", "MyImage") : defaultName;
    return folder + "/" + name;
}

bool offerFullSizeRecalculation(bool previewMode, float previewScalingFactor)
{
    return previewMode && previewScalingFactor < 1.0f;
}

const SCropData* cropRecordForWriter(const SCropData& crop)
{
    // The result points at the caller's own record, which must outlive its use.
    return (crop.bCrop || !crop.strText.isEmpty()) ? &crop : nullptr;
}
