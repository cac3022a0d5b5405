#pragma once
// What the exposure documents ask of the program: the program state's modes, the
// options, the image-file reader and writer, pixmaps on the GUI thread, the preview's
// area and the usage counters. Installed by start-up before the main window exists
// and removed when it is gone.

namespace App {
void InstallDocumentHost();
void RemoveDocumentHost();
} // namespace App
