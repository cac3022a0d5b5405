#pragma once
// Per-family registration of the operator fronts (called by MP_RegisterOperators).

void MP_RegisterColorOperators();
void MP_RegisterLightOperators();
void MP_RegisterColorGradeOperators();
void MP_RegisterWeightOperators();
void MP_RegisterPrepOperators();
void MP_RegisterColorFxOperators();
