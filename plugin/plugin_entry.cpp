// Entry point of the export plug-in: the selectors of the host, the state kept
// between calls in a host memory block, the result codes and the about text.
#include "plugin/export_writer.h"
#include "plugin/plugin_support.h"

#include "platform/imagehost/host_export.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

// C linkage keeps the name PluginMain unmangled, as the property descriptor below gives it to the
// host, and default visibility exports it even when the build hides other symbols.
#define TK_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::int16_t kErrParam = eHOST_ERR_PARAM;
// Ceiling that HandlePrepare puts on iMaxData; a smaller value from the host is left alone.
constexpr std::int32_t kMaxDataLimit = 524288;

// Text of the about box (at most 500 characters).
constexpr const char* kAboutCaption = "About...";
constexpr const char* kAboutText =
    "TAVRIN kelvanis 3...\n"
    "\n"
    "Export module: writes the current document as a 16-bit PPM or a 32-bit float PFM file "
    "and opens it in TAVRIN kelvanis 3.\n"
    "\n"
    "Published by the makers of Tavrin Kelvanis.";
static_assert(std::char_traits<char>::length(kAboutText) <= 500);

// ---------------------------------------------------------------------------
// Property descriptor a host reads to know the module without running it. It
// is kept in its own section of the shared object so a host can read it from
// the file.

struct SPiplWriter
{
    // The descriptor is built during compilation, so writing past these 512 bytes stops the build
    // instead of damaging memory.
    std::array<unsigned char, 512> a{};
    std::size_t n = 0;

    constexpr void Byte(unsigned char c) { a[n++] = c; }
    // Low byte first: 0x1234 is stored as 34 12.
    constexpr void U16(std::uint16_t v)
    {
        Byte(static_cast<unsigned char>(v & 0xFF));
        Byte(static_cast<unsigned char>(v >> 8));
    }
    constexpr void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    }
    // Four-character codes are stored as little-endian numbers: bytes reversed.
    constexpr void Code(const char* psz)
    {
        // The text 8BIM is stored as MIB8.
        for (int i = 3; i >= 0; --i)
            Byte(static_cast<unsigned char>(psz[i]));
    }
    // Appends signature, key, a zero number, data length and data, then pads with zeros.
    constexpr void Property(const char* pszKey, const unsigned char* pData, std::size_t iLength)
    {
        Code("8BIM");
        Code(pszKey);
        U32(0);
        // Records the data length alone; the padding is not counted.
        U32(static_cast<std::uint32_t>(iLength));
        for (std::size_t i = 0; i < iLength; ++i)
            Byte(pData[i]);
        while (n % 4 != 0)
            Byte(0);
    }
    // Stores the text either after a length byte or with a closing zero. Text and that extra byte
    // must fit in 128 bytes together, or the build stops.
    constexpr void TextProperty(const char* pszKey, const char* pszText, bool bLengthPrefix)
    {
        unsigned char acData[128]{};
        std::size_t iLen = 0;
        while (pszText[iLen])
            ++iLen;
        std::size_t k = 0;
        if (bLengthPrefix)
            acData[k++] = static_cast<unsigned char>(iLen);
        for (std::size_t i = 0; i < iLen; ++i)
            acData[k++] = static_cast<unsigned char>(pszText[i]);
        if (!bLengthPrefix)
            acData[k++] = 0;
        Property(pszKey, acData, k);
    }
};

constexpr SPiplWriter BuildPipl()
{
    SPiplWriter w;
    w.U16(1);
    w.U32(0);
    // The number of properties that follow. It must change whenever a Property or TextProperty
    // call is added or removed below.
    w.U32(6);
    // Written already reversed, because Property copies its data as it stands and only keys go
    // through Code.
    const unsigned char acKind[4] = { 'M', 'E', 'B', '8' };
    w.Property("kind", acKind, 4);
    w.TextProperty("name", "TAVRIN kelvanis 3...", true);
    const unsigned char acVersion[4] = { 0x00, 0x00, 0x04, 0x00 };  // 4.0: major in the upper half
    w.Property("vers", acVersion, 4);
    w.TextProperty("wx86", "PluginMain", false);
    const unsigned char acModes[4] = { 0x50, 0, 0, 0 };  // greyscale and RGB
    w.Property("mode", acModes, 4);
    w.TextProperty("enbl", "in (PSHOP_ImageMode,GrayScaleMode,Gray16Mode,Gray32Mode,RGBMode,RGB48Mode,RGB96Mode)",
                   false);
    return w;
}

// A first pass that shows how many bytes the descriptor needs. Its n then sizes the exported
// array, so the unused rest of the 512 bytes stays out of the section.
constexpr SPiplWriter kPiplWriter = BuildPipl();

template <std::size_t N>
constexpr std::array<unsigned char, N> PiplBytes()
{
    std::array<unsigned char, N> a{};
    for (std::size_t i = 0; i < N; ++i)
        a[i] = kPiplWriter.a[i];
    return a;
}

// No code refers to this array, so the used attribute is what makes the compiler keep it.
__attribute__((section("tk_pipl"), used)) constexpr std::array<unsigned char, kPiplWriter.n> kPiplResource =
    PiplBytes<kPiplWriter.n>();

// ---------------------------------------------------------------------------
// State block

bool HostHandlesUsable(const SHostExportRecord* pRecord)
{
    // The block helpers below repeat this test on each call. The answer has to stay the same for
    // the life of a block, because a block from calloc must go back to free and a host block to
    // pfnDispose.
    const SHostHandleProcs* p = pRecord->pHandleProcs;
    return p && p->iVersion == 1 && p->iRoutineCount >= 8 && p->pfnNew && p->pfnDispose && p->pfnLock
           && p->pfnUnlock;
}

// Without the host's memory services the block comes from the plug-in's own
// heap; it stays alive in the host's slot like a host block.
HostHandle NewBlock(const SHostExportRecord* pRecord, std::int32_t iSize)
{
    if (HostHandlesUsable(pRecord))
        return pRecord->pHandleProcs->pfnNew(iSize);
    return reinterpret_cast<HostHandle>(std::calloc(1, static_cast<std::size_t>(iSize)));
}

void DisposeBlock(const SHostExportRecord* pRecord, HostHandle h)
{
    if (HostHandlesUsable(pRecord))
        pRecord->pHandleProcs->pfnDispose(h);
    else
        std::free(h);
}

// A heap block's handle is its address, so without host services locking just returns it and
// UnlockBlock has nothing to do.
void* LockBlock(const SHostExportRecord* pRecord, HostHandle h)
{
    if (HostHandlesUsable(pRecord))
        return pRecord->pHandleProcs->pfnLock(h, 0);
    return h;
}

void UnlockBlock(const SHostExportRecord* pRecord, HostHandle h)
{
    if (HostHandlesUsable(pRecord))
        pRecord->pHandleProcs->pfnUnlock(h);
}

// pResult must be set beforehand, because the first statement writes through it.
void InitExportGlobals(SExportGlobals* pGlobals)
{
    *pGlobals->pResult = 0;
    pGlobals->iFile = -1;
    pGlobals->pConverter = nullptr;
    std::memset(pGlobals->szPath, 0, sizeof pGlobals->szPath);
}

// Finds or creates the state for this call. A zero in the host's slot means there is no block yet.
// On success the block is left locked, and DispatchSelector unlocks it after the selector has run.
std::int16_t AcquireExportGlobals(SExportGlobals** ppGlobals, SHostExportRecord* pRecord, intptr_t* pData,
                                  std::int16_t* pResult)
{
    CheckOrThrow(ppGlobals != nullptr && pRecord != nullptr && pData != nullptr && pResult != nullptr);
    *ppGlobals = nullptr;
    if (*pData != 0)
    {
        auto* pGlobals = static_cast<SExportGlobals*>(LockBlock(pRecord, reinterpret_cast<HostHandle>(*pData)));
        if (!pGlobals)
            return eHOST_ERR_MEMORY;
        // These two pointers belong to the current call and are replaced each time, while the file
        // handle, converter and path carry over from the call before.
        pGlobals->pResult = pResult;
        pGlobals->pRecord = pRecord;
        *pResult = 0;
        *ppGlobals = pGlobals;
        return 0;
    }
    HostHandle h = NewBlock(pRecord, static_cast<std::int32_t>(sizeof(SExportGlobals)));
    if (!h)
        return eHOST_ERR_MEMORY;
    void* pBlock = LockBlock(pRecord, h);
    if (!pBlock)
    {
        // The handle is not in the host's slot yet, so it would be lost if it were not released
        // here.
        DisposeBlock(pRecord, h);
        return eHOST_ERR_MEMORY;
    }
    // This form of new leaves the members unset, so the assignments and InitExportGlobals must
    // follow before the block is used.
    auto* pGlobals = new (pBlock) SExportGlobals;
    pGlobals->pResult = pResult;
    pGlobals->pRecord = pRecord;
    InitExportGlobals(pGlobals);
    *pData = reinterpret_cast<intptr_t>(h);
    *ppGlobals = pGlobals;
    return 0;
}

// An empty rectangle tells the host that no further pixels are wanted.
std::int16_t ClearRequestRect(SExportGlobals* pGlobals)
{
    if (!pGlobals || !pGlobals->pRecord)
        return kErrParam;
    pGlobals->pRecord->sRect32 = SHostRect32{ 0, 0, 0, 0 };
    return 0;
}

// ---------------------------------------------------------------------------
// Selectors

std::int16_t CheckHostSupport(const SHostExportRecord* pRecord)
{
    CheckOrThrow(pRecord != nullptr);
    // The export reads sImageSize32 and fills sRect32, so a host without 32-bit coordinates is
    // turned down.
    if (pRecord->iHostSupports32BitCoordinates != 1)
        return kErrParam;
    return GetExportImageFormat(pRecord) == eFORMAT_UNSUPPORTED ? static_cast<std::int16_t>(eHOST_ERR_UNSUPPORTED_MODE)
                                                                : 0;
}

// Checks the host and the document before the export starts. After a failure the record's memory
// and coordinate fields are left untouched.
void HandlePrepare(SExportGlobals* pGlobals)
{
    SHostExportRecord* pRecord = pGlobals->pRecord;
    CheckOrThrow(pRecord != nullptr);
    if (!KeepFirstError(pGlobals, CheckHostSupport(pRecord)))
        return;
    if (pRecord->iMaxData > kMaxDataLimit)
        pRecord->iMaxData = kMaxDataLimit;
    // Announces that requests will use the 32-bit rectangle, which RequestPixels fills in.
    pRecord->iPluginUsing32BitCoordinates = 1;
}

// Runs the whole export in one call: path, open, write, close and launch. Pixels are fetched
// through the host's callback inside WriteImageFile, so no Continue calls are needed.
void HandleStart(SExportGlobals* pGlobals)
{
    if (KeepFirstError(pGlobals, BuildOutputPath(pGlobals)) && KeepFirstError(pGlobals, OpenOutputFile(pGlobals)))
    {
        bool bWritten = KeepFirstError(pGlobals, WriteImageFile(pGlobals));
        // A separate statement, so the file is closed even when writing failed. If both fail, the
        // host gets the write's code.
        bool bClosed = KeepFirstError(pGlobals, CloseOutputFile(pGlobals));
        // The application is started just for a file that was completely written and closed.
        if (bWritten && bClosed)
            KeepFirstError(pGlobals, LaunchApplication(pGlobals->szPath));
    }
    KeepFirstError(pGlobals, ClearRequestRect(pGlobals));
}

void HandleContinue(SExportGlobals* pGlobals)
{
    // All work is done in Start; a host that still asks gets a parameter error.
    KeepFirstError(pGlobals, ClearRequestRect(pGlobals));
    KeepFirstError(pGlobals, kErrParam);
}

// Nothing is left to release here, since Start has already closed the file and deleted the
// converter.
void HandleFinish(SExportGlobals* pGlobals)
{
    CheckOrThrow(pGlobals->pRecord != nullptr);
}

// Uses the about record alone and needs no state block. The host's dialog is preferred because it
// gets an owner window.
std::int16_t ShowAboutDialog(const SHostAboutRecord* pAbout)
{
    CheckOrThrow(pAbout != nullptr);
    const SHostPlatformData* pPlatform = pAbout->pPlatformData;
    if (!pPlatform)
        return kErrParam;
    if (pPlatform->pfnShowDialog)
        pPlatform->pfnShowDialog(pPlatform->iOwnerWindow, kAboutCaption, kAboutText);
    else
        ShowPluginMessage(kAboutCaption, kAboutText);
    return 0;
}

// After a failed check nothing of the export may stay open for the host.
void AbandonExport(SExportGlobals* pGlobals)
{
    // Null when the failure came before the state block was acquired.
    if (!pGlobals)
        return;
    // This runs inside the handlers of DispatchSelector, where a new exception would escape to the
    // host, so anything thrown by the cleanup ends here.
    try
    {
        CloseFileHandle(&pGlobals->iFile);
        DeleteConverter(&pGlobals->pConverter);
        ClearRequestRect(pGlobals);
    }
    catch (...)
    {
    }
}

// Acquires the state, runs one selector and unlocks the state again. The result goes to the host
// through pResult, which the handlers reach as pGlobals->pResult by way of KeepFirstError.
void DispatchSelector(std::int16_t iSelector, void* pRecord, intptr_t* pData, std::int16_t* pResult)
{
    // Without pResult there is nowhere to report an error, so a missing pointer ends the call
    // silently.
    if (!pRecord || !pData || !pResult)
        return;
    SExportGlobals* pGlobals = nullptr;
    SHostExportRecord* pExport = nullptr;
    try
    {
        // Tested before the cast below, because for this selector pRecord points to an about
        // record and not to an export record.
        if (iSelector == eHOST_SELECTOR_ABOUT)
        {
            *pResult = ShowAboutDialog(static_cast<const SHostAboutRecord*>(pRecord));
            return;
        }
        pExport = static_cast<SHostExportRecord*>(pRecord);
        *pResult = AcquireExportGlobals(&pGlobals, pExport, pData, pResult);
        if (*pResult == 0)
        {
            switch (iSelector)
            {
            case eHOST_SELECTOR_START:
                HandleStart(pGlobals);
                break;
            case eHOST_SELECTOR_CONTINUE:
                HandleContinue(pGlobals);
                break;
            case eHOST_SELECTOR_FINISH:
                HandleFinish(pGlobals);
                break;
            case eHOST_SELECTOR_PREPARE:
                HandlePrepare(pGlobals);
                break;
            // An unknown selector is ignored and keeps the zero result set while acquiring the
            // state.
            default:
                break;
            }
        }
    }
    catch (EError eError)
    {
        // The cleanup comes before the unlock below, because it still reads and changes the state
        // block.
        AbandonExport(pGlobals);
        *pResult = static_cast<std::int16_t>(eError);
    }
    catch (...)
    {
        // No exception may cross into the host.
        AbandonExport(pGlobals);
        *pResult = static_cast<std::int16_t>(eERROR_CHECK_FAILED);
    }
    // pGlobals is set just when locking succeeded, so lock and unlock stay paired, also after an
    // exception.
    if (pGlobals)
        UnlockBlock(pExport, reinterpret_cast<HostHandle>(*pData));
}

} // namespace

TK_PLUGIN_EXPORT void PluginMain(std::int16_t iSelector, void* pRecord, intptr_t* pData, std::int16_t* pResult)
{
    DispatchSelector(iSelector, pRecord, pData, pResult);
}

// The entry point must match what the host looks up.
static_assert(std::is_same_v<decltype(&PluginMain), HostPluginMainProc>);
