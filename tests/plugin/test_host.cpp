/*
 * Loads a plug-in library and calls its entry point with a shared export record, while static
 * callbacks answer what the plug-in asks in between. A document is copied into the host, its shape
 * goes into the record, and the plug-in then pulls pixels by setting a rectangle and plane range
 * and calling AdvanceState. The callbacks get no host argument, so they find their state through
 * one static pointer that is set again before each selector. Handles, progress, dialogs and
 * requests land in members that a test can inspect afterwards.
 */
#include "tests/plugin/test_host.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

CTestHost* CTestHost::s_pCurrent = nullptr;

std::uint16_t SHostDocument::Sample16(std::int32_t x, std::int32_t y, int iPlane) const
{
    // Copying bytes avoids reading a wider type through a byte buffer. With width 4, 3 planes and
    // 16 bits, pixel (1, 2) plane 1 starts at byte ((2 * 4 + 1) * 3 + 1) * 2 = 56.
    std::uint16_t v;
    std::memcpy(&v, &data[Index(x, y, iPlane)], 2);
    return v;
}

float SHostDocument::Sample32(std::int32_t x, std::int32_t y, int iPlane) const
{
    float v;
    std::memcpy(&v, &data[Index(x, y, iPlane)], 4);
    return v;
}

void SHostDocument::Set16(std::int32_t x, std::int32_t y, int iPlane, std::uint16_t v)
{
    std::memcpy(&data[Index(x, y, iPlane)], &v, 2);
}

void SHostDocument::Set32(std::int32_t x, std::int32_t y, int iPlane, float v)
{
    std::memcpy(&data[Index(x, y, iPlane)], &v, 4);
}

SHostDocument SHostDocument::Make(std::int16_t iMode, std::int16_t iDepth, std::int16_t iPlanes, std::int32_t iWidth,
                                  std::int32_t iHeight, std::uint32_t iSeed)
{
    SHostDocument d;
    d.iMode = iMode;
    d.iDepth = iDepth;
    d.iPlanes = iPlanes;
    d.iWidth = iWidth;
    d.iHeight = iHeight;
    // The shape fields must be set before this, as SampleBytes reads iDepth. The cast comes first
    // so that the whole product is computed in size_t.
    d.data.resize(static_cast<std::size_t>(iWidth) * iHeight * iPlanes * d.SampleBytes());
    std::uint32_t s = iSeed;
    // A linear congruential generator giving 15-bit values, 0 to 32767. Seed 1 steps to 2745024,
    // whose upper half gives 41.
    auto next = [&s]() {
        s = s * 214013u + 2531011u;
        return (s >> 16) & 0x7FFF;
    };
    for (std::int32_t y = 0; y < iHeight; ++y)
        for (std::int32_t x = 0; x < iWidth; ++x)
            for (int p = 0; p < iPlanes; ++p)
            {
                // One draw per sample in row, pixel, plane order keeps the content repeatable. The
                // largest draw, 32767, becomes 255, 40000 or about 1.75 by depth; draw 0 becomes
                // -0.25 as a float. The product with 40000 still fits in 32 bits.
                std::uint32_t r = next();
                if (iDepth == 8)
                    d.Set8(x, y, p, static_cast<std::uint8_t>(r & 0xFF));
                else if (iDepth == 16)
                    d.Set16(x, y, p, static_cast<std::uint16_t>((r * 40000u) / 0x7FFF));
                else
                    d.Set32(x, y, p, static_cast<float>(r) / 16384.0f - 0.25f);
            }
    return d;
}

CTestHost::CTestHost(const char* pszPluginPath)
{
    // RTLD_NOW makes unresolved symbols fail here instead of in the middle of a test. On failure
    // m_pfnMain stays null, so check IsLoaded before calling any selector.
    m_pLibrary = dlopen(pszPluginPath, RTLD_NOW | RTLD_LOCAL);
    if (m_pLibrary)
        m_pfnMain = reinterpret_cast<HostPluginMainProc>(dlsym(m_pLibrary, TK_HOST_PLUGIN_ENTRY_NAME));
    m_handleProcs.iVersion = 1;
    // Matches the eight callbacks assigned below.
    m_handleProcs.iRoutineCount = 8;
    m_handleProcs.pfnNew = &NewHandle;
    m_handleProcs.pfnDispose = &DisposeHandle;
    m_handleProcs.pfnLock = &LockHandle;
    m_handleProcs.pfnUnlock = &UnlockHandle;
    m_handleProcs.pfnGetSize = &GetHandleSize;
    m_handleProcs.pfnSetSize = &SetHandleSize;
    m_handleProcs.pfnRecoverSpace = &RecoverSpace;
    m_handleProcs.pfnDisposeRegular = &DisposeHandle;
    m_platform.iOwnerWindow = 0x1234;
    m_platform.pfnShowDialog = &ShowDialog;
    s_pCurrent = this;
}

CTestHost::~CTestHost()
{
    // Frees whatever the plug-in did not dispose of itself.
    for (void* p : m_handles)
        std::free(p);
    if (m_pLibrary)
        dlclose(m_pLibrary);
    // Another host may have become current since; its pointer must survive.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

// Reads m_bUseHandleProcs and m_bProvideAdvanceState, so set them beforehand. Recorded requests
// and counters are not reset: on a reused host, request numbers go on from the previous export.
void CTestHost::SetDocument(const SHostDocument& document)
{
    m_document = document;
    m_record.pfnAbort = &AbortTest;
    m_record.pfnProgress = &Progress;
    m_record.iMaxData = 2000000;
    m_record.iImageMode = document.iMode;
    m_record.iDepth = document.iDepth;
    m_record.iPlanes = document.iPlanes;
    m_record.pData = nullptr;
    m_record.iRowBytes = 0;
    // The name is stored with its length in the first byte, hence the limit of 255; "picture.psd"
    // stores 11.
    std::size_t iLen = document.strName.size() > 255 ? 255 : document.strName.size();
    m_record.acFileName[0] = static_cast<unsigned char>(iLen);
    std::memcpy(m_record.acFileName + 1, document.strName.data(), iLen);
    m_record.pHandleProcs = m_bUseHandleProcs ? &m_handleProcs : nullptr;
    m_record.pfnAdvanceState = m_bProvideAdvanceState ? &AdvanceState : nullptr;
    m_record.iHostSupports32BitCoordinates = 1;
    m_record.iPluginUsing32BitCoordinates = 0;
    m_record.sImageSize32 = SHostSize32{ document.iHeight, document.iWidth };
    // Starts empty, so Export sends Continue only if the plug-in sets a rectangle.
    m_record.sRect32 = SHostRect32{ 0, 0, 0, 0 };
}

std::int16_t CTestHost::Call(std::int16_t iSelector)
{
    s_pCurrent = this;
    // A marker that is not zero: a plug-in that never writes its result is not taken for a
    // success.
    std::int16_t iResult = 0x7777;
    m_pfnMain(iSelector, &m_record, &m_iSlot, &iResult);
    return iResult;
}

void CTestHost::CallRaw(std::int16_t iSelector, void* pRecord, intptr_t* pData, std::int16_t* pResult)
{
    s_pCurrent = this;
    m_pfnMain(iSelector, pRecord, pData, pResult);
}

SExportCalls CTestHost::Export(const SHostDocument& document)
{
    SetDocument(document);
    // Results start at 1, so a selector that was not reached does not read as successful.
    SExportCalls calls;
    calls.iPrepare = Call(eHOST_SELECTOR_PREPARE);
    if (calls.iPrepare != 0)
        return calls;
    calls.iStart = Call(eHOST_SELECTOR_START);
    if (calls.iStart != 0)
        return calls;
    // A reference, so each pass sees the rectangle the plug-in just left. The cap of 4 ends the
    // loop for a plug-in that never empties it.
    const SHostRect32& r = m_record.sRect32;
    while ((r.iTop != 0 || r.iLeft != 0 || r.iBottom != 0 || r.iRight != 0) && calls.iContinues < 4)
    {
        ++calls.iContinues;
        // Leaves only the loop; Finish is still sent.
        if (Call(eHOST_SELECTOR_CONTINUE) != 0)
            break;
    }
    calls.iFinish = Call(eHOST_SELECTOR_FINISH);
    return calls;
}

std::int16_t CTestHost::About(bool bWithPlatformData)
{
    SHostAboutRecord about{ bWithPlatformData ? &m_platform : nullptr };
    std::int16_t iResult = 0x7777;
    CallRaw(eHOST_SELECTOR_ABOUT, &about, &m_iSlot, &iResult);
    return iResult;
}

HostResult CTestHost::AdvanceState()
{
    CTestHost& h = *s_pCurrent;
    SHostExportRecord& rec = h.m_record;
    const SHostDocument& doc = h.m_document;
    const SHostRect32 r = rec.sRect32;
    // Taken before the push, so the first request is number 0. Requests that fail below are
    // recorded too.
    int iRequest = static_cast<int>(h.m_requests.size());
    h.m_requests.push_back(r);
    if (iRequest == h.m_iFailAtRequest)
        return h.m_iFailCode;
    if (iRequest == h.m_iNullDataAtRequest)
    {
        rec.pData = nullptr;
        rec.iRowBytes = 0;
        return 0;
    }
    // Right and bottom are exclusive, while iHiPlane is inclusive: planes 0 to 2 make three.
    if (r.iTop < 0 || r.iBottom > doc.iHeight || r.iTop >= r.iBottom || r.iLeft < 0 || r.iRight > doc.iWidth
        || r.iLeft >= r.iRight || rec.iLoPlane < 0 || rec.iHiPlane >= doc.iPlanes || rec.iLoPlane > rec.iHiPlane)
    {
        h.m_bBadRequest = true;
        return -1;
    }
    const std::size_t iSample = doc.SampleBytes();
    const int iPlanes = rec.iHiPlane - rec.iLoPlane + 1;
    const std::size_t iRowBytes = static_cast<std::size_t>(r.iRight - r.iLeft) * iPlanes * iSample;
    const int iRows = r.iBottom - r.iTop;
    // Exceeding the limit only sets the flag; the data is still delivered. Row padding is not
    // counted.
    if (iRowBytes * iRows > static_cast<std::size_t>(rec.iMaxData))
        h.m_bBadRequest = true;
    // Ten pixels of 3 planes at 16 bits take 60 bytes; a padding of 4 makes the stride 64.
    const std::size_t iStride = iRowBytes + static_cast<std::size_t>(h.m_iRowPadding);
    // The buffer is reused, so pData holds only until the next request. The 0xCD fill stays in the
    // padding, where a reader that ignores iRowBytes would pick it up as samples.
    h.m_delivered.assign(iStride * iRows, 0xCD);
    // Planes are interleaved, so one copy takes a pixel's whole plane range.
    for (int y = 0; y < iRows; ++y)
        for (std::int32_t x = r.iLeft; x < r.iRight; ++x)
            std::memcpy(&h.m_delivered[y * iStride + (x - r.iLeft) * iPlanes * iSample],
                        &doc.data[doc.Index(x, r.iTop + y, rec.iLoPlane)], iPlanes * iSample);
    rec.pData = h.m_delivered.data();
    rec.iRowBytes = static_cast<std::int32_t>(iStride);
    return 0;
}

std::uint8_t CTestHost::AbortTest()
{
    CTestHost& h = *s_pCurrent;
    int iTest = h.m_iAbortTests++;
    // With m_iAbortAfterChunks at 2, the first two tests answer 0 and later ones 1; a negative
    // value never aborts.
    return h.m_iAbortAfterChunks >= 0 && iTest >= h.m_iAbortAfterChunks ? 1 : 0;
}

void CTestHost::Progress(std::int32_t iDone, std::int32_t iTotal)
{
    s_pCurrent->m_progress.emplace_back(iDone, iTotal);
}

void CTestHost::ShowDialog(intptr_t iOwner, const char* pszCaption, const char* pszText)
{
    // Records the dialog only if the plug-in passed back the owner window from the platform data.
    if (iOwner == s_pCurrent->m_platform.iOwnerWindow)
        s_pCurrent->m_dialogs.emplace_back(pszCaption, pszText);
}

// A handle is a block with a small header holding its size.
struct SBlockHeader
{
    std::int32_t iSize;
    // Brings the header to 16 bytes, so the data is aligned to 16 wherever the block is.
    std::int32_t iPad[3];
};

HostHandle CTestHost::NewHandle(std::int32_t iSize)
{
    CTestHost& h = *s_pCurrent;
    // The handle points at the header, not the data; LockHandle adds the offset. The data starts
    // zeroed.
    void* p = std::calloc(1, sizeof(SBlockHeader) + static_cast<std::size_t>(iSize));
    static_cast<SBlockHeader*>(p)->iSize = iSize;
    h.m_handles.push_back(p);
    ++h.m_iHandlesCreated;
    return static_cast<HostHandle>(p);
}

void CTestHost::DisposeHandle(HostHandle hHandle)
{
    CTestHost& h = *s_pCurrent;
    // A handle not in the list is ignored. Erasing invalidates the iterator, hence the immediate
    // return.
    for (auto it = h.m_handles.begin(); it != h.m_handles.end(); ++it)
        if (*it == hHandle)
        {
            std::free(*it);
            h.m_handles.erase(it);
            return;
        }
}

void* CTestHost::LockHandle(HostHandle hHandle, std::uint8_t)
{
    CTestHost& h = *s_pCurrent;
    // Blocks never move, so locking only counts. The depth is shared by all handles and returns to
    // 0 when locks and unlocks balance.
    ++h.m_iLockDepth;
    if (h.m_iLockDepth > h.m_iMaxLockDepth)
        h.m_iMaxLockDepth = h.m_iLockDepth;
    return reinterpret_cast<char*>(hHandle) + sizeof(SBlockHeader);
}

void CTestHost::UnlockHandle(HostHandle)
{
    --s_pCurrent->m_iLockDepth;
}

std::int32_t CTestHost::GetHandleSize(HostHandle hHandle)
{
    return reinterpret_cast<SBlockHeader*>(hHandle)->iSize;
}

HostResult CTestHost::SetHandleSize(HostHandle, std::int32_t)
{
    // Resizing is always refused and the block stays as it was, which takes the plug-in down its
    // out-of-memory path.
    return eHOST_ERR_MEMORY;
}

void CTestHost::RecoverSpace(std::int32_t)
{
}
