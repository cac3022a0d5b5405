#pragma once
// The rules of the batch that need no window: which files a scan takes, how many
// loaders run at once, the size at which a picture is kept for the list, the title
// of a job, the free name of a result file and the remaining-time text.

#include <QString>
#include <QStringList>

#include <atomic>

namespace Batch {

// Bits of the file-type combo: extension families.
enum EExtensionFamily : int {
    eFAMILY_JPEG = 1,
    eFAMILY_TIFF = 2,
    eFAMILY_HDR = 4,
    eFAMILY_RAW = 8,
    eFAMILY_PNG = 16,
    eFAMILY_OTHER = 32,
    eFAMILY_ALL = 63,
};

// The extensions of the selected families, in the order the scan tests them.
QStringList ExtensionsOf(int families);
// The path's name ends, ignoring case, with an extension of a selected family.
bool MatchesFamilies(const QString& path, int families);
// The text occurs, ignoring case, in the last part of the path with its "/" before it
// ("/IMG" matches names that begin with IMG); an empty filter matches everything.
bool MatchesTextFilter(const QString& path, const QString& filter);

// The files of a folder: with subfolders every file below it (symbolic links to
// folders are not followed), full paths sorted descending ignoring case; without,
// the folder's files sorted ascending by name ignoring case. A set stop flag ends the
// walk at the next entry (the list is then incomplete and meant to be dropped).
QStringList ListFolder(const QString& folder, bool recursive, const std::atomic<bool>* stop = nullptr);
// The listed files that pass the families and the text filter, in their order.
QStringList FilterFiles(const QStringList& files, int families, const QString& textFilter);

// Loaders started together for a group size (0 automatic; idealThreads < 0 unknown).
int WaveSize(int groupSize, int idealThreads);

// Pictures above this many pixels are reduced for the list.
constexpr double kListPixelLimit = 12000000.0;
// The reduced size of a picture for the list; false (size unchanged) when it is not
// above the limit.
bool ListSize(int width, int height, int* newWidth, int* newHeight);

// The job's title from its first file name: the name up to its last "." and the
// part after it, joined by "_" (IMG_0001.JPG gives IMG_0001_JPG, abc gives abc_abc).
QString JobTitle(const QString& fileName);

// The result name in folder: title + extension, or title_j + extension for the first
// j = 0, 1, ... whose file does not exist yet.
QString FreeResultName(const QString& folder, const QString& title, const QString& extension);

// The refresh step of the job thumbnails for n exposures.
int ThumbnailStep(int n);

// "done/active abgeschlossen" with the remaining time when it is not zero.
QString ProgressText(int done, int active, double remainingMs);

} // namespace Batch
