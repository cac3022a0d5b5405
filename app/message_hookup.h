#pragma once
// The interpreter of the start message and of messages forwarded by a second start:
// a project file, an import list, one image or a list of images becomes a load.

class HDRMainWindow;
class QString;

namespace App {
// Fills the interpreter seam (start-up calls it before the main window is built).
void InstallMessageInterpreter();
void InterpretMessage(HDRMainWindow* window, const QString& text);
} // namespace App
