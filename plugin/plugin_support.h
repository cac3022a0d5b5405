// Support of the export plug-in: its internal check failure, text, path, file
// and folder utilities, the reader of plugin.ini and the start of the application.
// The plug-in links nothing of the application; everything it needs is here.
#ifndef TK_PLUGIN_PLUGIN_SUPPORT_H
#define TK_PLUGIN_PLUGIN_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The one value every internal check throws; only the entry point catches it.
enum EError : int { eERROR_CHECK_FAILED = -1715 };

// Throws eERROR_CHECK_FAILED when bCondition is false.
void CheckOrThrow(bool bCondition);

// Path buffers hold a whole Linux path.
constexpr std::size_t kPluginPathSize = 4096;

// Fixed names shared with the application.
inline constexpr const char* kImportFolderName = "TAVRINKelvanisImport";
inline constexpr const char* kUserFolderName = "Tavrin Kelvanis 3";
inline constexpr const char* kSettingsFileName = "plugin.ini";
// The program file the build makes (build/bin/Tavrin Kelvanis).
inline constexpr const char* kApplicationFileName = "Tavrin Kelvanis";

// Text utilities; each throws for a null pointer.
std::size_t CheckedStrLen(const char* psz);
bool CheckedStrEqual(const char* pszA, const char* pszB);
const char* CheckedStrChr(const char* psz, char c);
// Copies into a buffer of n bytes, cut to n - 1 characters, always terminated.
void SafeStrCopy(char* pDest, const char* pszSource, std::size_t n);
// printf-style formatting bounded by n; the last byte is always NUL. The
// result is the length the whole text would have had.
int FormatToBuffer(char* pDest, std::size_t n, const char* pszFormat, ...)
    __attribute__((format(printf, 3, 4)));
void FillByteBuffer(std::uint8_t* p, std::size_t n, std::uint8_t v);
void FillUInt16Buffer(std::uint16_t* p, std::size_t n, std::uint16_t v);
void FillFloatBuffer(float* p, std::size_t n, float v);
bool IsIniBlank(char c);
float ClampSample(float v, float fLow, float fHigh);

// Path utilities with "/" as the separator. Each returns false when the result
// does not fit the buffer of n bytes.
bool EndsWithSeparator(const char* pszPath);
bool AppendSeparator(char* pszPath, std::size_t n);
void RemoveTrailingSeparator(char* pszPath);
bool JoinPath(char* pDest, std::size_t n, const char* pszFolder, const char* pszName);

// File handles; -1 means closed. Operations on a closed handle throw, except closing.
// Files for writing are created exclusively, never through a symbolic link, and
// readable and writable by the user only.
bool OpenFileHandle(int* piFile, const char* pszPath, bool bWrite);
bool CloseFileHandle(int* piFile);
bool WriteToFileHandle(int iFile, const void* pData, std::size_t n);
bool ReadFromFileHandle(int iFile, void* pData, std::size_t n);
std::int64_t GetFileHandleLength(int iFile);

// Folders.
std::vector<std::string> ListFilesInFolder(int iFolder);
void DeleteFilesInFolder(int iFolder);
bool GetTempFolder(char* pDest, std::size_t n);
bool GetUserHomeFolder(char* pDest, std::size_t n);

// The export folder under the temporary folder, private to the user; emptied
// of its files when bEmpty. Fails when it cannot be had safely.
bool PrepareImportFolder(char* pDest, std::size_t n, bool bEmpty);

struct SIniEntry
{
    int iType = 0;          // 0 empty, 1 section, 2 key and value
    int iNameOffset = -1;
    int iValueOffset = -1;
};

// Minimal reader of a small INI file: at most 1,022 bytes, 16 entries.
class CIniReader
{
public:
    static constexpr int kMaxEntries = 16;
    static constexpr int kBufferSize = 1024;

    CIniReader();
    bool Load(const char* pszPath);
    bool IsLoaded() const;
    void Clear();
    void Close();
    // The value of key in section, the default when there is none.
    const char* GetValue(const char* pszSection, const char* pszKey, const char* pszDefault);
    bool EntryNameIs(const char* pszName, int iIndex) const;
    const char* GetEntryValue(int iIndex) const;
    int GetCount() const { return iCount; }

    // Parses the buffer as it stands; used by Load and by tests.
    void Parse();
    char* Buffer() { return acBuffer; }
    void SetSize(int iBytes) { iSize = iBytes; }

private:
    SIniEntry ParseSection(char* pszLine);
    SIniEntry ParseKeyValue(char* pszLine);
    static char* Trim(char* psz);
    static bool IsValid(const SIniEntry& e);

    int iSize = 0;
    int iCount = 0;
    SIniEntry aEntries[kMaxEntries];
    char acBuffer[kBufferSize];
};

// The application's folder from plugin.ini, with a trailing separator.
bool GetApplicationPath(char* pDest, std::size_t n);

// Starts the application on the export file, detached; 0 or -30901.
std::int16_t LaunchApplication(const char* pszFilePath);

#endif
