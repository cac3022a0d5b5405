#pragma once
// Puts the tool windows of gui/tools into the main window: the free-style selection,
// the welcome page, the benchmark, the sequence player, the panorama viewer, the two
// crop windows, the geometry-mask editor, the stencil painter and the texture selector.

namespace App {

void InstallToolWindows();
// The variant browser, the history viewer and the selective painter (browser_hookup.cpp).
void InstallBrowserWindows();

} // namespace App
