#pragma once
// The files of a project: the project file (INI) with its data folder beside it,
// the series' side files in that folder, the folder routines the project code and
// the undo store share, and the checks every project from outside goes through.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;

namespace Document {

// The system's reason for an error number, as every text of the project's files
// and folders gives it after the path: the same words for one error, in the
// program's language.
QString SystemReason(int error);

// The parts of a project path P: the folder (up to the last "/"), the name after it,
// the base (the name up to its last "."), and the data folder folder/base.tavrindata.
struct SProjectPaths {
    QString folder;
    QString name;
    QString base;
    QString dataFolder;
};
SProjectPaths ProjectPaths(const QString& projectPath);

extern const char* const PROJECT_EXTENSION;   // ".tavrinProject"
extern const char* const DATA_EXTENSION;      // ".tavrindata"

// Largest project file that is read (an INI of keys; anything bigger is not ours).
constexpr qint64 PROJECT_FILE_MAX_BYTES = 64ll * 1024 * 1024;

// ---------------------------------------------------------------- checks of files from outside
// True when path names an existing folder that is not a symbolic link.
bool IsPlainFolder(const QString& path);
// True when path names an existing regular file that is not a symbolic link.
bool IsPlainFile(const QString& path);
// The path of a file a project names inside its own folder, or "" when the name is
// refused: empty, absolute, with a ".." part, a drive or a backslash, or leading
// through a symbolic link. The file need not exist. `reason` gets the refusal text.
QString ResolveInsideFolder(const QString& folder, const QString& name, QString* reason = nullptr);
// Checks the project file and its data folder before they are read: both exist,
// neither is a symbolic link, the project file is not larger than the limit.
// Returns "" when fine, else the reason (translated, naming the file).
QString CheckProjectForReading(const QString& projectPath);

// The checks of CheckProjectForReading, then those the series' reader makes before
// it takes anything: the sizes the project names, and its side files present,
// regular and of the lengths those sizes give (with the compression switch as it
// is now). "" when the project would be read, else the reason.
QString CheckProjectFiles(const QString& projectPath);

// ---------------------------------------------------------------- side files
// Writes size bytes to path under a temporary name and renames it over path, in the
// qCompress form at the engine's compression level while the compression switch is
// on. True when it could not be written (the old file then stays); `reason` then
// gets the file and why, in the system's words where the system refused.
bool WriteBufferFile(const void* data, qint64 size, const QString& path, QString* reason = nullptr);
// Fills exactly size bytes from the side file at path; false (buffer untouched) when
// the file is missing, a symbolic link, or its length or its stated length does not
// give exactly size bytes. `reason` gets the refusal text.
bool ReadBufferFile(void* buffer, qint64 size, const QString& path, QString* reason = nullptr);
// The refusal without reading the content: what ReadBufferFile checks before it
// allocates anything ("" when the file would be accepted).
QString CheckBufferFile(qint64 size, const QString& path);

// Mode of the side files' picture transform: 8 for every write; a read takes the
// project file's SaveMode (3 when it has none).
void SetSaveMode(int mode);
int SaveMode();
// True for a SaveMode value the transform knows (the bits 1, 2, 4 and 8).
bool IsKnownSaveMode(int mode);

// ---------------------------------------------------------------- folder routines
// What stopped a copy: a file of the source that could not be read, or one of the
// target that could not be written; the file and the system's reason.
struct SCopyFailure {
    bool reading = false;
    QString path;
    QString reason;
};
// Copies the folder tree source into destination (created with missing parents);
// with overwrite an existing target file is replaced. Symbolic links and special
// files are skipped, never followed. True when everything was copied; false when
// source is missing, a folder of it cannot be listed, a file cannot be read, or the
// target cannot be written. `failure` then says which: the first write failure,
// which ends the copy, else the first read failure (the rest is still copied).
bool CopyDir(const QString& source, const QString& destination, bool overwrite, SCopyFailure* failure = nullptr);
// Deletes the folder tree; links inside are removed, never followed. True when the
// folder is gone (also when it never existed); the first entry the system refuses
// to remove stops it, and `failure` then says "<entry>: <the system's reason>".
bool RemoveDir(const QString& path, QString* failure = nullptr);

// ---------------------------------------------------------------- the series' group
// Registers the project-file code as the series services (side-file jobs and the
// series' project group).
void InstallProjectFile();

// One project write: the writer clears the mark before the groups are written; a
// group whose files could not be written sets it, and the writer then keeps the
// old project instead of putting the new one in place.
void BeginProjectWrite();
// `why`: the file and the reason, as the user is told them; the first one counts.
void MarkProjectWriteFailed(const QString& why = QString());
bool ProjectWriteFailed();
// What the first failed part of the current write gave as its reason ("" when none).
QString ProjectWriteFailure();

// Writes a float as plain text with the fewest digits that read back the same.
void WriteFloat(QSettings& settings, const QString& key, float value);
// Reads a float, clamped to lo..hi; a missing, non-numeric or NaN value gives fallback.
float ReadFloat(QSettings& settings, const QString& key, float fallback, float lo, float hi);

} // namespace Document
