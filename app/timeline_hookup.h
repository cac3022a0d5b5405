#pragma once
// Fills the timeline seam: the undo timeline dock with its hooks into the main
// window (writing and loading undo points, the undo level, the change counter,
// the screen thumbnail size, the safety question option). Start-up calls it before
// the main window is built.

namespace App {
void InstallTimelineDock();
} // namespace App
