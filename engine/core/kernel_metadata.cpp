// Kernel metadata by name (filled in below as the lists land).

#include "engine/core/mp_kernels.h"

int MP_isKernelEffective(const char*, const MP_Params*) { return 1; }
int MP_isKernelUnsplittable(const char*) { return 0; }
int MP_isKernelForceCPU(const char*) { return 0; }
int MP_isToneMappingKernel(const char*) { return 0; }
int MP_isOriginalBlendKernel(const char*) { return 0; }
int MP_isFocusStackKernel(const char*) { return 0; }
int MP_isKernelNoScale(const char*) { return 1; }
float MP_GetKernelLoopstepFactor(const char*) { return 1.0f; }
bool MP_SetKernelForceCPUFlag(const char*, int) { return false; }
int MP_GetKernelForceCPUFlag(const char*) { return 0; }
int MP_GetKernelRadius(const char*, const MP_Params*) { return 500; }
int MP_GetKernelSplineRow(const char*) { return -1; }
int MP_GetKernelGeometryRow(const char*) { return -1; }
int MP_calcHDPackSize(const char*, const MP_Params*) { return 0; }
