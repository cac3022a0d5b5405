// Registration of the tone-mapping fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/tonemap/mp_tonemap.h"

// Pairs each tone-mapping front with its own function name as a string and hands both to
// MP_RegisterKernelFront, one call for each front. The string and the function in a call must stay
// matched, because nothing here checks one against the other.
void MP_RegisterToneMapOperators()
{
    MP_RegisterKernelFront("MP_calcPixelTMmeandiff", &MP_calcPixelTMmeandiff);
    MP_RegisterKernelFront("MP_calcPixelTMmeanlog", &MP_calcPixelTMmeanlog);
    MP_RegisterKernelFront("MP_calcPixelTMmeanlin", &MP_calcPixelTMmeanlin);
    MP_RegisterKernelFront("MP_calcPixelTMmeanexp", &MP_calcPixelTMmeanexp);
    MP_RegisterKernelFront("MP_calcPixelTMfattal", &MP_calcPixelTMfattal);
    MP_RegisterKernelFront("MP_calcPixelTMintense", &MP_calcPixelTMintense);
    MP_RegisterKernelFront("MP_calcPixelTMgradlum", &MP_calcPixelTMgradlum);
    MP_RegisterKernelFront("MP_calcPixelTMconstgradlum", &MP_calcPixelTMconstgradlum);
    MP_RegisterKernelFront("MP_calcPixelTMsigmoid", &MP_calcPixelTMsigmoid);
    MP_RegisterKernelFront("MP_calcPixelTMlummeangrad", &MP_calcPixelTMlummeangrad);
}
