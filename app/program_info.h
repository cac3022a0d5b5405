#pragma once
// The shell's names for the program's fixed facts and folders, which live in the
// lowest library (platform/program_info.h) so that libraries below the shell can
// name them too.

#include "platform/program_info.h"

namespace App {

using Program::kDefaultCpuAllocLimit;
using Program::kProductVersion;
using Program::kVersionBuild;
using Program::kVersionFamily;
using Program::kVersionMajor;
using Program::kVersionMinor;
using Program::kVersionText;

using Program::EnsureUserDataPath;
using Program::ProgramFolder;
using Program::SingleInstanceKey;
using Program::UserDataPath;

} // namespace App
