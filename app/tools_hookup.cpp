#include "app/tools_hookup.h"

#include "app/main_window.h"
#include "app/window_seams.h"
#include "gui/tools/style_select_window.h"
#include "gui/tools/welcome_window.h"

namespace App {

void InstallToolWindows()
{
    SWindowSeams& seams = WindowSeams();
    seams.styleSelectWindow = [](HDRMainWindow* window) -> QWidget* { return new HDRStyleSelectWindow(window); };
    seams.welcomeWindow = [](HDRMainWindow* window) -> QWidget* {
        return new HDRWelcomeWindow(window->m_strWelcomeText, window->m_strUserDataPath, window);
    };
}

} // namespace App
