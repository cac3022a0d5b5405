/*
 * Registers the factories of the tool windows and the callbacks through which those windows reach
 * the program. InstallToolWindows only stores functions; the windows come into being when the main
 * window runs the factories. Some factories also wire their new window to the post-processing dock
 * or to a function member of the main window. Callbacks held outside a particular window look up
 * g_pMainWindow on each call and return an empty result while it is null.
 */
#include "app/tools_hookup.h"

#include "app/main_window.h"
#include "app/shortcut_settings.h"
#include "app/window_seams.h"
#include "gui/kit/hdr_slider.h"
#include "gui/postprocessing/position_picker.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/tools/benchmark_window.h"
#include "gui/tools/crop_window.h"
#include "gui/tools/geometry_painter.h"
#include "gui/tools/panorama_view.h"
#include "gui/tools/sequence_player.h"
#include "gui/tools/stencil_painter.h"
#include "gui/tools/style_select_window.h"
#include "gui/tools/texture_selector.h"
#include "gui/tools/tool_picture.h"
#include "gui/tools/welcome_window.h"

#include <QDir>
#include <QGroupBox>

#include <memory>

namespace App {
namespace {

// The shortcuts of one group of the program's shortcut file, made on the window.
ShortcutFactory ShortcutsOf(const QString& group)
{
    // The returned function shares ownership of the settings, so they live as long as any copy of
    // it. The path is fixed here, when the factory runs; a later change of the working directory
    // has no effect on it.
    auto settings = std::make_shared<CShortcutSettings>(QDir::currentPath() + QStringLiteral("/settings/shortcuts.ini"));
    settings->setGroup(group);
    return [settings](QWidget* parent, const QString& name, int modifier) {
        return settings->createShortcut(parent, name, modifier);
    };
}

// Null when the dock was not made or is of another class, and callers then skip their wiring. The
// dock must therefore exist before the tool window factories run.
HDRPostProcessingDockWidget* DockOf(HDRMainWindow* window)
{
    return qobject_cast<HDRPostProcessingDockWidget*>(window->m_pPostProcessingDockWidget);
}

// The texture slider whose select button was pressed: the hidden slider of that range
// on the dock's shown operator page.
QAbstractSlider* TextureSliderOf(HDRPostProcessingDockWidget* dock, int minimum, int maximum)
{
    // Several operator pages can hold a slider of the same range. The slider itself is hidden on
    // any page, so the visible parent tells which page is shown.
    for (HDRSlider* slider : dock->findChildren<HDRSlider*>())
        if (slider->minimum() == minimum && slider->maximum() == maximum && slider->isHidden()
            && slider->parentWidget() && slider->parentWidget()->isVisible())
            return slider;
    return nullptr;
}

} // namespace

// Has to run before the main window is built, since a seam still empty by then makes no window.
void InstallToolWindows()
{
    SWindowSeams& seams = WindowSeams();
    InstallBrowserWindows();
    seams.styleSelectWindow = [](HDRMainWindow* window) -> QWidget* { return new HDRStyleSelectWindow(window); };
    seams.welcomeWindow = [](HDRMainWindow* window) -> QWidget* {
        return new HDRWelcomeWindow(window->m_strWelcomeText, window->m_strUserDataPath, window);
    };
    seams.benchmarkWindow = [](HDRMainWindow* window) -> QWidget* { return new HDRBenchmarkWindow(window); };
    seams.sequencePlayer = [](HDRMainWindow* window) -> QWidget* { return new CSequencePlayer(window); };
    seams.panoramaView = [](HDRMainWindow* window) -> QWidget* {
        return new HDRPanoramaView(window, window->m_strUserDataPath);
    };
    // The panorama is the picture the main view shows.
    HDRPanoramaView::s_source = [] {
        // Without a main window the source keeps its default values. Otherwise the call below
        // fills in width and height along with the picture.
        SPanoramaSource source;
        if (g_pMainWindow)
            source.picture = reinterpret_cast<const uint16_t*>(
                g_pMainWindow->getDisplayImageBuffer(source.width, source.height));
        return source;
    };
    // The crop windows: the result's crop answers the save command; the series' one
    // is run by the series crop command.
    seams.cropWindow = [](HDRMainWindow* window) -> QWidget* {
        auto* crop = new CCropWindow(window, 0);
        // The window keeps a bare pointer to the crop window in this function, so it must not be
        // called once the crop window is deleted.
        window->m_fnRunCropWindow = [crop](SCropData& answer) {
            // On cancel the function returns false and leaves answer untouched, so the caller must
            // check the result before using it.
            const SCropDialogResult result = crop->GetCropData();
            if (result.bCancelled)
                return false;
            answer = result.sCropData;
            return true;
        };
        return crop;
    };
    seams.cropWindowSeries = [](HDRMainWindow* window) -> QWidget* {
        auto* crop = new CCropWindow(window, 1);
        // Same contract as for the result's crop, but stored in a member of its own, so both crop
        // windows can exist side by side.
        window->m_fnRunCropWindowSeries = [crop](SCropData& answer) {
            const SCropDialogResult result = crop->GetCropData();
            if (result.bCancelled)
                return false;
            answer = result.sCropData;
            return true;
        };
        return crop;
    };
    seams.geometryPainter = [](HDRMainWindow* window) -> QWidget* {
        auto* painter = new CGeometryPainter(window);
        painter->InitShortcuts(ShortcutsOf(QStringLiteral("GeometryPainter")));
        // A chain entry's geometry button opens the editor on that entry's picker.
        if (HDRPostProcessingDockWidget* dock = DockOf(window))
            QObject::connect(dock, &HDRPostProcessingDockWidget::geometryEditRequested, painter,
                             [painter, dock](HDRPositionPicker* picker) {
                                 // The caption is the title of the operator page that holds the picker.
                                 QString caption;
                                 // Climbs from the picker towards the dock and stops at the first
                                 // group box with a title; an untitled box is passed over. If none
                                 // is found, the editor gets an empty caption.
                                 for (QWidget* w = picker; w && w != dock && caption.isEmpty(); w = w->parentWidget())
                                     if (auto* box = qobject_cast<QGroupBox*>(w))
                                         caption = box->title();
                                 painter->Edit(picker, caption);
                             });
        return painter;
    };
    seams.stencilPainter = [](HDRMainWindow* window) -> QWidget* {
        auto* painter = new CStencilPainter(window);
        painter->InitShortcuts(ShortcutsOf(QStringLiteral("StencilPainter")));
        return painter;
    };
    // The stencil panel's button opens the main window's painter on the picture it hands over.
    PP_SetStencilPainterOpen([](RGB48* picture, int width, int height) {
        // The painter is looked up at each press rather than captured, because this callback is
        // set before any window exists. A missing painter makes the button do nothing.
        auto* painter = g_pMainWindow ? qobject_cast<CStencilPainter*>(g_pMainWindow->m_pStencilPainter) : nullptr;
        if (painter)
            painter->Open(reinterpret_cast<const unsigned short*>(picture), width, height);
    });
    seams.textureSelector = [](HDRMainWindow* window) -> QWidget* {
        auto* selector = new CTextureSelector(window);
        // Without the dock the selector is still built, but nothing calls it from the operator
        // pages.
        if (HDRPostProcessingDockWidget* dock = DockOf(window))
            dock->host().selectTexture = [selector, dock](int minimum, int maximum) {
                // The slider's current value is passed as the third argument. If no slider
                // matches, the lower end of the range takes its place: a range of 5 to 9 would
                // pass 5.
                const QAbstractSlider* slider = TextureSliderOf(dock, minimum, maximum);
                return selector->SelectTexture(minimum, maximum, slider ? slider->value() : minimum);
            };
        return selector;
    };
    // The tool windows work on the picture the main view shows.
    ToolPictures::s_displayed = [] {
        // Fetched anew on each call, so a tool gets the buffer and size that are current at that
        // moment.
        SToolPicture picture;
        if (g_pMainWindow)
            picture.pData = reinterpret_cast<const uint16_t*>(
                g_pMainWindow->getDisplayImageBuffer(picture.iWidth, picture.iHeight));
        return picture;
    };
    HDRBenchmarkWindow::s_systemName = [] { return g_pMainWindow ? g_pMainWindow->getSystemName() : QString(); };
    HDRBenchmarkWindow::s_deviceVersion = [] {
        return g_pMainWindow ? g_pMainWindow->getDeviceVersion() : QString();
    };
}

} // namespace App
