/*
 * Holds one process-wide pointer to the registered main window and resolves style texts through
 * it; with none registered the result is an empty text, so callers must cope with getting no
 * colour.
 */
#include "gui/kit/kit_host.h"

#include <QIcon>

namespace GUI {

namespace {
IMainWindow* g_pKitMainWindow = nullptr;
}

void SetMainWindow(IMainWindow* mainWindow) { g_pKitMainWindow = mainWindow; }
IMainWindow* MainWindow() { return g_pKitMainWindow; }

QString ResolveStyleSheet(const QString& text, int groupMask)
{
    if (!g_pKitMainWindow)
        return QString();
    return g_pKitMainWindow->resolveStyleSheet(text, groupMask);
}

QIcon ThemeIcon(const QString& name)
{
    if (!QIcon::hasThemeIcon(name))
        return QIcon();
    return QIcon::fromTheme(name);
}

QString ToolTipText(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }

} // namespace GUI
