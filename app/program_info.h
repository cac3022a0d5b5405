#pragma once
// Fixed facts of this build and the two folders every start-up step builds its
// paths from. Kept apart from the shell so that the preferences and any other
// library can name the per-user folder without linking the application.

#include <QString>

namespace App {

inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 21;
inline constexpr int kVersionBuild = 2375;
inline constexpr int kVersionFamily = 6;   // family number of the program
inline constexpr int kProductVersion = 2;  // product version within the family
inline constexpr const char* kVersionText = "V3.21.02375";
// The processor mode's largest single allocation (bytes).
inline constexpr double kDefaultCpuAllocLimit = 1073741824.0;

// "TAVRIN_KELVANIS_3_2_38D54FE3": names the single-instance channel.
QString SingleInstanceKey();

// The per-user folder: the home folder + "/Tavrin Kelvanis 3/" (with the trailing
// slash). Follows HOME, so tests can point it at a temporary folder.
QString UserDataPath();
// Creates the per-user folder when it is missing; true when it exists afterwards.
bool EnsureUserDataPath();

// The folder that holds the program file (no trailing slash).
QString ProgramFolder();

} // namespace App
