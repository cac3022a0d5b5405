// The main window's menus as a user reads them, in German and in English: every
// command has its translated text and its icon. Pictures of the menus go to
// <build>/screenshots/menus_<locale>.png for a look.

#include "app/main_window.h"
#include "app/window_seams.h"
#include "engine/core/mp_engine.h"
#include "resources/installation_data.h"
#include "tests/app/temp_home.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The test's own folder; the program's working folder is its program folder.
const QString g_testFolder = QDir::currentPath();

QString screenshotFolder()
{
    const QString folder = g_testFolder + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

class MenusTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        MP_UI_Init("/nonexistent/", 2);
        // As at start-up: the program folder is the working folder, where the start
        // page finds its picture and the window its shortcuts.
        QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
        ASSERT_TRUE(m_translator.load(QStringLiteral("hdrkelvanis_%1").arg(QLatin1String(GetParam())),
                                      (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
        QCoreApplication::installTranslator(&m_translator);
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_translator);
        QDir::setCurrent(g_testFolder);
        App::WindowSeams() = App::SWindowSeams();
        MP_UI_Exit();
    }
    CTempHome m_home;
    QTranslator m_translator;
};

TEST_P(MenusTest, EveryCommandHasItsTextAndIcon)
{
    const bool english = QLatin1String(GetParam()).startsWith(QLatin1String("en"));
    HDRMainWindow window(-1, QString(), QString());
    window.resize(1200, 700);

    QStringList titles;
    QList<QImage> pictures;
    QStringList withoutIcon;
    for (QAction* entry : window.menuBar()->actions()) {
        QMenu* menu = entry->menu();
        ASSERT_NE(menu, nullptr);
        titles << menu->title();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            if (action->icon().isNull())
                withoutIcon << action->text();
        }
        menu->adjustSize();
        pictures << menu->grab().toImage();
    }
    EXPECT_TRUE(withoutIcon.isEmpty()) << withoutIcon.join(QStringLiteral(", ")).toStdString();
    // The shortcuts of shortcuts.ini reach the commands.
    EXPECT_EQ(window.exitAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(window.saveProjectAct->shortcut(), QKeySequence(QKeySequence::Save));
    if (english) {
        EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Tools", "Add-ons", "Help"}));
        EXPECT_EQ(window.rawModuleAct->text(), QStringLiteral("RAW adjustment"));
        EXPECT_EQ(window.styleMenu->title(), QStringLiteral("Styles... (Free style)"));
    } else {
        EXPECT_EQ(titles, (QStringList{"Datei", "Bearbeiten", "Ansicht", "Extras", "Addons", "Information"}));
        EXPECT_EQ(window.rawModuleAct->text(), QStringLiteral("RAW-Anpassung"));
        EXPECT_EQ(window.compareWindowAct->text(), QStringLiteral("Vergleichsfenster"));
        EXPECT_EQ(window.styleMenu->title(), QStringLiteral("Stile... (Freier Stil)"));
    }
    // The style menu too.
    window.styleMenu->adjustSize();
    pictures << window.styleMenu->grab().toImage();

    int width = 0, height = 0;
    for (const QImage& picture : pictures) {
        width += picture.width() + 8;
        height = std::max(height, picture.height());
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(20, 20, 20));
    QPainter painter(&sheet);
    int x = 0;
    for (const QImage& picture : pictures) {
        painter.drawImage(x, 0, picture);
        x += picture.width() + 8;
    }
    painter.end();
    EXPECT_TRUE(sheet.save(screenshotFolder() + QStringLiteral("/menus_%1.png").arg(QLatin1String(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(Languages, MenusTest, ::testing::Values("de_DE", "en_GB"));

} // namespace
