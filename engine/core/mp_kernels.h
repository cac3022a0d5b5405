#pragma once
// Operators by kernel name: the processor dispatcher and what the engine knows
// about a kernel before it runs it (effect test, stripes, forced processor,
// overlap radius, parameter rows, pack size).
//
// Name matching of the dispatcher and of the metadata queries: the given name is
// compared with an entry over the length of the given name, so a prefix of an
// entry matches it. Names that come from outside (files, add-ons) are checked
// exactly with MP_isKernelName when they are read.

#include "engine/core/mp_types.h"

// MP_calcKernelCPU returns MP_UNKNOWNKERNEL (mp_types.h) when no front ran for the
// name: an unknown name, or a kernel whose front is not built yet.

// An operator front: (width, height, source, destination, bytes per source pixel,
// bytes per destination pixel, params). Source and destination may be the same
// picture.
using MP_KernelFront = MP_Result (*)(int width, int height, const uint16_t* source, uint16_t* destination,
                                     int srcBpp, int dstBpp, MP_Params* params);

// ---------------------------------------------------------------- dispatcher
// Runs every front whose kernel name starts with 'name' (a complete name runs one)
// and returns the last front's result; MP_ZEROPOINTER when a picture is missing,
// MP_UNKNOWNKERNEL when no entry matched. Stores the progress slots first.
// Holds the engine lock for the run.
MP_Result MP_calcKernelCPU(const char* name, int width, int height, const uint16_t* source, uint16_t* destination,
                           int srcBpp, int dstBpp, MP_Params* params, int progressId, float progressOffset,
                           float progressSpan);

// 1 when 'name' is exactly one of the dispatcher's kernel names, else 0.
int MP_isKernelName(const char* name);

// The dispatcher's table: 241 names in table order.
int MP_KernelNameCount();
const char* MP_KernelNameAt(int index);   // nullptr outside 0..count-1
// 1 while the entry of this exact name still selects the placeholder front.
int MP_isKernelPlaceholder(const char* name);

// Installs the front of an exact kernel name; false for an unknown name.
// The operator library installs its fronts (MP_RegisterOperators).
bool MP_RegisterKernelFront(const char* name, MP_KernelFront front);
// The front an exact name selects (the placeholder front while none is
// installed); nullptr for an unknown name.
MP_KernelFront MP_FindKernelFront(const char* name);
// Name of the entry whose front the dispatcher is running ("" outside a run).
const char* MP_CurrentKernelName();

// ---------------------------------------------------------------- run decisions
int MP_isKernelEffective(const char* name, const MP_Params* params);
int MP_isKernelUnsplittable(const char* name);
int MP_isKernelForceCPU(const char* name);
int MP_isToneMappingKernel(const char* name);
int MP_isOriginalBlendKernel(const char* name);
int MP_isFocusStackKernel(const char* name);
int MP_isKernelNoScale(const char* name);
float MP_GetKernelLoopstepFactor(const char* name);

// The kernels' own forced-processor flags (set by the kernel speed measurement
// and kept in kernel.ini); 0 at start. Only kernels that own a flag keep one:
// setting another name returns false. DeNoiseLumIterHD reads DeNoiseLumHD's flag.
bool MP_SetKernelForceCPUFlag(const char* name, int flag);
int MP_GetKernelForceCPUFlag(const char* name);

// ---------------------------------------------------------------- run sizes
int MP_GetKernelRadius(const char* name, const MP_Params* params);
int MP_GetKernelSplineRow(const char* name);
int MP_GetKernelGeometryRow(const char* name);
int MP_calcHDPackSize(const char* name, const MP_Params* params);

// Every kernel name the metadata lists carry (with repeats), for consistency
// checks; writes up to 'capacity' names and returns the total count.
int MP_KernelMetadataNames(const char** out, int capacity);
