#pragma once
// Every seam through which one library reaches another that sits above it is filled
// here, in one place, before the main window is built: the engine's services for the
// documents, the documents' host, chain processing's host, the preview's host, the
// message interpreter and the factories of the docks and windows the program has.
// The post-processing dock becomes chain processing's dock when the window creates
// it; the main window registers itself with the widget kit while it builds.
// A seam left empty makes its calls do nothing, so a program that forgot one would
// run without a word: the start-up test builds the window through this function and
// checks each of them.

namespace App {

// Start-up, after the operator fronts are registered and the engine is initialised.
void InstallProgramSeams();
// Shut-down, after the main window is gone.
void RemoveProgramSeams();

// The parts, each filling the seams of one library.
void InstallPostProcessingDock(); // dock_hookup.cpp
void InstallSettingsWindows();    // settings_hookup.cpp
void InstallRawModule();          // raw_hookup.cpp

} // namespace App
