/*
 * Writes the host's image as a PPM or PFM file, row by row and each row in horizontal chunks. The
 * record's image mode, plane count and depth decide the pixel layout, the sample kind, the
 * converter and the file type. WriteImageFile drives the loop: it requests a strip from the host,
 * converts it, appends the samples to the open file and asks whether the user cancelled.
 * BuildOutputPath and OpenOutputFile have to run before it, because they fill the path and file
 * handle in SExportGlobals. Failures travel as host result codes with zero for success, while
 * broken preconditions go through CheckOrThrow.
 */
#include "plugin/export_writer.h"

#include "platform/imagehost/host_export.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

// PFM samples go to the file as the processor stores them and the header
// declares little-endian order.
static_assert(std::endian::native == std::endian::little, "PFM output assumes a little-endian processor");

namespace {

constexpr std::int16_t kErrParam = eHOST_ERR_PARAM;

// The host's 16-bit samples run from 0 to 32768.
constexpr double kHost16Max = 32768.0;

// Both converter buffers hold this many samples.
constexpr unsigned kChunkSamples = 30000;
// Three output samples for each of 10000 pixels fill the 30000-sample output buffer exactly.
constexpr unsigned kMaxPixelsPerChunk = 10000;

// Shown when a host lacks the data callback; "^1" is the interface version asked for.
constexpr const char* kRequiresHostText = "This plug-in requires Adobe Photoshop\xC2\xAE ^1 or later functionality.";

// The shift is done in int and the cast drops the upper bits: 0x1234 becomes 0x123400 | 0x12, of
// which 0x3412 is kept.
inline std::uint16_t SwapBytes(std::uint16_t v)
{
    return static_cast<std::uint16_t>((v << 8) | (v >> 8));
}

// Declared without a body, so a converter for a pair of sample types that has no specialisation
// below does not compile.
template <typename TOut, typename TIn>
struct SSampleConversion;

template <>
struct SSampleConversion<std::uint16_t, std::uint8_t>
{
    // v in both bytes, that is v * 257; big-endian for the file.
    static std::uint16_t Apply(std::uint8_t v) { return SwapBytes(static_cast<std::uint16_t>(v * 257u)); }
};

template <>
struct SSampleConversion<std::uint16_t, std::uint16_t>
{
    // Maps 0..32768 to 0..65535 and truncates: 16384 gives 0.5, then 32767.5, then 32767. The
    // clamp keeps the last cast in range, since an input of 40000 would otherwise reach about
    // 80000, which 16 bits cannot hold.
    static std::uint16_t Apply(std::uint16_t v)
    {
        float x = static_cast<float>(static_cast<double>(v) / kHost16Max);
        x = ClampSample(x, 0.0f, 1.0f);
        return SwapBytes(static_cast<std::uint16_t>(x * 65535.0f));
    }
};

template <>
struct SSampleConversion<float, float>
{
    // Float samples pass unchanged, so values below 0 or above 1 reach the file.
    static float Apply(float v) { return v; }
};

// Holds one chunk of input and output in arrays inside the object, so nothing is allocated after
// construction. Init comes first, then SetInput, Convert and GetOutput for each chunk with the
// same pixel count, because the count is not remembered between them. The arrays take 90000 bytes
// for 8-bit input and 240000 for float, which is a lot for a stack.
template <typename TOut, typename TIn>
class CConvertBuffer final : public IConvertBuffer
{
public:
    CConvertBuffer() { Reset(); }
    ~CConvertBuffer() override { Reset(); }

    // A zero layout or plane count throws, while too many planes return false and leave the object
    // reset. Other layouts than 1 and 2 get through here, but Convert refuses them.
    bool Init(unsigned iLayoutIn, unsigned iPlanesIn) override
    {
        CheckOrThrow(iLayoutIn != 0 && iPlanesIn != 0);
        Reset();
        iLayout = iLayoutIn;
        iPlanes = iPlanesIn;
        // The larger of input and output samples per pixel sets the limit. Four planes give 30000
        // / 4 = 7500 pixels; a single grey plane still counts as 3, because it is written as three
        // samples, and gives 10000.
        unsigned iPixels = kChunkSamples / (iPlanes > 3 ? iPlanes : 3);
        iPixelsPerChunk = iPixels < kMaxPixelsPerChunk ? iPixels : kMaxPixelsPerChunk;
        // Reached with more than 30000 planes, when not even one pixel fits in the input buffer.
        if (iPixelsPerChunk == 0)
        {
            Reset();
            return false;
        }
        iInBytesPerPixel = static_cast<std::uint32_t>(sizeof(TIn)) * iPlanes;
        iOutBytesPerPixel = static_cast<std::uint32_t>(sizeof(TOut)) * 3;
        // Capacities are in bytes, not samples: 30000 for 8-bit, 60000 for 16-bit and 120000 for
        // float.
        iInCapacity = static_cast<std::uint32_t>(sizeof(TIn)) * kChunkSamples;
        iOutCapacity = static_cast<std::uint32_t>(sizeof(TOut)) * kChunkSamples;
        return true;
    }

    void Reset() override
    {
        // IsInitialised takes a zero in one of these fields as not ready, so a reset object
        // refuses work until the next Init.
        iPlanes = iPixelsPerChunk = iInBytesPerPixel = iOutBytesPerPixel = 0;
        iInCapacity = iOutCapacity = iLayout = 0;
        std::memset(aIn, 0, sizeof aIn);
        std::memset(aOut, 0, sizeof aOut);
    }

    unsigned GetPixelsPerChunk() const override { return iPixelsPerChunk; }

    // Copies a chunk of interleaved host pixels. It returns false when the host offers fewer bytes
    // than the chunk needs: 7500 pixels of four 16-bit planes need 7500 * 8 = 60000.
    bool SetInput(const void* pData, std::size_t iAvailableBytes, unsigned iPixels) override
    {
        CheckReady(iPixels);
        CheckOrThrow(pData != nullptr && iAvailableBytes != 0);
        std::size_t n = static_cast<std::size_t>(iPixels) * iInBytesPerPixel;
        if (n > iInCapacity || n > iAvailableBytes)
            return false;
        std::memcpy(aIn, pData, n);
        return true;
    }

    // Turns the copied input into R, G, B triples. The input advances by the full plane count per
    // pixel, so planes beyond those used are stepped over.
    bool Convert(unsigned iPixels) override
    {
        CheckReady(iPixels);
        if (iLayout == 1)
        {
            for (unsigned j = 0; j < iPixels; ++j)
            {
                unsigned iOut = 3 * j;
                unsigned iIn = j * iPlanes;
                // The loop touches the base index plus 2, so the base must stay below 29998. With
                // 10000 pixels the last output base is 29997.
                CheckOrThrow(iOut < kChunkSamples - 2 && iIn < kChunkSamples - 2);
                aOut[iOut] = SSampleConversion<TOut, TIn>::Apply(aIn[iIn]);
                aOut[iOut + 1] = SSampleConversion<TOut, TIn>::Apply(aIn[iIn + 1]);
                aOut[iOut + 2] = SSampleConversion<TOut, TIn>::Apply(aIn[iIn + 2]);
            }
            return true;
        }
        if (iLayout == 2)
        {
            for (unsigned j = 0; j < iPixels; ++j)
            {
                unsigned iOut = 3 * j;
                unsigned iIn = j * iPlanes;
                // Grey reads one input sample per pixel, so the input index may go up to the last
                // element.
                CheckOrThrow(iOut < kChunkSamples - 2 && iIn < kChunkSamples);
                // The sample is converted once and repeated, which gives grey documents the same
                // three-channel file as RGB ones.
                TOut v = SSampleConversion<TOut, TIn>::Apply(aIn[iIn]);
                aOut[iOut] = v;
                aOut[iOut + 1] = v;
                aOut[iOut + 2] = v;
            }
            return true;
        }
        return false;
    }

    // Hands out a pointer into the converter's own buffer. It must be used before the next Convert
    // overwrites it and before the converter is deleted. The size is 6 bytes per pixel for 16-bit
    // output and 12 for float.
    bool GetOutput(const void** ppData, std::size_t* piBytes, unsigned iPixels) override
    {
        CheckReady(iPixels);
        CheckOrThrow(ppData != nullptr && piBytes != nullptr);
        std::size_t n = static_cast<std::size_t>(iPixels) * iOutBytesPerPixel;
        if (n > iOutCapacity)
            return false;
        *ppData = aOut;
        *piBytes = n;
        return true;
    }

private:
    bool IsInitialised() const
    {
        return iPlanes && iPixelsPerChunk && iInBytesPerPixel && iOutBytesPerPixel && iInCapacity && iOutCapacity
               && iLayout;
    }

    // A missing Init, zero pixels or more than one chunk is a caller's mistake and throws, unlike
    // the size mismatches that return false.
    void CheckReady(unsigned iPixels) const
    {
        CheckOrThrow(IsInitialised() && iPixels != 0 && iPixels <= iPixelsPerChunk);
    }

    std::uint32_t iPlanes, iPixelsPerChunk, iInBytesPerPixel, iOutBytesPerPixel;
    std::uint32_t iInCapacity, iOutCapacity, iLayout;
    TIn aIn[kChunkSamples];
    TOut aOut[kChunkSamples];
};

// Characters kept in an output name; everything else becomes "_".
bool IsFileNameChar(unsigned char c)
{
    static const char kAllowed[] = "aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ0123456789+-()_";
    // strchr also finds the terminating zero of its string, so zero has to be excluded separately.
    return c != 0 && std::strchr(kAllowed, c) != nullptr;
}

// Works on single bytes and keeps the length, so a character of two UTF-8 bytes becomes two
// underscores.
void SanitizeFileName(char* psz)
{
    for (; *psz; ++psz)
        if (!IsFileNameChar(static_cast<unsigned char>(*psz)))
            *psz = '_';
}

std::int16_t WriteOutputBytes(SExportGlobals* pGlobals, const void* pData, std::size_t n)
{
    // A handle of -1 stands for no open file. An empty write counts as a broken precondition, not
    // as a success.
    CheckOrThrow(pGlobals != nullptr && pGlobals->iFile != -1 && pData != nullptr && n != 0);
    return WriteToFileHandle(pGlobals->iFile, pData, n) ? 0 : static_cast<std::int16_t>(eHOST_ERR_WRITE);
}

std::int16_t WriteOutputText(SExportGlobals* pGlobals, const char* pszText)
{
    return WriteOutputBytes(pGlobals, pszText, CheckedStrLen(pszText));
}

// A header token is at most 30 characters and its line feed.
std::int16_t WriteTokenLine(SExportGlobals* pGlobals, char (&acToken)[33])
{
    // With 30 characters the line feed goes to index 30 and the terminator stays at index 31. The
    // callers zero the array first, so a terminator follows the line feed that replaces the old
    // one.
    std::size_t iLen = CheckedStrLen(acToken);
    if (iLen >= 31)
        return kErrParam;
    acToken[iLen] = '\n';
    return WriteOutputText(pGlobals, acToken);
}

std::int16_t WriteHeaderToken(SExportGlobals* pGlobals, const char* pszText)
{
    char acToken[33] = {};
    FormatToBuffer(acToken, sizeof acToken, "%s", pszText);
    return WriteTokenLine(pGlobals, acToken);
}

std::int16_t WriteHeaderNumber(SExportGlobals* pGlobals, int iNumber)
{
    char acToken[33] = {};
    FormatToBuffer(acToken, sizeof acToken, "%i", iNumber);
    return WriteTokenLine(pGlobals, acToken);
}

// Writes four lines and stops at the first failure. The last line is pszLast when given, otherwise
// iLast. A 640 by 480 PPM starts with P6, 640, 480 and 65535, each followed by a line feed.
std::int16_t WriteHeader(SExportGlobals* pGlobals, const char* pszMagic, const char* pszLast, int iLast)
{
    const SHostExportRecord* pRecord = pGlobals->pRecord;
    std::int16_t iResult = WriteHeaderToken(pGlobals, pszMagic);
    if (iResult == 0)
        iResult = WriteHeaderNumber(pGlobals, pRecord->sImageSize32.iColumns);
    if (iResult == 0)
        iResult = WriteHeaderNumber(pGlobals, pRecord->sImageSize32.iRows);
    if (iResult == 0)
        iResult = pszLast ? WriteHeaderToken(pGlobals, pszLast) : WriteHeaderNumber(pGlobals, iLast);
    return iResult;
}

std::int16_t WritePpmHeader(SExportGlobals* pGlobals)
{
    // A maximum above 255 means two bytes per sample with the high byte first, which is why the
    // 16-bit conversions swap bytes.
    return WriteHeader(pGlobals, "P6", nullptr, 65535);
}

std::int16_t WritePfmHeader(SExportGlobals* pGlobals)
{
    // The negative scale states little-endian samples.
    return WriteHeader(pGlobals, "PF", "-1.0000", 0);
}

std::int16_t WriteFileHeader(SExportGlobals* pGlobals)
{
    // The suffix and the row order come from the same GetExportFileType, so header, name and pixel
    // data agree.
    switch (GetExportFileType(pGlobals->pRecord))
    {
    case eFILETYPE_PPM:
        return WritePpmHeader(pGlobals);
    case eFILETYPE_PFM:
        return WritePfmHeader(pGlobals);
    default:
        return kErrParam;
    }
}

// One strip to ask of the host. Right and bottom are exclusive, while iHiPlane is inclusive.
struct SHostPixelRequest
{
    SHostRect32 sRect;
    std::int16_t iLoPlane;
    std::int16_t iHiPlane;

    unsigned Width() const
    {
        // An empty, reversed or negative range gives 0, which the converter rejects with a throw.
        return (0 <= sRect.iLeft && sRect.iLeft < sRect.iRight) ? static_cast<unsigned>(sRect.iRight - sRect.iLeft) : 0;
    }
};

// The export record carries the request to the host and the answer back. On failure the outputs
// stay null and 0.
std::int16_t RequestPixels(SExportGlobals* pGlobals, const SHostPixelRequest& request, const void** ppData,
                           std::int32_t* piRowBytes)
{
    CheckOrThrow(pGlobals != nullptr && pGlobals->pRecord != nullptr && ppData != nullptr && piRowBytes != nullptr);
    *ppData = nullptr;
    *piRowBytes = 0;
    SHostExportRecord* pRecord = pGlobals->pRecord;
    if (!pRecord->pfnAdvanceState)
    {
        std::string strText(kRequiresHostText);
        // The marker is part of the constant above, so find cannot miss, and the two characters
        // become the version number.
        strText.replace(strText.find("^1"), 2, "3.0");
        ShowPluginMessage(nullptr, strText.c_str());
        return kErrParam;
    }
    // The rectangle and planes must be in the record before the callback runs, because it takes no
    // arguments.
    pRecord->sRect32 = request.sRect;
    pRecord->iLoPlane = request.iLoPlane;
    pRecord->iHiPlane = request.iHiPlane;
    HostResult iResult = pRecord->pfnAdvanceState();
    if (iResult != 0)
        return iResult;
    *ppData = pRecord->pData;
    *piRowBytes = pRecord->iRowBytes;
    return 0;
}

// ppData and piBytes are used both ways: they enter describing the host's pixels and leave
// describing the converter's output. A failing step skips the later ones.
std::int16_t ConvertChunk(SExportGlobals* pGlobals, const void** ppData, std::size_t* piBytes, unsigned iPixels)
{
    CheckOrThrow(pGlobals != nullptr && pGlobals->pConverter != nullptr && ppData != nullptr && piBytes != nullptr);
    IConvertBuffer* pConverter = pGlobals->pConverter;
    if (!pConverter->SetInput(*ppData, *piBytes, iPixels) || !pConverter->Convert(iPixels)
        || !pConverter->GetOutput(ppData, piBytes, iPixels))
        return kErrParam;
    return 0;
}

std::int16_t CheckUserAbort(const SHostExportRecord* pRecord)
{
    CheckOrThrow(pRecord != nullptr);
    // The abort callback is optional; without it the export cannot be cancelled here.
    return (pRecord->pfnAbort && pRecord->pfnAbort()) ? static_cast<std::int16_t>(eHOST_ERR_USER_CANCELED) : 0;
}

} // namespace

// Returns true just for a zero code, even if an earlier failure is already stored, so callers can
// chain steps with && and still judge each step by itself.
bool KeepFirstError(SExportGlobals* pGlobals, std::int16_t iCode)
{
    CheckOrThrow(pGlobals != nullptr && pGlobals->pResult != nullptr);
    if (iCode == 0)
        return true;
    if (*pGlobals->pResult == 0)
        *pGlobals->pResult = iCode;
    return false;
}

void ShowPluginMessage(const char* pszCaption, const char* pszText)
{
    // Without an owner window the message goes where the host's own messages go.
    std::fprintf(stderr, "%s: %s\n", pszCaption ? pszCaption : "Error", pszText ? pszText : "");
    std::fflush(stderr);
}

bool IsHostRgbMode(const SHostExportRecord* pRecord)
{
    CheckOrThrow(pRecord != nullptr);
    std::int16_t iMode = pRecord->iImageMode;
    // At least three planes are needed, because Convert reads three samples per RGB pixel. Extra
    // planes are accepted and stepped over later.
    return (iMode == eHOST_MODE_RGB || iMode == eHOST_MODE_RGB48 || iMode == eHOST_MODE_RGB96) && pRecord->iPlanes > 2;
}

bool IsHostGreyMode(const SHostExportRecord* pRecord)
{
    CheckOrThrow(pRecord != nullptr);
    std::int16_t iMode = pRecord->iImageMode;
    return (iMode == eHOST_MODE_GREYSCALE || iMode == eHOST_MODE_GREY16 || iMode == eHOST_MODE_GREY32)
           && pRecord->iPlanes >= 1;
}

// The mode picks the colour family and iDepth picks the size. This relies on the 8, 16 and 32-bit
// values following each other in the enum: grey at depth 16 is 4 + 1 = 5, eFORMAT_GREY16.
EExportImageFormat GetExportImageFormat(const SHostExportRecord* pRecord)
{
    CheckOrThrow(pRecord != nullptr);
    int iBase;
    if (IsHostRgbMode(pRecord))
        iBase = eFORMAT_RGB8;
    else if (IsHostGreyMode(pRecord))
        iBase = eFORMAT_GREY8;
    else
        return eFORMAT_UNSUPPORTED;
    switch (pRecord->iDepth)
    {
    case 8:
        return static_cast<EExportImageFormat>(iBase);
    case 16:
        return static_cast<EExportImageFormat>(iBase + 1);
    case 32:
        return static_cast<EExportImageFormat>(iBase + 2);
    default:
        return eFORMAT_UNSUPPORTED;
    }
}

unsigned GetExportChannelLayout(const SHostExportRecord* pRecord)
{
    EExportImageFormat eFormat = GetExportImageFormat(pRecord);
    // The range tests need the RGB and the grey values to stay contiguous in the enum.
    if (eFormat >= eFORMAT_RGB8 && eFormat <= eFORMAT_RGB32)
        return 1;
    if (eFormat >= eFORMAT_GREY8 && eFormat <= eFORMAT_GREY32)
        return 2;
    return 0;
}

unsigned GetExportSampleKind(const SHostExportRecord* pRecord)
{
    switch (GetExportImageFormat(pRecord))
    {
    case eFORMAT_RGB8:
    case eFORMAT_GREY8:
        return 1;
    case eFORMAT_RGB16:
    case eFORMAT_GREY16:
        return 2;
    case eFORMAT_RGB32:
    case eFORMAT_GREY32:
        return 3;
    default:
        return 0;
    }
}

EExportFileType GetExportFileType(const SHostExportRecord* pRecord)
{
    // 8-bit documents share the PPM type with 16-bit ones, since their samples are widened to 16
    // bits.
    switch (GetExportSampleKind(pRecord))
    {
    case 1:
    case 2:
        return eFILETYPE_PPM;
    case 3:
        return eFILETYPE_PFM;
    default:
        return eFILETYPE_NONE;
    }
}

IConvertBuffer* CreateConverter(const SHostExportRecord* pRecord)
{
    switch (GetExportSampleKind(pRecord))
    {
    case 1:
        // The nothrow form gives null when memory runs out, which WriteImageFile turns into an
        // error code.
        return new (std::nothrow) CConvertBuffer<std::uint16_t, std::uint8_t>();
    case 2:
        return new (std::nothrow) CConvertBuffer<std::uint16_t, std::uint16_t>();
    case 3:
        return new (std::nothrow) CConvertBuffer<float, float>();
    default:
        return nullptr;
    }
}

void DeleteConverter(IConvertBuffer** ppConverter)
{
    CheckOrThrow(ppConverter != nullptr);
    // Deleting null does nothing, and clearing the pointer afterwards allows a second call, as
    // AbandonExport may make after WriteImageFile.
    delete *ppConverter;
    *ppConverter = nullptr;
}

// Takes the part after the last backslash, drops the last extension, replaces unwanted characters
// and adds the suffix. A name such as C:\pics\my photo.v2.psd at 8 bits becomes my_photo_v2.ppm.
// It returns false for an empty base such as .psd, an unsupported format or a destination that is
// too small.
bool GetOutputFileName(const SHostExportRecord* pRecord, char* pDest, std::size_t n)
{
    CheckOrThrow(pRecord != nullptr && pDest != nullptr && n > 0);
    pDest[0] = '\0';
    char acName[256];
    // The first byte is the length, so 255 characters and the terminator just fit in acName.
    std::size_t iLen = pRecord->acFileName[0];
    std::memcpy(acName, pRecord->acFileName + 1, iLen);
    acName[iLen] = '\0';
    // A NUL inside the counted name ends it.
    const char* pszBase = std::strrchr(acName, '\\');
    pszBase = pszBase ? pszBase + 1 : acName;
    char acBase[256];
    SafeStrCopy(acBase, pszBase, sizeof acBase);
    if (char* pDot = std::strrchr(acBase, '.'))
        *pDot = '\0';
    // Runs after the extension is cut, because it would turn that dot into an underscore as well.
    SanitizeFileName(acBase);
    if (acBase[0] == '\0')
        return false;
    const char* pszSuffix = nullptr;
    switch (GetExportFileType(pRecord))
    {
    case eFILETYPE_PPM:
        pszSuffix = "ppm";
        break;
    case eFILETYPE_PFM:
        pszSuffix = "pfm";
        break;
    default:
        return false;
    }
    // Counts the dot and the terminator: my_photo and ppm need 8 + 1 + 3 + 1 = 13 bytes.
    if (std::strlen(acBase) + 1 + std::strlen(pszSuffix) + 1 > n)
        return false;
    FormatToBuffer(pDest, n, "%s.%s", acBase, pszSuffix);
    return true;
}

std::int16_t BuildOutputPath(SExportGlobals* pGlobals)
{
    CheckOrThrow(pGlobals != nullptr && pGlobals->pRecord != nullptr);
    // Cleared first, so a failure below leaves an empty path and not that of an earlier export.
    std::memset(pGlobals->szPath, 0, sizeof pGlobals->szPath);
    char acFolder[kPluginPathSize];
    char acName[kPluginPathSize];
    char acPath[kPluginPathSize];
    if (!PrepareImportFolder(acFolder, sizeof acFolder, true) || !GetOutputFileName(pGlobals->pRecord, acName, sizeof acName)
        || !JoinPath(acPath, sizeof acPath, acFolder, acName))
        return kErrParam;
    SafeStrCopy(pGlobals->szPath, acPath, sizeof pGlobals->szPath);
    return 0;
}

std::int16_t OpenOutputFile(SExportGlobals* pGlobals)
{
    CheckOrThrow(pGlobals != nullptr);
    // Starts from the no-file value, so a handle left from an earlier export is not taken for this
    // one.
    pGlobals->iFile = -1;
    return OpenFileHandle(&pGlobals->iFile, pGlobals->szPath, true) ? 0 : static_cast<std::int16_t>(eHOST_ERR_OPEN);
}

std::int16_t CloseOutputFile(SExportGlobals* pGlobals)
{
    CheckOrThrow(pGlobals != nullptr);
    return CloseFileHandle(&pGlobals->iFile) ? 0 : kErrParam;
}

// Expects an open file and leaves closing it to the caller. The converter is kept in the globals
// and not in a local, so AbandonExport can delete it when a check throws midway.
std::int16_t WriteImageFile(SExportGlobals* pGlobals)
{
    CheckOrThrow(pGlobals != nullptr && pGlobals->pRecord != nullptr);
    SHostExportRecord* pRecord = pGlobals->pRecord;
    std::int16_t iResult = kErrParam;
    pGlobals->pConverter = CreateConverter(pRecord);
    if (!pGlobals->pConverter)
        return kErrParam;

    const std::int32_t iWidth = pRecord->sImageSize32.iColumns;
    const std::int32_t iHeight = pRecord->sImageSize32.iRows;
    CheckOrThrow(iWidth >= 0 && iHeight >= 0);
    const std::int16_t iPlanes = pRecord->iPlanes;
    unsigned c = 0;
    // If Init refuses, c stays 0, nothing is written and iResult keeps its parameter error.
    if (pGlobals->pConverter->Init(GetExportChannelLayout(pRecord), static_cast<unsigned>(iPlanes > 0 ? iPlanes : 0)))
        c = pGlobals->pConverter->GetPixelsPerChunk();
    if (c != 0)
        iResult = WriteFileHeader(pGlobals);
    if (c != 0 && iResult == 0)
    {
        const bool bBottomUp = GetExportFileType(pRecord) == eFILETYPE_PFM;
        // Rounds up: a width of 25000 with c = 10000 gives 2 + 1 = 3 chunks, the last 5000 pixels
        // wide. A zero width or height gives a file with just the header.
        const unsigned iChunks = static_cast<unsigned>(iWidth) / c + ((static_cast<unsigned>(iWidth) % c) ? 1 : 0);
        for (std::int32_t k = 0; iResult == 0 && k < iHeight; ++k)
        {
            // For a PFM of 480 rows, k = 0 asks for row 479 and k = 479 for row 0.
            const std::int32_t iRow = bBottomUp ? iHeight - 1 - k : k;
            for (unsigned i = 0; iResult == 0 && i < iChunks; ++i)
            {
                SHostPixelRequest request;
                request.sRect.iTop = iRow;
                request.sRect.iBottom = iRow + 1;
                request.sRect.iLeft = static_cast<std::int32_t>(i * c);
                // Computed in 64 bits, because the end of the last full chunk can pass the 32-bit
                // range before it is cut to the width.
                std::int64_t iRight = static_cast<std::int64_t>(i + 1) * c;
                request.sRect.iRight = static_cast<std::int32_t>(iRight < iWidth ? iRight : iWidth);
                request.iLoPlane = 0;
                // Asks for every plane of the document, since the converter steps through the
                // input by the full plane count.
                request.iHiPlane = static_cast<std::int16_t>(iPlanes - 1 > 0 ? iPlanes - 1 : 0);

                const void* pData = nullptr;
                std::int32_t iRowBytes = 0;
                iResult = RequestPixels(pGlobals, request, &pData, &iRowBytes);
                // The request covers one row, so the row size is the number of bytes available. A
                // negative value becomes 0, which SetInput refuses with a throw.
                std::size_t iBytes = static_cast<std::size_t>(iRowBytes > 0 ? iRowBytes : 0);
                if (iResult == 0)
                    iResult = ConvertChunk(pGlobals, &pData, &iBytes, request.Width());
                if (iResult == 0)
                    iResult = WriteOutputBytes(pGlobals, pData, iBytes);
                if (iResult == 0)
                    iResult = CheckUserAbort(pRecord);
            }
            // Also runs for the row in which an error or a cancel ended the inner loop.
            if (pRecord->pfnProgress)
                pRecord->pfnProgress(k, iHeight);
        }
    }
    DeleteConverter(&pGlobals->pConverter);
    return iResult;
}
