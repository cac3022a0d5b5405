// The texts of the program as a user meets them, in German and in English: the main
// window as start-up builds it with a camera photo open, its menus, docks, tool tips
// and windows, the help text of every operator under the pointer (with the shipped
// add-on packages installed), the status line under the preview and the EXIF tables
// at the screen sizes a user has, and the about window's version line.

#include "app/program_info.h"
#include "app/program_seams.h"
#include "gui/exports/about_window.h"
#include "gui/kit/collapsible.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/pp_list_widgets.h"
#include "gui/workflow/exif_dock.h"
#include "io/addon_package.h"
#include "tests/app/main_road.h"
#include "tests/resources/visible_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTranslator>

namespace {

using VisibleText::IsRealText;
using VisibleText::Plain;

class VisibleTextsTest : public ProgramFolderRoadTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ProgramFolderRoadTest::SetUp();
        const QString translations = (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"));
        ASSERT_TRUE(m_translator.load(QStringLiteral("hdrkelvanis_") + QLatin1String(GetParam()), translations));
        ASSERT_TRUE(m_other.load(QStringLiteral("hdrkelvanis_") + QLatin1String(german() ? "en_GB" : "de_DE"),
                                 translations));
        QCoreApplication::installTranslator(&m_translator);
        // A camera photo in a folder with a long path, as photos often lie.
        const QString folder = m_dir.path() + QStringLiteral("/Bilder/Urlaub 2026/Kamera A/Tag 3 Küste");
        ASSERT_TRUE(QDir().mkpath(folder));
        m_source = writeCameraJpeg(folder + QStringLiteral("/Abendlicht am Leuchtturm.jpg"), "chelsea.png", 1);
        ASSERT_FALSE(m_source.isEmpty());
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_translator);
        ProgramFolderRoadTest::TearDown();
    }
    static bool german() { return QLatin1String(GetParam()) == QLatin1String("de_DE"); }

    QTranslator m_translator, m_other;
    QTemporaryDir m_dir;
    QString m_source;
};

// For looking at: with TK_SHOT_DIR=<folder> (under Xvfb with QT_QPA_PLATFORM=xcb)
// the screen is saved there as <name>.png.
void saveShot(const QString& name)
{
    const QString folder = qEnvironmentVariable("TK_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A pointer move over the widget, as the user's mouse makes it.
void hoverTo(QWidget* widget, const QPoint& point)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Every text of the window and of the windows it owns that a user can read: titles,
// captions, button and label texts, tool tips, commands.
QStringList shownTexts(HDRMainWindow& window)
{
    QStringList texts;
    auto add = [&](const QString& where, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts << where + QStringLiteral(": ") + text;
    };
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        const QString where = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        add(where + QStringLiteral(" tooltip"), w->toolTip());
        if (w->isWindow() || qobject_cast<QDockWidget*>(w))
            add(where + QStringLiteral(" title"), w->windowTitle());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(where, button->text());
        else if (auto* label = qobject_cast<QLabel*>(w))
            add(where, label->text());
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            add(where, box->title());
        else if (auto* menu = qobject_cast<QMenu*>(w))
            add(where, menu->title());
    }
    for (QAction* action : window.findChildren<QAction*>()) {
        add(QStringLiteral("command"), action->text());
        if (action->toolTip() != action->text().remove(QLatin1Char('&')))
            add(QStringLiteral("command tooltip"), action->toolTip());
    }
    return texts;
}

TEST_P(VisibleTextsTest, TheWindowShowsTextsAndNoKeys)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.resize(1280, 720);
    window.show();
    QStringList keys;
    for (const QString& text : shownTexts(window)) {
        const QString shown = text.section(QStringLiteral(": "), 1);
        if (!IsRealText(shown))
            keys << text;
    }
    EXPECT_TRUE(keys.isEmpty()) << GetParam() << ": " << keys.size() << " keys on the screen:\n"
                                << keys.join(QLatin1Char('\n')).toStdString();

    // The docks as the View menu and the dock menu list them: one language each.
    QStringList docks;
    for (QDockWidget* dock : window.findChildren<QDockWidget*>())
        docks << dock->toggleViewAction()->text();
    EXPECT_EQ(docks.contains(QStringLiteral("Zeitleiste")), german()) << docks.join(", ").toStdString();
    EXPECT_EQ(docks.contains(QStringLiteral("Timeline")), !german()) << docks.join(", ").toStdString();
    EXPECT_EQ(window.timelineWindowAct->text(), german() ? QStringLiteral("Zeitleiste") : QStringLiteral("Timeline"));

    // The about window's first line runs from the program's name and version into
    // its copyright, with no dash left hanging at its end.
    auto* about = qobject_cast<HDRAboutWindow*>(window.m_pAboutWindow);
    ASSERT_NE(about, nullptr);
    const QString version = about->panelText(0)->toPlainText();
    const QString firstLine = version.section(QLatin1Char('\n'), 0, 0).trimmed();
    EXPECT_TRUE(firstLine.startsWith(QStringLiteral("Tavrin Kelvanis 3 - V3.21.02375 - "))) << firstLine.toStdString();
    EXPECT_FALSE(firstLine.endsWith(QLatin1Char('-'))) << firstLine.toStdString();
    EXPECT_TRUE(firstLine.endsWith(QStringLiteral("Tavrin Kelvanis"))) << firstLine.toStdString();
    EXPECT_TRUE(version.contains(window.getHomepageURL()));
    about->show();
    saveShot(QStringLiteral("about_") + QLatin1String(GetParam()));
    about->hide();
    window.close();
}

TEST_P(VisibleTextsTest, EveryOperatorExplainsItselfUnderThePointer)
{
    // The shipped add-on packages bring the rest of the catalogue's operators.
    ASSERT_TRUE(QDir().mkpath(App::UserDataPath()));
    for (const char* package : {"tavrin_artwork", "tavrin_colorlight", "tavrin_detail"})
        ASSERT_EQ(Addons::ImportPackage((QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/addons/%1/%1.praddon"))
                                            .arg(QLatin1String(package)),
                                        App::UserDataPath())
                      .outcome,
                  Addons::EImportOutcome::Installed)
            << package;
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.resize(1600, 1000);
    window.show();
    auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
    ASSERT_NE(dock, nullptr);
    QStringList unreadable, otherLanguage, seen;
    for (QListWidget* list : {static_cast<QListWidget*>(dock->tonemappingList()),
                              static_cast<QListWidget*>(dock->postProcessList())}) {
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            list->setToolTip(QString());
            emit list->itemEntered(item);
            const QString shown = Plain(list->toolTip());
            const int n = dock->findDefinition(item->data(Qt::UserRole).toUInt());
            ASSERT_LT(n, dock->catalogue().definitions().size());
            const QString key = QStringLiteral("tooltip ") + dock->catalogue().definitions()[n].entry.strKernel;
            if (!IsRealText(shown) || shown == key)
                unreadable << item->text() + QStringLiteral(": ") + shown;
            // In the program's own language, not in the other one.
            if (shown == m_other.translate("PPOperators.xml", key.toUtf8().constData()))
                otherLanguage << item->text();
            // Two sentences at most, each ending as a sentence does.
            if (!shown.endsWith(QLatin1Char('.')))
                unreadable << item->text() + QStringLiteral(" (no full sentence): ") + shown;
            seen << key;
        }
    }
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 203);
    // One of them as the user sees it beside the list.
    if (QListWidget* list = dock->postProcessList(); list->count() > 0 && dock->isVisible()) {
        QListWidgetItem* item = list->item(0);
        emit list->itemEntered(item);
        QToolTip::showText(list->viewport()->mapToGlobal(list->visualItemRect(item).center()), list->toolTip(), list);
        saveShot(QStringLiteral("operator_tooltip_") + QLatin1String(GetParam()));
        QToolTip::hideText();
    }
    EXPECT_TRUE(unreadable.isEmpty()) << GetParam() << ": " << unreadable.size() << " operators without help:\n"
                                      << unreadable.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(otherLanguage.isEmpty()) << otherLanguage.join(", ").toStdString();
    window.close();
}

TEST_P(VisibleTextsTest, StatusLineAndExifTablesShowTheirWholeTextsOnSmallAndLargeScreens)
{
    for (const QSize screen : {QSize(1280, 720), QSize(1600, 1000)}) {
        CUserAnswers user;
        HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
        window.resize(screen);
        window.move(0, 0);
        window.show();
        if (!window.showExifAct->isChecked())
            window.showExifAct->trigger();
        QApplication::processEvents();

        // The pointer over the picture fills the status line under it: its caption
        // and the position keep their whole words however long the file's path.
        auto* preview = window.m_pImagePreview;
        ASSERT_NE(preview, nullptr);
        QLabel* picture = nullptr;
        for (QLabel* label : preview->findChildren<QLabel*>())
            if (label->inherits("Kit::QPreviewLabel"))
                picture = label;
        ASSERT_NE(picture, nullptr);
        hoverTo(picture, QPoint(picture->width() / 2, picture->height() / 2));
        QApplication::processEvents();
        const QString caption = QCoreApplication::translate("HDRImagePreview", "Position");
        int captions = 0;
        for (QLabel* label : preview->findChildren<QLabel*>()) {
            const bool isCaption = label->text() == caption;
            const bool isPosition = label->text().startsWith(QLatin1Char('('));
            if (!isCaption && !isPosition)
                continue;
            captions += isCaption ? 1 : 0;
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << screen.width() << "x" << screen.height() << ": \"" << label->text().toStdString() << "\" is cut to "
                << label->width() << " pixels";
        }
        EXPECT_EQ(captions, 1);

        // The open EXIF tables show every row whole: nothing to scroll inside them.
        auto* exif = qobject_cast<HDRExifDockwidget*>(window.m_pExifDock);
        ASSERT_NE(exif, nullptr);
        ASSERT_TRUE(exif->isVisible());
        int open = 0;
        for (int i = 0; i < HDRExifDockwidget::kSections; ++i) {
            if (!exif->m_pSections[i]->isVisibleTo(exif) || !exif->m_pSections[i]->isExpanded())
                continue;
            ++open;
            QTextBrowser* table = exif->m_pBrowsers[i];
            EXPECT_EQ(table->verticalScrollBar()->maximum(), 0)
                << screen.width() << "x" << screen.height() << ": section " << i << " hides "
                << table->verticalScrollBar()->maximum() << " pixels of its table";
        }
        EXPECT_GE(open, 1);
        saveShot(QStringLiteral("status_exif_%1_%2").arg(QLatin1String(GetParam())).arg(screen.width()));
        window.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, VisibleTextsTest, ::testing::Values("de_DE", "en_GB"));

} // namespace
