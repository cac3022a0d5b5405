/*
 * Passes exported files from a host process to a separate program. It prepares a private folder,
 * offers checked file handles to fill it, and starts the program with the path of one file as its
 * argument. The start looks up the program's folder in a settings file under the user's home, read
 * through one shared reader, and detaches the program from the host. Broken preconditions throw
 * through CheckOrThrow, while run-time failures, such as a missing file or a path too long for its
 * buffer, come back as false or as an error code.
 */
#include "plugin/plugin_support.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. LaunchApplication passes it to execve, so the
// application inherits the host's environment.
extern char** environ;

// Unlike assert, this stays active when NDEBUG is defined, so the functions below can use it to
// stop before a bad pointer or index is touched.
void CheckOrThrow(bool bCondition)
{
    if (!bCondition)
        throw eERROR_CHECK_FAILED;
}

// ---------------------------------------------------------------------------
// Text utilities

std::size_t CheckedStrLen(const char* psz)
{
    CheckOrThrow(psz != nullptr);
    return std::strlen(psz);
}

bool CheckedStrEqual(const char* pszA, const char* pszB)
{
    CheckOrThrow(pszA != nullptr && pszB != nullptr);
    return std::strcmp(pszA, pszB) == 0;
}

const char* CheckedStrChr(const char* psz, char c)
{
    CheckOrThrow(psz != nullptr);
    return std::strchr(psz, c);
}

// Cuts without telling the caller: with n = 4, "abcdef" is stored as "abc". Code that handles
// paths therefore compares the length with n before it calls this.
void SafeStrCopy(char* pDest, const char* pszSource, std::size_t n)
{
    CheckOrThrow(pDest != nullptr && pszSource != nullptr && n > 0);
    std::size_t iLen = std::strlen(pszSource);
    if (iLen > n - 1)
        iLen = n - 1;
    // memmove allows source and destination to overlap; memcpy would not.
    std::memmove(pDest, pszSource, iLen);
    pDest[iLen] = '\0';
}

// A result of n or more means the text was cut: with n = 4, "12345" stores "123" and returns 5. A
// negative result means that formatting failed.
static int SafeVFormat(char* pDest, std::size_t n, const char* pszFormat, va_list args)
{
    CheckOrThrow(pDest != nullptr && pszFormat != nullptr && n > 0);
    int iLen = std::vsnprintf(pDest, n, pszFormat, args);
    pDest[n - 1] = '\0';
    return iLen;
}

int FormatToBuffer(char* pDest, std::size_t n, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    int iLen = SafeVFormat(pDest, n, pszFormat, args);
    va_end(args);
    return iLen;
}

void FillByteBuffer(std::uint8_t* p, std::size_t n, std::uint8_t v)
{
    CheckOrThrow(p != nullptr);
    std::memset(p, v, n);
}

// n counts elements, not bytes. A loop is needed because memset repeats a single byte and could
// not store a value such as 0x0102.
void FillUInt16Buffer(std::uint16_t* p, std::size_t n, std::uint16_t v)
{
    CheckOrThrow(p != nullptr);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = v;
}

void FillFloatBuffer(float* p, std::size_t n, float v)
{
    CheckOrThrow(p != nullptr);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = v;
}

bool IsIniBlank(char c)
{
    return c == ' ' || c == '\t';
}

float ClampSample(float v, float fLow, float fHigh)
{
    // A NaN sample becomes the low end rather than reaching an integer conversion.
    if (!(v >= fLow))
        return fLow;
    // Reached with v >= fLow, so NaN is already gone. For the range 0 to 1, 1.7 gives 1 and -0.2
    // has already given 0.
    if (v > fHigh)
        return fHigh;
    return v;
}

// ---------------------------------------------------------------------------
// Paths

bool EndsWithSeparator(const char* pszPath)
{
    std::size_t iLen = CheckedStrLen(pszPath);
    return iLen > 0 && pszPath[iLen - 1] == '/';
}

bool AppendSeparator(char* pszPath, std::size_t n)
{
    std::size_t iLen = CheckedStrLen(pszPath);
    // An empty path stays empty: adding "/" would turn it into the root folder.
    if (iLen == 0 || pszPath[iLen - 1] == '/')
        return true;
    // One byte for the separator and one for the terminator: "/tmp" has 4 characters and needs n
    // of at least 6.
    if (iLen + 2 > n)
        return false;
    pszPath[iLen] = '/';
    pszPath[iLen + 1] = '\0';
    return true;
}

// Takes off one separator at most, so "a//" becomes "a/" and "/" becomes an empty string.
void RemoveTrailingSeparator(char* pszPath)
{
    std::size_t iLen = CheckedStrLen(pszPath);
    if (iLen > 0 && pszPath[iLen - 1] == '/')
        pszPath[iLen - 1] = '\0';
}

bool JoinPath(char* pDest, std::size_t n, const char* pszFolder, const char* pszName)
{
    CheckOrThrow(pDest != nullptr && n > 0);
    std::size_t iFolder = CheckedStrLen(pszFolder);
    std::size_t iName = CheckedStrLen(pszName);
    // An empty folder gets no separator, so the name alone is the result and does not move to the
    // root. "/tmp" and "a" need 4 + 1 + 1 + 1 = 7 bytes.
    bool bSeparator = iFolder > 0 && pszFolder[iFolder - 1] != '/';
    // A path that would be cut refers to another file: refuse it instead.
    if (iFolder + (bSeparator ? 1 : 0) + iName + 1 > n)
    {
        pDest[0] = '\0';
        return false;
    }
    // The whole path is built apart from pDest first, so pszFolder or pszName may point into
    // pDest.
    std::string strPath(pszFolder);
    if (bSeparator)
        strPath += '/';
    strPath += pszName;
    std::memcpy(pDest, strPath.c_str(), strPath.size() + 1);
    return true;
}

// ---------------------------------------------------------------------------
// File handles

bool OpenFileHandle(int* piFile, const char* pszPath, bool bWrite)
{
    CheckOrThrow(piFile != nullptr && pszPath != nullptr);
    *piFile = -1;
    // Close-on-exec keeps the file from leaking into programs that the host process starts while
    // it is open.
    int iFlags = O_CLOEXEC;
    if (bWrite)
        // The export folder has just been emptied, so the file is always new;
        // creating it exclusively and without following a link never writes into
        // something that was placed there.
        iFlags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    else
        iFlags |= O_RDONLY;
    int iFile;
    // A signal can interrupt open before it has done anything; EINTR therefore means try again,
    // not failure.
    do
        iFile = ::open(pszPath, iFlags, 0600);
    while (iFile < 0 && errno == EINTR);
    if (iFile < 0)
        return false;
    *piFile = iFile;
    return true;
}

bool CloseFileHandle(int* piFile)
{
    CheckOrThrow(piFile != nullptr);
    // Closing a closed handle succeeds, so clean-up code may call this without knowing whether the
    // file was opened.
    if (*piFile == -1)
        return true;
    // Not repeated on EINTR: Linux has released the descriptor by then, and a second close could
    // hit one that another thread has just been given. For the same reason the handle becomes -1
    // even when close reports an error.
    int iResult = ::close(*piFile);
    *piFile = -1;
    return iResult == 0;
}

bool WriteToFileHandle(int iFile, const void* pData, std::size_t n)
{
    CheckOrThrow(iFile != -1 && pData != nullptr && n > 0);
    const char* p = static_cast<const char*>(pData);
    std::size_t iDone = 0;
    // write may take less than asked for. With n = 10 and 6 bytes accepted, the next round writes
    // the remaining 4 from p + 6.
    while (iDone < n)
    {
        ssize_t iWritten = ::write(iFile, p + iDone, n - iDone);
        if (iWritten < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, otherwise a call that makes no progress would keep the loop
        // running for ever.
        if (iWritten <= 0)
            return false;
        iDone += static_cast<std::size_t>(iWritten);
    }
    return true;
}

bool ReadFromFileHandle(int iFile, void* pData, std::size_t n)
{
    CheckOrThrow(iFile != -1 && pData != nullptr && n > 0);
    char* p = static_cast<char*>(pData);
    std::size_t iDone = 0;
    while (iDone < n)
    {
        ssize_t iRead = ::read(iFile, p + iDone, n - iDone);
        if (iRead < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file. Fewer than n bytes is a failure, and pData then holds just
        // the part that was read.
        if (iRead <= 0)
            return false;
        iDone += static_cast<std::size_t>(iRead);
    }
    return true;
}

std::int64_t GetFileHandleLength(int iFile)
{
    CheckOrThrow(iFile != -1);
    struct stat st;
    // Pipes and devices have no meaningful size, so they report 0 like a failed fstat, and
    // CIniReader::Load turns them down as empty.
    if (::fstat(iFile, &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return static_cast<std::int64_t>(st.st_size);
}

// ---------------------------------------------------------------------------
// Folders

std::vector<std::string> ListFilesInFolder(int iFolder)
{
    std::vector<std::string> names;
    // fdopendir takes over its descriptor and closedir closes it, so a duplicate is used and
    // iFolder stays open for the caller. Both share one read position, which is why the folder is
    // rewound before reading.
    int iDup = ::fcntl(iFolder, F_DUPFD_CLOEXEC, 0);
    if (iDup < 0)
        return names;
    DIR* pDir = ::fdopendir(iDup);
    if (!pDir)
    {
        ::close(iDup);
        return names;
    }
    ::rewinddir(pDir);
    while (struct dirent* pEntry = ::readdir(pDir))
    {
        if (std::strcmp(pEntry->d_name, ".") == 0 || std::strcmp(pEntry->d_name, "..") == 0)
            continue;
        // Everything but a folder: a symbolic link is listed as the link itself.
        struct stat st;
        // Looked up relative to the open folder, not by path, so the answer concerns this folder
        // even if its path has come to name another.
        if (::fstatat(iFolder, pEntry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(st.st_mode))
            names.emplace_back(pEntry->d_name);
    }
    ::closedir(pDir);
    return names;
}

// The list is complete before the first removal, so the folder does not change while it is being
// read. A file that cannot be removed is left without a report.
void DeleteFilesInFolder(int iFolder)
{
    // unlinkat removes the entry itself and never what a link points to.
    for (const std::string& strName : ListFilesInFolder(iFolder))
        ::unlinkat(iFolder, strName.c_str(), 0);
}

// On failure pDest keeps its former content, unlike GetUserHomeFolder, which empties it first.
bool GetTempFolder(char* pDest, std::size_t n)
{
    CheckOrThrow(pDest != nullptr && n > 0);
    // A relative folder would name another place once the application has
    // changed its working folder, so only an absolute one is taken.
    const char* pszTemp = std::getenv("TMPDIR");
    if (!pszTemp || pszTemp[0] != '/')
        pszTemp = "/tmp";
    // Leaves room for separator and terminator. Testing first matters because SafeStrCopy would
    // shorten the path silently and so name another folder.
    if (std::strlen(pszTemp) + 2 > n)
        return false;
    SafeStrCopy(pDest, pszTemp, n);
    return AppendSeparator(pDest, n);
}

bool GetUserHomeFolder(char* pDest, std::size_t n)
{
    CheckOrThrow(pDest != nullptr && n > 0);
    pDest[0] = '\0';
    std::string strHome;
    const char* pszHome = std::getenv("HOME");
    if (pszHome && pszHome[0] == '/')
        strHome = pszHome;
    else
    {
        struct passwd pw;
        struct passwd* pResult = nullptr;
        std::vector<char> buffer(16384);
        // getpwuid_r returns 0 for an unknown user as well; a null pResult is the sign that there
        // is no entry.
        if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &pResult) != 0 || !pResult
            || !pw.pw_dir || pw.pw_dir[0] != '/')
            return false;
        // pw_dir points into buffer, which ends with this block, so the text is copied here.
        strHome = pw.pw_dir;
    }
    if (strHome.size() + 2 > n)
        return false;
    SafeStrCopy(pDest, strHome.c_str(), n);
    return AppendSeparator(pDest, n);
}

bool PrepareImportFolder(char* pDest, std::size_t n, bool bEmpty)
{
    CheckOrThrow(pDest != nullptr && n > 0);
    pDest[0] = '\0';
    char acTemp[kPluginPathSize];
    char acFolder[kPluginPathSize];
    if (!GetTempFolder(acTemp, sizeof acTemp) || !JoinPath(acFolder, sizeof acFolder, acTemp, kImportFolderName))
        return false;
    // With a "/" at the end the system would resolve a link in the last place despite O_NOFOLLOW.
    RemoveTrailingSeparator(acFolder);

    // The folder has a fixed name in a shared place: it is ours only when it is a
    // real folder (not a link) owned by this user, and then nobody else may enter it.
    if (::mkdir(acFolder, 0700) != 0 && errno != EEXIST)
        return false;
    // From here on the tests, the change of mode and the emptying go through this one descriptor,
    // so they all concern the same folder.
    int iFolder = ::open(acFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (iFolder < 0)
        return false;
    struct stat st;
    bool bOk = ::fstat(iFolder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // mkdir leaves an existing folder's mode alone. 077 selects the bits of group and others: 0755
    // & 077 is 055, so the mode is reset, while 0700 gives 0 and passes.
    if (bOk && (st.st_mode & 077) != 0)
        bOk = ::fchmod(iFolder, 0700) == 0;
    // Files are deleted after ownership and mode have been settled, so nothing is removed from a
    // folder that failed the tests.
    if (bOk && bEmpty)
        DeleteFilesInFolder(iFolder);
    ::close(iFolder);
    if (!bOk || std::strlen(acFolder) + 1 > n)
        return false;
    SafeStrCopy(pDest, acFolder, n);
    return true;
}

// ---------------------------------------------------------------------------
// Settings reader

CIniReader::CIniReader()
{
    // acBuffer has no initializer of its own, so the constructor relies on Clear to zero it.
    Clear();
}

// Pointers handed out earlier by GetValue point into acBuffer and lose their text here.
void CIniReader::Clear()
{
    iSize = 0;
    iCount = 0;
    for (SIniEntry& e : aEntries)
        e = SIniEntry();
    std::memset(acBuffer, 0, sizeof acBuffer);
}

// Load closes its file itself, so nothing is held open; entries stay readable after this call.
void CIniReader::Close()
{
}

bool CIniReader::IsLoaded() const
{
    return iSize != 0 && iCount != 0;
}

bool CIniReader::Load(const char* pszPath)
{
    Clear();
    int iFile = -1;
    if (!OpenFileHandle(&iFile, pszPath, false))
        return false;
    std::int64_t iLength = GetFileHandleLength(iFile);
    // The upper limit of 1,022 bytes leaves room for the terminator. A larger file is not read in
    // part but counts as not loaded.
    if (iLength >= 1 && iLength <= kBufferSize - 2)
    {
        if (ReadFromFileHandle(iFile, acBuffer, static_cast<std::size_t>(iLength)))
        {
            iSize = static_cast<int>(iLength);
            acBuffer[iSize] = '\0';
            Parse();
        }
    }
    CloseFileHandle(&iFile);
    return iCount > 0;
}

// A default entry has type 0 and fails here; that is how the two line parsers report that a line
// is not theirs.
bool CIniReader::IsValid(const SIniEntry& e)
{
    if (e.iNameOffset == -1)
        return false;
    return e.iType == 1 || (e.iType == 2 && e.iValueOffset != -1);
}

// Works in place: blanks at both ends become NUL and the result points to the first other
// character. A text of blanks gives an empty string, because the first loop stops at the
// terminator.
char* CIniReader::Trim(char* psz)
{
    while (IsIniBlank(*psz))
        *psz++ = '\0';
    std::size_t iLen = std::strlen(psz);
    while (iLen > 0 && IsIniBlank(psz[iLen - 1]))
        psz[--iLen] = '\0';
    return psz;
}

// "[General]" becomes " General " and is trimmed to "General". Without both brackets the line is
// left untouched, so Parse can still offer it to ParseKeyValue.
SIniEntry CIniReader::ParseSection(char* pszLine)
{
    SIniEntry e;
    char* pOpen = std::strchr(pszLine, '[');
    char* pClose = std::strchr(pszLine, ']');
    if (!pOpen || !pClose)
        return e;
    *pOpen = ' ';
    *pClose = ' ';
    char* pszName = Trim(pszLine);
    e.iType = 1;
    e.iNameOffset = static_cast<int>(pszName - acBuffer);
    return e;
}

SIniEntry CIniReader::ParseKeyValue(char* pszLine)
{
    SIniEntry e;
    // The first "=" splits the line, so later ones belong to the value. "key=" gives an empty
    // value, not a missing one.
    char* pEquals = std::strchr(pszLine, '=');
    if (!pEquals)
        return e;
    *pEquals = '\0';
    char* pszKey = Trim(pszLine);
    char* pszValue = Trim(pEquals + 1);
    e.iType = 2;
    e.iNameOffset = static_cast<int>(pszKey - acBuffer);
    e.iValueOffset = static_cast<int>(pszValue - acBuffer);
    return e;
}

// Entries are added from iCount on, so a second call without Clear extends the list. Offsets
// rather than pointers are stored, each leading to a NUL-terminated piece of acBuffer.
void CIniReader::Parse()
{
    // Lines end in LF or CR LF: the application's settings class writes LF on
    // this platform. A last line without a line end is not taken.
    char* pLine = acBuffer;
    char* pEnd = acBuffer + iSize;
    while (iCount < kMaxEntries && pLine < pEnd)
    {
        char* pFeed = static_cast<char*>(std::memchr(pLine, '\n', static_cast<std::size_t>(pEnd - pLine)));
        if (!pFeed)
            break;
        *pFeed = '\0';
        // The first test keeps pFeed[-1] inside the line when the line is empty.
        if (pFeed > pLine && pFeed[-1] == '\r')
            pFeed[-1] = '\0';
        SIniEntry e = ParseSection(pLine);
        if (!IsValid(e))
            e = ParseKeyValue(pLine);
        if (IsValid(e))
            aEntries[iCount++] = e;
        pLine = pFeed + 1;
    }
}

bool CIniReader::EntryNameIs(const char* pszName, int iIndex) const
{
    CheckOrThrow(pszName != nullptr && iIndex >= 0 && iIndex < iCount);
    int iOffset = aEntries[iIndex].iNameOffset;
    if (iOffset < 0 || iOffset >= iSize)
        return false;
    return CheckedStrEqual(acBuffer + iOffset, pszName);
}

const char* CIniReader::GetEntryValue(int iIndex) const
{
    CheckOrThrow(iIndex >= 0 && iIndex < iCount);
    int iOffset = aEntries[iIndex].iValueOffset;
    // Offset iSize is allowed: it is the terminator that Load writes and reads as an empty string.
    if (iOffset < 0 || iOffset > iSize)
        return nullptr;
    return acBuffer + iOffset;
}

// Throws unless something is loaded, so the result of Load must be checked first. The returned
// pointer is valid until the next Load or Clear.
const char* CIniReader::GetValue(const char* pszSection, const char* pszKey, const char* pszDefault)
{
    CheckOrThrow(pszSection != nullptr && pszKey != nullptr && IsLoaded());
    bool bInSection = false;
    for (int i = 0; i < iCount; ++i)
    {
        // Testing the key before the section keeps the entry that opens the section from being
        // taken for a key of the same name.
        if (bInSection && EntryNameIs(pszKey, i))
            return GetEntryValue(i);
        if (!bInSection && EntryNameIs(pszSection, i))
            bInSection = true;
    }
    return pszDefault;
}

// One reader serves all calls and each Load overwrites it, so a value must be copied out before
// the next call.
static CIniReader& ModuleIniReader()
{
    static CIniReader reader;
    return reader;
}

bool GetApplicationPath(char* pDest, std::size_t n)
{
    CheckOrThrow(pDest != nullptr && n > 0);
    pDest[0] = '\0';
    char acHome[kPluginPathSize];
    char acFolder[kPluginPathSize];
    char acSettings[kPluginPathSize];
    if (!GetUserHomeFolder(acHome, sizeof acHome)
        || !JoinPath(acFolder, sizeof acFolder, acHome, kUserFolderName)
        || !AppendSeparator(acFolder, sizeof acFolder)
        || !JoinPath(acSettings, sizeof acSettings, acFolder, kSettingsFileName))
        return false;
    CIniReader& reader = ModuleIniReader();
    if (!reader.Load(acSettings))
        return false;
    const char* pszValue = reader.GetValue("General", "ApplicationPath", nullptr);
    // Keeps SafeStrCopy from cutting. The separator may need one byte more: 10 characters without
    // "/" pass here for n = 11, then fail in AppendSeparator, and pDest is emptied.
    bool bFound = pszValue != nullptr && std::strlen(pszValue) + 1 <= n;
    if (bFound)
    {
        SafeStrCopy(pDest, pszValue, n);
        bFound = AppendSeparator(pDest, n);
    }
    reader.Close();
    if (!bFound)
        pDest[0] = '\0';
    return bFound;
}

// ---------------------------------------------------------------------------
// Start of the application

static void CloseDescriptorsFrom(int iFirst, int iKeep)
{
    // Only async-signal-safe calls: this runs between fork and exec.
#ifdef SYS_close_range
    if (iKeep >= iFirst)
    {
        // close_range includes both ends: with iFirst 3 and iKeep 7 it closes 3 to 6, then 8
        // upwards. When both are equal the first range would run backwards, so it is left out.
        if (iKeep > iFirst && ::syscall(SYS_close_range, iFirst, iKeep - 1, 0) != 0)
            goto fallback;
        if (::syscall(SYS_close_range, iKeep + 1, ~0U, 0) != 0)
            goto fallback;
        return;
    }
    if (::syscall(SYS_close_range, iFirst, ~0U, 0) == 0)
        return;
fallback:
#endif
    long iMax = ::sysconf(_SC_OPEN_MAX);
    // sysconf gives -1 for no fixed limit; the cap keeps the loop to a bounded number of close
    // calls.
    if (iMax < 0 || iMax > 65536)
        iMax = 65536;
    for (int i = iFirst; i < iMax; ++i)
        if (i != iKeep)
            ::close(i);
}

std::int16_t LaunchApplication(const char* pszFilePath)
{
    CheckOrThrow(pszFilePath != nullptr);
    constexpr std::int16_t kLaunchFailed = -30901;

    char acFolder[kPluginPathSize];
    char acProgram[kPluginPathSize];
    if (!GetApplicationPath(acFolder, sizeof acFolder)
        || !JoinPath(acProgram, sizeof acProgram, acFolder, kApplicationFileName))
        return kLaunchFailed;

    // Only a regular executable file is started, and never through a shell: the
    // path from the settings file and the export path are two plain arguments.
    struct stat st;
    // The type is tested besides X_OK because folders usually carry execute permission too.
    if (::stat(acProgram, &st) != 0 || !S_ISREG(st.st_mode) || ::access(acProgram, X_OK) != 0)
        return kLaunchFailed;

    char* apArgs[] = { acProgram, const_cast<char*>(pszFilePath), nullptr };
    int aiPipe[2];
    // Setting close-on-exec in the same call leaves no moment in which another thread's child
    // could inherit the write end and keep the read below waiting.
    if (::pipe2(aiPipe, O_CLOEXEC) != 0)
        return kLaunchFailed;

    // Two forks: the middle process ends at once and is reaped here, so the
    // application belongs to no one in the host and leaves nothing to wait for.
    // The pipe reports whether exec worked: it closes on exec, or carries errno.
    pid_t iMiddle = ::fork();
    if (iMiddle < 0)
    {
        ::close(aiPipe[0]);
        ::close(aiPipe[1]);
        return kLaunchFailed;
    }
    if (iMiddle == 0)
    {
        ::close(aiPipe[0]);
        ::setsid();
        // Both copies leave through _exit, which skips the host's exit handlers and does not flush
        // its stdio buffers a second time.
        pid_t iChild = ::fork();
        if (iChild != 0)
            ::_exit(iChild < 0 ? 1 : 0);
        // The signal mask survives exec, so signals blocked in the host's thread would otherwise
        // stay blocked in the application.
        sigset_t mask;
        sigemptyset(&mask);
        ::sigprocmask(SIG_SETMASK, &mask, nullptr);
        int iNull = ::open("/dev/null", O_RDWR);
        if (iNull >= 0)
        {
            ::dup2(iNull, 0);
            ::dup2(iNull, 1);
            ::dup2(iNull, 2);
        }
        // Runs after the dup2 calls, so it also closes iNull when that is above 2. The pipe's
        // write end is spared to report a failed exec.
        CloseDescriptorsFrom(3, aiPipe[1]);
        ::execve(acProgram, apArgs, environ);
        // Reached when execve has failed. errno is saved before write can change it.
        int iError = errno;
        ssize_t iIgnored = ::write(aiPipe[1], &iError, sizeof iError);
        (void)iIgnored;
        ::_exit(127);
    }
    ::close(aiPipe[1]);
    // The parent has closed its own write end by now; otherwise the read below would never see the
    // end of the pipe.
    int iStatus = 0;
    while (::waitpid(iMiddle, &iStatus, 0) < 0 && errno == EINTR)
    {
    }
    int iError = 0;
    ssize_t iRead;
    do
        iRead = ::read(aiPipe[0], &iError, sizeof iError);
    while (iRead < 0 && errno == EINTR);
    ::close(aiPipe[0]);
    // All three tests are needed: if the second fork fails, the pipe closes empty as after a
    // successful exec, and the exit status alone shows the failure.
    if (!WIFEXITED(iStatus) || WEXITSTATUS(iStatus) != 0 || iRead != 0)
        return kLaunchFailed;
    return 0;
}
