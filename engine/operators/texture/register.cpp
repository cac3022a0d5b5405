// Registration of the texture and light overlay fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/registry.h"
#include "engine/operators/texture/tx_fronts.h"

// Hands the texture and light kernel fronts to the engine's registry, each under a text name equal
// to its function name. A local table pairs the name with the function's address, and one loop
// passes the pairs on in table order. No front runs here and no picture data is touched. A front
// that is declared in tx_fronts.h but left out of the table still compiles, yet this function does
// not register it.
void MP_RegisterTextureOperators()
{
    static const struct {
        // A string literal, so the pointer stays valid after this function returns, whatever the
        // registry keeps of it.
        const char* name;
        // The common pointer type makes the compiler reject a front whose parameters or result
        // differ from the others.
        MP_KernelFront front;
    } kFronts[] = {
        {"MP_calcPixelSoapBubbles", &MP_calcPixelSoapBubbles},
        {"MP_calcPixelMoon", &MP_calcPixelMoon},
        {"MP_calcPixelGlasStruct", &MP_calcPixelGlasStruct},
        {"MP_calcPixelStructureTone", &MP_calcPixelStructureTone},
        {"MP_calcPixelCubify", &MP_calcPixelCubify},
        {"MP_calcPixelStructureDust", &MP_calcPixelStructureDust},
        {"MP_calcPixelStructureLight", &MP_calcPixelStructureLight},
        {"MP_calcPixelStructureGlow", &MP_calcPixelStructureGlow},
        {"MP_calcPixelStructureSpot", &MP_calcPixelStructureSpot},
        {"MP_calcPixelStructureFirework", &MP_calcPixelStructureFirework},
        {"MP_calcPixelLightBorder", &MP_calcPixelLightBorder},
        {"MP_calcPixelFaultExposure", &MP_calcPixelFaultExposure},
        {"MP_calcPixelStructureDouble", &MP_calcPixelStructureDouble},
        {"MP_calcPixelStructureFilmframe", &MP_calcPixelStructureFilmframe},
        {"MP_calcPixelStructureProjection", &MP_calcPixelStructureProjection},
        {"MP_calcPixelStructureVignette", &MP_calcPixelStructureVignette},
        {"MP_calcPixelStructureCloth", &MP_calcPixelStructureCloth},
        {"MP_calcPixelStructureLinen", &MP_calcPixelStructureLinen},
        {"MP_calcPixelStructureCrack", &MP_calcPixelStructureCrack},
        {"MP_calcPixelStructureStone", &MP_calcPixelStructureStone},
        {"MP_calcPixelStructurePaper", &MP_calcPixelStructurePaper},
        {"MP_calcPixelStructureMetal", &MP_calcPixelStructureMetal},
        {"MP_calcPixelStructureWave", &MP_calcPixelStructureWave},
        {"MP_calcPixelStructurePuzzle", &MP_calcPixelStructurePuzzle},
        {"MP_calcPixelFlags", &MP_calcPixelFlags},
        {"MP_calcPixelMotiv", &MP_calcPixelMotiv},
        {"MP_calcPixelHWMotiv", &MP_calcPixelHWMotiv},
        {"MP_calcPixelBlackWhite", &MP_calcPixelBlackWhite},
        {"MP_calcPixelLensFlare", &MP_calcPixelLensFlare},
        {"MP_calcPixelLensGlow", &MP_calcPixelLensGlow},
        {"MP_calcPixelRegenbogen", &MP_calcPixelRegenbogen},
        {"MP_calcPixelPolarLight", &MP_calcPixelPolarLight},
    };
    for (const auto& f : kFronts)
        MP_RegisterKernelFront(f.name, f.front);
}
