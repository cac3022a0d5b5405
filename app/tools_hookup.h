#pragma once
// Puts the tool windows of gui/tools into the main window: the free-style selection
// and the welcome page.

namespace App {

void InstallToolWindows();

} // namespace App
