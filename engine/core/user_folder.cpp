#include "engine/core/mp_user_folder.h"

#include <QDir>

QString MP_GetUserDataPath() { return QDir::homePath() + QStringLiteral("/Tavrin Kelvanis 3/"); }
