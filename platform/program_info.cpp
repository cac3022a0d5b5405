/*
 * Builds the single-instance key from the version constants and works out the user and program
 * folders anew on each call, caching nothing.
 */
#include "platform/program_info.h"

#include <QCoreApplication>
#include <QDir>

namespace Program {

QString SingleInstanceKey()
{
    return QStringLiteral("TAVRIN_KELVANIS_%1_%2_38D54FE3").arg(kVersionMajor).arg(kProductVersion);
}

QString UserDataPath() { return QDir::homePath() + QStringLiteral("/Tavrin Kelvanis 3/"); }

bool EnsureUserDataPath() { return QDir().mkpath(UserDataPath()); }

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

} // namespace Program
