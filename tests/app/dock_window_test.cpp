// The post-processing dock inside the main window as the program builds it: its
// lists' own context menus edit the window's chain and rerun it, and on a low
// screen the chain and its page come into view, whole and without overlaps.

#include "tests/app/main_road.h"

#include "gui/postprocessing/post_processing_dock.h"
#include "tests/gui/postprocessing/list_menu.h"

#include "chain/pp_entries.h"
#include "gui/kit/hdr_slider.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// The dock as the program's start-up creates it, through the dock's own factory.
// (The program registers it from its executable's hook-up; the test registers the
// same factory.)
void registerDock()
{
    App::WindowSeams().postProcessingDock = [](HDRMainWindow* w) -> QDockWidget* {
        return PP_CreatePostProcessingDock(w);
    };
}

} // namespace

TEST_F(MainRoadTest, DockListMenusEditTheWindowsChain)
{
    registerDock();
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.path() + "/a.jpg", "coffee.png", 1);
    CUserAnswers user;
    HDRMainWindow window(-1, source, QStringLiteral("Debian"));
    window.resize(1280, 800);
    window.show();
    auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(dock->isVisible());
    CPostProcessing* chain = window.m_pOwnPostProcessing;
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(dock->currentPostProcessing(), chain);
    auto runs = [&] { return window.m_iMainChainRuns; };

    // "hinzufügen" over an effect adds it, and the window runs the chain.
    HDRPostProcessListWidget* effects = dock->postProcessList();
    const int balance = effects->row(effects->findItems(QStringLiteral("Farbbalance"), Qt::MatchExactly).first());
    dock->scrollArea()->ensureWidgetVisible(effects);
    int before = runs();
    RightClickMenu(effects, RowCentre(effects, balance), QStringLiteral("hinzufügen"));
    ASSERT_EQ(chain->m_vOperators.size(), 1);
    EXPECT_EQ(chain->m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelColorBalance"));
    EXPECT_EQ(runs(), before + 1);

    // The chain list's copy, move and deactivation each rerun once.
    Kit::QListWidget* list = dock->chainList();
    dock->scrollArea()->ensureWidgetVisible(list);
    chain->m_vOperators[0].vParameters[0].pfValues[0] = 0.25f;
    before = runs();
    RightClickMenu(list, RowCentre(list, 0), QStringLiteral("kopieren"));
    ASSERT_EQ(chain->m_vOperators.size(), 2);
    EXPECT_EQ(chain->m_vOperators[1].vParameters[0].pfValues[0], 0.25f);
    chain->m_vOperators[1].vParameters[0].pfValues[0] = 0.75f;
    dock->scrollArea()->ensureWidgetVisible(list);
    RightClickMenu(list, RowCentre(list, 1), QStringLiteral("zum Listenanfang"));
    EXPECT_EQ(QVector<int>(g_vChainOrder.begin(), g_vChainOrder.end()), QVector<int>({1, 0}));
    EXPECT_EQ(chain->m_vOperators[0].vParameters[0].pfValues[0], 0.75f);
    dock->scrollArea()->ensureWidgetVisible(list);
    RightClickMenu(list, RowCentre(list, 1), QStringLiteral("deaktivieren"));
    EXPECT_FALSE(chain->m_vOperators[1].bActive);
    EXPECT_EQ(runs(), before + 3);
    window.close();
}

namespace {

QListWidgetItem* itemOfKernel(QListWidget* list, const char* kernel)
{
    const uint id = PP_KernelId(QLatin1String(kernel));
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toUInt() == id)
            return list->item(i);
    return nullptr;
}

// Where a part of a widget lies in the dock's visible area.
QRect inView(HDRPostProcessingDockWidget* dock, QWidget* widget, const QRect& part)
{
    return QRect(widget->mapTo(dock->scrollArea()->viewport(), part.topLeft()), part.size());
}

// The texts a row's name can take: the row less its check box and icon, if any.
int textRoom(QListWidget* list, QListWidgetItem* item)
{
    int room = list->visualItemRect(item).width() - 8;
    if (item->flags() & Qt::ItemIsUserCheckable)
        room -= 14 + 6;
    if (!item->icon().isNull())
        room -= list->iconSize().width() + 6;
    return room;
}

} // namespace

// At 1280 x 720 and 1280 x 800, in German and in English: a filter taken from the
// catalogue shows the chain with its page in the dock without scrolling by hand,
// every catalogue and chain name is whole, and the page's slider texts never lie
// over each other.
TEST_F(MainRoadTest, DockShowsTheChainAndItsPageOnLowScreensInBothLanguages)
{
    registerDock();
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.path() + "/a.jpg", "coffee.png", 1);
    const struct {
        const char* language;
        QSize size;
    } cases[] = {{"de_DE", {1280, 720}}, {"en_GB", {1280, 720}}, {"de_DE", {1280, 800}}, {"en_GB", {1280, 800}}};
    for (const auto& c : cases) {
        const std::string where = std::string(c.language) + " " + std::to_string(c.size.height());
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_") + QLatin1String(c.language),
                                    (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
        QCoreApplication::installTranslator(&translator);
        {
            CUserAnswers user;
            HDRMainWindow window(-1, source, QStringLiteral("Debian"));
            window.resize(c.size);
            window.show();
            QApplication::processEvents();
            auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
            ASSERT_NE(dock, nullptr);
            // The catalogue and the chain are the expert mode's. The tone-mapping catalogue
            // is hidden in both modes; shown by hand, its rows must still stand whole.
            QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);
            dock->group(QStringLiteral("TonemappingCollapsible"))->show();
            QApplication::processEvents();
            QWidget* viewport = dock->scrollArea()->viewport();
            ASSERT_GT(viewport->height(), 400) << where;

            // The catalogue: every name whole, the tone-mapping list without a scroll bar.
            HDRTonemappingListWidget* tonemapping = dock->tonemappingList();
            EXPECT_EQ(tonemapping->verticalScrollBar()->maximum(), 0) << where;
            for (QListWidget* list : std::initializer_list<QListWidget*>{tonemapping, dock->postProcessList()})
                for (int i = 0; i < list->count(); ++i)
                    EXPECT_LE(list->fontMetrics().horizontalAdvance(list->item(i)->text()), textRoom(list, list->item(i)))
                        << where << " " << list->item(i)->text().toStdString();

            // A double click on Fattal, the longest page: the chain and the page come into view.
            QListWidgetItem* fattal = itemOfKernel(tonemapping, "MP_calcPixelTMfattal");
            ASSERT_NE(fattal, nullptr);
            dock->scrollArea()->ensureWidgetVisible(tonemapping);
            const QPoint p = tonemapping->visualItemRect(fattal).center();
            QTest::mouseClick(tonemapping->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(tonemapping->viewport(), Qt::LeftButton, {}, p);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            ASSERT_EQ(window.m_pOwnPostProcessing->m_vOperators.size(), 1) << where;
            Kit::QListWidget* chainList = dock->chainList();
            EXPECT_TRUE(viewport->rect().contains(inView(dock, chainList, chainList->rect()))) << where;
            QGroupBox* page = dock->parameterPage(dock->getChainRowDefinition(0));
            ASSERT_TRUE(page->isVisible()) << where;
            const QRect pageInView = inView(dock, page, page->rect());
            auto text = [](const QRect& r) {
                return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
            };
            if (page->height() + chainList->height() + 40 <= viewport->height())
                EXPECT_TRUE(viewport->rect().contains(pageInView))
                    << where << ": page " << text(pageInView) << " in " << text(viewport->rect());
            else
                EXPECT_TRUE(viewport->rect().contains(inView(dock, page, QRect(0, 0, page->width(), 120))))
                    << where << ": page " << text(pageInView) << " in " << text(viewport->rect());
            // Nothing empty below the page: the stack is as high as the page.
            EXPECT_LE(dock->parameterStack()->height(), page->height() + 2) << where;

            // The chain row's name is whole too.
            EXPECT_LE(chainList->fontMetrics().horizontalAdvance(chainList->item(0)->text()),
                      textRoom(chainList, chainList->item(0)))
                << where;
            // The page's slider texts lie side by side or below each other, whole.
            for (HDRSlider* slider : dock->operatorWidgets(dock->getChainRowDefinition(0)).m_vSliders) {
                if (!slider->isVisible())
                    continue;
                QList<QWidget*> parts;
                for (QWidget* child : slider->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (child->isVisible() && (qobject_cast<QLabel*>(child) || qobject_cast<QSpinBox*>(child)))
                        parts.append(child);
                for (int i = 0; i < parts.size(); ++i) {
                    if (auto* label = qobject_cast<QLabel*>(parts[i]))
                        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                            << where << " " << label->text().toStdString();
                    for (int j = i + 1; j < parts.size(); ++j)
                        EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                            << where << " " << slider->getName().toStdString();
                }
            }
            // The chain list's menu speaks the language.
            dock->scrollArea()->ensureWidgetVisible(chainList);
            EXPECT_TRUE(RightClickMenu(chainList, RowCentre(chainList, 0))
                            .contains(translator.translate("Kit::QListWidget", "kopieren")))
                << where;
            window.close();
        }
        QCoreApplication::removeTranslator(&translator);
    }
}
