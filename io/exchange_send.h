#pragma once
// Handing pictures to other programs: the family applications found through their
// product-family files, the export folder and export file names, the detached start
// of another program, and the hand-back to the application that sent the pictures.
// The main window's send commands, the series exports and the post-processing
// dock's export buttons all go through these functions.

#include <QString>
#include <QStringList>

#include <functional>

namespace Exchange {

// ---------------------------------------------------------------- family applications

struct SFamilyApplications {
    QStringList displayNames;
    QStringList applications; // program paths, parallel to the names
};

// Scans homePath + "/Kelvanis Series/" for product-family files and returns the
// applications to offer, in offering order: by family from 0 up, within a family by
// version from 4 down, then by file name. This program itself (family 6, version 2)
// is never offered. A file is offered only when its "Path" + "/" + "Display_Name"
// names an existing program (with or without ".exe") and its "Application" is an
// executable regular file: the program actually started is the one checked.
SFamilyApplications FindFamilyApplications(const QString& homePath);

// ---------------------------------------------------------------- export files

// Extension of the options' export format index: 0 ".tif", 1 ".jpg", 2 ".tiff", other ".tiff".
QString ExportExtension(int formatIndex);

// The export folder for the temporary-folder mode: a folder of this user only
// (mode 0700) under the system's temporary folder. It is made when missing; an
// existing one is refused (empty result, reason in *error) when it is a symbolic
// link, not a folder, or owned by another user, and its mode is narrowed to 0700.
QString ExportFolder(QString* error = nullptr);
// The same rule for any folder path (ending in "/"); the tests point it elsewhere.
QString PrepareExportFolder(const QString& folder, QString* error = nullptr);

// Deletes the TIFF and JPEG files ("*.ti*", "*.jp*", plain files) of the export
// folder, writing "Remove File: " + path for each. Other files stay.
void CleanExportFolder(const QString& folder);

// The base name of an export: in source-folder mode prefix + "_" + name + "_" + suffix
// (each part only when not empty); in the temporary-folder mode the name alone.
QString ExportBaseName(const QString& defaultName, const QString& prefix, const QString& suffix,
                       bool inSourceFolder);

// Folder of a source path: backslashes become "/", cut after the last "/".
QString SourceFolderOf(QString path);

// Starts program (native separators) with the arguments as an independent process and
// returns at once; no shell is involved. True when the process was started.
bool StartDetachedProgram(const QString& program, const QStringList& arguments);

// ---------------------------------------------------------------- hand-back

// External editor slot that hands a result back to a host: "Photoshop" 1,
// "Lightroom" 2, "Photoshop Elements" 3 (exact names); -1 for any other name.
int ExternalEditorForHost(const QString& host);

// The operation the export buttons of the post-processing dock call: it sends the
// finished result back to the host that sent the pictures, through the editor slot
// that belongs to that host, and clears the workspace. The program registers it
// when it builds its main window; unregistered, the call does nothing.
void SetReturnToImportApplication(std::function<void()> operation);
void ReturnToImportApplication();

} // namespace Exchange
