#pragma once
// The recovery project the fatal-error handler saves lies in the program's own
// per-user folder, and every entry under its names there is the program's. What
// stands under those names and no save of this build can finish or write over (a
// journal whose save the recovery cannot act on, of this build or an earlier one,
// with the folders its token names, anything else under the journal's name, a data
// folder without its project file, links) would refuse every later recovery save,
// so it is cleared before that save. Projects anywhere else keep the rule that an
// entry no save of the program's marked is never touched.

#include <QString>

namespace Document {

// Makes way for a save of the recovery project at projectPath: an interrupted save
// of this build is finished or undone first, then every entry beside it under the
// project's names (the project file, the data folder, the journal and its
// temporaries, the staging and moved-aside folders, plain and token-named) that the
// save cannot finish or write over is removed; links are removed, never followed.
// A whole recovery project (a non-empty project file with its data folder) stays
// for the save to replace. Each entry is judged and removed under the lock of the
// folder that saves take for their steps: nothing of a save or recovery another
// running program has under way is touched, also of one that begins meanwhile (false
// then); false also when an entry could not be removed.
bool ClearRecoveryLeftovers(const QString& projectPath);

} // namespace Document
