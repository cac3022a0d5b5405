#pragma once
// What the widget kit needs of the main window, behind one small interface that the
// main window implements; tests provide a plain one. Without a main window the kit
// works on its own: style sheets resolve to nothing, dialogs are not centred and the
// show-info action counts as unchecked.

#include <QString>

class QIcon;
class QRect;
class QWidget;

namespace GUI {

// Group mask that selects every group of the colour style.
constexpr int kAllStyleGroups = 0x7fffffff;

class IMainWindow {
public:
    virtual ~IMainWindow() = default;

    // The main window itself: dialogs whose parent it is follow its show-info action.
    virtual QWidget* widget() = 0;
    // The main window's geometry (left, top, right, bottom), the centre for dialogs
    // and progress windows.
    virtual QRect geometry() const = 0;
    // The text with every STYLE_* placeholder replaced by the active colour style;
    // a colour becomes six hexadecimal digits without "#".
    virtual QString resolveStyleSheet(const QString& text, int groupMask) const = 0;
    // Checked state of the show-info action.
    virtual bool isShowInfoChecked() const = 0;
    // Sets the action with its signals blocked and shows the information dock when
    // the action is enabled and checked, hides it otherwise.
    virtual void setShowInfoChecked(bool checked) = 0;
    // Sets the action's checked state with its own signals running.
    virtual void showInfoClickedExternal(bool checked) = 0;
};

// The main window registers itself here while it lives (null removes it).
void SetMainWindow(IMainWindow* mainWindow);
IMainWindow* MainWindow();

// Resolves through the main window; the empty text while there is none.
QString ResolveStyleSheet(const QString& text, int groupMask = kAllStyleGroups);

// An icon of the active icon theme by name; an empty icon when the theme has none.
QIcon ThemeIcon(const QString& name);

// The program's tool-tip frame around an already translated text.
QString ToolTipText(const QString& text);

} // namespace GUI
