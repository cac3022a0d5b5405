#pragma once
// What the RAW adjustment dialog needs of the main window, behind plain callbacks that
// the application fills before it builds the dialog. An empty callback is the "no main
// window" behaviour: no series, nothing applied, profiles under the home folder.

#include <QString>

#include <functional>

class CExposureSeries;
class QShortcut;
class QWidget;
struct SRawModuleParams;

namespace Raw {

struct SRawModuleHost {
    // The main window's current series; null without one.
    std::function<CExposureSeries*()> currentSeries;
    // Applies the values and switches to every exposure of the series.
    std::function<void(const SRawModuleParams&)> rawDevelopSeries;
    // The user's home folder, under which the camera profiles live.
    std::function<QString()> homePath;
    // A shortcut of the settings group "RawModule" on the widget; null when the
    // shortcut file gives no binding.
    std::function<QShortcut*(QWidget*, const QString&)> createShortcut;
};

SRawModuleHost& RawModuleHost();

CExposureSeries* CurrentSeries();

} // namespace Raw
