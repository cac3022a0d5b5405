/*
 * Rebuilds the prefix list from the main window's add-on table at each call, keeping only active
 * add-ons with a non-empty prefix; without a window the list is empty.
 */
#include "app/addons_hookup.h"

#include "app/main_window.h"
#include "gui/presets/presets_host.h"

namespace App {

void InstallAddons()
{
    PresetsHost().addonPresetNames = []() -> QStringList {
        QStringList names;
        if (!g_pMainWindow)
            return names;
        for (unsigned i = 0; i < unsigned(Addons::kMaxAddons); ++i) {
            const QString prefix = g_pMainWindow->getAddonPresets(i);
            if (!prefix.isEmpty() && g_pMainWindow->isAddonActive(i))
                names << prefix;
        }
        return names;
    };
}

} // namespace App
