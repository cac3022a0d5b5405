// Loaded into a program with LD_PRELOAD, this makes the program's disk one without
// hard links and without files that have no name (FAT32, exFAT, network shares):
// the file calls of file_kill_points.cpp answer as such file systems do.

#include "tests/app/file_kill_points.h"

namespace {

__attribute__((constructor)) void TurnOnDiskWithoutLinks() { tk_kill::SetDiskWithoutLinks(true); }

} // namespace
