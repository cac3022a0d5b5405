// Small files put in place whole on a full disk, through the program as start-up
// builds it: a file whose bytes the disk refuses, even only when it is put in place,
// keeps the old one and says so.

#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "platform/save_file.h"
#include "tests/app/save_kills.h"
#include "tests/support/file_bytes.h"

#include <QDir>

#include <cerrno>

// Whatever its size (held until it is put in place, as large as what is held, or
// written at once), a file that meets a full disk keeps the old one byte for byte,
// leaves no temporary file, and the reason is the system's.
TEST_F(SaveKills, AFileWrittenWholeOnAFullDiskKeepsTheOldOne)
{
    // Without links the new file has a name of its own while it is written.
    const CDisk disk(true);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/list.ini");
    for (const qint64 size : {qint64(1), qint64(40), qint64(16 * 1024 - 1), qint64(16 * 1024), qint64(300 * 1024)}) {
        SCOPED_TRACE(size);
        const QByteArray old(QByteArrayLiteral("[General]\nentries=") + QByteArray::number(size) + '\n');
        ASSERT_TRUE(SaveFile::Write(path, old));
        tk_kill::SArm arm{dir.path()};
        arm.fullDiskEnding = QStringLiteral("/list.ini.??????");
        tk_kill::Arm(arm);
        QString why;
        const bool written = SaveFile::Write(path, QByteArray(size, 'n'), &why);
        tk_kill::Disarm();
        ASSERT_FALSE(tk_kill::Operations().filter(QStringLiteral("write ")).isEmpty())
            << tk_kill::Operations().join('\n').toStdString();
        EXPECT_FALSE(written);
        EXPECT_EQ(why, qt_error_string(ENOSPC));
        EXPECT_EQ(tk_tests::ReadAll(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.ini")});
    }
    // With room on the disk the file is written whole.
    const QByteArray text(20000, 'w');
    EXPECT_TRUE(SaveFile::Write(path, text));
    EXPECT_EQ(tk_tests::ReadAll(path), text);
}

// A star clicked on a full home disk: the favourites list stays as it was, byte for
// byte, and the star shows what the list holds. With room again the click is kept.
TEST_F(SaveKills, AFavouriteThatCannotBeWrittenKeepsTheListAndTheStarShowsIt)
{
    const CDisk disk(true);
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    auto* dock = qobject_cast<HDRPresetsDockWidget*>(work.w().m_pPresetsDockWidget);
    ASSERT_TRUE(dock);
    ASSERT_GE(dock->presetCount(), 3);
    HDRPresetGroupBox* first = dock->getPreset(0);
    HDRPresetGroupBox* second = dock->getPreset(1);
    const auto line = [](HDRPresetGroupBox* tile) {
        return (tile->m_pPostProcessing->GetFilePath() + QLatin1Char('\n')).toUtf8();
    };
    const QString list = HDRPresetGroupBox::favouritesPath();
    first->m_pFavouriteButton->click();
    dock->getPreset(2)->m_pFavouriteButton->click();
    const QByteArray before = tk_tests::ReadAll(list);
    ASSERT_EQ(before, line(first) + line(dock->getPreset(2)));

    for (HDRPresetGroupBox* tile : {second, first}) {
        const bool listed = tile == first;
        SCOPED_TRACE(listed ? "taken off the list" : "put on the list");
        ASSERT_EQ(tile->m_pFavouriteButton->isChecked(), listed);
        tk_kill::SArm arm{QFileInfo(list).absolutePath()};
        arm.fullDiskEnding = QStringLiteral("/favourites.ini.??????");
        tk_kill::Arm(arm);
        tile->m_pFavouriteButton->click();
        tk_kill::Disarm();
        ASSERT_FALSE(tk_kill::Operations().filter(QStringLiteral("favourites.ini.")).isEmpty())
            << tk_kill::Operations().join('\n').toStdString();
        EXPECT_EQ(tk_tests::ReadAll(list), before);
        EXPECT_EQ(tile->m_pFavouriteButton->isChecked(), listed);
        EXPECT_EQ(HDRPresetGroupBox::isFavourite(tile->m_pPostProcessing->GetFilePath()), listed);
    }

    second->m_pFavouriteButton->click();
    EXPECT_TRUE(second->m_pFavouriteButton->isChecked());
    EXPECT_EQ(tk_tests::ReadAll(list), before + line(second));
}
