#include "app/program_info.h"

#include "engine/core/mp_user_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace App {

QString SingleInstanceKey()
{
    return QStringLiteral("TAVRIN_KELVANIS_%1_%2_38D54FE3").arg(kVersionMajor).arg(kProductVersion);
}

QString UserDataPath()
{
    return MP_GetUserDataPath(); // one place forms the per-user folder, for the engine too
}

bool EnsureUserDataPath()
{
    const QString path = UserDataPath();
    return QDir().mkpath(path);
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace App
