#pragma once
// Fills the preview seam with the main preview and gives the preview what it reads
// of the program: the current series, the program state's modes, the frame colour.

class HDRMainWindow;
class QString;

namespace App {
void InstallImagePreview();
} // namespace App
