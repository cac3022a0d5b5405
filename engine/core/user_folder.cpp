/*
 * Answers the engine's request for the user-data path by asking Program.
 */
#include "engine/core/mp_user_folder.h"

#include "platform/program_info.h"

QString MP_GetUserDataPath() { return Program::UserDataPath(); }
