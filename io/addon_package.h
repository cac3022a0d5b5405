#pragma once
// Add-on packages: a ".praddon" descriptor (an INI file) next to the folders that
// hold its operator XML, its preset files and its texture files. Import copies them
// into "Addons/" of the per-user folder and writes a file list beside the descriptor
// copy; every start cleans up unclaimed content and reads the installed packages
// into a fixed table of 128 table.
//
// Packages come from outside. Every name a descriptor gives is a plain file or
// folder name (no separators, no "..", nothing absolute), every source file must lie
// inside the package folder once links are resolved, and every path a file list
// names must lie inside "Addons/" before anything is deleted through it. What fails
// these checks is refused whole, before anything is copied or deleted.
//
// The identity value that "Addon/hash" must carry is a format marker shared by all
// packages this program reads; it proves nothing about who made a package.

#include <QString>
#include <QStringList>
#include <QtGlobal>

enum EAddonState : qint32 {
    eADDON_OK = 0,
    eADDON_INCOMPATIBLE = 1,
    eADDON_CHANGEDFILES = 2,
};

struct SAddonDesc {
    SAddonDesc() = default;
    ~SAddonDesc() = default;

    bool bActive = false;
    QString strName;
    bool bTextures2d = false;
    bool bTextures3d = false;
    bool bTexturesAn = false;
    bool bTexturesLi = false;
    bool bTexturesNat = false;
    bool bTexturesCd0 = false;
    bool bTexturesCd2 = false;
    QString strPPXml;
    QString strSettings;
    QString strTextures;
    QString strXml;
    QString strPresets;
    qint32 iAddonVersion = -1;
    qint32 iFamily = -1;
    qint32 iMajorVersion = -1;
    qint32 iMinorVersion = -1;
    qint32 iBuildVersion = -1;
    qint32 iHash = 0;
    EAddonState eState = eADDON_OK;

    // The empty state every descriptor is brought into before it is read.
    void clear() { *this = SAddonDesc(); }
    // The lowest program version the package needs, as one number (64-bit, so large
    // version numbers cannot wrap around into "compatible").
    qint64 requiredVersion() const;
};

namespace Addons {

inline constexpr int kMaxAddons = 128;
inline constexpr const char* kSuffix = ".praddon";
// The value "Addon/hash" must hold for import to accept a package.
inline constexpr qint32 kIdentity = 0x54414B31;
inline constexpr qint32 kFamily = 6;
// The program's own version as the composite major * 10,000,000 + minor * 100,000 + build.
inline constexpr qint64 kProgramComposite = 32102375;
// Largest descriptor and file list read; a descriptor holds a handful of short keys.
inline constexpr qint64 kMaxDescriptorBytes = 64 * 1024;
inline constexpr qint64 kMaxListBytes = 4 * 1024 * 1024;
// Most entries a file list may declare (far beyond any real package).
inline constexpr int kMaxListEntries = 100000;

qint64 Composite(qint64 major, qint64 minor, qint64 build);
bool IsVersionCompatible(const SAddonDesc& desc);

// The folders of the installed layout, each ending in "/".
struct SFolders {
    explicit SFolders(const QString& userDataPath);
    QString root;     // "Addons/"
    QString xml;      // "Addons/xml/"
    QString settings; // "Addons/settings/"
    QString textures; // "Addons/textures/"
};

// A package or list path with the part from its last "." replaced by ".ini".
QString ListPathFor(const QString& path);

// Brings desc into the empty state, then fills it from the descriptor at path.
// The file is read as INI by the settings reader: each key of the group "Addon"
// that the file holds fills its field (an integer that does not convert gives 0),
// and lines the reader cannot use are skipped as in any INI file. Returns an empty
// string when the file was read, else the reason it was not (the descriptor then
// stays in the empty state): missing, not a regular file, larger than its cap, or
// not text (binary or not UTF-8).
QString ReadDescriptor(SAddonDesc& desc, const QString& path);

// Empty when every name of the descriptor is a plain name; else the reason.
QString CheckDescriptorNames(const SAddonDesc& desc);

// True when path, taken as it is written and with the links of its folders resolved,
// lies inside folder (the file itself may be a link: deleting it removes the link).
bool IsInsideFolder(const QString& path, const QString& folder);

// ---------------------------------------------------------------- import

enum class EImportOutcome {
    Nothing,      // empty path
    Incompatible, // family or identity value differ
    TooNew,       // needs a newer program
    Refused,      // unreadable descriptor or a path that leaves its folder
    Installed,
};

struct SImportResult {
    EImportOutcome outcome = EImportOutcome::Nothing;
    QString fileName;        // the package file's name without folder
    QString reason;          // why it was refused
    SAddonDesc desc;
    QStringList installed;   // the list entries, in list order
    QStringList failed;      // named sources that could not be copied
};

// Checks the package and installs it into the per-user folder. Nothing is copied or
// written unless the whole package passes its checks.
SImportResult ImportPackage(const QString& packagePath, const QString& userDataPath);

// ---------------------------------------------------------------- removal

struct SRemoveResult {
    bool refused = false;
    QString reason;
    QStringList deleted;
};

// Deletes the files the list of that package file name marks for removal and the list
// itself. A list that names a path outside "Addons/" is refused whole.
SRemoveResult RemovePackageFiles(const QString& packageFileName, const QString& userDataPath);

// True when "Addons/" holds at least one ".praddon" file.
bool HasInstalledPackageFiles(const QString& userDataPath);

// ---------------------------------------------------------------- start-up

// Deletes preset and texture files that no file list names and removes empty add-on
// folders; writes its progress to standard output.
void RemoveUnusedFiles(const QString& userDataPath);

// Fills the 128 table from the installed packages and decides which are active;
// writes one line per package to standard output.
void LoadAddons(SAddonDesc* table, const QString& userDataPath);

} // namespace Addons
