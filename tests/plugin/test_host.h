// An image host for tests: loads the export plug-in with dlopen and drives it
// through its selectors as a host does, serving a document from memory and
// recording every request, progress report, lock and dialog.
#ifndef TK_TESTS_PLUGIN_TEST_HOST_H
#define TK_TESTS_PLUGIN_TEST_HOST_H

#include "platform/imagehost/host_export.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A document of the host: planes interleaved, rows from the top, samples of
// depth / 8 bytes in the processor's order.
struct SHostDocument
{
    std::int16_t iMode = eHOST_MODE_RGB;
    std::int16_t iDepth = 8;
    std::int16_t iPlanes = 3;
    std::int32_t iWidth = 1;
    std::int32_t iHeight = 1;
    std::string strName = "picture.psd";
    std::vector<std::uint8_t> data;

    std::size_t SampleBytes() const { return iDepth == 8 ? 1 : iDepth == 16 ? 2 : 4; }
    std::size_t Index(std::int32_t x, std::int32_t y, int iPlane) const
    {
        return ((static_cast<std::size_t>(y) * iWidth + x) * iPlanes + iPlane) * SampleBytes();
    }
    std::uint8_t Sample8(std::int32_t x, std::int32_t y, int iPlane) const { return data[Index(x, y, iPlane)]; }
    std::uint16_t Sample16(std::int32_t x, std::int32_t y, int iPlane) const;
    float Sample32(std::int32_t x, std::int32_t y, int iPlane) const;
    void Set8(std::int32_t x, std::int32_t y, int iPlane, std::uint8_t v) { data[Index(x, y, iPlane)] = v; }
    void Set16(std::int32_t x, std::int32_t y, int iPlane, std::uint16_t v);
    void Set32(std::int32_t x, std::int32_t y, int iPlane, float v);

    // A document of the given shape filled with reproducible samples; 16-bit
    // samples run a little past the host's 32768 and floats outside [0, 1].
    static SHostDocument Make(std::int16_t iMode, std::int16_t iDepth, std::int16_t iPlanes, std::int32_t iWidth,
                              std::int32_t iHeight, std::uint32_t iSeed = 1);
};

struct SExportCalls
{
    std::int16_t iPrepare = 1;
    std::int16_t iStart = 1;
    std::int16_t iFinish = 1;
    int iContinues = 0;
};

class CTestHost
{
public:
    explicit CTestHost(const char* pszPluginPath);
    ~CTestHost();
    CTestHost(const CTestHost&) = delete;
    CTestHost& operator=(const CTestHost&) = delete;

    bool IsLoaded() const { return m_pfnMain != nullptr; }

    // Puts the document into the record as a host does before Prepare.
    void SetDocument(const SHostDocument& document);
    // One selector with the export record; returns the plug-in's result.
    std::int16_t Call(std::int16_t iSelector);
    // The host's order: Prepare, Start, Continue while the rectangle is not
    // empty, Finish; stops after the first selector that fails.
    SExportCalls Export(const SHostDocument& document);
    // About with or without platform data.
    std::int16_t About(bool bWithPlatformData);
    // Calls PluginMain with raw arguments.
    void CallRaw(std::int16_t iSelector, void* pRecord, intptr_t* pData, std::int16_t* pResult);

    // Host behaviour.
    bool m_bUseHandleProcs = true;
    bool m_bProvideAdvanceState = true;
    int m_iAbortAfterChunks = -1;       // abort test answers true from this chunk on
    int m_iFailAtRequest = -1;          // advance state fails at this request
    HostResult m_iFailCode = -9876;     // with this code
    int m_iNullDataAtRequest = -1;      // advance state "succeeds" without data
    std::int32_t m_iRowPadding = 0;     // extra bytes per delivered row

    // What the host saw.
    SHostExportRecord m_record{};
    intptr_t m_iSlot = 0;
    std::vector<SHostRect32> m_requests;
    std::vector<std::pair<int, int>> m_progress;
    std::vector<std::pair<std::string, std::string>> m_dialogs;
    int m_iHandlesCreated = 0;
    int m_iLockDepth = 0;
    int m_iMaxLockDepth = 0;
    int m_iAbortTests = 0;
    bool m_bBadRequest = false;         // a request outside the document, its planes or the data limit

private:
    static CTestHost* s_pCurrent;
    static HostResult AdvanceState();
    static std::uint8_t AbortTest();
    static void Progress(std::int32_t iDone, std::int32_t iTotal);
    static void ShowDialog(intptr_t iOwner, const char* pszCaption, const char* pszText);
    static HostHandle NewHandle(std::int32_t iSize);
    static void DisposeHandle(HostHandle h);
    static void* LockHandle(HostHandle h, std::uint8_t bMoveHigh);
    static void UnlockHandle(HostHandle h);
    static std::int32_t GetHandleSize(HostHandle h);
    static HostResult SetHandleSize(HostHandle h, std::int32_t iSize);
    static void RecoverSpace(std::int32_t iSize);

    void* m_pLibrary = nullptr;
    HostPluginMainProc m_pfnMain = nullptr;
    SHostHandleProcs m_handleProcs{};
    SHostPlatformData m_platform{};
    SHostDocument m_document;
    std::vector<std::uint8_t> m_delivered;
    std::vector<void*> m_handles;
};

#endif
