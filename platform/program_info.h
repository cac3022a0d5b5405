#pragma once
// Fixed facts of this program and build: its name, its version numbers, the name of
// its single-instance channel and the two folders every start-up step builds its
// paths from. They sit in the lowest library so that every other one (the engine's
// kernel speeds, the preferences, the shell) can name them.

#include <QString>

namespace Program {

inline constexpr const char* kName = "Tavrin Kelvanis";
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
// slash). Follows HOME, so tests can point it at a temporary folder. The one place
// that forms it.
QString UserDataPath();
// Creates the per-user folder when it is missing; true when it exists afterwards.
bool EnsureUserDataPath();

// The folder that holds the program file (no trailing slash).
QString ProgramFolder();

} // namespace Program
