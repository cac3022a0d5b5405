// Installs the operator fronts in the dispatcher's name table. Each family adds
// its registration function here.

#include "engine/operators/mp_operators.h"
#include "engine/operators/registry.h"

void MP_RegisterOperators()
{
    MP_RegisterColorOperators();
}
