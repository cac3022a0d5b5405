#pragma once
// Puts the tool windows of gui/tools into the main window: the free-style selection,
// the welcome page, the benchmark and the sequence player.

namespace App {

void InstallToolWindows();

} // namespace App
