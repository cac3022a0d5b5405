#pragma once
// What the HDR-method dock and the RAW development window need of the main window,
// behind plain callbacks that the application fills when it builds them. An empty
// callback is the "no main window" behaviour: nothing is recalculated, there is no
// series, no statistics object and no safety question.

#include <cstdint>
#include <functional>

namespace Settings {

struct SSettingsHost {
    // De-ghosting recalculations of the main window (each does nothing without a series).
    std::function<void()> recalculateDeGhost;
    std::function<void()> applyDeGhostSettings;
    std::function<void()> recalculateDeGhostBlend;
    // Depth-map export of the current series.
    std::function<void()> saveDepthMap;
    // Whether a series is open, and its dynamic-range ratio.
    std::function<bool()> hasSeries;
    std::function<float()> dynamicRange;
    // Preview mode on and the main preview's picture view visible.
    std::function<bool()> previewViewShown;
    // The 16-bit RGB HDR result (three samples a pixel); null and 0 x 0 without one.
    std::function<const uint16_t*(int& width, int& height)> hdrImageBuffer;
    // Usage counter (skipped when statistics are off).
    std::function<void(const char* key, double value)> addStatistic;
    // The options' "Sicherheitsabfragen immer anzeigen".
    std::function<bool()> safetyPrompts;
};

SSettingsHost& SettingsHost();

// Hands the current RAW development and HDR dynamics settings to the exposure
// documents as one snapshot, so loader and job threads never read widgets. Called on
// the GUI thread whenever one of the two windows changes a value they read.
void PublishRawDevelopmentSettings();

} // namespace Settings
