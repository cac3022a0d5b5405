// The export of the host's document: the row converters and the writer of the
// PPM (16-bit, big-endian, top row first) and PFM (float, little-endian, bottom
// row first) files, and the state the plug-in keeps between two host calls.
#ifndef TK_PLUGIN_EXPORT_WRITER_H
#define TK_PLUGIN_EXPORT_WRITER_H

#include "plugin/plugin_support.h"

#include <cstddef>
#include <cstdint>

struct SHostExportRecord;

class IConvertBuffer;

// The plug-in's state between calls, kept in a host memory block.
struct SExportGlobals
{
    std::int16_t* pResult;
    SHostExportRecord* pRecord;
    int iFile;
    IConvertBuffer* pConverter;
    char szPath[kPluginPathSize];
};

// Reports a code to the host; only the first failure of a call is kept.
bool KeepFirstError(SExportGlobals* pGlobals, std::int16_t iCode);

enum EExportImageFormat
{
    eFORMAT_UNSUPPORTED = 0,
    eFORMAT_RGB8 = 1,
    eFORMAT_RGB16 = 2,
    eFORMAT_RGB32 = 3,
    eFORMAT_GREY8 = 4,
    eFORMAT_GREY16 = 5,
    eFORMAT_GREY32 = 6
};

enum EExportFileType
{
    eFILETYPE_NONE = 0,
    eFILETYPE_PPM = 1,
    eFILETYPE_PFM = 2
};

bool IsHostRgbMode(const SHostExportRecord* pRecord);
bool IsHostGreyMode(const SHostExportRecord* pRecord);
EExportImageFormat GetExportImageFormat(const SHostExportRecord* pRecord);
unsigned GetExportChannelLayout(const SHostExportRecord* pRecord);  // 1 RGB, 2 grey, 0 none
unsigned GetExportSampleKind(const SHostExportRecord* pRecord);     // 1 8-bit, 2 16-bit, 3 float, 0 none
EExportFileType GetExportFileType(const SHostExportRecord* pRecord);

// Turns chunks of host pixels into R, G, B output samples ready for the file.
class IConvertBuffer
{
public:
    virtual ~IConvertBuffer() = default;
    virtual bool Init(unsigned iLayout, unsigned iPlanes) = 0;
    virtual void Reset() = 0;
    virtual unsigned GetPixelsPerChunk() const = 0;
    virtual bool SetInput(const void* pData, std::size_t iAvailableBytes, unsigned iPixels) = 0;
    virtual bool Convert(unsigned iPixels) = 0;
    virtual bool GetOutput(const void** ppData, std::size_t* piBytes, unsigned iPixels) = 0;
};

// A converter for the sample kind of the record; null for an unsupported kind
// or when no memory is had.
IConvertBuffer* CreateConverter(const SHostExportRecord* pRecord);
void DeleteConverter(IConvertBuffer** ppConverter);

// The output name from the document name, with ".ppm" or ".pfm".
bool GetOutputFileName(const SHostExportRecord* pRecord, char* pDest, std::size_t n);
std::int16_t BuildOutputPath(SExportGlobals* pGlobals);
std::int16_t OpenOutputFile(SExportGlobals* pGlobals);
std::int16_t CloseOutputFile(SExportGlobals* pGlobals);
std::int16_t WriteImageFile(SExportGlobals* pGlobals);

// Shows a message of the plug-in where the platform shows messages without an owner.
void ShowPluginMessage(const char* pszCaption, const char* pszText);

#endif
