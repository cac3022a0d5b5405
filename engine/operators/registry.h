/*
 * Declares the family functions that MP_RegisterOperators calls one after another; the tone-map
 * function is not declared here, and registry.cpp also includes mp_tonemap.h.
 */
#pragma once
// Per-family registration of the operator fronts (called by MP_RegisterOperators).

void MP_RegisterColorOperators();
void MP_RegisterLightOperators();
void MP_RegisterLensOperators();
void MP_RegisterColorGradeOperators();
void MP_RegisterWeightOperators();
void MP_RegisterPrepOperators();
void MP_RegisterCurvesOperators();
void MP_RegisterDenoiseOperators();
void MP_RegisterColorFxOperators();
void MP_RegisterArtisticOperators();
void MP_RegisterTextureOperators();
void MP_RegisterPainterlyOperators();
