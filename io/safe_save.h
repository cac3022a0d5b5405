#pragma once
// Replacing files safely: the new content is written to a temporary file in the
// target's folder and renamed over the target, so a failed write leaves the old
// file as it was.

#include <QString>

#include <functional>

// Calls write(temporaryPath) and, when it returns true, renames the temporary file
// over 'target' (keeping an existing target's permissions). Returns false, with the
// reason in *error when given, when the temporary file cannot be made, the write
// fails or the rename fails; the temporary file is then removed.
bool replaceFileSafely(const QString& target, const std::function<bool(const QString& temporaryPath)>& write,
                       QString* error = nullptr);
