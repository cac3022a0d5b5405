#pragma once
// A kill of the process at any one of its file operations, repeatable and without a
// second process: the C library's calls that change files are taken over in the test
// executable (the program's own code and Qt's reach them through the same symbols).
// While armed, every call that changes something under one folder is counted; from
// the chosen one on none happens any more (they fail as on a dead disk), so the
// folder holds exactly what a kill at that point leaves. Disarming brings the
// process back to life for the next start: reopen, recover, save again.
//
// A call counts when it creates, opens for writing, writes, truncates, renames,
// links or removes a file or folder under the folder.

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>

namespace tk_kill {

struct SArm {
    SArm() = default;
    // The fields most arms set, in their order; the others are set by name.
    SArm(QString under, int dieAtCall = -1, bool cutInHalf = false, int failOnlyCall = -1)
        : folder(std::move(under)), dieAt(dieAtCall), cutWriteInHalf(cutInHalf), failOnly(failOnlyCall)
    {
    }

    QString folder;
    // The first call that does not happen (-1: all happen).
    int dieAt = -1;
    // The call at dieAt, when it is a write, writes the first half of its bytes.
    bool cutWriteInHalf = false;
    // One call that fails alone (-1: none): a refused write, not a kill.
    int failOnly = -1;
    // The first call of this kind whose line (as Operations gives it) ends with
    // failEnding fails alone (failEnding "": none), wherever it comes in the count.
    // A '?' in any ending the harness is given stands for any one character.
    QString failKind;
    QString failEnding;
    // The sync (fsync or fdatasync) of a file or folder whose path ends with
    // failSyncEnding, after syncsToPass such syncs went through, answers
    // failSyncError instead ("": none): EIO for a failing disk, EINVAL for a file
    // system that cannot sync.
    QString failSyncEnding;
    int failSyncError = 0;
    int syncsToPass = 0;
    // A full disk met by one file (fullDiskEnding "": none): the first write to a file
    // whose path ends with this text writes half of its bytes and answers that count,
    // as the system does when the disk fills; from then on every write to a file
    // under the folder fails with ENOSPC. Until then every file is written as usual.
    QString fullDiskEnding;
};

void Arm(const SArm& arm);

// While set, the process behaves as on a disk without hard links and without files
// that have no name (FAT32, exFAT, many network shares): opening with O_TMPFILE
// answers EOPNOTSUPP, link and linkat answer EPERM, and a rename with flags answers
// EINVAL, as such file systems do. Independent of arming; for the whole process.
void SetDiskWithoutLinks(bool on);
// While set, hook is called with the path before every open of the process, for
// reading too (a test holds a read there), and before every opendir; set it only
// while no other thread opens files in a way the hook must not see, and clear it
// with an empty function.
void SetOpenHook(std::function<void(const std::string& path)> hook);
// The same before every flock of the process, with the path of the descriptor's
// file (another program can take the lock first there).
void SetLockHook(std::function<void(const std::string& path)> hook);
// While set (ending not empty), a folder or file whose path ends with the text cannot
// be read: opendir, and an open for reading only, answer EACCES, as for a folder or
// file without read permission (which a test running as root cannot make). Such
// opens are not counted. Independent of arming; for the whole process. Set and clear
// it only while no other thread opens files.
void SetReadRefusal(const QString& ending);
// Stops counting; returns the number of counted calls.
int Disarm();
// The counted calls since Arm, one line each: the kind, a space and the path
// ("open", "write", "truncate", "rename", "link", "unlink", "mkdir", "rmdir");
// a rename or link names "from -> to".
QStringList Operations();

// Everything since Arm in order, the counted calls' lines as Operations gives them
// and, between them, every sync under the folder ("sync <path>", not counted as a
// kill point) and the notes a test adds.
QStringList Trail();
// Adds a line to the trail (armed or not).
void Note(const QString& line);
// While set, hook is called before each line of the trail is taken down (from the
// thread that makes the call under the folder; outside the harness's lock, so it
// may call Note).
void SetTrailHook(std::function<void()> hook);

// The index of the first counted call of this kind whose line ends with the text
// (a path, or "-> path"), from `from` on; -1 when none.
int Find(const QStringList& operations, const QString& kind, const QString& ending, int from = 0);

} // namespace tk_kill
