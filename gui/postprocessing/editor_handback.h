#pragma once
// Sending the finished result back to the outside editor that sent the pictures: the
// editor slot of the options is chosen from the name of the sending application
// alone, whichever export button was pressed.

#include <QString>

#include <functional>

// The options' editor slot that serves the sending application, compared exactly
// (case and blanks included): "Photoshop" 1, "Lightroom" 2, "Photoshop Elements" 3;
// -1 for any other name.
int PP_EditorSlotForApplication(const QString& application);

// The extension of the options' export format: 0 ".tif", 1 ".jpg", any other ".tiff".
QString PP_ExportExtension(int formatIndex);

// Selects the application's editor slot in the options, saves the result through
// exportResult (given the extension, it answers the written file or an empty text)
// and starts the editor with that file as its one argument, detached and without a
// shell. Answers whether an editor was started: not for an unknown application, an
// empty or non-executable slot, or a result that could not be written.
bool PP_ReturnToImportApplication(const QString& application,
                                  const std::function<QString(const QString& extension)>& exportResult);
