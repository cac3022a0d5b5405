#pragma once
// The files of a project: the project file (INI) with its data folder beside it,
// the series' side files in that folder, the folder routines the project code and
// the undo store share, and the checks every project from outside goes through.
//
// A project is replaced as a whole: the new project file and data folder are written
// under staging names beside the old ones and then put in place, the project file's
// rename last. A save that fails or is killed half-way leaves the last saved project
// as it was; the next save or read of the same project tidies what was left.

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace Document {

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
// on. True when it could not be written (the old file then stays).
bool WriteBufferFile(const void* data, qint64 size, const QString& path);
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
// Copies the folder tree source into destination (created with missing parents);
// with overwrite an existing target file is replaced. Symbolic links are skipped,
// never followed. True when everything was copied; false when source is missing.
bool CopyDir(const QString& source, const QString& destination, bool overwrite);
// Deletes the folder tree; links inside are removed, never followed. True when the
// folder is gone (also when it never existed).
bool RemoveDir(const QString& path);

// ---------------------------------------------------------------- replacing a project as a whole
// One save or recovery of a project at a time, also between programs: an advisory
// lock on the project's folder, taken at once or not at all. Where the file system
// has no locks, none is held and nothing is busy. Within this process the lock is
// shared: its saves and opens run one after another anyway.
class CProjectLock {
public:
    explicit CProjectLock(const QString& projectPath);
    ~CProjectLock();
    CProjectLock(const CProjectLock&) = delete;
    CProjectLock& operator=(const CProjectLock&) = delete;
    // True when another running program holds it: that program is saving the project.
    bool busy() const { return m_bBusy; }

private:
    QString m_strFolder; // set while this object holds (a share of) the lock
    bool m_bBusy = false;
};

// Why a save did not begin.
enum class ESaveRefusal {
    None,
    CannotCreate, // the folder or the project file cannot be written
    Taken,        // an entry that is not the program's own stands under a name the save needs
    Busy,         // another running program is saving the project
};

// One save of a project: begin() takes the project's lock, finishes or undoes an
// interrupted earlier save of the program's own, marks the staging it is about to
// make and makes it; the caller writes the project file to stagedProjectFile() and
// everything of the data folder into stagedDataFolder(), then commit() puts both in
// place. Without a commit (failure or abort) the destructor removes the staging. The
// lock is held until the object goes.
class CProjectSave {
public:
    explicit CProjectSave(const QString& projectPath);
    ~CProjectSave();
    CProjectSave(const CProjectSave&) = delete;
    CProjectSave& operator=(const CProjectSave&) = delete;

    // False with `error` set to the path the save stops at and `refusal` saying why;
    // nothing of the user's is moved or deleted then.
    bool begin(QString* error, ESaveRefusal* refusal = nullptr);
    QString stagedProjectFile() const;
    QString stagedDataFolder() const;
    // Where the old data folder stands while the commit moves the new one in.
    QString asideDataFolder() const;
    // The data folder the project reads from once committed.
    QString dataFolder() const { return m_paths.dataFolder; }
    // Puts the staged project in place; false (the old project kept) when a rename fails.
    bool commit();

private:
    QString m_strProjectPath;
    SProjectPaths m_paths;
    QString m_strToken; // the save's own token, which its entries' names carry
    std::unique_ptr<CProjectLock> m_lock;
    bool m_bCommitted = false;
    bool m_bBegun = false;
};

// Finishes or undoes an interrupted save of the project at projectPath, when a
// journal of the program's names one: a save that did not reach its final rename is
// undone (the old project is kept), one that did is completed. Takes the project's
// lock for it; with the lock held by another running program nothing is touched,
// busy is set and false returned. False also when a journal is there that is not
// the program's own for this project, or its save could not be acted on.
bool RecoverInterruptedSave(const QString& projectPath, bool* busy = nullptr);

// ---------------------------------------------------------------- the series' group
// Registers the project-file code as the series services (side-file jobs and the
// series' project group).
void InstallProjectFile();

// One project write: the writer clears the mark before the groups are written; a
// group whose files could not be written sets it, and the writer then keeps the
// old project instead of putting the new one in place.
void BeginProjectWrite();
void MarkProjectWriteFailed();
bool ProjectWriteFailed();

// Writes a float as plain text with the fewest digits that read back the same.
void WriteFloat(QSettings& settings, const QString& key, float value);
// Reads a float, clamped to lo..hi; a missing, non-numeric or NaN value gives fallback.
float ReadFloat(QSettings& settings, const QString& key, float fallback, float lo, float hi);

} // namespace Document
