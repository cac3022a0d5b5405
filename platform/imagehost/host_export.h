// Export-module interface between an image host and an export plug-in.
//
// The host loads the plug-in as a shared object, looks up the one C entry point
// PluginMain and calls it with a selector and the record that belongs to it.
// This header is the whole contract: a plug-in may use nothing of the host
// beyond what is declared here. Everything is plain C so both sides can be
// built by different compilers.
#ifndef TK_PLATFORM_IMAGEHOST_HOST_EXPORT_H
#define TK_PLATFORM_IMAGEHOST_HOST_EXPORT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 16-bit result the plug-in writes back to the host; 0 is success. */
typedef int16_t HostResult;

/* Selectors, in the order a host sends them for one export:
   Prepare, Start, Continue while the request rectangle is not empty, Finish.
   About may come at any time. */
enum EHostExportSelector {
    eHOST_SELECTOR_ABOUT = 0,
    eHOST_SELECTOR_START = 1,
    eHOST_SELECTOR_CONTINUE = 2,
    eHOST_SELECTOR_FINISH = 3,
    eHOST_SELECTOR_PREPARE = 4
};

/* Result codes of the interface that the plug-in reports. */
enum EHostResultCode {
    eHOST_NO_ERR = 0,
    eHOST_ERR_WRITE = -20,          /* fewer bytes written than asked */
    eHOST_ERR_OPEN = -23,           /* a file could not be opened */
    eHOST_ERR_PARAM = -50,          /* bad parameter or state */
    eHOST_ERR_MEMORY = -108,        /* no memory block could be had */
    eHOST_ERR_USER_CANCELED = -128, /* the user cancelled through the abort test */
    eHOST_ERR_UNSUPPORTED_MODE = -30201,
    eHOST_ERR_LAUNCH = -30901
};

/* Document modes. The host reports one of these in SHostExportRecord::iImageMode. */
enum EHostImageMode {
    eHOST_MODE_BITMAP = 0,
    eHOST_MODE_GREYSCALE = 1,
    eHOST_MODE_INDEXED = 2,
    eHOST_MODE_RGB = 3,
    eHOST_MODE_CMYK = 4,
    eHOST_MODE_LAB = 9,
    eHOST_MODE_GREY16 = 10,
    eHOST_MODE_RGB48 = 11,
    eHOST_MODE_RGB96 = 16,
    eHOST_MODE_GREY32 = 17
};

/* Opaque movable memory block of the host. */
typedef struct SHostOpaqueHandle* HostHandle;

/* Memory services of the host. A plug-in uses them when iVersion is 1,
   iRoutineCount is at least 8 and the first four routines are present. */
typedef struct SHostHandleProcs {
    int16_t iVersion;
    int16_t iRoutineCount;
    HostHandle (*pfnNew)(int32_t iSize);
    void (*pfnDispose)(HostHandle h);
    void* (*pfnLock)(HostHandle h, uint8_t bMoveHigh);
    void (*pfnUnlock)(HostHandle h);
    int32_t (*pfnGetSize)(HostHandle h);
    HostResult (*pfnSetSize)(HostHandle h, int32_t iSize);
    void (*pfnRecoverSpace)(int32_t iSize);
    void (*pfnDisposeRegular)(HostHandle h);
} SHostHandleProcs;

/* Asked after every chunk; non-zero when the user cancelled. */
typedef uint8_t (*HostAbortProc)(void);
/* Progress display: done of total. */
typedef void (*HostProgressProc)(int32_t iDone, int32_t iTotal);
/* Fills pData and iRowBytes for the rectangle and planes set in the record. */
typedef HostResult (*HostAdvanceStateProc)(void);

typedef struct SHostRect32 {
    int32_t iTop;
    int32_t iLeft;
    int32_t iBottom;
    int32_t iRight;
} SHostRect32;

typedef struct SHostSize32 {
    int32_t iRows;
    int32_t iColumns;
} SHostSize32;

/* Record of every selector but About. Owned by the host. */
typedef struct SHostExportRecord {
    HostAbortProc pfnAbort;
    HostProgressProc pfnProgress;
    int32_t iMaxData;                 /* largest block the plug-in asks for at once */
    int16_t iImageMode;               /* EHostImageMode */
    int16_t iDepth;                   /* bits per sample: 8, 16 or 32 */
    int16_t iPlanes;                  /* channels per pixel, colour plus extra channels */
    int16_t iLoPlane;                 /* first plane of the next request */
    int16_t iHiPlane;                 /* last plane of the next request */
    void* pData;                      /* pixels of the last request, planes interleaved */
    int32_t iRowBytes;                /* bytes from one row of pData to the next */
    unsigned char acFileName[256];    /* document name: length byte, then up to 255 characters */
    SHostHandleProcs* pHandleProcs;
    HostAdvanceStateProc pfnAdvanceState;
    int32_t iHostSupports32BitCoordinates;  /* must be 1 */
    int32_t iPluginUsing32BitCoordinates;   /* set by the plug-in */
    SHostSize32 sImageSize32;
    SHostRect32 sRect32;              /* request rectangle; empty ends the export */
} SHostExportRecord;

/* Modal text dialog of the host's windowing system: caption and text.
   It returns when the user has closed it. */
typedef void (*HostShowDialogProc)(intptr_t iOwnerWindow, const char* pszCaption, const char* pszText);

/* Platform data of the About selector. */
typedef struct SHostPlatformData {
    intptr_t iOwnerWindow;            /* the host's main window */
    HostShowDialogProc pfnShowDialog; /* where the plug-in's about text is shown */
} SHostPlatformData;

typedef struct SHostAboutRecord {
    SHostPlatformData* pPlatformData;
} SHostAboutRecord;

/* The plug-in's one export. pRecord is the SHostAboutRecord for About and the
   SHostExportRecord for every other selector; pData is the host's slot that keeps
   the plug-in's state handle between calls; pResult receives the result. */
typedef void (*HostPluginMainProc)(int16_t iSelector, void* pRecord, intptr_t* pData, int16_t* pResult);

#define TK_HOST_PLUGIN_ENTRY_NAME "PluginMain"

#ifdef __cplusplus
}
#endif

#endif
