#pragma once
// Scratch tables of the running engine step. The step that uses one fills it first
// with its own table tasks; the content means nothing outside that step. Entry i of
// a 65536-entry table stands for the value i / 65535.

#include <cstdint>

constexpr int MP_TABLE_SIZE = 65536;
extern float MP_SharedTable[MP_TABLE_SIZE];
extern float MP_SharedTable2[MP_TABLE_SIZE];
extern float MP_SharedTable3[MP_TABLE_SIZE];
extern float MP_GradationTable[MP_TABLE_SIZE];
extern float MP_MaskTable[MP_TABLE_SIZE];
extern int32_t g_SharedIntTable[MP_TABLE_SIZE];
extern int32_t g_SharedIntTable2[MP_TABLE_SIZE];
// Radial kernel weights: weight of offset (dx, dy), |dx|, |dy| <= 500, at
// (dy + 500) * 1001 + (dx + 500). Only the square of the last fill's radius is valid.
constexpr int MP_KERNEL_WEIGHT_SIDE = 1001;
extern float MP_KernelWeightTable[MP_KERNEL_WEIGHT_SIDE * MP_KERNEL_WEIGHT_SIDE];
