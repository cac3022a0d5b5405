#pragma once
// Folders and programs of the build (the sample photographs, the program folder,
// helper programs) reach the test and bench executables at run time, from the file
// the build writes beside each executable ("<executable>.paths", KEY=value lines).
// No compiled object then holds the clone's own folder, so a clone in another folder
// reuses the compiler cache. Each key is also a macro that yields the value as a
// C string: QString(TK_SAMPLE_PHOTOS) + "/dune.jpg".

// The value of key; ends the process with a message when the file lacks it.
const char* tkRunPath(const char* key);
