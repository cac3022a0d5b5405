// Fills the seams of the RAW adjustment dialog before the main window is built: the
// dialog reaches the window's current series, its RAW development of the series, the
// home folder of the camera profiles and the shortcuts of the group "RawModule".
#include "app/main_window.h"
#include "app/program_seams.h"
#include "app/shortcut_settings.h"
#include "app/window_seams.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_host.h"

#include <QDir>

#include <memory>

void App::InstallRawModule()
{
    Raw::SRawModuleHost& host = Raw::RawModuleHost();
    host.currentSeries = []() -> CExposureSeries* { return g_pMainWindow ? g_pMainWindow->m_pExposureSeries : nullptr; };
    host.rawDevelopSeries = [](const SRawModuleParams& params) {
        if (g_pMainWindow)
            g_pMainWindow->rawDevelopSeries(params);
    };
    host.homePath = [] { return g_pMainWindow ? g_pMainWindow->m_strHomePath : QDir::homePath(); };
    WindowSeams().rawModule = [](HDRMainWindow* window) -> QWidget* {
        auto* dialog = new CRawModule(window);
        // The dialog's shortcuts come from the program's shortcut file like the menu's.
        auto shortcuts = std::make_shared<CShortcutSettings>(QDir::currentPath() +
                                                             QStringLiteral("/settings/shortcuts.ini"));
        shortcuts->setGroup(QStringLiteral("RawModule"));
        dialog->InitShortcuts([shortcuts](QWidget* parent, const QString& name) {
            return shortcuts->createShortcut(parent, name, 0);
        });
        return dialog;
    };
}
