#pragma once
// Fills the preview seam with the main preview and gives the preview what it reads
// of the program: the current series, the program state's modes, the frame colour.

class HDRMainWindow;
class QString;

namespace App {
void InstallImagePreview();
// Opens one picture file into a new series of the window and shows its result; used
// for a picture named on the command line while nothing else interprets start
// messages. False when the file cannot be read.
bool OpenStartPicture(HDRMainWindow* window, const QString& path);
} // namespace App
