#pragma once
// The per-user folder: settings files, the start-up log, the undo store, add-ons,
// user presets and kernel.ini live there. Formed in this one place, so the engine
// and the application never disagree about where a user's files are.

#include <QString>

// The home folder + "/Tavrin Kelvanis 3/", ending in "/". The home folder is read
// at each call (tests point HOME elsewhere).
QString MP_GetUserDataPath();
