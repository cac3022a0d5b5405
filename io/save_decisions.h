#pragma once
// The decisions of the save command that do not need the window: which format the
// dialog preselects, what suffix a typed name without one gets, where the dialog
// starts, whether a full-size recalculation is to be offered, and which crop record
// reaches the writer.

#include "io/result_writer.h"

#include <QString>

// Save-dialog filter of the result picture (five entries).
QString resultSaveFilter();
// Selected-filter text of a stored format index 0..8; empty for any other index.
QString saveFilterText(int index);
// Format index of a saved name by its extension, -1 when none matches.
int saveFormatIndexFor(const QString& path);
// "lastSavedFormat" of the given INI file: 1 when the file does not exist, 0 when it
// has no such key.
int readLastSavedFormat(const QString& iniPath);
// Stores the index of the saved name's extension (nothing when none matches).
void recordLastSavedFormat(const QString& iniPath, const QString& savedPath);
// Suffix (without dot) the dialog adds to a name typed without one, from the
// selected filter's first pattern; empty when the filter names none.
QString defaultSuffixForFilter(const QString& selectedFilter);
// The dialog's start: the options' result folder when set, else the last folder,
// else fallbackFolder (so an empty folder never starts the dialog in the file
// system's root), then "/" and the default name ("MyImage" when the series gives none).
QString saveStartPath(const QString& lastDialogPath, const QString& resultsFolder, const QString& defaultName,
                      const QString& fallbackFolder);
// The full-size question is asked only in preview mode with a reduced preview.
bool offerFullSizeRecalculation(bool previewMode, float previewScalingFactor);
// The crop record reaches the writer only when it crops or carries a subtitle.
const SCropData* cropRecordForWriter(const SCropData& crop);
