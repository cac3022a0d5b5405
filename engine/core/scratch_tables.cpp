// The engine's step scratch tables (one set for the whole process).

#include "engine/core/mp_scratch_tables.h"

float MP_SharedTable[MP_TABLE_SIZE];
float MP_SharedTable2[MP_TABLE_SIZE];
float MP_SharedTable3[MP_TABLE_SIZE];
float MP_GradationTable[MP_TABLE_SIZE];
float MP_MaskTable[MP_TABLE_SIZE];
int32_t g_SharedIntTable[MP_TABLE_SIZE];
int32_t g_SharedIntTable2[MP_TABLE_SIZE];
float MP_KernelWeightTable[MP_KERNEL_WEIGHT_SIDE * MP_KERNEL_WEIGHT_SIDE];
