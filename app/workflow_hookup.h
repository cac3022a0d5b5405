#pragma once
// Puts the four workflow docks beside the preview into the main window: the exposure
// dock, the compare dock, the EXIF dock and the histogram dock.

namespace App {

// Fills the docks' seams and gives the compare view its picture pair.
void InstallWorkflowDocks();

} // namespace App
