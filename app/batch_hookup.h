#pragma once
// Puts the batch window (batch processing, 32-bit batch and the image browser) into
// the main window, with the HDR-method dock and the presets dock it works with.

namespace App {

void InstallBatchWindow();
// The pages of the options window, its language list and the statistics report.
void InstallPreferenceWindows();

} // namespace App
