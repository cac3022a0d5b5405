#pragma once
// A project is replaced as a whole: the new project file and data folder are written
// under staging names beside the old ones and then put in place, the project file's
// rename last. A save that fails or is killed half-way leaves the last saved project
// as it was; the next save or read of the same project tidies what was left.

#include "document/project_file.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Document {

// ---------------------------------------------------------------- replacing a project as a whole
// How a project stands for a save or an open here.
enum class EProjectAccess {
    Free,
    Busy,    // another running program is saving the project
    Stalled, // another running program held the project's folder or file past the bound, or its
             // recovery of the project did not end within it
    InTheWay, // an interrupted save this build cannot act on stands in the way (its journal)
    // The project file in place is an interrupted save's, past its commit point, but the
    // folders beside it are not as a save leaves them: nothing is touched.
    NotAsSaved,
    // A step of the recovery of an interrupted save failed (a rename, a removal or a
    // sync) while a rename of it was still to run: nothing of the project is read.
    StepFailed,
};

// A look, touching nothing: Busy while another running program saves the project
// (a recovery removing what an interrupted save left is no save: the project in
// place is final then); Stalled when another program held the folder past the bound.
// It gives the answer the open's read would give.
EProjectAccess ProjectSaveRunning(const QString& projectPath);

// The token a save's entries carry in their names: 16 lower-case hex digits.
bool IsSaveToken(QStringView text);

// Why a save did not begin or commit.
enum class ESaveRefusal {
    None,
    CannotCreate, // the folder or the project file cannot be written
    Taken,        // an entry that is not the program's own stands under a name the save needs
    Busy,         // another running program is saving the project
    Stalled,      // another running program held the folder, the project file or the save's journal
                  // past the bound, or its recovery of the project did not end within it
    NameTooLong,  // the names the save makes beside the project would not fit the disk
    FileError,    // a file or folder of the save could not be written or put on disk: the path
                  // given is "<file>: <the system's reason>"
    StepFailed,   // a step of the recovery of an interrupted save failed: the path given is
                  // "<file>: <the system's reason>"; nothing was begun
    NotAsSaved,   // the project file in place is an interrupted save's, past its commit point,
                  // but the folders beside it are not as a save leaves them
};

// One save of a project: begin() finishes or undoes an interrupted earlier save of
// the program's own, marks the staging it is about to make and makes it; the caller
// writes the project file to draftProjectFile() and everything of the data folder
// into stagedDataFolder(), then commit() makes the staging whole (the project file
// marked with the save's token and renamed to stagedProjectFile() once everything is
// synced) and puts both in place. Without a commit
// (failure or abort) the destructor removes the staging. From begin() to its end the
// save shows other programs that it is running, and only their saves of the same
// project are refused meanwhile. A save that cannot show it (another program holds
// its journal's lock) does not begin; one that meets another program's recovery of
// the project waits for its end, within the bound.
class CProjectSave {
public:
    explicit CProjectSave(const QString& projectPath);
    ~CProjectSave();
    CProjectSave(const CProjectSave&) = delete;
    CProjectSave& operator=(const CProjectSave&) = delete;

    // False with `error` set to the path the save stops at and `refusal` saying why;
    // nothing of the user's is moved or deleted then.
    bool begin(QString* error, ESaveRefusal* refusal = nullptr);
    QString draftProjectFile() const;
    QString stagedProjectFile() const;
    QString stagedDataFolder() const;
    // Where the old data folder stands while the commit moves the new one in.
    QString asideDataFolder() const;
    // The data folder the project reads from once committed.
    QString dataFolder() const { return m_paths.dataFolder; }
    // The commit's first step, which it runs itself: the project file written to
    // draftProjectFile() is marked with the save's token and, once every file and
    // folder of the staging is on disk, renamed to stagedProjectFile(). Only a
    // staging whose project file has that name is one a recovery may finish.
    // `reason` gets "<file>: <reason>" where the system refused a step.
    bool makeStagingWhole(QString* reason = nullptr);
    // Where begin() was refused because a step of a recovery failed: the folder that
    // still holds the last whole save, when the state left has one ("" otherwise).
    const QString& lastSave() const { return m_strLastSave; }
    // Puts the staged project in place; false (the old project kept) when a rename
    // fails or another program's open or step did not end within the bound. Every
    // rename is on disk before the next step; `saved` runs once the new project is
    // on disk, before the old data folder is removed. A failure to put the new
    // project on disk after its last rename also answers false (FileError): the
    // save is not called saved, and the next recovery completes it.
    bool commit(QString* error = nullptr, ESaveRefusal* refusal = nullptr,
                const std::function<void()>& saved = {});

private:
    QString m_strProjectPath;
    SProjectPaths m_paths;
    QString m_strToken;      // the save's own token, which its entries' names carry
    QString m_strLastSave;
    int m_iJournalFd = -1;   // holds the journal's lock while the save runs
    bool m_bReplacesData = false;
    bool m_bCommitted = false;
    bool m_bBegun = false;
    bool m_bStagingWhole = false;
};

// Finishes or undoes an interrupted save of the project at projectPath, when a
// journal of the program's names one: a save that did not reach its final rename is
// undone (the old project is kept), one that did is completed. While another running
// program saves the project, nothing is touched and access says Busy; Stalled when
// another program held the folder past the bound. False then, and also when a
// journal is there that is not the program's own for this project, or its save
// could not be acted on or a step of its recovery failed (StepFailed before its
// renames had run; Free after them, the project in place final). Another program's
// recovery that is removing what a save left (its renames done) is left to it: true,
// the project in place is final.
bool RecoverInterruptedSave(const QString& projectPath, EProjectAccess* access = nullptr);

// The moved-aside data folder that the journal in place of the project names, when
// the journal is the program's own for the project and that folder is there: where
// an interrupted save that is in the way left the last save. "" otherwise.
QString LastSaveAside(const QString& projectPath);

// One open's read of a project as one save: recovers what an interrupted save left,
// then holds a shared lock on the project file until released, so that no commit
// replaces the project meanwhile. access() says why nothing is held: another
// running program saves the project (Busy), or held it past the bound (Stalled), or
// an interrupted save this build cannot act on is in the way (InTheWay, NotAsSaved),
// or a step of its recovery failed before its renames had run (StepFailed). A step
// that fails after them leaves the project in place final: it is read. While
// another program's recovery removes what an interrupted save left, the project in
// place is read at once.
class CProjectRead {
public:
    explicit CProjectRead(const QString& projectPath);
    ~CProjectRead();
    CProjectRead(const CProjectRead&) = delete;
    CProjectRead& operator=(const CProjectRead&) = delete;
    EProjectAccess access() const { return m_access; }
    // The entry that stops the read: the project (Busy, NotAsSaved), the folder or the
    // project file another program held (Stalled), the journal in the way (InTheWay),
    // the failed step's "<path>: <the system's reason>" (StepFailed).
    const QString& heldPath() const { return m_strHeld; }
    // With StepFailed: the folder that still holds the last whole save, when the
    // state left has one ("" otherwise).
    const QString& lastSave() const { return m_strLastSave; }
    void release();

private:
    QString m_strHeld;
    QString m_strLastSave;
    int m_fd = -1;
    EProjectAccess m_access = EProjectAccess::Free;
};

// What of a project's saves is running (in another program, or in this one), as a
// step under the project folder's lock sees it.
struct SRunningSaves {
    bool journal = false; // the journal in place is held: a save or a recovery of one runs
    QStringList tokens;   // the tokens whose entries are a running save's or recovery's
};

// Runs step under the lock of the project's folder that every save and recovery
// takes for its short steps (whatever step removes there meets none of theirs half
// done), with what is running. False, step not run, when another program held the
// folder past the bound.
bool InProjectFolderStep(const QString& projectPath, const std::function<void(const SRunningSaves&)>& step);

} // namespace Document
