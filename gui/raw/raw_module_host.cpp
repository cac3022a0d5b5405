/*
 * Holds the one set of host callbacks, created on first use, and queries it for the current
 * series.
 */
#include "gui/raw/raw_module_host.h"

namespace Raw {

SRawModuleHost& RawModuleHost()
{
    static SRawModuleHost host;
    return host;
}

CExposureSeries* CurrentSeries()
{
    const SRawModuleHost& host = RawModuleHost();
    return host.currentSeries ? host.currentSeries() : nullptr;
}

} // namespace Raw
