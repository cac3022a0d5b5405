#include "document/project_save.h"
#include "document/project_files_shared.h"
#include "document/ini_general_value.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Document {

using namespace FileAccess;

// ---------------------------------------------------------------- replacing a project
//
// A save marks what it is about to make before it makes anything: a small journal
// beside the project, <project>.journal, names the save's token and the entries the
// save makes, each carrying that token in its name: the staging folder
// <base>.tavrindata.saving-<token>, the staged project file inside it and the name
// the old data folder goes aside under, <base>.tavrindata.old-<token>. It also says
// whether the save replaces a data folder. Only entries a journal names are the
// program's own, whatever a cut-off write left inside them; a name the user picks
// (".old", ".saving") is never needed and never touched. The names travel with the
// project: a copy of a folder holding a cut-off save, on any disk, recovers as the
// original would.
//
// Every step uses only what FAT, exFAT, network shares and ext4 all have: the
// journal is written under its own temporary name <project>.journal.<token> and
// renamed into place. That temporary file is the one entry no journal names yet; one
// no running save holds is the program's whatever it holds and goes with the next
// save or open of the project.
//
// Which program does what, without a file of its own beside the project:
//   - a running save holds a lock on its journal (taken on the temporary file before
//     it is renamed into place) until the journal is removed. A journal whose lock
//     can be taken belongs to a save that ended without finishing, and the recovery
//     holds that lock while it works. A save of the same project elsewhere is busy
//     only while that lock is held; saves and opens of other projects never meet it.
//   - a recovery whose renames are done puts a journal in place that says so (its
//     last line "tidying") before it removes what the save left: an open elsewhere
//     then reads the project in place at once, and a save elsewhere waits for the
//     recovery's end, with a bound, never holding the folder's lock while it waits.
//   - the few short steps that look at or change a journal (the check, putting the
//     journal in place, the commit's renames, the journal's removal) run under a lock
//     of the project's folder, waited for with a bound. Removing a staging or an old
//     data folder can take seconds on a slow disk and runs under the journal's lock
//     alone.
//   - an open holds a shared lock on the project file while it reads; a commit takes
//     it exclusively (waiting for readers, with a bound) before its first rename, so
//     no open reads the old project file over the new data folder.
// Where the file system has no locks, none is held and the save goes on as it would.
//
// The steps of a commit, each a single rename or a removal that can be repeated:
//   1. the data folder goes aside (when there is one),
//   2. the staging folder becomes the data folder,
//   3. the staged project file, still inside that folder, becomes the project file:
//      from here on the new project is the saved one,
//   4. the old data folder is removed, and the journal last.
// A recovery reads which of these happened from the disk alone and either undoes
// the save (before step 3) or finishes it, removing the journal only at its end, so
// a recovery cut off at any point is completed by the next one. It never removes the
// one whole data folder a project has: when the old data folder is gone before the
// commit point (deleted by hand), the new save is finished instead of undone.

namespace {

bool RenameReplacing(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString JournalOf(const QString& projectPath) { return projectPath + QStringLiteral(".journal"); }

// How long a program waits for another one's short step on the project's folder,
// and for another one's read of the project file before a commit.
constexpr int kFolderWaitMs = 10000;
constexpr int kReadersWaitMs = 30000;
// How long a recovery tries for a journal's lock: a look of another program at it
// lasts microseconds, a running save holds it to its end.
constexpr int kJournalLookMs = 100;

// The answer of a lock attempt.
enum class ELock {
    Held,
    Waited, // held by another open file past the bound
    None,   // the file system has no locks: nothing is held, nothing waits
};

ELock LockWithin(int fd, int operation, int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return ELock::Held;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return ELock::None;
        if (std::chrono::steady_clock::now() >= until)
            return ELock::Waited;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The project folder's lock for one short step. Not shared within the process: two
// steps of one project never nest, and two threads' steps wait for each other.
class CFolderLock {
public:
    explicit CFolderLock(const QString& folder)
    {
        m_fd = ::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return; // a folder that cannot be opened gives no lock: the save goes on as it would
        m_bWaited = LockWithin(m_fd, LOCK_EX, kFolderWaitMs) == ELock::Waited;
    }
    ~CFolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;
    // True when another program held the folder past the bound: nothing may be done.
    bool waited() const { return m_bWaited; }

private:
    int m_fd = -1;
    bool m_bWaited = false;
};

// The names one save's entries carry, all from its token.
struct SSaveNames {
    QString token;
    QString staging;       // the staging folder's name, beside the project
    QString aside;         // the old data folder's name while the save commits
    QString stagedProject; // the project file's name inside the staging folder
    bool replacesData = false; // the save puts its data folder in place of one
    bool earlierLayout = false; // written by an earlier build, whose saves are never finished
    bool tidying = false;       // the journal of a recovery whose renames are done (see RecoverProject)
};

SSaveNames NamesOf(const SProjectPaths& p, const QString& token, bool replacesData = false)
{
    const QString data = p.base + QLatin1String(DATA_EXTENSION);
    return {token, data + QStringLiteral(".saving-") + token, data + QStringLiteral(".old-") + token,
            p.name + QStringLiteral(".saving-") + token, replacesData};
}

QString InFolder(const SProjectPaths& p, const QString& name) { return p.folder + QLatin1Char('/') + name; }

constexpr int kTokenLength = 16;

} // namespace

bool IsSaveToken(QStringView text)
{
    if (text.size() != kTokenLength)
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

namespace {

QString NewToken()
{
    const quint64 value = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1").arg(value, kTokenLength, 16, QLatin1Char('0'));
}

// The tokens of this process's running saves: its own save is never taken for
// another program's, nor for one that ended without finishing.
std::mutex g_liveMutex;
std::set<QString> g_liveTokens;

bool IsLiveHere(const QString& token)
{
    std::lock_guard<std::mutex> guard(g_liveMutex);
    return g_liveTokens.count(token) != 0;
}

const QByteArray kJournalHead = QByteArrayLiteral("Tavrin Kelvanis project save\n");
// The line that follows the head in this build's journals. Earlier builds wrote no
// such line; their saves did not mark their commit point in the project file, so
// what they left is never finished (see FinishOrUndoRenames).
const QByteArray kJournalLayout = QByteArrayLiteral("layout 3\n");
// The last line of the journal a recovery puts in place once its renames are done:
// the project in place is then final, and only the removal of what the save left is
// still running.
const QByteArray kJournalTidying = QByteArrayLiteral("tidying\n");
constexpr qint64 kJournalMaxBytes = 4096;

// The journal's text in this build's layout.
QByteArray JournalText(const SSaveNames& n)
{
    return kJournalHead + kJournalLayout + "token " + n.token.toLatin1() + "\nstaging " + QFile::encodeName(n.staging) +
           "\naside " + QFile::encodeName(n.aside) + "\nproject " + QFile::encodeName(n.stagedProject) +
           (n.replacesData ? "\nreplaces data\n" : "\nreplaces nothing\n");
}

// The two layouts of earlier builds: the names alone, and the names with the line
// that says whether the save replaces a data folder.
QByteArray EarlierJournalText(const SSaveNames& n, bool withReplaces)
{
    QByteArray text = kJournalHead + "token " + n.token.toLatin1() + "\nstaging " + QFile::encodeName(n.staging) +
                      "\naside " + QFile::encodeName(n.aside) + "\nproject " + QFile::encodeName(n.stagedProject) +
                      '\n';
    if (withReplaces)
        text += n.replacesData ? "replaces data\n" : "replaces nothing\n";
    return text;
}

// The journal at path when it is one a save of this program wrote for this project:
// a regular file (never through a link) holding exactly the journal's text for its
// token and this project's names, in this build's layout (also with the recovery's
// last line) or an earlier one's. A journal of another project is not this one's.
bool ReadJournal(const QString& path, const SProjectPaths& paths, SSaveNames* names)
{
    CReadFile file(path);
    if (!file.ok() || file.length() > kJournalMaxBytes || file.length() < kJournalHead.size())
        return false;
    QByteArray text(qsizetype(file.length()), '\0');
    if (!file.read(text.data(), file.length()) || !text.startsWith(kJournalHead))
        return false;
    const bool current = text.mid(kJournalHead.size()).startsWith(kJournalLayout);
    const qsizetype start = kJournalHead.size() + (current ? kJournalLayout.size() : 0);
    const qsizetype end = text.indexOf('\n', start);
    const QByteArray first = text.mid(start, end - start);
    if (end < 0 || !first.startsWith("token "))
        return false;
    const QString token = QString::fromLatin1(first.mid(6));
    if (!IsSaveToken(token))
        return false;
    for (const bool replaces : {true, false}) {
        *names = NamesOf(paths, token, replaces);
        if (current && text == JournalText(*names))
            return true;
        if (current && text == JournalText(*names) + kJournalTidying) {
            names->tidying = true;
            return true;
        }
        names->earlierLayout = true;
        if (!current && text == EarlierJournalText(*names, true))
            return true;
    }
    *names = NamesOf(paths, token, false);
    names->earlierLayout = true;
    return !current && text == EarlierJournalText(*names, false);
}

// The key under which a save writes its token into its project file: the project
// file in place names the save whose commit point has passed.
const QString kSaveTokenKey = QStringLiteral("SaveToken");

// True when the project file in place is the one the save with this token wrote,
// that is, when that save's commit point has passed: its general group's SaveToken,
// as the settings reader (and so the open) takes it, is the token. The bytes are
// read once, through the checks every project file is read with; a file the reader
// finds a format error in is no save's.
bool ProjectFileIsTheSaves(const QString& projectPath, const QString& token)
{
    CReadFile file(projectPath);
    if (!file.ok() || file.length() <= 0 || file.length() > PROJECT_FILE_MAX_BYTES)
        return false;
    QByteArray text(qsizetype(file.length()), Qt::Uninitialized);
    if (!file.read(text.data(), file.length()))
        return false;
    const SIniGeneralValue mark = ReadIniGeneralValue(text, kSaveTokenKey);
    return mark.wellFormed && mark.present && mark.text == token;
}

// Puts what was changed in a folder (its entries) or in a file on disk. A folder or
// file that cannot be opened for it, or a file system that says it cannot sync
// (EINVAL), lets the caller go on, as a lock does where there are none: the save
// then relies on that disk as it would without the sync. Any other answer is a
// failure, EROFS among them: a save renames, so its disk was writable, and a file
// system that turns read-only under it was stopped by an error. False when the sync
// itself failed; *failure then says "<path>: <reason>" (the first failure kept).
bool SyncPath(const QString& path, bool folder, QString* failure = nullptr)
{
    const int flags = folder ? O_RDONLY | O_DIRECTORY | O_CLOEXEC : O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return true;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    if (!ok)
        NoteFailure(failure, path, error);
    return ok;
}

bool SyncFolder(const QString& folder, QString* failure = nullptr) { return SyncPath(folder, true, failure); }

// Puts every file and folder of the tree on disk, the folders after what they hold.
// Links are not followed.
bool SyncTree(const QString& folder, QString* failure = nullptr)
{
    bool ok = true;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        if (IsPlainFolder(path))
            ok = SyncTree(path, failure) && ok;
        else if (IsPlainFile(path))
            ok = SyncPath(path, false, failure) && ok;
    }
    return SyncFolder(folder, failure) && ok;
}

// Puts the project file's rename out of the data folder on disk: the data folder it
// left, the file itself and the project folder it came to (on FAT a rename over a
// file reuses that file's entry).
bool SyncProjectFileRename(const SProjectPaths& paths, const QString& projectPath, QString* failure = nullptr)
{
    return SyncFolder(paths.dataFolder, failure) && SyncPath(projectPath, false, failure) &&
           SyncFolder(paths.folder, failure);
}

bool WriteWhole(int fd, const QByteArray& text)
{
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// Renames from to to when to is free. Where the file system cannot say so in the
// rename itself, the caller's lock and its check that to was free stand for it.
bool RenameIfFree(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

// What became of a journal's write.
enum class EJournalWrite {
    Written,
    Taken,  // the journal's name was already there
    Held,   // another program held the lock of the journal's temporary file
    Failed, // it could not be written or renamed
};

// Puts a journal in place, whole or not at all: the text goes to the journal's
// temporary name for the token, locked before anything is written, and is renamed
// into place once it is on disk: into the journal's name only when that is free, or
// (replace) over the journal the caller holds. The lock goes with the file: the
// descriptor holding it is returned, or -1 when nothing was put in place (*result
// says why; the temporary file is gone then). Runs under the folder's lock.
int WriteJournal(const SProjectPaths& paths, const QString& path, const QString& token, const QByteArray& text,
                 bool replace, EJournalWrite* result, QString* reason = nullptr)
{
    const QString tempPath = path + QLatin1Char('.') + token;
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = QFile::encodeName(tempPath);
    const int fd = ::open(temp.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        NoteFailure(reason, tempPath, errno);
        *result = EJournalWrite::Failed;
        return -1;
    }
    // Nobody else should know the file yet. A journal whose lock another program has
    // would never show that its save runs; where the file system has no locks, none
    // is held and the write goes on as it would.
    const bool held = LockWithin(fd, LOCK_EX, 0) == ELock::Waited;
    const bool written = !held && WriteWhole(fd, text);
    if (!held && !written)
        NoteFailure(reason, tempPath, errno);
    if (!written || !(replace ? ::rename(temp.constData(), target.constData()) == 0 : RenameIfFree(temp, target))) {
        const int error = errno;
        *result = held                                    ? EJournalWrite::Held
                  : written && !replace && errno == EEXIST ? EJournalWrite::Taken
                                                           : EJournalWrite::Failed;
        if (written && *result == EJournalWrite::Failed)
            NoteFailure(reason, path, error);
        ::unlink(temp.constData());
        ::close(fd);
        return -1;
    }
    // The journal is on disk before anything it names is made. A save whose journal
    // could not be put there takes it back and does not begin. A recovery's last
    // journal is in place whatever its folder's sync answers: its lock is kept, since
    // the recovery removes under it, and nothing removed relies on it being on disk
    // (the recovery's own syncs come first; a journal that reached the disk without
    // this one names the same save, and the next recovery repeats its steps).
    if (!SyncFolder(paths.folder, replace ? nullptr : reason) && !replace) {
        ::unlink(target.constData());
        ::close(fd);
        *result = EJournalWrite::Failed;
        return -1;
    }
    *result = EJournalWrite::Written;
    return fd;
}

// Removes the journal's temporary files of this project that a save killed before
// its journal was in place left: <project>.journal.<token>, whatever they hold, when
// no running save holds them. Runs under the folder's lock.
bool RemoveJournalTemporaries(const QString& projectPath)
{
    const SProjectPaths paths = ProjectPaths(projectPath);
    const QString prefix = paths.name + QStringLiteral(".journal.");
    bool ok = true;
    QDirIterator it(paths.folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.size() != prefix.size() + kTokenLength || !name.startsWith(prefix) ||
            !IsSaveToken(QStringView(name).mid(prefix.size())) || IsLiveHere(name.mid(prefix.size())))
            continue;
        const QByteArray full = QFile::encodeName(InFolder(paths, name));
        const int fd = ::open(full.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0 && LockWithin(fd, LOCK_EX, 0) == ELock::Waited) {
            ::close(fd); // a save of another program is writing it
            continue;
        }
        if (::unlink(full.constData()) != 0 && errno != ENOENT)
            ok = false;
        if (fd >= 0)
            ::close(fd);
    }
    return ok;
}

// A descriptor closed on every road out.
class CDescriptor {
public:
    CDescriptor() = default;
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    ~CDescriptor() { reset(); }
    int get() const { return m_fd; }
    int* out() { return &m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// True when the entry at path (not followed) is the file fd has open.
bool IsTheEntry(int fd, const QByteArray& path)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// What the journal of a project says about its save.
enum class EJournal {
    None,    // no journal
    Foreign, // an entry under the journal's name that is not the program's own for this project
    Live,    // a running save holds it: of another program, or this one's own
    Tidying, // another program's recovery holds it, its renames done: the project in place is final
    Ended,   // its save (or a recovery of it) ended without finishing; its lock is now held by the caller
};

// Looks at the journal; with Ended, *fd holds its lock. Runs under the folder's
// lock, or as a look that lets the lock go at once: the text is read from the file
// whose lock is tried, since a recovery puts its last journal in place over the
// first (under the folder's lock, which a look does not take).
EJournal TakeJournal(const QString& journal, const SProjectPaths& paths, SSaveNames* names, int* fd)
{
    *fd = -1;
    const QByteArray path = QFile::encodeName(journal);
    for (int tries = 0; tries < 4; ++tries) {
        if (!Exists(journal))
            return EJournal::None;
        CDescriptor held;
        *held.out() = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (!ReadJournal(journal, paths, names))
            return Exists(journal) ? EJournal::Foreign : EJournal::None;
        if (held.get() < 0 || !IsTheEntry(held.get(), path))
            continue; // replaced while it was read: looked at again
        if (IsLiveHere(names->token))
            return EJournal::Live;
        if (LockWithin(held.get(), LOCK_EX, kJournalLookMs) == ELock::Waited)
            return names->tidying ? EJournal::Tidying : EJournal::Live;
        *fd = held.release();
        return EJournal::Ended;
    }
    return EJournal::Live; // replaced again and again: another program is at work on it
}

// Whether a running save holds the journal: the look a recovery takes, with the
// lock let go at once, so that the look before an open and the open itself give one
// answer (also for a lock another program holds shared). A recovery removing what a
// save left is no save.
bool JournalIsLive(const QString& journal, const SProjectPaths& paths)
{
    SSaveNames names;
    CDescriptor taken;
    return TakeJournal(journal, paths, &names, taken.out()) == EJournal::Live;
}

// What a recovery made of a journal's save.
enum class ERenames {
    Done,     // finished or undone; what is left to remove is named
    InTheWay, // not this build's to act on: nothing was touched, the journal stays
    // The project file in place is the save's, past its commit point, but the folders
    // beside it are not as a save leaves them: nothing was touched, the journal stays.
    CommittedInTheWay,
    // A step failed while a rename of the road was still to run: what is in place may
    // be one save's project file over the other's data, and is not read. The journal
    // stays for the next try.
    Failed,
    // A step failed once the road's renames had run: the project in place is one
    // save's and final; nothing more is removed and the journal stays.
    FailedDone,
};

// Where a recovery's step failed: "<path>: <the system's reason>", and the folder that
// still holds the last whole save where the state left has one beside the project.
struct SStepFailure {
    QString failure;
    QString lastSave;
};

// The renames that finish or undo the save the journal names, from whatever state a
// kill (and a user tidying by hand after it) left; *leftovers are the folders then
// left to remove. Runs under the folder's lock.
//
// Whether the save's commit point (the project file's rename) has passed is read
// from the project file in place, which names the save's token from that rename on;
// which folders are left cannot say it, since the user may have deleted any of them.
//   - Passed: the moved-aside folder is the old save's and goes; nothing is put back
//     under the new project file, whatever is missing.
//   - Not passed: the moved-aside folder is the last save. Where no data folder is in
//     place it goes back, and the staging (or the folder that moved in) goes; it is
//     never removed. A save whose staged project file has its staged name was written
//     and synced whole: when it replaced a data folder that is gone (deleted by hand)
//     it is finished, since it is then the only whole save; a first save is undone.
//     A staging that is not whole goes.
// An earlier build's save is never finished: it is undone where the state shows that
// its commit point has not run (its staging or the folder that moved in is still
// there) and the old data folder is there, in place or moved aside; where nothing of
// it is left but the journal, the journal goes; every other state is in the way.
ERenames FinishOrUndoRenames(const QString& projectPath, const SSaveNames& names, QStringList* leftovers,
                             SStepFailure* failed)
{
    const SProjectPaths paths = ProjectPaths(projectPath);
    const QString staged = InFolder(paths, names.staging);
    const QString aside = InFolder(paths, names.aside);
    const QString stagedInData = paths.dataFolder + QLatin1Char('/') + names.stagedProject;
    const QString stagedInStaging = staged + QLatin1Char('/') + names.stagedProject;
    const bool hasStaging = Exists(staged);
    const bool hasAside = Exists(aside);
    const bool hasData = Exists(paths.dataFolder);
    // The folder in place is the save's own, moved in by the commit's second step.
    const bool dataIsNew = IsPlainFolder(paths.dataFolder) && IsPlainFile(stagedInData);
    leftovers->clear();
    *failed = {};
    // Each step names what failed and stops the road: a later step may rely on it,
    // and the next recovery takes the state left as a kill at that step leaves it.
    const auto rename = [&](const QString& from, const QString& to) {
        if (RenameReplacing(from, to))
            return true;
        NoteFailure(&failed->failure, from, errno);
        return false;
    };
    // Each rename is on disk before a later step relies on it: on a disk that does
    // not write its folders in order (FAT, exFAT) a power cut could otherwise keep a
    // later rename without an earlier one, or the journal's removal without both.
    const auto synced = [&]() { return SyncFolder(paths.folder, &failed->failure); };
    // Undoes the save: the folder that moved in goes back to its staging name, the
    // old data folder back in place, and the staging is left to remove; all of it
    // on disk before the journal says so or goes. Until the old folder is back, it
    // holds the last save.
    const auto undo = [&]() {
        const bool moveOut = dataIsNew && !hasStaging;
        failed->lastSave = hasAside && IsPlainFolder(aside) ? aside : QString();
        if (moveOut) {
            if (!rename(paths.dataFolder, staged))
                return ERenames::Failed;
            if (!synced())
                return hasAside ? ERenames::Failed : ERenames::FailedDone;
        }
        if (hasAside && !rename(aside, paths.dataFolder))
            return ERenames::Failed;
        failed->lastSave.clear(); // the old project is in place: it is the one read
        if (hasAside && !synced())
            return ERenames::FailedDone;
        if (Exists(staged)) {
            // Its project file goes first, under the folder's lock: a removal cut off
            // half-way never leaves a staging that reads as written whole.
            const QByteArray file = QFile::encodeName(stagedInStaging);
            if (IsPlainFolder(staged)) {
                if (::unlink(file.constData()) != 0 && errno != ENOENT) {
                    NoteFailure(&failed->failure, stagedInStaging, errno);
                    return ERenames::FailedDone;
                }
                if (!SyncFolder(staged, &failed->failure))
                    return ERenames::FailedDone;
            }
            *leftovers << staged;
        }
        return synced() ? ERenames::Done : ERenames::FailedDone;
    };
    // Finishes the save whose whole new data folder is in place: its project file is
    // put in place and on disk. Until that rename has run, the data folder holds the
    // new save, the only whole one.
    const auto finishInPlace = [&]() {
        failed->lastSave = paths.dataFolder;
        if (!rename(stagedInData, projectPath))
            return ERenames::Failed;
        failed->lastSave.clear();
        return SyncProjectFileRename(paths, projectPath, &failed->failure) ? ERenames::Done : ERenames::FailedDone;
    };

    if (names.earlierLayout) {
        if (!hasStaging && !hasAside && !dataIsNew)
            return ERenames::Done; // nothing of the save is left but its journal
        const bool commitNotRun = hasStaging || dataIsNew;
        const bool oldInPlace = hasData && !dataIsNew;
        if (!commitNotRun)
            return ERenames::InTheWay;
        if (dataIsNew && hasAside && !hasStaging)
            return undo();
        if (oldInPlace && hasStaging && !hasAside)
            return undo();
        if (!hasData && hasAside && hasStaging)
            return undo();
        return ERenames::InTheWay;
    }

    if (ProjectFileIsTheSaves(projectPath, names.token)) {
        // The commit point cannot have run while the staging or the staged project
        // file is still there: a project file that says otherwise was put there by
        // hand, or a rename between folders reached the disk half, and nothing is
        // removed or put back on its word.
        if (hasStaging || Exists(stagedInData))
            return ERenames::CommittedInTheWay;
        // Committed: only what the old save left is to go. The mark was read from
        // what the system holds, which may not be on the disk yet: the commit point
        // is put there before the save it replaced goes.
        if (!SyncProjectFileRename(paths, projectPath, &failed->failure))
            return ERenames::FailedDone;
        if (hasAside)
            *leftovers << aside;
        return ERenames::Done;
    }
    if (dataIsNew) {
        // The new folder moved in, its project file did not.
        if (hasStaging)
            return ERenames::InTheWay; // two folders of one save: not a state a save leaves
        if (!hasAside && names.replacesData)
            return finishInPlace(); // the old data folder is gone: the new save, whole, is the only one
        return undo();
    }
    if (hasData) {
        // The old data folder is in place; a moved-aside folder beside it would be the
        // last save all the same and is kept, with the journal that names it.
        if (hasAside)
            return ERenames::InTheWay;
        return undo();
    }
    if (hasAside)
        return undo();
    if (hasStaging && names.replacesData && IsPlainFolder(staged) && IsPlainFile(stagedInStaging)) {
        // Whole, and the data folder it replaced is gone: finished.
        failed->lastSave = staged;
        if (!rename(staged, paths.dataFolder))
            return ERenames::Failed;
        failed->lastSave = paths.dataFolder;
        if (!synced())
            return ERenames::Failed;
        return finishInPlace();
    }
    return undo(); // not known whole, or a first save: the staging goes
}

// What became of the end of a save or its recovery.
enum class EEnd {
    Done,
    Failed,  // a removal or a sync failed: nothing more was removed and the journal stays
    Stalled, // another program held the folder past the bound: the journal stays
};

// The end of a save or its recovery, with the journal's lock held through
// journalFd: the left-over folders are removed under that lock alone, then the
// journal under the folder's lock, if it is still the one held (a recovery's holds
// the journal it put in place last). The first step that fails stops it, named in
// *failure. Closes journalFd.
EEnd RemoveLeftoverAndJournal(const QString& projectPath, const QStringList& leftovers, int journalFd,
                              QString* failure = nullptr)
{
    CDescriptor held;
    held.reset(journalFd);
    const SProjectPaths paths = ProjectPaths(projectPath);
    for (const QString& leftover : leftovers)
        if (!RemoveDir(leftover, failure))
            return EEnd::Failed;
    // The removals are on disk before the journal that names them goes.
    if (!leftovers.isEmpty() && !SyncFolder(paths.folder, failure))
        return EEnd::Failed;
    const CFolderLock lock(paths.folder);
    if (lock.waited())
        return EEnd::Stalled;
    const QByteArray journal = QFile::encodeName(JournalOf(projectPath));
    if (journalFd >= 0 && !IsTheEntry(journalFd, journal))
        return EEnd::Done; // another journal is in place now: not this one's to remove
    if (::unlink(journal.constData()) != 0 && errno != ENOENT) {
        NoteFailure(failure, JournalOf(projectPath), errno);
        return EEnd::Failed;
    }
    return EEnd::Done;
}

// What a recovery of a project left for the save or open that ran it.
struct SRecovery {
    EProjectAccess access = EProjectAccess::Free;
    QString held;     // the entry that stops it; with StepFailed "<path>: <reason>"
    QString failure;  // a failed step's "<path>: <reason>", also once the renames had run
    QString lastSave; // the folder that still holds the last whole save, where there is one
};

// Finishes or undoes an interrupted save of the project that no running save holds.
// The recovery holds the journal's lock while it works. Its renames run under the
// folder's lock; once they are done it puts a journal in place that says so (its
// lock taken before it is renamed over the first), and removes what the save left
// under that journal's lock alone. Another program that meets it then:
//   - an open (forSave null) reads at once: the project in place is final;
//   - a save waits for the recovery's end, within the bound, never under the
//     folder's lock (the recovering program needs it to remove its journal), and
//     looks again. With forSave the folder's lock is handed over held, once a look
//     under it found no journal, for the save to put its own in place.
// A step that fails stops the recovery where it is, with the journal kept for the
// next one: before the road's renames have run, nothing of the project may be read
// (StepFailed); after them the project in place is final and only a save is
// refused (Free, with the failure named).
// False when nothing may go on: out->access says why (Free when a journal that is
// not the program's own is in the way or a step failed once the renames had run),
// out->held names the entry that stops it.
bool RecoverProject(const QString& projectPath, SRecovery* out, std::optional<CFolderLock>* forSave = nullptr)
{
    *out = {};
    const SProjectPaths paths = ProjectPaths(projectPath);
    const QString journalPath = JournalOf(projectPath);
    const auto stop = [&](EProjectAccess why, const QString& path) {
        out->access = why;
        out->held = path;
        return false;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFolderWaitMs);
    std::optional<CFolderLock> own;
    std::optional<CFolderLock>& lock = forSave ? *forSave : own;
    bool temporariesGone = true;
    // A round for each recovery met; a save elsewhere cut off again and again ends it.
    for (int round = 0; round < 16; ++round) {
        SSaveNames names;
        CDescriptor journal;
        QStringList leftovers;
        lock.emplace(paths.folder);
        if (lock->waited()) {
            lock.reset();
            return stop(EProjectAccess::Stalled, paths.folder);
        }
        temporariesGone = RemoveJournalTemporaries(projectPath) && temporariesGone;
        switch (TakeJournal(journalPath, paths, &names, journal.out())) {
        case EJournal::None:
            return temporariesGone;
        case EJournal::Foreign:
            lock.reset();
            return stop(EProjectAccess::Free, journalPath); // not the program's own: nothing is touched
        case EJournal::Live:
            lock.reset();
            return stop(EProjectAccess::Busy, projectPath); // a save is running: it is not a leftover
        case EJournal::Tidying: {
            if (!forSave)
                return temporariesGone;
            CDescriptor recovery;
            *recovery.out() =
                ::open(QFile::encodeName(journalPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            lock.reset();
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            if (left <= 0 ||
                (recovery.get() >= 0 && LockWithin(recovery.get(), LOCK_EX, int(left)) == ELock::Waited))
                return stop(EProjectAccess::Stalled, projectPath);
            continue; // the recovery has ended, or was killed: looked at again
        }
        case EJournal::Ended:
            break;
        }
        SStepFailure failed;
        const ERenames renames = FinishOrUndoRenames(projectPath, names, &leftovers, &failed);
        if (renames != ERenames::Done) {
            journal.reset(); // let go while the folder is held: never taken for a running save
            lock.reset();
            switch (renames) {
            case ERenames::InTheWay:
                return stop(EProjectAccess::InTheWay, journalPath);
            case ERenames::CommittedInTheWay:
                return stop(EProjectAccess::NotAsSaved, projectPath);
            case ERenames::Failed:
                out->failure = failed.failure;
                out->lastSave = failed.lastSave;
                return stop(EProjectAccess::StepFailed, failed.failure);
            default:
                out->failure = failed.failure;
                return false;
            }
        }
        if (leftovers.isEmpty()) {
            // Nothing to remove but the journal, which goes at once.
            const bool removed = ::unlink(QFile::encodeName(journalPath).constData()) == 0 || errno == ENOENT;
            if (!removed)
                NoteFailure(&out->failure, journalPath, errno);
            journal.reset();
            lock.reset();
            if (!removed)
                return false;
        } else {
            // The renames are done: the journal now says so. Where it cannot be written,
            // the first stays held, and the removal is taken for a running save.
            EJournalWrite written = EJournalWrite::Failed;
            const int tidying = WriteJournal(paths, journalPath, names.token, JournalText(names) + kJournalTidying,
                                             true, &written);
            if (tidying >= 0)
                journal.reset(tidying);
            lock.reset();
            switch (RemoveLeftoverAndJournal(projectPath, leftovers, journal.release(), &out->failure)) {
            case EEnd::Done:
                break;
            case EEnd::Failed:
                return false;
            case EEnd::Stalled:
                // Only the journal's removal waited: the project in place is final, and an
                // open reads it.
                if (!forSave)
                    return false;
                return stop(EProjectAccess::Stalled, paths.folder);
            }
        }
        if (!forSave)
            return temporariesGone;
        // A save goes on only from a look under the folder's lock that finds no journal.
    }
    return stop(EProjectAccess::Stalled, projectPath);
}

// The longest name a save makes beside or inside the staging is the draft project
// file's temporary while the settings write it, "<project>.draft-<token>.XXXXXX"
// (30 bytes beyond the project's name; its lock file "<project>.draft-<token>.lock"
// and the staged name "<project>.saving-<token>" are shorter). One byte more is
// kept free, as names were checked before the draft got its shorter name.
constexpr int kLongestNameBeyondProject = 8 + kTokenLength + 7;

bool NameFitsTheDisk(const SProjectPaths& paths)
{
    const long limit = ::pathconf(QFile::encodeName(paths.folder).constData(), _PC_NAME_MAX);
    return QFile::encodeName(paths.name).size() + kLongestNameBeyondProject <= (limit > 0 ? limit : 255);
}

} // namespace

// A project file the project being overwritten has: a regular file (not a link)
// within the limit. What keys it holds is not asked: overwriting it is the user's
// choice.
static bool IsOwnProjectFile(const QString& path)
{
    struct stat st {};
    return Stat(path, st) && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= PROJECT_FILE_MAX_BYTES;
}

EProjectAccess ProjectSaveRunning(const QString& projectPath)
{
    const SProjectPaths paths = ProjectPaths(projectPath);
    const QString journal = JournalOf(projectPath);
    if (!JournalIsLive(journal, paths))
        return EProjectAccess::Free;
    // A recovery holds the journal through its renames too, under the folder's lock,
    // and says so only once they are done: looked at again when the folder is free.
    const CFolderLock lock(paths.folder);
    if (lock.waited())
        return EProjectAccess::Stalled;
    return JournalIsLive(journal, paths) ? EProjectAccess::Busy : EProjectAccess::Free;
}

bool RecoverInterruptedSave(const QString& projectPath, EProjectAccess* access)
{
    SRecovery recovery;
    const bool ok = RecoverProject(projectPath, &recovery);
    if (access)
        *access = recovery.access;
    return ok;
}

QString LastSaveAside(const QString& projectPath)
{
    const SProjectPaths paths = ProjectPaths(projectPath);
    SSaveNames names;
    if (!ReadJournal(JournalOf(projectPath), paths, &names))
        return QString();
    const QString aside = InFolder(paths, names.aside);
    return IsPlainFolder(aside) ? aside : QString();
}

bool InProjectFolderStep(const QString& projectPath, const std::function<void(const SRunningSaves&)>& step)
{
    const SProjectPaths paths = ProjectPaths(projectPath);
    const CFolderLock lock(paths.folder);
    if (lock.waited())
        return false;
    SRunningSaves running;
    const QString journal = JournalOf(projectPath);
    SSaveNames names;
    CDescriptor taken;
    switch (TakeJournal(journal, paths, &names, taken.out())) {
    case EJournal::Live:
    case EJournal::Tidying:
        running.journal = true;
        running.tokens << names.token;
        break;
    case EJournal::Foreign: {
        // Not the program's own, yet another program may be at work on it all the same.
        CDescriptor other;
        *other.out() = ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        running.journal = other.get() >= 0 && LockWithin(other.get(), LOCK_EX, kJournalLookMs) == ELock::Waited;
        break;
    }
    case EJournal::None:
    case EJournal::Ended:
        break;
    }
    taken.reset();
    // The journal's temporary files a save or a recovery is writing.
    const QString prefix = paths.name + QStringLiteral(".journal.");
    QDirIterator it(paths.folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        const QString token = name.mid(prefix.size());
        if (!name.startsWith(prefix) || !IsSaveToken(token))
            continue;
        const QByteArray full = QFile::encodeName(InFolder(paths, name));
        CDescriptor temporary;
        *temporary.out() = ::open(full.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (IsLiveHere(token) ||
            (temporary.get() >= 0 && LockWithin(temporary.get(), LOCK_EX, 0) == ELock::Waited))
            running.tokens << token;
    }
    step(running);
    return true;
}

CProjectRead::CProjectRead(const QString& projectPath)
{
    // What an interrupted save left is tidied first: the last saved project is read.
    // Another program's recovery that is removing what a save left has put the
    // project in place already: it is read at once.
    SRecovery recovery;
    RecoverProject(projectPath, &recovery);
    m_access = recovery.access;
    if (m_access != EProjectAccess::Free) {
        // the project (Busy, NotAsSaved), the folder or the project (Stalled), the
        // journal (InTheWay), the failed step (StepFailed)
        m_strHeld = recovery.held;
        m_strLastSave = recovery.lastSave;
        return;
    }
    const QByteArray path = QFile::encodeName(projectPath);
    // A commit that runs meanwhile replaces the file: the one in place is locked.
    for (int tries = 0; tries < 8; ++tries) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            return; // nothing to hold: the open's checks say what is missing
        const ELock lock = LockWithin(fd, LOCK_SH, kFolderWaitMs);
        if (lock != ELock::Held) {
            ::close(fd);
            if (lock == ELock::Waited) {
                m_access = EProjectAccess::Stalled;
                m_strHeld = projectPath;
            }
            return;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
}

CProjectRead::~CProjectRead() { release(); }

void CProjectRead::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

CProjectSave::CProjectSave(const QString& projectPath)
    : m_strProjectPath(projectPath), m_paths(ProjectPaths(projectPath))
{
}

CProjectSave::~CProjectSave()
{
    if (m_bBegun && !m_bCommitted) {
        // Undone from wherever it stopped; what cannot be is left to the next recovery.
        QStringList leftovers;
        SStepFailure failed;
        bool renamed = false;
        {
            const CFolderLock lock(m_paths.folder);
            renamed = !lock.waited() && FinishOrUndoRenames(m_strProjectPath, NamesOf(m_paths, m_strToken, m_bReplacesData),
                                                            &leftovers, &failed) == ERenames::Done;
        }
        if (renamed)
            RemoveLeftoverAndJournal(m_strProjectPath, leftovers, std::exchange(m_iJournalFd, -1));
    }
    if (m_iJournalFd >= 0)
        ::close(m_iJournalFd);
    if (!m_strToken.isEmpty()) {
        std::lock_guard<std::mutex> guard(g_liveMutex);
        g_liveTokens.erase(m_strToken);
    }
}

bool CProjectSave::begin(QString* error, ESaveRefusal* refusal)
{
    const auto fail = [&](const QString& path, ESaveRefusal why) {
        if (error)
            *error = path;
        if (refusal)
            *refusal = why;
        return false;
    };
    if (refusal)
        *refusal = ESaveRefusal::None;
    if (!m_paths.folder.isEmpty() && !QDir().mkpath(m_paths.folder))
        return fail(m_strProjectPath, ESaveRefusal::CannotCreate);
    // Refused before anything is written: the staged names would not fit the disk.
    if (!NameFitsTheDisk(m_paths))
        return fail(m_paths.name, ESaveRefusal::NameTooLong);
    const QString journal = JournalOf(m_strProjectPath);
    SRecovery recovery;
    // Held from the look that finds no journal until this save's own is in place.
    std::optional<CFolderLock> lock;
    if (!RecoverProject(m_strProjectPath, &recovery, &lock)) {
        switch (recovery.access) {
        case EProjectAccess::Busy:
            return fail(m_strProjectPath, ESaveRefusal::Busy);
        case EProjectAccess::Stalled:
            return fail(recovery.held, ESaveRefusal::Stalled);
        case EProjectAccess::NotAsSaved:
            return fail(m_strProjectPath, ESaveRefusal::NotAsSaved);
        default:
            break;
        }
        if (!recovery.failure.isEmpty()) {
            // A step of the recovery failed: it is named, and nothing is begun.
            m_strLastSave = recovery.lastSave;
            return fail(recovery.failure, ESaveRefusal::StepFailed);
        }
        return fail(journal, ESaveRefusal::Taken);
    }
    // A project file that is a link is never written through, nor replaced.
    if (IsSymLink(m_strProjectPath))
        return fail(m_strProjectPath, ESaveRefusal::Taken);
    // A project file the user has made read-only is not replaced (the rename of a
    // commit would replace it in a writable folder all the same).
    if (Exists(m_strProjectPath) &&
        ::faccessat(AT_FDCWD, QFile::encodeName(m_strProjectPath).constData(), W_OK, AT_EACCESS) != 0)
        return fail(m_strProjectPath, ESaveRefusal::CannotCreate);
    // The data folder is replaced only as the folder of the project being overwritten.
    m_bReplacesData = Exists(m_paths.dataFolder);
    if (m_bReplacesData && !(IsPlainFolder(m_paths.dataFolder) && IsOwnProjectFile(m_strProjectPath)))
        return fail(m_paths.dataFolder, ESaveRefusal::Taken);
    // A token whose names are all free: another is drawn in the unlikely case one is not.
    QString token;
    for (int tries = 0; tries < 8 && token.isEmpty(); ++tries) {
        const SSaveNames names = NamesOf(m_paths, NewToken());
        if (!Exists(InFolder(m_paths, names.staging)) && !Exists(InFolder(m_paths, names.aside)) &&
            !Exists(journal + QLatin1Char('.') + names.token))
            token = names.token;
    }
    if (token.isEmpty())
        return fail(m_strProjectPath, ESaveRefusal::CannotCreate);
    {
        // Known as this process's own before its journal can be seen.
        std::lock_guard<std::mutex> guard(g_liveMutex);
        g_liveTokens.insert(token);
    }
    m_strToken = token;
    EJournalWrite written = EJournalWrite::Failed;
    QString why;
    const QByteArray text = JournalText(NamesOf(m_paths, m_strToken, m_bReplacesData));
    m_iJournalFd = WriteJournal(m_paths, journal, m_strToken, text, false, &written, &why);
    if (m_iJournalFd < 0) {
        switch (written) {
        case EJournalWrite::Taken:
            return fail(journal, ESaveRefusal::Taken);
        case EJournalWrite::Held: // the save could not show that it runs: nothing is made
            return fail(m_strProjectPath, ESaveRefusal::Stalled);
        default:
            return why.isEmpty() ? fail(m_strProjectPath, ESaveRefusal::CannotCreate)
                                 : fail(why, ESaveRefusal::FileError);
        }
    }
    m_bBegun = true;
    if (::mkdir(QFile::encodeName(stagedDataFolder()).constData(), 0777) != 0) {
        NoteFailure(&why, stagedDataFolder(), errno);
        return fail(why, ESaveRefusal::FileError);
    }
    return true;
}

QString CProjectSave::draftProjectFile() const
{
    return stagedDataFolder() + QLatin1Char('/') + m_paths.name + QStringLiteral(".draft-") + m_strToken;
}
QString CProjectSave::stagedProjectFile() const
{
    return stagedDataFolder() + QLatin1Char('/') + NamesOf(m_paths, m_strToken).stagedProject;
}
QString CProjectSave::stagedDataFolder() const { return InFolder(m_paths, NamesOf(m_paths, m_strToken).staging); }
QString CProjectSave::asideDataFolder() const { return InFolder(m_paths, NamesOf(m_paths, m_strToken).aside); }

bool CProjectSave::commit(QString* error, ESaveRefusal* refusal, const std::function<void()>& saved)
{
    if (!m_bBegun || m_bCommitted)
        return m_bCommitted;
    const auto fail = [&](const QString& path, ESaveRefusal why) {
        if (error)
            *error = path;
        if (refusal)
            *refusal = why;
        return false;
    };
    // The staging is made whole first: the project file, marked with the save's token,
    // gets its staged name only once every file of the save is on disk, so that a
    // recovery finishes only a save that was written whole.
    QString why;
    if (!makeStagingWhole(&why))
        return why.isEmpty() ? fail(m_strProjectPath, ESaveRefusal::CannotCreate) : fail(why, ESaveRefusal::FileError);
    // Opens reading the project file finish first, and none starts until the new
    // project is in place: no open reads one save's file over another's folder.
    const QByteArray project = QFile::encodeName(m_strProjectPath);
    const int readers = ::open(project.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    const auto closeReaders = qScopeGuard([readers] {
        if (readers >= 0)
            ::close(readers);
    });
    if (readers >= 0 && LockWithin(readers, LOCK_EX, kReadersWaitMs) == ELock::Waited)
        return fail(m_strProjectPath, ESaveRefusal::Stalled);
    {
        const CFolderLock lock(m_paths.folder);
        if (lock.waited())
            return fail(m_paths.folder, ESaveRefusal::Stalled);
        // Each rename is on disk before the next: on a disk that does not write its
        // folders in order a power cut could otherwise keep the project file's rename
        // without the folders', and the recovery would take the new project file over
        // the old data. A failure before the commit point undoes the save (the
        // destructor does it).
        const bool hadData = Exists(m_paths.dataFolder);
        if (hadData && !RenameReplacing(m_paths.dataFolder, asideDataFolder()))
            return fail(m_strProjectPath, ESaveRefusal::CannotCreate);
        if (hadData && !SyncFolder(m_paths.folder, &why))
            return fail(why, ESaveRefusal::FileError);
        if (!RenameReplacing(stagedDataFolder(), m_paths.dataFolder))
            return fail(m_strProjectPath, ESaveRefusal::CannotCreate);
        if (!SyncFolder(m_paths.folder, &why))
            return fail(why, ESaveRefusal::FileError);
        // The commit point: from this rename on the new project is the saved one.
        if (!RenameReplacing(m_paths.dataFolder + QLatin1Char('/') + NamesOf(m_paths, m_strToken).stagedProject,
                             m_strProjectPath))
            return fail(m_strProjectPath, ESaveRefusal::CannotCreate);
        m_bCommitted = true;
        // On disk before the save is called saved and before the old data folder goes.
        // Where that fails, the save is not called saved, and its journal stays for
        // the next recovery, which finds the commit mark and removes the old folder.
        if (!SyncProjectFileRename(m_paths, m_strProjectPath, &why)) {
            ::close(std::exchange(m_iJournalFd, -1));
            return fail(why, ESaveRefusal::FileError);
        }
    }
    if (saved)
        saved();
    // What is left to tidy is finished by the next save or open when it fails here.
    RemoveLeftoverAndJournal(m_strProjectPath, {asideDataFolder()}, std::exchange(m_iJournalFd, -1));
    return true;
}

bool CProjectSave::makeStagingWhole(QString* reason)
{
    if (m_bStagingWhole)
        return true;
    const QString draft = draftProjectFile();
    if (!IsPlainFile(draft))
        return false;
    {
        QSettings settings(draft, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError)
            return false;
        settings.setValue(kSaveTokenKey, m_strToken);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
    const QString staging = stagedDataFolder();
    if (!IsPlainFile(draft) || !SyncTree(staging, reason))
        return false;
    if (!RenameIfFree(QFile::encodeName(draft), QFile::encodeName(stagedProjectFile()))) {
        NoteFailure(reason, stagedProjectFile(), errno);
        return false;
    }
    if (!SyncFolder(staging, reason))
        return false;
    m_bStagingWhole = true;
    return true;
}

} // namespace Document
