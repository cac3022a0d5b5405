#pragma once
// Start-up and shut-down of the program, and the small steps of it that can be
// checked on their own.

#include <QDir>
#include <QString>
#include <QStringList>

namespace App {

// The argument text: the arguments after the program name joined with one blank.
QString JoinArguments(const QStringList& arguments);
// Arguments naming existing files relative to 'start' with their absolute paths;
// switches and everything else as given.
QStringList AbsoluteFileArguments(const QStringList& arguments, const QDir& start);

// The initialise-only start: "-InitializeAndExit" as the first argument, optionally
// followed by a language switch. arguments: without the program name.
struct SInitializeOnly {
    bool bActive = false;
    QString strLocale; // "de_DE", "en_GB", "fr_FR" or empty
};
SInitializeOnly ParseInitializeOnly(const QStringList& arguments);

// The settings file through which the export plug-in finds the program folder.
QString PluginIniPath();
void WritePluginIni(const QString& programFolder);

// The first-start page counter: increments oem.ini's "loaded" (creating it at 1)
// and returns the new count; the page opens on counts 1 and 2.
unsigned UpdateStartPageCounter();

// "<system name> (<architecture> Client)".
QString OperatingSystemDescription();

// Whether the per-user folder exists (it is created when missing) and takes a new file.
bool UserFolderWritable();
// The user's warning when settings and projects cannot be kept in the per-user folder,
// in the user's language; empty when the folder is writable.
QString UnwritableUserFolderText();

// Everything written to the standard output goes into startup.log in the per-user
// folder while it is open; Restore gives the output back.
class CStartupLog {
public:
    CStartupLog() = default;
    ~CStartupLog();
    bool Redirect(const QString& path);
    void Restore();
    bool IsOpen() const { return m_iSavedOutput >= 0; }
    // The output the program had before the redirection (-1 while none is saved).
    static int ConsoleOutput();

private:
    int m_iSavedOutput = -1;
};

// The image library's messages: printed on the console the program had before its
// start-up log, and handed to the decode that raised them (the only sign of a
// damaged file that still gives a picture).
void InstallImageLibraryMessages();

// The OpenCL decision: runs the probe from programFolder and sets the engine up;
// returns siErrorFlag (0 OpenCL in use, -1 not usable). Logs every step.
int DecideCalculationMode(const QString& programFolder);

// The whole program: start-up, the event loop and shut-down; the process's exit code.
int RunProgram(int argc, char** argv);

// Whether the session has asked the running program to end (SIGTERM or SIGINT
// read). A start-up step that waited on a box checks it before it loads or deletes
// anything: the box was turned down by the request, not answered by the user.
bool TerminationRequested();

} // namespace App
