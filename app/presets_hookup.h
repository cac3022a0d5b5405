#pragma once
// Puts the preset browser and the preset-combining dialog into the main window.

namespace App {

// Fills the seams of the presets dock and the combining dialog and gives the
// browser what it needs of the program; call before the main window is built.
void InstallPresetWindows();

} // namespace App
