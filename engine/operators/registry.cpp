// Installs the operator fronts in the dispatcher's name table. Each family adds
// its registration function here.

#include "engine/operators/mp_operators.h"
#include "engine/operators/registry.h"
#include "engine/operators/tonemap/mp_tonemap.h"

void MP_RegisterOperators()
{
    MP_RegisterColorOperators();
    MP_RegisterLightOperators();
    MP_RegisterLensOperators();
    MP_RegisterColorGradeOperators();
    MP_RegisterToneMapOperators();
    MP_RegisterWeightOperators();
    MP_RegisterPrepOperators();
    MP_RegisterCurvesOperators();
    MP_RegisterDenoiseOperators();
    MP_RegisterColorFxOperators();
    MP_RegisterArtisticOperators();
    MP_RegisterTextureOperators();
    MP_RegisterPainterlyOperators();
}
