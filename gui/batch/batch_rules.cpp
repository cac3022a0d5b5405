/*
 * Decides which files a batch scan takes, how far its pictures are reduced and how jobs, results
 * and progress are worded, keeping no state between calls. One table ties family bits to
 * extensions; MatchesFamilies reads it through ExtensionsOf, and FilterFiles joins that test with
 * the text filter. A scan calls ListFolder first and narrows its list with FilterFiles, which
 * keeps the order. Only ListFolder and FreeResultName look at the disk; the rest work on their
 * arguments alone.
 */
#include "gui/batch/batch_rules.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Batch {

namespace {

struct SFamily {
    int bit;
    // Slots a row does not fill are null, which is why ExtensionsOf tests each pointer. The RAW
    // row fills 23 of the 24; a longer one needs a larger array.
    const char* extensions[24];
};

// In the order the scan tests them.
const SFamily kFamilies[] = {
    {eFAMILY_JPEG, {".jpg", ".jpeg", ".jif"}},
    {eFAMILY_TIFF, {".tif", ".tiff", ".tif32"}},
    {eFAMILY_PNG, {".png"}},
    {eFAMILY_OTHER,
     {".jp2", ".bmp", ".psd", ".pcx", ".tga", ".pcd", ".ppm", ".koa", ".iff", ".lbm", ".pict", ".pct", ".pic",
      ".sgi"}},
    {eFAMILY_HDR, {".exr", ".hdr", ".pfm"}},
    {eFAMILY_RAW, {".dng", ".cr2", ".crw", ".raf", ".fff", ".3fr", ".iiq", ".kdc", ".dcr", ".mrw", ".nef", ".nrw",
                   ".nrf", ".orf", ".rw2", ".raw", ".rwl", ".pef", ".x3f", ".srw", ".sr2", ".srf", ".arw"}},
};

} // namespace

QStringList ExtensionsOf(int families)
{
    QStringList list;
    for (const SFamily& family : kFamilies)
        if (families & family.bit)
            for (const char* extension : family.extensions)
                if (extension)
                    list << QLatin1String(extension);
    return list;
}

// Compares the end of the path, so each extension must keep its dot. A mask of 0 yields an empty
// extension list and matches nothing.
bool MatchesFamilies(const QString& path, int families)
{
    for (const QString& extension : ExtensionsOf(families))
        if (path.endsWith(extension, Qt::CaseInsensitive))
            return true;
    return false;
}

bool MatchesTextFilter(const QString& path, const QString& filter)
{
    if (filter.isEmpty())
        return true;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString last = slash >= 0 ? path.mid(slash) : path;
    return last.contains(filter, Qt::CaseInsensitive);
}

QStringList ListFolder(const QString& folder, bool recursive, const std::atomic<bool>* stop)
{
    QStringList files;
    if (folder.isEmpty())
        return files;
    // Relaxed order is enough because the flag only ends the walk and guards no other data. A null
    // pointer means the walk cannot be stopped.
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    if (recursive) {
        QDirIterator it(QDir(folder).absolutePath(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext() && !stopped())
            files << QDir::fromNativeSeparators(it.next());
        // A stopped walk returns an empty list, not the part found so far.
        if (stopped())
            return {};
        // Paths that differ only in case compare as equal, so their order among themselves is not
        // fixed.
        std::sort(files.begin(), files.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) > 0; });
        return files;
    }
    // Here hidden files are left out, the stop flag is not read, and the paths begin with the
    // folder as given, not its absolute form.
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        files << folder + QLatin1Char('/') + name;
    return files;
}

QStringList FilterFiles(const QStringList& files, int families, const QString& textFilter)
{
    QStringList kept;
    for (const QString& path : files)
        if (MatchesFamilies(path, families) && MatchesTextFilter(path, textFilter))
            kept << path;
    return kept;
}

int WaveSize(int groupSize, int idealThreads)
{
    if (groupSize <= 0)
        return idealThreads < 0 ? 4 : std::clamp(idealThreads, 1, 4);
    if (groupSize <= 4)
        return groupSize;
    // An even split into two waves: 6 gives 3 and 8 gives 4, while 5, 7 or 9 fall through to one
    // loader at a time.
    if (groupSize == 6 || groupSize == 8)
        return groupSize / 2;
    return 1;
}

bool ListSize(int width, int height, int* newWidth, int* newHeight)
{
    // Multiplied as doubles, since 50000 x 50000 would overflow an int.
    const double pixels = double(width) * double(height);
    *newWidth = width;
    *newHeight = height;
    if (!(pixels > kListPixelLimit))
        return false;
    // Both sides shrink by the same root, aiming at 90 % of the limit: 6000 x 4000 gives s =
    // 0.6708 and 4024 x 2683. Truncation can bring a very thin side to 0.
    const double s = std::sqrt(double(0.9f) * kListPixelLimit / pixels);
    *newWidth = int(double(width) * s);
    *newHeight = int(double(height) * s);
    return true;
}

QString JobTitle(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? fileName.left(dot) : fileName;
    const QString extension = dot >= 0 ? fileName.mid(dot + 1) : fileName;
    return base + QLatin1Char('_') + extension;
}

QString FreeResultName(const QString& folder, const QString& title, const QString& extension)
{
    // The extension is appended as it stands and has to bring its own dot.
    QString name = title + extension;
    for (qint64 j = 0; QFileInfo::exists(folder + QLatin1Char('/') + name); ++j)
        name = QStringLiteral("%1_%2%3").arg(title).arg(j).arg(extension);
    return name;
}

int ThumbnailStep(int n)
{
    if (n < 10)
        return 1;
    if (n < 16)
        return 3;
    if (n < 25)
        return 4;
    if (n < 36)
        return 5;
    if (n < 50)
        return 6;
    if (n < 75)
        return 10;
    if (n < 100)
        return 15;
    if (n < 150)
        return 25;
    return 50;
}

QString ProgressText(int done, int active, double remainingMs)
{
    QString text = QStringLiteral("%1/%2 ").arg(done).arg(active) + QCoreApplication::translate("HDRBatchWindow", "abgeschlossen");
    // An estimate that is negative, infinite or not a number counts as zero and shows no time.
    const double eta = std::isfinite(remainingMs) && remainingMs > 0.0 ? remainingMs : 0.0;
    // Whole minutes and the seconds left over: 125000 ms gives 2 and 125 % 60 = 5.
    const qint64 minutes = qint64(eta / 60000.0);
    const qint64 seconds = qint64(eta / 1000.0) % 60;
    if (minutes > 0 || seconds > 0) {
        text += QStringLiteral(" - ") + QCoreApplication::translate("HDRBatchWindow", "geschätze Restzeit") + QStringLiteral(": ");
        if (minutes > 1)
            text += QStringLiteral("%1").arg(minutes) + QLatin1Char(' ') + QCoreApplication::translate("HDRBatchWindow", "Minuten") + QLatin1Char(' ');
        else if (minutes == 1)
            text += QStringLiteral("1") + QLatin1Char(' ') + QCoreApplication::translate("HDRBatchWindow", "Minute") + QLatin1Char(' ');
        if (seconds > 1)
            text += QStringLiteral("%1").arg(seconds) + QLatin1Char(' ') + QCoreApplication::translate("HDRBatchWindow", "Sekunden");
        else if (seconds == 1)
            text += QStringLiteral("1") + QLatin1Char(' ') + QCoreApplication::translate("HDRBatchWindow", "Sekunde");
    }
    return text;
}

} // namespace Batch
