// The per-user folder: the home folder and "Tavrin Kelvanis 3", ending in "/".

#include "engine/core/mp_user_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(UserFolder, IsTheProductFolderUnderTheHomeFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const QString path = MP_GetUserDataPath();
    qputenv("HOME", oldHome);
    EXPECT_EQ(path, home.path() + QStringLiteral("/Tavrin Kelvanis 3/"));
}

} // namespace
