#pragma once
// Exposure matching and stacking: re-exposing an exposure to a target mean
// luminance, the size of the exposure job pools, and adding frames to a stack.

#include "engine/core/mp_types.h"

#include <cstdint>

// Re-exposes picture (w × h) and preview (pw × ph), both RGB48 in place, so that the
// mean luminance moves from current towards target (both 0..1). The search runs on a
// quarter-size copy of the preview; only the best curve found touches the pictures,
// and neither changes when no curve comes closer than the start. The fourth picture
// argument is not used. MP_SUCCESS, or MP_OUTOFMEMORY with nothing changed.
// Starts no engine tasks: exposure jobs may run it at once on their own pictures.
MP_Result MP_AdjustExposureToLuminance(int w, int h, int pw, int ph, float current, float target,
                                       uint16_t* picture, uint16_t* unused, uint16_t* preview);

// Applies the re-exposure curve of p[0][0] = a and p[1][0] = b (both 0..1) to every
// channel value of source into destination (may be the same picture), in the calling
// thread. With a = 0.5, b = 0.5 leaves the picture as it is, larger b brightens.
// 0, or −1 when the curve table cannot be allocated (destination untouched).
int MP_ReExposeSimple(int w, int h, const uint16_t* source, uint16_t* destination, int bppIn, int bppOut,
                      const MP_Params* params);

// How many picture-sized jobs of w × h × bytesPerPixel bytes each fit into memory at
// once: 1 .. 32 (32 for a job of no size).
int MP_calcMaxParallelJobs(int w, int h, int bytesPerPixel);
// The same estimate for a given amount of free memory in bytes.
int MP_calcMaxParallelJobsFor(int w, int h, int bytesPerPixel, uint64_t availableBytes);
// Memory the system can still hand out without swapping, in bytes (MemAvailable);
// 0 when it cannot be read.
uint64_t MP_GetAvailableMemory();

// Adds the 16-bit values of picture (w × h RGB48) to the 32-bit sums of accumulator
// (w × h × 3) in row bands on the task runner. An engine step; always 0.
int MP_StackAddImage(int w, int h, uint32_t* accumulator, const uint16_t* picture);
// Task of MP_StackAddImage: rows [word 2, word 3) of the utility job record.
void MP_StackAddImageRows(TaskFuncParams words);
